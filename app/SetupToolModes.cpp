// The editor's one-shot modes of the command line: restoring a folder out of
// the mounted archives, and the lightmap tools that load a level headless (the
// null renderer, no menus, no play) to trace its terrain's or its objects'
// shadows from the sun or to merge traced terrain lightmaps into its tiles.
// Their failures are log lines and the exit status: an error box would hold a
// one-shot run on a desktop until someone clicks it.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/ExitStatus.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "engine/core/IBase.h"
#include "engine/core/StringUtil.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/ITerrainTemplate.h"
#include "engine/geom/LevelFolders.h"
#include "engine/io/FileInfo.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/rend/AppServices.h"
#include "engine/sky/Sky.h"
#include "engine/tool/Editor.h"
#include "engine/tool/RayTracer.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "game/root/Game.h"

namespace orka::ks {

namespace {

using namespace tes2;

const char* const c_toolModeNames[] = {"traceTerrainShadows", "traceObjectShadows", "mergeTerrainShadows"};

bool g_toolModeStarted = false;

bool runScript(const std::string& path) {
  io::OldConsole* console = io::getMainConsole();
  if (!console) return false;
  std::string output;
  return console->runPath(path, std::vector<std::string>(8), output);
}

std::string asFolder(std::string path) {
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  return path;
}

bool isAiPath(const std::string& path) {
  const std::string lower = toLowerCopy(path);
  return lower.find("/ai/") != std::string::npos || lower.find("\\ai\\") != std::string::npos;
}

// The terrain template behind the current terrain's geometry; null when none.
geom::ITerrainTemplate* currentTerrainTemplate() {
  geom::ITerrain* terrain = geom::gTerrain;
  auto* geometry = terrain ? static_cast<geom::IGeometry*>(terrain->queryInterface(geom::IID_IGeometry)) : nullptr;
  geom::IGeometryTemplate* owner = geometry ? geometry->getTemplate() : nullptr;
  return owner ? static_cast<geom::ITerrainTemplate*>(owner->queryInterface(geom::IID_ITerrainTemplate)) : nullptr;
}

}  // namespace

void runScriptsInFolder(const std::string& folder) {
  io::IFileManager* files = io::g_fileManager;
  if (!files) return;
  std::vector<io::FileInfo> items;
  files->listDirectory(folder, true, items);
  std::map<std::string, bool> scripts;  // key order
  for (const io::FileInfo& item : items) {
    if (item.isDirectory || item.name.find(".con") == std::string::npos) continue;
    const std::string path = folder + item.name;
    if (!isAiPath(path)) scripts.emplace(path, true);
  }
  for (const auto& entry : scripts) runScript(entry.first);
}

void Setup::runRestoreFolder(const std::string& folder) {
  exitStatus = c_exitToolModeFailed;
  setDebugHandlerAll();
  gNoDisplay = true;
  if (registerModules() && openLogFile()) {
    // What it restores from: the mod's archives.
    loadModList();
    mountArchives(activeMod.name);
    if (tool::editor().restoreFolder(folder) >= 0) exitStatus = c_exitOrderly;
  }
  // The modules go last first, as at every end.
  shutdown(1);
}

void Setup::runToolMode(const std::string& value, int32_t mode) {
  exitStatus = c_exitToolModeFailed;
  const char* name = mode >= 0 && mode <= 2 ? c_toolModeNames[mode] : "toolMode";
  std::string folder = value;
  float lightScale = 2.0f, shadowThreshold = 0.5f;
  if (mode == 2) {
    char text[512] = {};
    if (std::sscanf(value.c_str(), "%511s %f %f", text, &lightScale, &shadowThreshold) < 3) {
      std::fprintf(stderr, "%s: the value is a level folder and two numbers, the light scale and the shadow "
                           "threshold (\"kestal/levels/Harbour/ 2 0.5\")\n", name);
      return;
    }
    folder = text;
  }
  if (folder.empty()) {
    std::fprintf(stderr, "%s: no level folder given\n", name);
    return;
  }
  gameLevelPath = asFolder(folder);
  if (!g_toolModeStarted) {
    g_toolModeStarted = true;
    display->fullScreen = false;
    gNoDisplay = true;
  }
  // The traced and merged files are written below it.
  geom::setWorkingFolder(workingFolderOption());
  if (!init()) {
    shutdown(1);
    return;
  }
  // The settings the start-up runs name a level of their own: the value's folder stays the one traced.
  const std::string levelPath = asFolder(folder);
  if (!start()) {
    shutdown(1);
    return;
  }
  gameLevelPath = levelPath;
  useMenu = false;
  display->updateLoadCounter(true);
  beginGame("");
  gameMode = GMServer;
  world::IGame* game = Game::createGameObject(world::CLSID_GameServer);
  bool done = false;
  if (game && game->init()) {
    if (auto* server = queryAs<world::IGameServer>(game, world::IID_IGameServer)) server->setGameLevelPath(gameLevelPath);
    // The level's palette and object lightmaps are read from here.
    geom::setLevelFolder(gameLevelPath);
    if (!io::g_fileManager || !io::g_fileManager->exists(gameLevelPath + "Init.con"))
      ORKA_LOG_AT(DTLog, __FILE__, __LINE__, "") << "Error: " << name << ": no level at " << gameLevelPath;
    runScript(gameLevelPath + "Init.con");
    if (mode != 2) {
      runScriptsInFolder(gameLevelPath + "objects/");
      runScript(gameLevelPath + "StaticObjects.con");
      if (world::g_objectManager)
        for (const auto& entry : world::g_objectManager->getAllObjects()) entry.second->updateGeometryTransform();
    }
    if (world::g_objectManager) world::g_objectManager->refreshTerrainSampling();
    display->updateLoadCounter(false);

    tool::IRayTracer* tracer = tool::g_rayTracer;
    if (tracer && mode != 2) {
      // The level's sun, as its init script set it.
      tracer->setSunDirection(sky::sky().sunLightDirection);
      tracer->setBetweenPieces([this] { closeAfterLoading(); });
    }
    const std::string script = gameLevelPath + (mode == 1 ? "objectsLightmap.con" : "terrainLightmap.con");
    if (mode == 2) {
      if (geom::ITerrainTemplate* terrain = currentTerrainTemplate()) {
        terrain->mergeLightmaps(lightScale, shadowThreshold);
        done = true;
      } else {
        ORKA_LOG_AT(DTLog, __FILE__, __LINE__, "") << "Error: " << name << ": the level has no terrain to merge";
      }
    } else if (!tracer) {
      ORKA_LOG_AT(DTLog, __FILE__, __LINE__, "") << "Error: " << name << ": no ray tracer";
    } else if (!runScript(script)) {
      ORKA_LOG_AT(DTLog, __FILE__, __LINE__, "") << "Error: " << name << ": " << script << " did not run to its end";
    } else {
      done = mode == 1 ? tracer->traceObjects() : tracer->traceTerrain("track");
    }
    if (tracer) tracer->setBetweenPieces(nullptr);
  } else {
    ORKA_LOG_AT(DTLog, __FILE__, __LINE__, "") << "Error: " << name << ": no game server";
  }
  ORKA_LOG_AT(DTLog, __FILE__, __LINE__, "") << name << " " << gameLevelPath << (done ? ": done" : ": failed");
  if (done) exitStatus = c_exitOrderly;
  endSession();
  shutdown(1);
}

}  // namespace orka::ks
