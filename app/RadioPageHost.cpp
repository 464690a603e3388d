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
#include "game/players/KsPlayer.h"
#include "game/templates/ControlPointTemplate.h"
#include "game/templates/IPlayerControlObjectTemplate.h"
#include "menus/ControlsOptionsPage.h"
#include "menus/JoinPage.h"
#include "menus/PageManagers.h"

namespace orka::ks {

namespace world = tes2::world;

namespace {

world::IPlayer* localPlayer() { return world::g_playerManager ? world::g_playerManager->getLocalPlayer() : nullptr; }

world::IObject* controlledObject() {
  world::IPlayer* player = localPlayer();
  return player ? player->getVehicle() : nullptr;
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
  auto* values = dynamic_cast<world::IGamePlayerValues*>(localPlayer());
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

}  // namespace orka::ks
