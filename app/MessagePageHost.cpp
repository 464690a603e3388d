#include "app/MessagePageHost.h"

#include "app/ChangeTeamPageHost.h"
#include "engine/core/StringUtil.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPlayer.h"
#include "game/objects/Objective.h"
#include "game/templates/ControlPoint.h"
#include "game/templates/ControlPointTemplate.h"
#include "game/templates/ObjectiveTemplates.h"
#include "menus/CrossHairPage.h"
#include "menus/InfoMenuPage.h"
#include "menus/KsHudNode.h"
#include "menus/KsMenu.h"
#include "menus/PageManagers.h"
#include "menus/WeaponPage.h"

namespace orka::ks {

using namespace tes2::world;

AppMessagePageHost::AppMessagePageHost() {
  if (!g_controlPointHud) g_controlPointHud = this;
  if (!g_hudMessages) g_hudMessages = this;
  if (!g_clientHud) g_clientHud = this;
}

AppMessagePageHost::~AppMessagePageHost() {
  if (g_controlPointHud == this) g_controlPointHud = nullptr;
  if (g_hudMessages == this) g_hudMessages = nullptr;
  if (g_clientHud == this) g_clientHud = nullptr;
}

menus::IMessagePage* AppMessagePageHost::page() {
  menus::InGameManager* manager = menus::inGameManager();
  return manager ? manager->getMessagePage() : nullptr;
}

bool AppMessagePageHost::findControlPointName(int32_t id, std::string& nameKey) {
  if (!g_objectManager) return false;
  for (IObject* object : g_objectManager->getControlPoints()) {
    auto* point = dynamic_cast<ControlPointImpl*>(object);
    if (!point || point->getIndex() != id) continue;
    auto* pointTemplate = dynamic_cast<ControlPointTemplate*>(object->getTemplate());
    if (!pointTemplate) return false;
    nameKey = pointTemplate->controlPointName;
    return true;
  }
  return false;
}

bool AppMessagePageHost::getLocalPlayerTeam(int32_t& team) {
  IPlayer* local = g_playerManager ? g_playerManager->getLocalPlayer() : nullptr;
  auto* values = gameValuesOf(local);
  if (!values) return false;
  team = values->getTeam();
  return true;
}

bool AppMessagePageHost::getObjectiveTexts(IObject* objective, std::string& nameKey, int32_t& team,
                                           std::string& completionKey) {
  auto* found = dynamic_cast<ObjectiveImpl*>(objective);
  ObjectiveTemplate* objectiveTemplate = found ? found->objectiveTemplate() : nullptr;
  if (!objectiveTemplate) return false;
  nameKey = objectiveTemplate->objectiveName;
  team = found->getTeam();
  completionKey = objectiveTemplate->getCompletionString(team);
  return true;
}

std::string AppMessagePageHost::getPlayerName(IPlayer* player) { return player ? player->getName() : std::string(); }

bool AppMessagePageHost::isPlayerAlive(IPlayer* player) {
  auto* values = gameValuesOf(player);
  return values && values->isAlive();
}

void AppMessagePageHost::addChatMessage(const std::u16string& text, int32_t team) {
  if (menus::KsMenu* host = menus::menu()) host->addChatMessage(text, team);
}

void AppMessagePageHost::playGamePlaySound(int32_t number) {
  if (menus::KsMenu* host = menus::menu()) host->playGamePlaySound(number);
}

void AppMessagePageHost::playCtfSound(int32_t number) {
  if (menus::KsMenu* host = menus::menu()) host->playCtfSound(number);
}

void AppMessagePageHost::controlPointChanged(int32_t oldOwner, int32_t newOwner, int32_t pointIndex) {
  if (menus::IMessagePage* messages = page()) messages->controlPointCaptured(oldOwner, newOwner, pointIndex);
}

void AppMessagePageHost::addMessage(int32_t team, const std::string& text) {
  addChatMessage(tes2::widenCodePage1252(text), team);
}

void AppMessagePageHost::objectiveCompleted(IObject& objective, int32_t team, const std::string& text) {
  if (menus::IMessagePage* messages = page())
    messages->objectiveMessage(&objective);
  else
    addMessage(team, text);
}

void AppMessagePageHost::showRadioMessage(int32_t playerId, int32_t messageId, bool team) {
  showOnRadioPage(playerId, messageId, team);
}

void AppMessagePageHost::showOnRadioPage(int32_t playerId, int32_t messageId, bool team) {
  menus::InGameManager* manager = menus::inGameManager();
  menus::IRadioPage* radio = manager ? manager->getRadioPage() : nullptr;
  if (!radio) return;
  if (team)
    radio->showRadioMessage(playerId, messageId);
  else
    radio->showLocalMessage(playerId, messageId);
}

void AppMessagePageHost::showMessagePage(int32_t kind, int32_t playerId) {
  menus::IMessagePage* messages = page();
  IPlayer* player = g_playerManager ? g_playerManager->getPlayerById(playerId) : nullptr;
  if (messages && player) messages->addMessage(kind, player);
}

// ---- the vehicle page ----

namespace {

menus::IVehiclePage* vehiclePage() {
  menus::InGameManager* manager = menus::inGameManager();
  return manager ? manager->getVehiclePage() : nullptr;
}

}  // namespace

void AppMessagePageHost::enterVehicle(IObject* vehicle, bool local) {
  if (menus::IVehiclePage* page = vehiclePage()) page->onEnterVehicle(vehicle, local);
}

void AppMessagePageHost::exitVehicle(IObject* vehicle, bool local) {
  if (menus::IVehiclePage* page = vehiclePage()) page->onExitVehicle(vehicle, local);
}

// ---- the buddy list and the chat box ----

namespace {
KsHudNode* hudNode() {
  menus::KsMenu* host = menus::menu();
  return host ? dynamic_cast<KsHudNode*>(host->getHudNode()) : nullptr;
}
}  // namespace

void AppMessagePageHost::forgetPlayer(int32_t playerId) {
  if (menus::KsMenu* host = menus::menu()) host->forgetPlayer(playerId);
}

void AppMessagePageHost::loadBuddyList() {
  if (KsHudNode* hud = hudNode()) hud->loadBuddyList();
}

void AppMessagePageHost::closeChatInput() {
  if (menus::KsMenu* host = menus::menu()) host->closeChatInput();
}

void AppMessagePageHost::closeToPlayView() {
  if (menus::InGameManager* inGame = menus::inGameManager()) {
    if (menus::IChangeTeamPage* screen = inGame->getChangeTeamPage()) screen->setActive(false);
    if (menus::IHudPage* radio = inGame->getRadioPage()) radio->hide();
    if (menus::IHudPage* toolTip = inGame->getToolTipPage()) toolTip->hide();
    if (auto* weapon = dynamic_cast<WeaponPage*>(inGame->getWeaponPage())) weapon->close();
    inGame->setScoreboardState(0);
  }
  if (menus::KsMenu* host = menus::menu()) host->fullscreenMap = false;
}

// ---- the briefing and the scoreboard ----

namespace {

InfoMenuPage* infoMenuPage() {
  menus::InGameManager* inGame = menus::inGameManager();
  return inGame ? dynamic_cast<InfoMenuPage*>(inGame->getInfoMenuPage()) : nullptr;
}

}  // namespace

void AppMessagePageHost::setSettingsLine(float friendlyFire, float tickets, bool noNoseCamera) {
  if (InfoMenuPage* page = infoMenuPage()) page->setGeneralInfo(friendlyFire, tickets, noNoseCamera);
}

void AppMessagePageHost::setWelcomeLine(int32_t index, const std::string& text) {
  if (InfoMenuPage* page = infoMenuPage()) page->setComment(index, text);
}

void AppMessagePageHost::resetScoreboardState() {
  if (menus::InGameManager* inGame = menus::inGameManager()) inGame->setScoreboardState(0);
}

void AppMessagePageHost::clearArtilleryView() {
  if (menus::KsMenu* host = menus::menu()) host->clearArtilleryView();
}

void AppMessagePageHost::callForArtillery() {
  if (menus::KsMenu* host = menus::menu()) host->callForArtillery();
}

void AppMessagePageHost::activateChangeTeamPage() { setSpawnScreenActive(true); }

void AppMessagePageHost::setHitIndicator(int32_t direction, float intensity) {
  if (menus::KsMenu* host = menus::menu()) host->setHitFromDirection(direction, intensity);
}

// ---- the chat and kill lists, the centre line ----

void AppMessagePageHost::addMessage(const std::u16string& text, int32_t playerId, int32_t team) {
  if (menus::KsMenu* host = menus::menu()) host->addPlayerMessage(text, playerId, team);
}

void AppMessagePageHost::showKillLine(const std::u16string& text, int32_t playerId, int32_t team, bool own) {
  menus::KsMenu* host = menus::menu();
  if (!host) return;
  // Kinds 1 and 2 carry the team's flag and colour.
  host->addKillMessage(text, playerId, team == 1 || team == 2 ? team : 0);
  if (own) host->showKillMessage(text);
}

void AppMessagePageHost::addKill(const std::u16string& text, int32_t team) { showKillLine(text, -1, team, false); }

void AppMessagePageHost::showOwnMessage(const std::u16string& text) {
  if (menus::KsMenu* host = menus::menu()) host->showKillMessage(text);
}

void AppMessagePageHost::setCentreMessage(const std::u16string& text) {
  if (menus::KsMenu* host = menus::menu()) host->showStatusMessage(text);
}

void AppMessagePageHost::clearCentreMessage() {
  if (menus::KsMenu* host = menus::menu()) host->hideStatusMessage();
}

// ---- the view from a placed camera ----

void AppMessagePageHost::setSoldierAndVehicleIcons(bool on) {
  if (menus::InGameManager* inGame = menus::inGameManager()) inGame->setSoldierAndVehicleIcons(on);
}

void AppMessagePageHost::showCrossHairCentre(menus::InGameManager* inGame, bool on) {
  if (auto* crossHair = inGame ? dynamic_cast<CrossHairPage*>(inGame->getCrossHairPage()) : nullptr)
    crossHair->setShowCenterPoint(on);
}

void AppMessagePageHost::setCrosshairCentre(bool on) { showCrossHairCentre(menus::inGameManager(), on); }

}  // namespace orka::ks
