#include "app/AppInGameStatus.h"

#include <deque>
#include <string>
#include <vector>

#include "app/AppHosts.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/input/InputSampler.h"
#include "engine/io/IControlMap.h"
#include "engine/sound/VoiceManager.h"
#include "engine/world/FreeCamera.h"
#include "engine/world/IArmor.h"
#include "engine/world/IGame.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/RootParent.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/EngineTypes.h"
#include "engine/world/physics/FloatingBundlePhysicsNode.h"
#include "engine/world/physics/OwnedNode.h"
#include "game/objects/FlagPlayers.h"
#include "game/objects/KsSoldier.h"
#include "game/objects/PlayerControlObject.h"
#include "game/players/KsPlayer.h"
#include "game/templates/KitTemplate.h"
#include "game/templates/KsSoldierTemplate.h"
#include "game/templates/PlayerControlObjectTemplate.h"
#include "menus/ChangeTeamPage.h"
#include "menus/ControlsOptionsPage.h"
#include "menus/DebriefingPage.h"
#include "menus/GeneralOptionsPage.h"
#include "menus/JoinPage.h"
#include "menus/KsMenu.h"
#include "menus/PageManagers.h"
#include "menus/SubmarinePage.h"
#include "menus/ToolTipPage.h"
#include "menus/VideoOptionsPage.h"

namespace orka::ks {

namespace {

using tes2::world::g_game;
using tes2::world::g_playerManager;

KsPlayer* localPlayer() { return g_playerManager ? asKsPlayer(g_playerManager->getLocalPlayer()) : nullptr; }

ChangeTeamPage* spawnScreen(menus::KsMenu& host) {
  menus::InGameManager* inGame = host.getInGameManager();
  return inGame ? dynamic_cast<ChangeTeamPage*>(inGame->getChangeTeamPage()) : nullptr;
}

DebriefingPage* debriefing(menus::KsMenu& host) {
  menus::InGameManager* inGame = host.getInGameManager();
  return inGame ? dynamic_cast<DebriefingPage*>(inGame->getDebriefingPage()) : nullptr;
}

menus::GeneralOptionsPage* generalOptions(menus::KsMenu& host) {
  menus::FrontEndManager* frontEnd = host.getFrontEndManager();
  return frontEnd ? dynamic_cast<menus::GeneralOptionsPage*>(frontEnd->getGeneralOptionsPage()) : nullptr;
}

JoinPage* joinPage(menus::KsMenu& host) {
  menus::FrontEndManager* frontEnd = host.getFrontEndManager();
  return frontEnd ? dynamic_cast<JoinPage*>(frontEnd->getJoinPage()) : nullptr;
}

menus::VideoOptionsPage* videoOptions(menus::KsMenu& host) {
  menus::FrontEndManager* frontEnd = host.getFrontEndManager();
  return frontEnd ? dynamic_cast<menus::VideoOptionsPage*>(frontEnd->getVideoOptionsPage()) : nullptr;
}

menus::ControlsOptionsPage* controls(menus::KsMenu& host) {
  menus::FrontEndManager* frontEnd = host.getFrontEndManager();
  return frontEnd ? dynamic_cast<menus::ControlsOptionsPage*>(frontEnd->getControlsPage()) : nullptr;
}

// The tool tip with its key lines filled from the tip's player inputs.
ToolTipInfo prepareTip(ToolTipPage& page, const menus::StatusTip& tip) {
  for (size_t line = 0; line < tip.keyInputs.size(); ++line)
    page.setKeyName(tip.index, static_cast<int32_t>(line), tip.keyInputs[line]);
  return ToolTipInfo(tip.index, tip.textKey, tip.time, false, static_cast<int32_t>(tip.keyInputs.size()), 2, true);
}

tes2::world::IArmor* armorOf(tes2::world::IObject* object) {
  return object ? static_cast<tes2::world::IArmor*>(object->getComponent(tes2::world::CIArmor, tes2::world::IID_IArmor))
                : nullptr;
}

// The object the player controls: the vehicle's control object, else his own soldier.
tes2::world::IObject* controlledBy(KsPlayer& player) {
  return player.getVehicle() ? player.getVehicle() : player.getDefaultVehicle();
}

PlayerControlObjectTemplate* positionTemplateOf(tes2::world::IObject* object) {
  tes2::world::IObjectTemplate* objectTemplate = object ? object->getTemplate() : nullptr;
  return objectTemplate ? dynamic_cast<PlayerControlObjectTemplate*>(objectTemplate) : nullptr;
}

}  // namespace

// A submarine position as its page reads it; the dive controls' setting is the
// float control of the first floating bundle down the first-child chain.
class HudBoat final : public IHudSubmarine {
 public:
  PlayerControlObjectImpl* position = nullptr;

  tes2::Vec3 getRightAxis() override { return position->getTransform().row(0); }
  tes2::Vec3 getForwardAxis() override { return position->getTransform().row(2); }
  tes2::Vec3 getPosition() override { return position->getPosition(); }
  float getDepth() override { return position->getDepth(); }
  float getOxygenLevel() override { return position->getOxygen(); }
  const SubmarineTemplateValues* getSubmarineValues() override {
    PlayerControlObjectTemplate* values = position->pcoTemplate();
    if (!values) return nullptr;
    m_values.periscopeMaxDepth = values->getSubmarineData().periscopeMaxDepth;
    m_values.maxDepth = values->getSubmarineData().maxDepth;
    m_values.hudDepthModifier = values->getSubmarineHudDepthModifier();
    m_values.hudDirModifier = values->getSubmarineHudDirModifier();
    return &m_values;
  }
  bool getDiveSetting(float& depth) override {
    for (tes2::world::IObject* child = position->getFirstChild(); child; child = child->getFirstChild()) {
      if (tes2::world::templateClassOf(child) != tes2::world::CLSID_FloatingBundleTemplate) continue;
      auto* node = dynamic_cast<tes2::world::FloatingBundlePhysicsNode*>(tes2::world::physicsNodeOf(child));
      if (!node) return false;
      depth = node->floatControl;
      return true;
    }
    return false;
  }

 private:
  SubmarineTemplateValues m_values;
};

AppInGameStatus::AppInGameStatus(Setup& setup, IKsMenu& menu, menus::KsMenu& host)
    : m_setup(setup), m_menu(menu), m_host(host), m_boat(std::make_unique<HudBoat>()) {}

AppInGameStatus::~AppInGameStatus() = default;

bool AppInGameStatus::hasLocalPlayer() { return localPlayer() != nullptr; }
bool AppInGameStatus::gameExists() { return g_game != nullptr; }
int32_t AppInGameStatus::getGameStatus() { return g_game ? g_game->getGameStatus() : 0; }
int32_t AppInGameStatus::getPlayMode() { return g_game ? g_game->getGamePlayMode() : 0; }
int32_t AppInGameStatus::getPlayersNeeded() { return g_game ? g_game->getMinNrOfPlayers() : 0; }
int32_t AppInGameStatus::getPlayerCount() { return g_playerManager ? g_playerManager->getPlayerCount() : 0; }
// The game clock starts at 0 with every round: its time limit is the round's end.
int32_t AppInGameStatus::getRoundEndTime() { return g_game ? g_game->getTimeLimit() : 0; }
float AppInGameStatus::getGameClock() { return g_game ? static_cast<float>(g_game->getGameTime()) : 0.0f; }

bool AppInGameStatus::isLocalPlayerAlive() {
  KsPlayer* player = localPlayer();
  return player && player->isAlive();
}

int32_t AppInGameStatus::getLocalPlayerTeam() {
  KsPlayer* player = localPlayer();
  return player ? player->getTeam() : 0;
}

float AppInGameStatus::getRespawnDelay() {
  KsPlayer* player = localPlayer();
  return player ? player->getRespawnTime() : 0.0f;
}

bool AppInGameStatus::isFlagCarrier() { return flags::carriesFlag(localPlayer()); }

// The seconds the attacker's hit indication still shows.
float AppInGameStatus::getHitIndicationTime() {
  KsPlayer* player = localPlayer();
  return player ? player->getNotificationTimer() : 0.0f;
}

// A dead player's free camera names the player it follows.
int32_t AppInGameStatus::getChaseTarget() {
  KsPlayer* player = localPlayer();
  auto* camera = player ? dynamic_cast<tes2::world::FreeCameraImpl*>(player->getCameraObject()) : nullptr;
  return camera ? camera->getFollowedPlayerId() : -1;
}

bool AppInGameStatus::findPlayer(int32_t id, std::string& name, float& hitPoints, float& maximum) {
  tes2::world::IPlayer* player = g_playerManager ? g_playerManager->getPlayerById(id) : nullptr;
  if (!player) return false;
  name = player->getName();
  hitPoints = maximum = 0.0f;
  KsPlayer* followed = asKsPlayer(player);
  if (tes2::world::IArmor* armor = followed ? armorOf(followed->getDefaultVehicle()) : nullptr) {
    hitPoints = armor->getHitPoints();
    maximum = armor->getMaxHitPoints();
  }
  return true;
}

// The kit the soldier carries; the player's own kit is his next spawn's.
int32_t AppInGameStatus::getSoldierKit() {
  KsPlayer* player = localPlayer();
  KsSoldierImpl* soldier = player ? soldierObjectOf(player->getDefaultVehicle()) : nullptr;
  return soldier ? soldier->kitType : -1;
}

tes2::world::IObject* AppInGameStatus::getControlledObject() {
  KsPlayer* player = localPlayer();
  return player ? controlledBy(*player) : nullptr;
}

bool AppInGameStatus::controlsOwnSoldier() {
  KsPlayer* player = localPlayer();
  return !player || controlledBy(*player) == player->getDefaultVehicle();
}

bool AppInGameStatus::readControlledTransform(tes2::Mat4& transform) {
  tes2::world::IObject* object = getControlledObject();
  if (!object) return false;
  transform = object->getTransform();
  return true;
}

tes2::Vec3 AppInGameStatus::getControlledPosition() {
  tes2::world::IObject* object = getControlledObject();
  return object ? object->getPosition() : tes2::Vec3();
}

// The template's icon for the soldier's stance; any stance it has no icon
// for shows standing.
bool AppInGameStatus::readSoldierPose(int32_t& pose, std::string& icon, bool& parachute) {
  tes2::world::IObject* object = getControlledObject();
  auto* values = object ? dynamic_cast<KsSoldierTemplate*>(object->getTemplate()) : nullptr;
  if (!values) return false;
  KsSoldierImpl* soldier = soldierObjectOf(object);
  pose = soldier ? soldier->stance() : 0;
  switch (pose) {
    case 1: icon = values->getSoldierCrouchIcon(); break;
    case 2: icon = values->getSoldierProneIcon(); break;
    default: icon = values->getSoldierStandingIcon(); break;
  }
  parachute = soldier && soldier->isParachuteOpen();
  return true;
}

int32_t AppInGameStatus::getControlMapId() {
  KsPlayer* player = localPlayer();
  tes2::io::IControlMap* map =
      player && m_setup.inputSampler ? m_setup.inputSampler->getPlayerControlMap(player->getId()) : nullptr;
  return map ? map->getId() : -1;
}

int32_t AppInGameStatus::getControlledVehicleCategory() {
  PlayerControlObjectTemplate* values = positionTemplateOf(getControlledObject());
  return values ? static_cast<int32_t>(values->getVehicleCategory()) : -1;
}

bool AppInGameStatus::controlledHasTurret() {
  PlayerControlObjectTemplate* values = positionTemplateOf(getControlledObject());
  return values && values->getHasTurretIcon();
}

IHudSubmarine* AppInGameStatus::getControlledSubmarine() {
  PlayerControlObjectImpl* position = positionObjectOf(getControlledObject());
  if (!position || !position->controlObject()->isSubPos()) return nullptr;
  m_boat->position = position;
  return m_boat.get();
}

bool AppInGameStatus::readKitIcons(menus::KitIcons& icons) {
  KsPlayer* player = localPlayer();
  KsSoldierImpl* soldier = player ? soldierObjectOf(player->getDefaultVehicle()) : nullptr;
  if (!soldier) return false;
  if (auto* soldierTemplate = dynamic_cast<KsSoldierTemplate*>(soldier->getTemplate()))
    icons.standing = soldierTemplate->getSoldierStandingIcon();
  tes2::world::IObject* kit = soldier->getCurrentKitObject();
  tes2::world::IObjectTemplate* kitTemplate = kit ? kit->getTemplate() : nullptr;
  auto* values = kitTemplate ? static_cast<KitTemplate*>(kitTemplate->queryTemplateInterface(CLSID_KitTemplate)) : nullptr;
  if (!values) return false;
  icons.healthBar = values->healthBarIcon;
  icons.healthBarFull = values->healthBarFullIcon;
  icons.weapons = values->weaponIcons;
  return true;
}

bool AppInGameStatus::readSoldierArmor(float& hitPoints, float& maximum) {
  KsPlayer* player = localPlayer();
  tes2::world::IArmor* armor = player ? armorOf(player->getDefaultVehicle()) : nullptr;
  if (!armor) return false;
  hitPoints = armor->getHitPoints();
  maximum = armor->getMaxHitPoints();
  return true;
}

bool AppInGameStatus::readControlledArmor(float& hitPoints, float& minimum, float& maximum) {
  tes2::world::IObject* object = getControlledObject();
  tes2::world::IArmor* armor = armorOf(object);
  if (!armor && object) armor = armorOf(tes2::world::getRootParent(object));
  if (!armor) return false;
  hitPoints = armor->getHitPoints();
  minimum = 0.0f;
  maximum = armor->getMaxHitPoints();
  return true;
}

bool AppInGameStatus::toolTipsOn() {
  menus::GeneralOptionsPage* general = generalOptions(m_host);
  return general && general->toolTip;
}

bool AppInGameStatus::radioToolTipsOn() {
  menus::GeneralOptionsPage* general = generalOptions(m_host);
  return general && general->radioToolTip;
}

float AppInGameStatus::getEffectsVolume() { return m_menu.getVolumePercent() * 0.01f; }

std::u16string AppInGameStatus::getInputKeyName(int32_t input) {
  menus::ControlsOptionsPage* page = controls(m_host);
  return page ? page->getInputKeyName(input) : std::u16string();
}

void AppInGameStatus::applyInterfaceMouse() { m_host.applyControlsMouseSettings(); }

void AppInGameStatus::applyMouse(menus::MouseGroup group) {
  menus::ControlsOptionsPage* page = controls(m_host);
  if (!page) return;
  switch (group) {
    case menus::MouseGroup::Infantry:
      page->applyMouseSettings(page->getInfantryMouseInvert(), page->getInfantryMouseSensitivity());
      break;
    case menus::MouseGroup::LandSea:
      page->applyMouseSettings(page->getLandSeaMouseInvert(), page->getLandSeaMouseSensitivity());
      break;
    case menus::MouseGroup::Air:
      page->applyMouseSettings(page->getAirMouseInvert(), page->getAirMouseSensitivity());
      break;
    case menus::MouseGroup::Plain:
      page->applyMouseSettings(false, 0.5f);
      break;
  }
}

void AppInGameStatus::setGameVolume(float volume) {
  tes2::sound::voiceManager().setSoundGroupVolume("Default", volume);
}

void AppInGameStatus::holdInput(int32_t steps) { m_setup.mouseHoldSteps = steps; }

float AppInGameStatus::getMaxViewDistance() {
  menus::VideoOptionsPage* video = videoOptions(m_host);
  return video ? video->baseViewDistance : -1.0f;
}

int32_t AppInGameStatus::getViewDistancePercent() {
  menus::VideoOptionsPage* video = videoOptions(m_host);
  return video ? video->viewDistance : 100;
}

float AppInGameStatus::getViewDistance() { return m_setup.display ? m_setup.getViewDistance() : 0.0f; }

void AppInGameStatus::setViewDistance(float distance) { m_setup.setViewDistance(distance); }

bool AppInGameStatus::isLoadingTextShown() {
  JoinPage* join = joinPage(m_host);
  return join && join->getShowLoadingText();
}

void AppInGameStatus::clearLoadingStarted() {
  if (JoinPage* join = joinPage(m_host)) join->clearLoadingStarted();
}

void AppInGameStatus::hideDebriefing() {
  if (DebriefingPage* page = debriefing(m_host)) page->showDebriefing = DebriefingPage::c_noResult;
}

void AppInGameStatus::resetDebriefingRound() {
  if (DebriefingPage* page = debriefing(m_host)) page->resetRound();
}

void AppInGameStatus::showTip(const menus::StatusTip& tip) {
  if (ToolTipPage* page = toolTipPage()) page->showToolTip(prepareTip(*page, tip));
}

void AppInGameStatus::queueTip(const menus::StatusTip& tip) {
  if (ToolTipPage* page = toolTipPage()) page->registerToolTip(prepareTip(*page, tip));
}

bool AppInGameStatus::showQueuedTip() {
  ToolTipPage* page = toolTipPage();
  if (!page || page->isShowing() || page->getPending().empty()) return false;
  const ToolTipInfo* next = page->getPending().front();
  page->getPending().pop_front();
  page->showToolTip(*next);
  return true;
}

int32_t AppInGameStatus::getSpawnKit() {
  ChangeTeamPage* page = spawnScreen(m_host);
  return page ? page->getGameKit() : -1;
}

void AppInGameStatus::setSpawnKit(int32_t kit) {
  if (ChangeTeamPage* page = spawnScreen(m_host)) page->setGameKit(kit);
}

void AppInGameStatus::setSpawnAlive(bool alive) {
  if (ChangeTeamPage* page = spawnScreen(m_host)) page->setIsAlive(alive);
}

void AppInGameStatus::armSpawnScreen() {
  if (ChangeTeamPage* page = spawnScreen(m_host)) page->armOpenDelay();
}

void AppInGameStatus::spawned() {
  ChangeTeamPage* page = spawnScreen(m_host);
  if (!page) return;
  page->setOpenWhenDelayEnds(false);
  page->resetTeamChangeCount();
  page->setShowSpawnText(false);
}

void AppInGameStatus::setSpawnClosedByPlayer(bool closed) {
  if (ChangeTeamPage* page = spawnScreen(m_host)) page->setClosedByPlayer(closed);
}

void AppInGameStatus::updateSpawnText(float frameTime) {
  if (ChangeTeamPage* page = spawnScreen(m_host)) page->updateSpawnText(frameTime);
}

void AppInGameStatus::reopenSpawnScreen() {
  ChangeTeamPage* page = spawnScreen(m_host);
  if (!page || !page->getReopenAfterRespawnDelay()) return;
  page->setActive(true);
  page->setReopenAfterRespawnDelay(false);
}

bool AppInGameStatus::isSpawnScreenActive() {
  ChangeTeamPage* page = spawnScreen(m_host);
  return page && page->isActive();
}

void AppInGameStatus::checkKitChange() {
  ChangeTeamPage* page = spawnScreen(m_host);
  if (page && page->isKitChoiceOffered() && !page->canChangeKit()) page->hideChangeKit();
}

}  // namespace orka::ks
