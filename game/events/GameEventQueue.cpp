#include "game/events/GameEventQueue.h"

#include "engine/net/GameEventManager.h"
#include "game/events/ObjectEvents.h"

namespace orka::ks {
namespace {

using tes2::net::newGameEventRecord;

template <class T, class... Args>
bool queueNew(GameEventManager& manager, Args&&... args) {
  T* event = newGameEventRecord<T>(std::forward<Args>(args)...);
  if (!event) return false;
  manager.queueEvent(event);
  return true;
}

}  // namespace

bool queueCreateMultipleObjects(GameEventManager& manager, uint32_t templateId, uint16_t firstNetworkId,
                                uint32_t count) {
  return queueNew<GECreateMultipleObjects>(manager, templateId, firstNetworkId, count);
}

bool queueDestroyObject(GameEventManager& manager, uint16_t networkId) {
  return queueNew<GEDestroyObject>(manager, networkId);
}

bool queueCreateObject(GameEventManager& manager, uint32_t templateId, uint16_t networkId, bool placed,
                       const tes2::Vec3& position, const tes2::Vec3& rotation) {
  return queueNew<GECreateObject>(manager, templateId, networkId, placed, position, rotation);
}

bool queueCreatePlayer(GameEventManager& manager, std::string_view name, uint8_t team) {
  return queueNew<GECreatePlayer>(manager, name, team);
}

bool queueCreatePlayerFrom(GameEventManager& manager, const IEventPlayer& player, bool remote) {
  GECreatePlayer* event = newGameEventRecord<GECreatePlayer>(player.getName(), player.getTeam());
  if (!event) return false;
  event->spawnGroup = player.getSpawnGroup();
  event->remote = remote;
  event->playerId = player.getPlayerId();
  event->playerNetworkId = player.getNetworkId();
  event->defaultVehicleNetworkId = player.getDefaultVehicleNetworkId();
  event->soldierNetworkId = player.getSoldierNetworkId();
  event->kitNetworkId = player.getKitNetworkId();
  event->bot = player.isBot();
  manager.queueEvent(event);
  return true;
}

bool queueDestroyPlayer(GameEventManager& manager, uint8_t playerId) {
  return queueNew<GEDestroyPlayer>(manager, playerId);
}

bool queueSetLevel(GameEventManager& manager, std::string_view level, std::string_view gameModeScript,
                   const LevelSettings& settings, std::string_view clientName) {
  GESetLevel* setLevel = newGameEventRecord<GESetLevel>(level, gameModeScript, settings);
  GEClientName* name = setLevel ? newGameEventRecord<GEClientName>(clientName) : nullptr;
  if (!name) {
    if (setLevel) setLevel->destroy();
    return false;
  }
  manager.queueEvent(setLevel);
  manager.queueEvent(name);
  return true;
}

bool queueRemoteCommand(GameEventManager& manager, std::string_view password, std::string_view command) {
  if (command.substr(0, command.find('\0')).size() > GERemoteCommand::c_commandCapacity) return false;
  return queueNew<GERemoteCommand>(manager, password, command);
}

}  // namespace orka::ks
