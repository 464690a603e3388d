// Level loading, the precache file and object creation of the game root.
#include <cmath>
#include <new>
#include <set>

#include "engine/core/Debug.h"
#include "engine/core/Localization.h"
#include "engine/core/Mat4.h"
#include "engine/core/Profiler.h"
#include "engine/effects/EffectServices.h"
#include "engine/geom/LevelFolders.h"
#include "engine/io/FileInfo.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/IoClock.h"
#include "engine/io/OldConsole.h"
#include "engine/io/StreamHolder.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/world/EntryAndSpawnPoints.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/ObjectTemplateManager.h"
#include "engine/world/WorldModule.h"
#include "engine/world/physics/IMaterialManager.h"
#include "game/root/Game.h"
#include "game/root/GameHosts.h"
#include "game/templates/ObjectiveManager.h"

namespace orka::ks {

using namespace tes2;
using namespace tes2::world;

namespace {
constexpr uint32_t c_objectFlagGameMade = 0x40000;
constexpr int c_blankLinesAfterLoad = 30;

// Listings join nested names with "\\", so either separator may stand around the folder.
bool isAiScript(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path.find("/ai/") != std::string::npos;
}

IMenuHost* menuHost() { return g_gameSetup ? g_gameSetup->getMenuHost() : nullptr; }

void precache(IObjectTemplate* objectTemplate) {
  if (objectTemplate) objectTemplate->precache();
}

// Sets the transform relative to the parent when the object has one.
void setLocalTransform(IObject* object, const Mat4& transform) {
  if (object->getParent()) object->setRelativeTransform(transform);
  else object->setTransform(transform);
}
}  // namespace

void Game::endLevel() {
  geom::setLevelFolder("");
  delete g_objectiveManager.get();
  g_objectiveManager = nullptr;
}

bool Game::runScript(const std::string& path) {
  io::OldConsole* console = io::getMainConsole();
  if (!console) return false;
  std::string result;
  return console->runPath(path, std::vector<std::string>(8), result);
}

bool Game::initLevel(const std::string& levelPath, const std::string& modeScript, const std::string& side) {
  endLevel();
  // The objective game mode's manager lives until the level ends; a client's
  // lists the objectives the server tells it of.
  if (m_gamePlayMode == GPM_OBJECTIVEMODE) g_objectiveManager = new (std::nothrow) ObjectiveManager(side == "join");

  const bool profilerWasOn = g_profiler && g_profiler->isEnabled();
  if (g_profiler) g_profiler->enable(true);
  m_levelStartTime = static_cast<float>(io::getSystemTime());

  if (IMenuHost* menu = menuHost()) {
    std::string mod = menu->getActiveModName();
    if (mod.empty()) mod = menu->getModNameOfLevel(levelPath);
    g_gameSetup->mountArchives(mod);
  }
  if (g_spawnPointManager) {
    if (auto* spawns = static_cast<ISpawnPointManager*>(g_spawnPointManager->queryInterface(IID_ISpawnPointManager)))
      spawns->clear();
  }
  runScript("kestal/Game/GlobalSpawnGroups.con");

  io::OldConsole* console = io::getMainConsole();
  if (g_levelDisplay) {
    g_levelDisplay->resetTextureChecksum();
    g_levelDisplay->setTextureChecksumming(true);
  }
  if (console) console->enableScriptChecksum(true);
  // The material table names its effects by pointer and is read again below.
  if (g_materialManager) g_materialManager->forgetAllEffectTemplates();
  // Objects a settings file made before the first level (a spawner) listed
  // their templates for the precache; those go with the templates, or the
  // level's precache read them after they were deleted.
  if (g_objectManager) g_objectManager->clearPrecacheTemplates();
  if (g_objectTemplateManager) g_objectTemplateManager->deleteAllTemplates();

  io::IFileManager* files = io::g_fileManager;
  const std::string initScript = levelPath + "Init.con";
  if (!files || !files->exists(initScript)) ORKA_LOG(DTError) << "Level init.con file not found:" << initScript;
  if (g_levelDisplay) g_levelDisplay->addLevelDirectory(levelPath);
  // Object lightmaps, their palette and the terrain's default texture are read from here.
  geom::setLevelFolder(levelPath);
  if (files && files->exists(levelPath + "lexiconAll.dat")) localization().loadLexicon(levelPath + "lexiconAll.dat", true, false);

  if (g_levelDisplay) g_levelDisplay->setTextureLoading(false);
  runScript(initScript);
  if (g_levelDisplay) g_levelDisplay->setTextureLoading(true);
  runScript("Animations/AnimationStates.con");
  runObjectScripts(levelPath + "objects/");

  if (auto* templates = dynamic_cast<ObjectTemplateManager*>(g_objectTemplateManager.get())) templates->precacheTemplates();
  if (g_levelDisplay) {
    g_levelDisplay->releaseTexture("texture/flags_o");
    g_levelDisplay->setTextureChecksumming(false);
  }
  runScript(levelPath + modeScript);
  if (g_levelDisplay) g_levelDisplay->setTextureChecksumming(true);
  precacheLevelTemplates();

  if (g_objectManager) g_objectManager->destroyStoppedObjects();
  if (net::g_networkDescriptorManager) net::g_networkDescriptorManager->reset();
  runScript(levelPath + "StaticObjects.con");
  runScript("Kestal/Game/MaterialManagerSettings.con");
  runScoreSettings();

  if (IMenuHost* menu = menuHost()) menu->levelLoaded();
  if (g_profiler) g_profiler->enable(profilerWasOn);
  if (g_objectManager) {
    for (const auto& entry : g_objectManager->getAllObjects()) entry.second->updateGeometryTransform();
  }
  if (g_levelDisplay && g_gameSetup && g_gameSetup->hasWindow()) {
    g_levelDisplay->prepareSky();
    g_levelDisplay->loadObjectLightmaps();
  }

  if (console) {
    console->enableScriptChecksum(false);
    const int history = console->getMaxHistorySize();
    console->setMaxHistorySize(0);
    console->setMaxHistorySize(history);
    for (int i = 0; i < c_blankLinesAfterLoad; ++i) console->print(" ");
  }
  return true;
}

void Game::runScoreSettings() {
  const char* generic = "Kestal/Game/ScoreManagerSettings.con";
  const char* own = nullptr;
  if (m_gamePlayMode == GPM_TDM) own = "Kestal/Game/ScoreManagerSettingsTDM.con";
  if (m_gamePlayMode == GPM_CTF) own = "Kestal/Game/ScoreManagerSettingsCTF.con";
  if (!own || !runScript(own)) runScript(generic);
}

void Game::runObjectScripts(const std::string& folder) {
  io::IFileManager* files = io::g_fileManager;
  if (!files) return;
  std::vector<io::FileInfo> items;
  files->listDirectory(folder, true, items);
  std::set<std::string> scripts;  // byte order, so every side runs them alike
  for (const io::FileInfo& item : items) {
    std::string path = folder + item.name;
    if (path.find(".con") == std::string::npos) continue;
    if (!m_aiLevel && isAiScript(path)) continue;
    scripts.insert(path);
  }
  io::OldConsole* console = io::getMainConsole();
  for (const std::string& full : scripts) {
    // AI scripts stay out of the content checksum: servers may tune them freely.
    if (isAiScript(full) && console && console->isScriptChecksumEnabled()) {
      console->enableScriptChecksum(false);
      runScript(full);
      console->enableScriptChecksum(true);
    } else {
      runScript(full);
    }
  }
}

void Game::precacheLevelTemplates() {
  if (g_objectTemplateManager) {
    for (int32_t team = 1; team <= 2; ++team) {
      for (auto it = m_kitTable.lower_bound(team << 8); it != m_kitTable.end() && (it->first >> 8) == team; ++it)
        precache(g_objectTemplateManager->findTemplate(it->second));
    }
    if (auto* templates = dynamic_cast<ObjectTemplateManager*>(g_objectTemplateManager.get())) {
      std::vector<IObjectTemplate*> used;
      templates->getUsedTemplates(used);
      for (IObjectTemplate* objectTemplate : used) precache(objectTemplate);
    }
  }
  if (g_objectManager) {
    for (IObjectTemplate* objectTemplate : g_objectManager->getPrecacheTemplates()) precache(objectTemplate);
  }
}

bool Game::writePrecacheFile(const std::string& levelPath) {
  io::StreamHolder file;
  if (!file.open(levelPath + "PreCache.con", io::FCCreateAlways, io::FAWrite, 0)) return false;
  std::string text = "Rem\nRem PreCache Objects\nRem\n\nObject.active __Ks_NONE__\n";
  if (net::g_networkDescriptorManager && g_objectTemplateManager) {
    for (int32_t id : net::g_networkDescriptorManager->registeredTemplates()) {
      IObjectTemplate* objectTemplate = g_objectTemplateManager->getTemplateById(id);
      if (!objectTemplate) continue;
      text += "Object.create " + objectTemplate->getName() + "\nObject.delete\n";
    }
  }
  text += "Object.active __Ks_NONE__\n";
  return file.writeString(text);
}

IObject* Game::createObject(IObjectTemplate* objectTemplate, const Vec3& position, const Vec3& rotation) {
  if (!g_objectTemplateManager) return nullptr;
  g_objectTemplateManager->setActiveTemplate(objectTemplate);
  IObjectTemplate* active = g_objectTemplateManager->getActiveTemplate();
  if (!active) return nullptr;
  IObject* object = active->createObject();
  if (!object) return nullptr;
  object->setPosition(position);
  Mat4 transform = object->getTransform();
  transform.rotateByAngles(rotation);
  setLocalTransform(object, transform);
  object->setFlags(c_objectFlagGameMade, 0);
  object->start();
  return static_cast<IObject*>(object->queryInterface(IID_IObject));
}

bool Game::spawnObjectAt(const std::string& templateName, const Vec3& position, const Vec3& rotation) {
  IObjectTemplate* objectTemplate = g_objectTemplateManager ? g_objectTemplateManager->findTemplate(templateName) : nullptr;
  return createObject(objectTemplate, position, rotation) != nullptr;
}

IObject* Game::createObjectFacing(IObjectTemplate* objectTemplate, const Vec3& position, const Vec3& direction) {
  return createFacing(objectTemplate, position, direction, nullptr);
}

IObject* Game::createEffectFacing(IObjectTemplate* objectTemplate, const Vec3& position, const Vec3& direction,
                                  float intensity, float speed) {
  const float soundValues[2] = {intensity, speed};
  return createFacing(objectTemplate, position, direction, soundValues);
}

void Game::createEffect(const Vec3& position, IObjectTemplate* effect, const Vec3& direction) {
  if (g_gameSetup && g_gameSetup->isDedicatedServer()) return;
  createFacing(effect, position, direction, nullptr);
}

IObject* Game::createFacing(IObjectTemplate* objectTemplate, const Vec3& position, const Vec3& direction,
                            const float* soundValues) {
  if ((g_gameSetup && g_gameSetup->isToolMode()) || !objectTemplate) return nullptr;
  IObject* object = objectTemplate->createObject();
  if (!object) return nullptr;
  object->setPosition(position);
  Mat4 transform = object->getTransform();
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  Vec3 forward{0, 0, 0};
  if (length >= std::ldexp(1.0f, -23)) forward = Vec3{direction.x / length, direction.y / length, direction.z / length};
  const Vec3 up = transform.row(1);
  Vec3 right = cross(up, forward);
  const float rightLength = std::sqrt(right.x * right.x + right.y * right.y + right.z * right.z);
  if (rightLength >= std::ldexp(1.0f, -23)) right = Vec3{right.x / rightLength, right.y / rightLength, right.z / rightLength};
  else right = Vec3{0, 0, 0};
  const Vec3 newUp = cross(forward, right);
  transform.setRow(0, right, 0.0f);
  transform.setRow(1, newUp, 0.0f);
  transform.setRow(2, forward, 0.0f);
  setLocalTransform(object, transform);
  // Before the start event, which plays the bundle's sounds with them.
  if (soundValues && objectTemplate->getClassId() == world::CLSID_EffectBundleTemplate && effects::g_effectBundleOf) {
    if (effects::IEffectBundleObject* bundle = effects::g_effectBundleOf(object))
      bundle->setSoundValues(soundValues[0], soundValues[1]);
  }
  object->start();
  object->handleEvent(0, 0);
  return object;
}

}  // namespace orka::ks
