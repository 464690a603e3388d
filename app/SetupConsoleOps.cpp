// The application's operations behind the game, renderer and console
// commands: view distance, billboards, name tags, welcome lines, the debug
// soldier commands and the small accessors other parts call.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "ai/bot/core/IAISettingsConfig.h"
#include "app/GameDisplay.h"
#include "app/NameTagDrawer.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/geom/TreeMeshTemplate.h"
#include "engine/geom/TreeRenderer.h"
#include "engine/io/OldConsole.h"
#include "engine/net/ConnectionRate.h"
#include "engine/rend/AppServices.h"
#include "engine/world/IGame.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/ISoldierView.h"
#include "engine/world/WorldFunctions.h"
#include "game/module/DisplayCommandHost.h"
#include "game/templates/GameObjectInterfaces.h"

namespace orka::ks {

using tes2::Vec3;
namespace world = tes2::world;

namespace {

// No template has this class: the soldier search never stops early.
constexpr tes2::ClassId c_noStopClass = 0xFFFFFFFFu;

tes2::ClassId templateClass(world::IObject* object) {
  world::IObjectTemplate* objectTemplate = object ? object->getTemplate() : nullptr;
  return objectTemplate ? objectTemplate->getClassId() : 0;
}

// The application as the renderer sees it; it asks the current application object.
class RendererServices final : public tes2::ISetup {
 public:
  float adjustAspect(float) override {
    Setup* setup = app();
    return setup ? setup->getDisplayAspect(0) : 0.75f;
  }
  bool getAllowAllRefreshRates() override {
    Setup* setup = app();
    return setup && setup->getAllowAllRefreshRates();
  }
  void setQuit(bool quit) override {
    if (Setup* setup = app()) setup->quitRequested = quit;
  }
  bool getQuit() override {
    Setup* setup = app();
    return setup && setup->quitRequested;
  }
};

// Field n (from 1) of /proc/self/stat; the command name may hold blanks, so
// counting starts after its closing parenthesis (field 2).
bool statField(const std::string& text, int n, unsigned long long& value) {
  const size_t close = text.rfind(')');
  if (close == std::string::npos || n < 3) return false;
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  for (int i = 3; i <= n; ++i)
    if (!(fields >> field)) return false;
  char* end = nullptr;
  value = std::strtoull(field.c_str(), &end, 10);
  return end && *end == '\0' && !field.empty();
}

std::string readWholeFile(const char* path, bool& ok) {
  std::ifstream file(path);
  ok = static_cast<bool>(file);
  std::ostringstream text;
  if (ok) text << file.rdbuf();
  return text.str();
}

uint32_t toU32(unsigned long long value) { return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(value); }

}  // namespace

world::IObject* findSoldierObject(world::IPlayer* player) {
  world::IObject* controlled = player ? player->getVehicle() : nullptr;
  if (!controlled) return nullptr;
  if (templateClass(controlled) == world::CLSID_KsSoldierTemplate) return controlled;
  world::IObject* parent = controlled->getParent();
  if (!parent) return nullptr;
  if (templateClass(parent) == world::CLSID_KsSoldierTemplate) return parent;
  if (world::IObject* found = world::WorldObject::findInSiblingsByTemplateId(
          parent->getFirstChild(), world::CLSID_KsSoldierTemplate, c_noStopClass))
    return found;
  world::IObject* grandparent = parent->getParent();
  if (!grandparent) return nullptr;
  return world::WorldObject::findInSiblingsByTemplateId(grandparent->getFirstChild(), world::CLSID_KsSoldierTemplate,
                                                        c_noStopClass);
}

tes2::ISetup& setupRendererServices() {
  static RendererServices services;
  return services;
}

void Setup::setViewDistance(float distance) {
  if (videoOptions && videoOptions->getViewDistance() == -1.0f) videoOptions->setViewDistance(distance);
  if (display) display->setViewDistance(distance);
  if (world::g_game && world::g_game->isAiLevel()) {
    if (ai::IAISettingsConfig* ai = ai::IAISettingsConfig::instance()) ai->setDisplayViewDistance(distance * 0.5f);
  }
}

void Setup::setWorldBorderFog(bool on) {
  if (!display) return;
  display->worldBorderFog = on;
  if (!on) setViewDistance(display->getViewDistance());
}

bool Setup::getWorldBorderFog() const { return display && display->worldBorderFog; }

void Setup::createBillboards() {
  world::IObjectManager* objects = world::g_objectManager;
  if (!objects) return;
  // Kept in the order first met, so that a run makes them in a stable order.
  std::vector<tes2::geom::TreeMeshTemplate*> trees;
  std::set<tes2::geom::TreeMeshTemplate*> seen;
  for (const world::ObjectMap* list : {&objects->getCollisionObjectMap(), &objects->getNonCollisionObjectMap()}) {
    for (const auto& [id, object] : *list) {
      auto* geometry = object ? static_cast<tes2::geom::IGeometry*>(object->getComponent(
                                    world::CIGeometry, tes2::geom::IID_IGeometry))
                              : nullptr;
      auto* tree = geometry ? dynamic_cast<tes2::geom::TreeMeshTemplate*>(geometry->getTemplate()) : nullptr;
      if (tree && seen.insert(tree).second) trees.push_back(tree);
    }
  }
  for (tes2::geom::TreeMeshTemplate* tree : trees) {
    if (billboardMaker) {
      billboardMaker(tree);
    } else if (tes2::geom::TreeRenderer* renderer = tes2::geom::treeRenderer()) {
      renderer->generateBillboard(tree);
    } else {
      ORKA_LOG(tes2::DTWarning) << "game.createBillboards: no tree renderer for " << tree->getName();
    }
  }
}

void Setup::setBeforeSpawnCameraPosition(int32_t team, const Vec3& position) {
  beforeSpawnCameraPosition[team <= 1 ? 0 : 1] = position;
}

Vec3 Setup::getBeforeSpawnCameraPosition(int32_t team) { return beforeSpawnCameraPosition[team <= 1 ? 0 : 1]; }

void Setup::setNameTagDistance(float distance, float scope) {
  if (world::g_game) {
    distance = std::min(distance, world::g_game->getSoldierNameTagDistance());
    scope = std::min(scope, world::g_game->getVehicleNameTagDistance());
  }
  nameTagDistances[0] = distance;
  nameTagDistances[1] = scope;
  if (nameTagDrawer) nameTagDrawer->setDistances(distance, scope);
}

void Setup::applyNameTagLimits() {
  float distance = nameTagDistances[0];
  float scope = nameTagDistances[1];
  if (nameTagDrawer) {
    // A reciprocal of 0 stands for a range that was never usable: keep the plain value.
    distance = nameTagDrawer->invFriendDistance != 0.0f ? 1.0f / nameTagDrawer->invFriendDistance
                                                        : nameTagDrawer->friendDistance;
    scope = nameTagDrawer->invEnemyDistance != 0.0f ? 1.0f / nameTagDrawer->invEnemyDistance
                                                    : nameTagDrawer->enemyDistance;
  }
  setNameTagDistance(distance, scope);
}

void Setup::setConsoleShown(bool shown) {
  if (dedicated) {
    dedicatedConsoleVisible = shown;
  } else if (display) {
    display->setConsoleVisible(shown);
  }
}

bool Setup::isConsoleShown() const { return isConsoleVisible(); }

bool Setup::getProcessMemoryInfo(uint32_t& workingSet, uint32_t& peakWorkingSet, uint32_t& pageFaults,
                                 uint32_t& pageFile, uint32_t& peakPageFile) const {
  bool ok = false;
  const std::string status = readWholeFile("/proc/self/status", ok);
  if (!ok) return false;
  // What the status lacks keeps the caller's value (its figures are already in KB).
  ProcessMemory kb{workingSet, peakWorkingSet, pageFaults, pageFile, peakPageFile};
  parseProcessStatus(status, kb);
  workingSet = kb.workingSetKb;
  peakWorkingSet = kb.peakWorkingSetKb;
  pageFile = kb.pageFileKb;
  peakPageFile = kb.peakPageFileKb;
  bool statOk = false;
  const std::string stat = readWholeFile("/proc/self/stat", statOk);
  unsigned long long minor = 0, major = 0;
  if (statOk && statField(stat, 10, minor) && statField(stat, 12, major)) pageFaults = toU32((minor + major) / 1024);
  return true;
}

void Setup::onConsoleQuit() { quitRequested = true; }

void Setup::connectConsoleServices(bool on) {
  if (!on && app() != this) return;
  tes2::io::OldConsole::ExitCallback quit = nullptr;
  if (on) {
    quit = [] {
      if (Setup* setup = app()) setup->onConsoleQuit();
    };
  }
  for (tes2::io::OldConsole* console : {tes2::io::getMainConsole(), tes2::io::getNetworkConsole()})
    if (console) console->setExitCallback(quit);
  tes2::setSetup(on ? &setupRendererServices() : nullptr);
  // The display's fog changes reach the AI the same way as the view distance.
  if (on && display) {
    display->services.setAiViewDistance = [](float distance) {
      if (ai::IAISettingsConfig* ai = ai::IAISettingsConfig::instance()) ai->setDisplayViewDistance(distance);
    };
  }
}

float Setup::getDisplayAspect(int32_t) const { return 0.75f; }

void Setup::setEnvironmentMapping(bool on) {
  environmentMapping = on;
  tes2::geom::g_environmentMapsOff = !on;
}

void Setup::setServerWelcomeMessage(int32_t index, const std::string& text) {
  if (index < 0 || index >= static_cast<int32_t>(serverSettings.welcomeLines.size()) ||
      index != serverSettings.welcomeLineCount)
    return;
  std::string line = text;
  std::replace(line.begin(), line.end(), '_', ' ');
  serverSettings.welcomeLines[index] = line;
  serverSettings.welcomeLineCount = index + 1;
}

std::string Setup::getServerWelcomeMessage(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(serverSettings.welcomeLines.size())) return {};
  return serverSettings.welcomeLines[index];
}

const std::vector<std::string>& Setup::getWelcomeLines() {
  const int32_t count =
      std::clamp(serverSettings.welcomeLineCount, 0, static_cast<int32_t>(serverSettings.welcomeLines.size()));
  welcomeLineList.assign(serverSettings.welcomeLines.begin(), serverSettings.welcomeLines.begin() + count);
  return welcomeLineList;
}

void Setup::setServerMaxAllowedConnectionType(int32_t type) {
  if (type < 0 || type >= tes2::net::CTNumTypes) return;
  serverSettings.maxAllowedConnectionType = type;
}

int32_t Setup::getServerMaxAllowedConnectionType() const { return serverSettings.maxAllowedConnectionType; }

void Setup::setAllowAllRefreshRates(bool on) { allowAllRefreshRates = on; }
bool Setup::getAllowAllRefreshRates() const { return allowAllRefreshRates; }

void Setup::setGameMode(KsGameMode mode) { gameMode = mode; }
KsGameMode Setup::getGameMode() const { return gameMode; }

void Setup::debugShowFullSoldier(bool showFull) {
  if (!world::g_playerManager) return;
  for (int32_t id : localPlayerIds) {
    auto* soldier = dynamic_cast<IKsSoldier*>(findSoldierObject(world::g_playerManager->getPlayerById(id)));
    if (soldier) soldier->setFirstPerson(!showFull);
  }
}

void Setup::debugAddWeaponToSoldier(const std::string& templateName) {
  if (!world::g_playerManager) return;
  for (int32_t id : localPlayerIds) {
    auto* soldier = dynamic_cast<IKsSoldier*>(findSoldierObject(world::g_playerManager->getPlayerById(id)));
    if (soldier) soldier->addKitByName(templateName);
  }
}

void Setup::debugShowAllVehicleNameTags(bool on) {
  if (nameTagDrawer) nameTagDrawer->showAllVehicleNameTags = on;
}

}  // namespace orka::ks
