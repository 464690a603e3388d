// The build's pathfinding step: a one-shot mode that loads a level as the
// co-operative server does, headless and without opening the network, runs
// the level's map script and ends. The maps land under the level's
// "Pathfinding/" folder, below the working folder.
#include <string>
#include <vector>

#include "app/ExitStatus.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "engine/core/IBase.h"
#include "engine/io/IoClock.h"
#include "engine/io/OldConsole.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"
#include "game/root/Game.h"

namespace orka::ks {

namespace {

using namespace tes2;

// A level name is one plain folder name: nothing that leaves "kestal/levels/".
bool plainLevelName(const std::string& name) {
  return !name.empty() && name != "." && name.find("..") == std::string::npos &&
         name.find_first_of("/\\") == std::string::npos;
}

bool runModeScript(const std::string& path) {
  io::OldConsole* console = io::getMainConsole();
  if (!console) return false;
  std::string output;
  if (console->runPath(path, std::vector<std::string>(8), output)) return true;
  ORKA_LOG_AT(DTLog, __FILE__, __LINE__, "") << "Error: " << output;
  return false;
}

}  // namespace

void Setup::runAiMapMode(const std::string& levelName) {
  exitStatus = c_exitStartupFailed;
  if (!plainLevelName(levelName)) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "makeAIMaps: refused level name \"" << levelName << "\"";
    return;
  }
  dedicated = true;
  useMenu = false;
  if (!init()) {
    shutdown(1);
    return;
  }
  // The maps need no player profile. Filled here, without a window, the
  // profiles would take the lowest video preset (no shadows) and keep it for
  // the first player who starts with one: the build runs this mode in the
  // mod's own folder.
  runSettingsScripts();
  io::initSystemTime();
  gameLevelPath = "kestal/levels/" + levelName + "/";
  currentLevelName = levelName;
  beginGame("");
  gameMode = GMServer;
  world::IGame* game = Game::createGameObject(world::CLSID_GameServer);
  auto* server = game && game->init() ? queryAs<world::IGameServer>(game, world::IID_IGameServer) : nullptr;
  if (!server) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "makeAIMaps: no game server";
    endSession();
    shutdown(1);
    return;
  }
  // Every line of every script below that answers an error is logged and counted.
  io::OldConsole* console = io::getMainConsole();
  int errors = 0;
  if (console)
    console->setErrorListener([&errors](const std::string& script, const std::string& line, const std::string& answer) {
      ORKA_LOG_AT(DTLog, __FILE__, __LINE__, "") << "Error " << script << ": " << line << ": " << answer;
      ++errors;
    });
  // The co-operative start's AI set-up, then the level with its AI objects.
  for (const char* script : {"Kestal/Game/AIDefault.con", "Kestal/Game/AIBehaviours.con"})
    if (!runModeScript(script)) ++errors;
  server->setGameLevelPath(gameLevelPath);
  server->setGameModeScript("coop.con");
  game->setGamePlayMode(world::GPM_COOP);
  game->loadLevel();
  if (!runModeScript(gameLevelPath + "AI/CreateMaps.con")) ++errors;
  if (console) console->setErrorListener(nullptr);
  ORKA_LOG_AT(DTLog, __FILE__, __LINE__, "")
      << "makeAIMaps " << levelName << ": " << errors << (errors == 1 ? " script error" : " script errors");
  exitStatus = errors == 0 ? c_exitOrderly : c_exitCrash;
  endSession();
  shutdown(1);
}

}  // namespace orka::ks
