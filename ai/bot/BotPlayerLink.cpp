#include "ai/bot/BotPlayerLink.h"

#include <new>

#include "ai/bot/AIObjectAdapter.h"
#include "engine/world/IGame.h"
#include "game/players/KsPlayer.h"

namespace orka::ks::ai {

BotPlayerLink* BotPlayerLink::watching(KsPlayer* player) {
  auto* link = new (std::nothrow) BotPlayerLink();
  if (link) link->m_player = player;
  return link;
}

void BotPlayerLink::setPlayer(KsPlayer* player) {
  if (player) player->setBot(true);
  m_player = player;
}

tes2::Mat4 BotPlayerLink::getControlledTransform() const {
  tes2::world::IObject* object = m_player ? m_player->getVehicle() : nullptr;
  return object ? object->getTransform() : tes2::Mat4::identity();
}

bool BotPlayerLink::isPlayerAlive() const { return m_player && m_player->isAlive(); }

int32_t BotPlayerLink::getTeam() const { return m_player ? m_player->getTeam() : 0; }

void BotPlayerLink::setTeam(int32_t team) {
  if (m_player) m_player->setTeam(team);
}

AIObjectAdapter* BotPlayerLink::getAIComponent() const {
  return m_player ? aiObjectOf(m_player->getVehicle()) : nullptr;
}

AIObjectAdapter* BotPlayerLink::getAIComponentViaLink() const {
  return m_player ? aiObjectOf(m_player->getDefaultVehicle()) : nullptr;
}

int32_t BotPlayerLink::getPlayerId() const { return m_player ? m_player->getId() : -1; }

void BotPlayerLink::setName(const std::string& name) {
  if (m_player) m_player->setName(name);
}

void BotPlayerLink::setSpawnGroup(int32_t group) {
  if (m_player) m_player->setSpawnGroup(group);
}

int32_t BotPlayerLink::getSpawnGroup() const { return m_player ? m_player->getSpawnGroup() : 0; }

void BotPlayerLink::setKit(int32_t kit) {
  if (m_player) m_player->setKit(kit);
}

int32_t BotPlayerLink::getKit() const { return m_player ? m_player->getKit() : 0; }

void BotPlayerLink::sendInputs(const tes2::io::PlayerInputState& input) {
  if (m_player && tes2::world::g_game) tes2::world::g_game->addPlayerInput(m_player->getId(), input);
}

}  // namespace orka::ks::ai
