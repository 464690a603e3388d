#include "ai/bot/adapters/BotPlayerLink.h"

#include <new>

#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIWorld.h"
#include "engine/core/IBase.h"
#include "engine/world/Camera.h"
#include "engine/world/IObject.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"
#include "engine/world/WorldFunctions.h"
#include "game/players/KsPlayer.h"

namespace orka::ks::ai {

BotPlayerLink* BotPlayerLink::watching(tes2::world::IPlayer* player) {
  auto* link = new (std::nothrow) BotPlayerLink();
  if (link) link->link(player);
  return link;
}

void BotPlayerLink::link(tes2::world::IPlayer* player) {
  m_player = player;
  m_gamePlayer = dynamic_cast<KsPlayer*>(player);
}

void BotPlayerLink::setPlayer(tes2::world::IPlayer* player) {
  if (player) player->setBot(true);
  link(player);
}

tes2::Mat4 BotPlayerLink::getControlledTransform() const {
  tes2::world::IObject* object = m_player ? m_player->getVehicle() : nullptr;
  return object ? object->getTransform() : tes2::Mat4::identity();
}

bool BotPlayerLink::getViewTransform(tes2::Mat4& out) const {
  tes2::world::ICamera* camera = m_player ? m_player->getCamera() : nullptr;
  auto* object = camera ? tes2::queryAs<tes2::world::IObject>(camera, tes2::world::IID_IObject) : nullptr;
  if (!object) return false;
  out = object->getTransform();
  return true;
}

bool BotPlayerLink::isPlayerAlive() const {
  if (!m_player) return false;
  auto* values = tes2::world::gameValuesOf(m_player);
  return !values || values->isAlive();
}

int32_t BotPlayerLink::getTeam() const {
  auto* values = tes2::world::gameValuesOf(m_player);
  return values ? values->getTeam() : 0;
}

void BotPlayerLink::setTeam(int32_t team) {
  if (m_gamePlayer) m_gamePlayer->setTeam(team);
}

AIObjectAdapter* BotPlayerLink::getAIComponent() const {
  return m_player ? aiObjectOf(m_player->getVehicle()) : nullptr;
}

AIObjectAdapter* BotPlayerLink::getAIComponentViaLink() const {
  return m_gamePlayer ? aiObjectOf(m_gamePlayer->getDefaultVehicle()) : nullptr;
}

int32_t BotPlayerLink::getPlayerId() const { return m_player ? m_player->getId() : -1; }

void BotPlayerLink::setName(const std::string& name) {
  if (m_player) m_player->setName(name);
}

void BotPlayerLink::setSpawnGroup(int32_t group) {
  if (m_gamePlayer) m_gamePlayer->setSpawnGroup(group);
}

int32_t BotPlayerLink::getSpawnGroup() const { return m_gamePlayer ? m_gamePlayer->getSpawnGroup() : 0; }

void BotPlayerLink::setKit(int32_t kit) {
  if (m_gamePlayer) m_gamePlayer->setKit(kit);
}

int32_t BotPlayerLink::getKit() const { return m_gamePlayer ? m_gamePlayer->getKit() : 0; }

void BotPlayerLink::sendInputs(const tes2::io::PlayerInputState& input) {
  if (m_player && tes2::world::g_game) tes2::world::g_game->addPlayerInput(m_player->getId(), input);
}

void BotPlayerLink::removePlayerFromGame() {
  tes2::world::IPlayer* player = m_player;
  // Unlinked first: the removal reaches the AI again, which must not find it.
  link(nullptr);
  tes2::world::IGame* game = tes2::world::g_game;
  auto* server = game ? tes2::queryAs<tes2::world::IGameServer>(game, tes2::world::IID_IGameServer) : nullptr;
  if (player && server) server->removePlayerFromGame(player);
}

// The world's side of a bot's respawn stands with the link: the world below
// the bindings does not read a link.
void AIWorld::spawnBotPlayer(BotPlayerLink& link) {
  tes2::world::IGame* game = tes2::world::g_game;
  auto* server = game && tes2::world::isServer()
                     ? tes2::queryAs<tes2::world::IGameServer>(game, tes2::world::IID_IGameServer)
                     : nullptr;
  if (server && link.getPlayer()) server->respawnPlayer(link.getPlayer());
}

}  // namespace orka::ks::ai
