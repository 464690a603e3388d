#include "app/RadioPageHost.h"

#include "engine/core/IBase.h"
#include "engine/core/Localization.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameClient.h"
#include "engine/world/IGameServer.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPlayerControlObject.h"
#include "game/module/ChatHudAppearance.h"
#include "game/objects/KsSoldier.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "game/templates/ControlPoint.h"
#include "game/templates/ControlPointTemplate.h"
#include "game/templates/IPlayerControlObjectTemplate.h"
#include "menus/ControlsOptionsPage.h"
#include "menus/JoinPage.h"
#include "menus/KsHudNode.h"
#include "menus/KsMenu.h"
#include "menus/PageManagers.h"

namespace orka::ks {

namespace world = tes2::world;

namespace {

world::IPlayer* localPlayer() { return world::g_playerManager ? world::g_playerManager->getLocalPlayer() : nullptr; }

world::IObject* controlledObject() {
  world::IPlayer* player = localPlayer();
  return player ? player->getVehicle() : nullptr;
}

KsPlayer* playerOf(int32_t playerId) {
  return world::g_playerManager ? asKsPlayer(world::g_playerManager->getPlayerById(playerId)) : nullptr;
}

// The player's own soldier, wherever he sits.
KsSoldierImpl* soldierOf(KsPlayer* player) {
  return player ? dynamic_cast<KsSoldierImpl*>(player->getDefaultVehicle()) : nullptr;
}

ControlPointTemplate* pointTemplate(world::IObject* controlPoint) {
  return controlPoint ? dynamic_cast<ControlPointTemplate*>(controlPoint->getTemplate()) : nullptr;
}

}  // namespace

bool SetupRadioPageHost::isLoadingTextShown() {
  menus::FrontEndManager* frontEnd = menus::frontEndManager();
  auto* join = frontEnd ? dynamic_cast<JoinPage*>(frontEnd->getJoinPage()) : nullptr;
  return join && join->getShowLoadingText();
}

bool SetupRadioPageHost::hasLocalPlayer() { return localPlayer() != nullptr; }

bool SetupRadioPageHost::isLocalPlayerAlive() {
  auto* values = world::gameValuesOf(localPlayer());
  return values && values->isAlive();
}

int32_t SetupRadioPageHost::getLocalPlayerId() {
  world::IPlayer* player = localPlayer();
  return player ? player->getId() : -1;
}

bool SetupRadioPageHost::isLocalPlayerOnFoot() {
  KsPlayer* player = asKsPlayer(localPlayer());
  world::IObject* controlled = controlledObject();
  return player && controlled && controlled == player->getDefaultVehicle();
}

int32_t SetupRadioPageHost::getControlledVehicleCategory() {
  world::IObject* controlled = controlledObject();
  if (!tes2::queryAs<world::IPlayerControlObject>(controlled, world::IID_IPlayerControlObject)) return -1;
  auto* vehicle =
      tes2::queryAs<IPlayerControlObjectTemplate>(controlled->getTemplate(), IID_IPlayerControlObjectTemplate);
  return vehicle ? static_cast<int32_t>(vehicle->getVehicleCategory()) : -1;
}

bool SetupRadioPageHost::getControlledPosition(tes2::Vec3& position) {
  return getPosition(controlledObject(), position);
}

std::vector<world::IObject*> SetupRadioPageHost::getControlPoints() {
  if (!world::g_objectManager) return {};
  const auto& points = world::g_objectManager->getControlPoints();
  return std::vector<world::IObject*>(points.begin(), points.end());
}

bool SetupRadioPageHost::isUnableToChangeTeam(world::IObject* controlPoint) {
  ControlPointTemplate* found = pointTemplate(controlPoint);
  return found && found->unableToChangeTeam;
}

std::string SetupRadioPageHost::getControlPointName(world::IObject* controlPoint) {
  ControlPointTemplate* found = pointTemplate(controlPoint);
  return found ? found->controlPointName : std::string();
}

bool SetupRadioPageHost::getPosition(world::IObject* object, tes2::Vec3& position) {
  if (!object) return false;
  position = object->getPosition();
  return true;
}

IRadioPageHost::GameRole SetupRadioPageHost::getGameRole() {
  if (tes2::queryAs<world::IGameClient>(world::g_game, world::IID_IGameClient)) return Client;
  if (tes2::queryAs<world::IGameServer>(world::g_game, world::IID_IGameServer)) return Server;
  return NoGame;
}

void SetupRadioPageHost::sendFromClient(int32_t message, bool radio) {
  auto* client = tes2::queryAs<world::IGameClient>(world::g_game, world::IID_IGameClient);
  if (!client) return;
  if (radio)
    client->sendTeamRadioMessage(message);
  else
    client->sendRadioMessage(message);
}

void SetupRadioPageHost::sendFromServer(int32_t playerId, int32_t message, bool radio) {
  if (auto* server = tes2::queryAs<world::IGameServer>(world::g_game, world::IID_IGameServer))
    server->sendRadioMessage(playerId, message, radio);
}

std::u16string SetupRadioPageHost::lookupWide(const std::string& key) { return tes2::localization().lookupWide(key); }

std::u16string SetupRadioPageHost::getInputKeyName(int32_t input) {
  menus::FrontEndManager* frontEnd = menus::frontEndManager();
  auto* controls = frontEnd ? dynamic_cast<menus::ControlsOptionsPage*>(frontEnd->getControlsPage()) : nullptr;
  return controls ? controls->getInputKeyName(input) : std::u16string();
}

// ---- showing messages ----

bool SetupRadioPageHost::findSpeaker(int32_t playerId, RadioSpeaker& speaker) {
  KsPlayer* player = playerOf(playerId);
  if (!player) return false;
  speaker.alive = player->isAlive();
  speaker.name = player->getName();
  speaker.team = player->getTeam();
  world::IObject* controlled = player->getVehicle();
  speaker.onFoot = controlled && controlled == player->getDefaultVehicle();
  speaker.placed = getPosition(controlled, speaker.position);
  return true;
}

int32_t SetupRadioPageHost::getLocalPlayerTeam() {
  auto* values = world::gameValuesOf(localPlayer());
  return values ? values->getTeam() : 0;
}

int32_t SetupRadioPageHost::getLocalSoldierKit() {
  // The kit the soldier carries now, not the one picked for the next spawn.
  KsSoldierImpl* soldier = soldierOf(asKsPlayer(localPlayer()));
  return soldier ? soldier->kitType : -1;
}

bool SetupRadioPageHost::isIgnored(int32_t playerId) {
  menus::KsMenu* host = menus::menu();
  return host && host->getChatSettings().isOnIgnoreList(playerId);
}

bool SetupRadioPageHost::getIgnoreRadioText() {
  menus::KsMenu* host = menus::menu();
  return host && host->getChatSettings().getIgnoreRadioText();
}

bool SetupRadioPageHost::getIgnoreRadioAudio() {
  menus::KsMenu* host = menus::menu();
  return host && host->getChatSettings().getIgnoreRadioAudio();
}

std::string SetupRadioPageHost::getVoiceLanguage(int32_t playerId) {
  // The language the team's voices were loaded in, so the lips follow the voice.
  menus::KsMenu* host = menus::menu();
  KsPlayer* player = playerOf(playerId);
  if (!host || !player) return {};
  return host->getVoiceLanguage(player->getTeam() == 2 ? host->team2VoiceTemplate : host->team1VoiceTemplate);
}

int32_t SetupRadioPageHost::getControlPointTeam(world::IObject* controlPoint) {
  auto* point = dynamic_cast<ControlPointImpl*>(controlPoint);
  return point ? point->getOwner() : 0;
}

std::string SetupRadioPageHost::getGridReference(const tes2::Vec3& position) {
  menus::KsMenu* host = menus::menu();
  return host ? host->getMapGridReference(position.x, position.y, position.z).text : std::string();
}

void SetupRadioPageHost::addTeamMessage(const std::u16string& text, int32_t playerId, int32_t team) {
  // The radio kinds of the message list are the team numbers.
  if (menus::KsMenu* host = menus::menu()) host->addRadioMessage(text, playerId, team == 1 || team == 2 ? team : 0);
}

void SetupRadioPageHost::addRadioSender(int32_t playerId) {
  menus::KsMenu* host = menus::menu();
  auto* node = host ? dynamic_cast<KsHudNode*>(host->getHudNode()) : nullptr;
  IMenuHost* menuHost = g_gameSetup ? g_gameSetup->getMenuHost() : nullptr;
  ChatHudAppearance* appearance = menuHost ? menuHost->getAppearance() : nullptr;
  const float flashTime = appearance ? appearance->radioFlashTime : ChatHudAppearance{}.radioFlashTime;
  if (node) node->addRadioSender(playerId, flashTime);
}

void SetupRadioPageHost::playRadioSound(int32_t number) {
  if (menus::KsMenu* host = menus::menu()) host->playRadioSound(number);
}

void SetupRadioPageHost::playVoice(int32_t playerId, int32_t voice) {
  if (KsSoldierImpl* soldier = soldierOf(playerOf(playerId))) soldier->setVoice(voice);
}

void SetupRadioPageHost::speak(int32_t playerId, int32_t handSign, const std::string& letters) {
  if (KsSoldierImpl* soldier = soldierOf(playerOf(playerId))) soldier->showHandSign(handSign, letters);
}

void SetupRadioPageHost::setCallMarker(int32_t playerId, int32_t which) {
  KsPlayer* player = playerOf(playerId);
  if (!player) return;
  if (which == 1)
    player->setTimedIndicator1(true);
  else if (which == 2)
    player->setTimedIndicator2(true);
}

}  // namespace orka::ks
