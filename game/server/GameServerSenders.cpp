// What a new client is sent of the running game, the chat relay and the
// small single-event senders.
#include <algorithm>
#include <string>

#include "engine/core/Angles.h"

#include "engine/core/Debug.h"
#include "engine/core/Localization.h"
#include "engine/core/Mat4.h"
#include "engine/core/StringUtil.h"
#include "engine/net/Connection.h"
#include "engine/net/GameEventManager.h"
#include "engine/net/GhostManager.h"
#include "engine/world/WorldModule.h"
#include "game/score/ScoreManager.h"
#include "engine/net/MessageManager.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/Networkable.h"
#include "engine/net/NetworkableInfo.h"
#include "engine/net/ObjectTree.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPlayerControlObject.h"
#include "game/events/ObjectEvents.h"
#include "game/events/ScoreEvents.h"
#include "game/events/SessionEvents.h"
#include "game/objects/KsSoldier.h"
#include "game/log/IEventLog.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "game/server/ChatLine.h"
#include "game/server/GameServer.h"

namespace orka::ks {

namespace net = tes2::net;
namespace world = tes2::world;
using tes2::net::NetworkableDescriptor;

namespace {

constexpr uint32_t c_scoreSpawned = 7;

// The object the player controls when it is not his soldier, else null.
IObject* controlledNonSoldier(KsPlayer* player) {
  IObject* vehicle = player ? player->getVehicle() : nullptr;
  if (!vehicle) return nullptr;
  world::IObjectTemplate* t = vehicle->getTemplate();
  return t && t->getClassId() == net::c_soldierTemplateClass ? nullptr : vehicle;
}

uint16_t networkIdOfBase(tes2::IBase* owner) {
  auto* networkable = owner ? static_cast<net::Networkable*>(owner->queryInterface(net::CINetworkable)) : nullptr;
  return networkable ? networkable->getNetworkId() : 0;
}

uint16_t networkIdOfObject(IObject* object) {
  net::Networkable* networkable = object ? net::networkableOf(object) : nullptr;
  return networkable ? networkable->getNetworkId() : 0;
}

}  // namespace

GECreatePlayer GameServer::creationOf(KsPlayer* player, bool remote) {
  GECreatePlayer event(player->getName(), uint8_t(player->getTeam()));
  event.spawnGroup = uint8_t(player->getSpawnGroup());
  event.remote = remote ? 1 : 0;
  event.playerId = uint8_t(player->getId());
  event.playerNetworkId = networkIdOfBase(player->queryInterface(net::CINetworkable) ? player : nullptr);
  event.defaultVehicleNetworkId = networkIdOfObject(player->getDefaultVehicle());
  IObject* vehicle = player->getVehicle();
  if (vehicle && !controlledNonSoldier(player)) event.soldierNetworkId = networkIdOfObject(vehicle);
  // A joiner picks the kit up for the soldier, so he draws the player's weapon.
  if (auto* soldier = dynamic_cast<KsSoldierImpl*>(player->getDefaultVehicle()))
    event.kitNetworkId = networkIdOfObject(soldier->getCurrentKitObject());
  event.bot = player->isBot() ? 1 : 0;
  return event;
}

bool GameServer::sendVehicleOf(KsPlayer* player, int32_t connectionId) {
  IObject* vehicle = controlledNonSoldier(player);
  net::Networkable* networkable = vehicle ? net::networkableOf(vehicle) : nullptr;
  if (!networkable) return true;
  const GESetVehicle event(uint8_t(player->getId()), networkable->getNetworkId());
  if (connectionId == -1) {
    for (auto& [id, record] : m_connections)
      if (record.active) sendToConnection(id, event);
    return true;
  }
  return sendToConnection(connectionId, event);
}

void GameServer::sendSimulationTime(int32_t connectionId, uint8_t value) {
  GESimulation event(false, float(getGameTime()));
  event.simulating = value;
  if (connectionId != -1) {
    sendToConnection(connectionId, event);
    return;
  }
  for (auto& [id, record] : m_connections) sendToConnection(id, event);
}

void GameServer::announceOwnPlayer(int32_t connectionId, KsPlayer* player) {
  sendToConnection(connectionId, creationOf(player, false));
  const GECreatePlayer forOthers = creationOf(player, true);
  for (auto& [id, other] : m_connections)
    if (id != uint8_t(connectionId) && other.active) sendToConnection(id, forOthers);
  if (controlledNonSoldier(player)) sendVehicleOf(player, -1);
}

bool GameServer::activateConnection(int32_t connectionId) {
  ConnectionRecord* record = getClientRecord(connectionId);
  if (!record || !record->connection) return false;
  auto send = [&](const net::GameEvent& event) { sendToConnection(connectionId, event); };
  net::NetworkDescriptorManager* descriptors = net::g_networkDescriptorManager;

  if (descriptors) {
    // Objects at the origin, unturned (a weapon's projectile pool between
    // flights: a few dozen per soldier), go as runs of consecutive network ids
    // of one template, as their batch was announced when it was made. The
    // client makes the same objects at the same place from a fraction of the
    // bytes, so a joining line's first seconds still carry the players.
    GECreateMultipleObjects run(0, 0, 0);
    auto sendRun = [&] {
      if (run.count) send(run);
      run.count = 0;
    };
    for (auto& [networkId, object] : descriptors->objects()) {
      world::IObjectTemplate* t = object ? object->getTemplate() : nullptr;
      net::Networkable* networkable = net::networkableOf(object);
      if (!t || !networkable) continue;
      // Objects with a fixed id come with the level on the client.
      if (networkable->getInfo() && networkable->getInfo()->getForceNetworkableId()) continue;
      // A seat (a control object inside a vehicle) is made with its vehicle,
      // whose registration on the client numbers it as here; made again on
      // its own it would clash with that id.
      if (object->getParent() && tes2::queryAs<world::IPlayerControlObject>(object, world::IID_IPlayerControlObject))
        continue;
      const uint32_t templateId = uint32_t(t->getId());
      const tes2::Mat4& transform = object->getRelativeTransform();
      const tes2::Vec3 position = object->getPosition();
      // Unturned by its matrix: the angles read back from it are not exactly 0.
      const tes2::Mat4& unturned = tes2::Mat4::identity();
      if (position == tes2::Vec3{} && transform.row(0) == unturned.row(0) && transform.row(1) == unturned.row(1) &&
          transform.row(2) == unturned.row(2)) {
        if (run.count && (run.templateId != templateId || networkId != uint16_t(run.firstNetworkId + run.count) ||
                          run.count == GECreateMultipleObjects::c_maxCount))
          sendRun();
        if (!run.count) {
          run.templateId = templateId;
          run.firstNetworkId = networkId;
        }
        ++run.count;
        continue;
      }
      sendRun();
      send(GECreateObject(templateId, networkId, true, position, tes2::getRotationFromMatrix(transform)));
    }
    sendRun();
  }

  if (world::g_playerManager) {
    const std::vector<IPlayer*> players = world::g_playerManager->getPlayerList();
    for (IPlayer* p : players) {
      KsPlayer* player = asKsPlayer(p);
      if (!player) continue;
      if (player == record->player) {
        announceOwnPlayer(connectionId, player);
        continue;
      }
      if (player->isRemote()) {
        ConnectionRecord* owner = getClientRecord(player->getId());
        if (!owner || !owner->active) continue;
      }
      send(creationOf(player, true));
      send(GEScoreMsg(c_scoreSpawned, uint8_t(player->getId())));
      send(GESetTeam(uint8_t(player->getId()), uint8_t(player->getTeam())));
      if (controlledNonSoldier(player)) sendVehicleOf(player, connectionId);
    }
  }

  send(GEDatabaseComplete(networkIdOfBase(world::g_spawnPointManager), networkIdOfBase(scoreManager())));

  if (descriptors)
    if (net::GhostManager* ghosts = record->connection->ghostManager())
      for (auto& [networkId, descriptor] : descriptors->descriptors()) ghosts->addGhost(descriptor, -1.0f, false);
  // Descriptors made from now on reach this client as they are made.
  record->connection->ghosting = true;

  const GEGameStatus status{uint8_t(getGameStatus())};
  for (auto& [id, other] : m_connections) sendToConnection(id, status);

  record->active = true;
  record->announced = true;
  return true;
}

bool GameServer::relayChat(int32_t senderId, const net::MessageEvent& line) {
  KsPlayer* sender = nullptr;
  if (senderId != -1) {
    ConnectionRecord* record = getClientRecord(senderId);
    sender = record ? record->player : nullptr;
    if (!sender && world::g_playerManager) {
      // The listen server's own player has no record.
      KsPlayer* local = asKsPlayer(world::g_playerManager->getLocalPlayer());
      if (local && local->getId() == senderId) sender = local;
    }
  }
  const bool toAll = line.toAll != 0;
  const std::string text(line.text, size_t(std::clamp(line.length, 0, int32_t(net::MessageEvent::c_maxText))));

  for (auto& [id, record] : m_connections) {
    if (!record.active || !record.connection) continue;
    if (sender && record.player == sender) continue;
    if (!toAll && sender && (!record.player || record.player->getTeam() != sender->getTeam())) continue;
    if (auto* messages = dynamic_cast<net::MessageManager*>(record.connection->manager(3)))
      messages->queueMessage(text, toAll, senderId, line.flagA != 0, line.flagB != 0);
  }
  // The operator's record of what the players said, beside their other events.
  if (sender && g_eventLog) {
    g_eventLog->beginEvent("chat", sender);
    g_eventLog->writeStringParam("text", text);
    g_eventLog->addIntParam("to_all", toAll ? 1 : 0);
    g_eventLog->endEvent();
  }

  // This machine shows the line too: a listen server's own player reads what is said, his own lines included.
  IMenuHost* menu = g_gameSetup ? g_gameSetup->getMenuHost() : nullptr;
  KsPlayer* local = world::g_playerManager ? asKsPlayer(world::g_playerManager->getLocalPlayer()) : nullptr;
  if (line.flagB) {
    if (g_clientHud) g_clientHud->setCentreMessage(tes2::widenCodePage1252(text));
  } else if (menu && line.flagA) {
    menu->addChatMessage(text, sender && local ? local->getTeam() : 0);
  } else if (menu && local && (toAll || (sender && sender->getTeam() == local->getTeam()))) {
    ChatSender who;
    if (sender) who = {sender->getName(), sender->getTeam()};
    auto localise = [](const std::string& key) { return tes2::localization().lookup(key); };
    menu->addChatMessage(composeChatLine(sender ? &who : nullptr, text, toAll, false, localise),
                         sender ? sender->getTeam() : 0);
  }

  return true;
}

void GameServer::destroyObjectByNetworkId(int32_t networkId) {
  net::NetworkDescriptorManager* descriptors = net::g_networkDescriptorManager;
  if (!descriptors || networkId <= 0 || networkId > 0xffff) return;
  if (IObject* object = descriptors->getObject(uint16_t(networkId))) destroyObjectTree(object);
}

void GameServer::registerAllNetworkables() {
  world::IObjectManager* objects = world::g_objectManager;
  net::NetworkDescriptorManager* descriptors = net::g_networkDescriptorManager;
  if (!objects || !descriptors) return;
  objects->destroyStoppedObjects();
  auto registerOne = [&](IObject* object) {
    net::Networkable* networkable = object ? net::networkableOf(object) : nullptr;
    if (networkable && networkable->getNetworkId() == 0) descriptors->registerObject(object);
  };
  for (IObject* object : m_objects) registerOne(object);
  for (auto& [id, object] : objects->getAllObjects()) registerOne(object);
}

}  // namespace orka::ks
