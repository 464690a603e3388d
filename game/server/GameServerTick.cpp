// The server tick: local input, the network read, fixed steps, ghost state,
// periodic broadcasts and one packet per client at its own rate.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/io/InputMaps.h"
#include "engine/net/BitStream.h"
#include "engine/net/Connection.h"
#include "engine/net/GameEventManager.h"
#include "engine/net/GhostManager.h"
#include "engine/net/MessageManager.h"
#include "engine/net/NetServer.h"
#include "engine/net/NetStatus.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/Networkable.h"
#include "engine/net/NetworkableInfo.h"
#include "engine/net/ObjectTree.h"
#include "engine/net/PlayerAction.h"
#include "engine/net/PlayerActionBuffer.h"
#include "engine/world/IAIMain.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPortalManager.h"
#include "game/events/SessionEvents.h"
#include "game/objects/KsSoldier.h"
#include "game/templates/GameTemplateKinds.h"
#include "game/players/KsPlayer.h"
#include "game/server/GameServer.h"
#include "engine/rend/IRenderView.h"

namespace orka::ks {

using tes2::net::Connection;
using tes2::net::NetworkableDescriptor;
namespace net = tes2::net;
namespace world = tes2::world;

namespace {

// Process-wide: they outlive a change of game object.
float s_periodicCountdown = 0.0f;
double s_previousTickTime = 0.0;

constexpr float c_periodicInterval = 10.0f;
constexpr float c_scopeInterval = 0.1f;
constexpr uint32_t c_kitTemplateClass = 38038;
constexpr uint32_t c_projectileTemplateClass = 38037;
constexpr size_t c_maxActionsKept = 4;

uint32_t templateClassOf(world::IObject* object) {
  world::IObjectTemplate* t = object ? object->getTemplate() : nullptr;
  return t ? t->getClassId() : 0;
}

Vec3 velocityOf(world::IObject* object) {
  auto* node = object ? static_cast<world::IPhysicsNode*>(object->queryInterface(world::IID_IPhysicsNode)) : nullptr;
  return node ? node->getVelocity() : Vec3{};
}

}  // namespace

void GameServer::resetTickTimers() {
  s_periodicCountdown = 0.0f;
  s_previousTickTime = 0.0;
}

float GameServer::nextSendTimer(float timer, int32_t rate) {
  if (rate <= 0) return 0.0f;
  const float interval = 1.0f / float(rate);
  const float overshoot = std::fabs(timer) / interval;
  return interval - interval * (overshoot - std::floor(overshoot));
}

float GameServer::scopePriority(const Vec3& viewPosition, const Vec3& viewDirection, float cosHalfFov,
                                const Vec3& objectPosition, const Vec3& velocity, float range, bool projectile,
                                float basePriority) {
  Vec3 toObject = objectPosition - viewPosition;
  float d = std::sqrt(tes2::dot(toObject, toObject));
  if (d < 1.1920929e-7f) d = 0.001f;
  if (d > range || range <= 0.0f) return 0.0f;
  Vec3 dir = toObject * (1.0f / d);
  float priority = projectile ? 0.3f : 0.0f;
  priority += std::min(tes2::dot(velocity, velocity) * 0.000625f, 1.0f);
  if (tes2::dot(dir, viewDirection) >= cosHalfFov) priority += 1.0f;
  priority += 1.0f - d / range;
  return priority * basePriority;
}

void GameServer::update(int32_t steps, float stepLength) {
  // After a long stall one step, not a burst of catching up.
  if (steps > 9) steps = 1;
  applyLocalInput(steps);
  readNetwork();
  for (int32_t i = 0; i < steps; ++i) simulateFrame(stepLength);
  collectGhostState();
  evaluatePolls(stepLength);
  const double now = m_clock ? m_clock() : net::getSystemTime();
  const float frameTime = float(now - s_previousTickTime);
  periodicWork(frameTime);
  writePackets(frameTime);
  s_previousTickTime = now;
  trimActionBuffers();
  for (auto& [id, inputs] : m_playerInputs) inputs.clear();
  retireFinishedPlayers();
}

void GameServer::applyLocalInput(int32_t steps) {
  for (auto it = m_playerInputs.begin(); it != m_playerInputs.end();) {
    IPlayer* player = world::g_playerManager ? world::g_playerManager->getPlayerById(it->first) : nullptr;
    if (!player) {
      it = m_playerInputs.erase(it);
      continue;
    }
    auto* ks = asKsPlayer(player);
    if (!player->isBot() && ks && ks->getActionBuffer()) {
      const auto& queued = it->second;
      for (int32_t i = 0; i < steps; ++i) {
        tes2::io::PlayerInputState input;
        if (size_t(i) < queued.size()) input = queued[size_t(i)];
        pushAction(*ks, input);
      }
    }
    ++it;
  }
}

void GameServer::pushAction(KsPlayer& player, const tes2::io::PlayerInputState& input) {
  net::PlayerAction action;
  action.fromInput(input);
  action.sequence = m_stepCounter;
  player.getActionBuffer()->push(action);
}

void GameServer::applyBotInput() {
  for (auto& [id, inputs] : m_playerInputs) {
    if (inputs.empty()) continue;
    IPlayer* player = world::g_playerManager ? world::g_playerManager->getPlayerById(id) : nullptr;
    auto* ks = asKsPlayer(player);
    if (!player || !player->isBot() || !ks || !ks->getActionBuffer()) continue;
    pushAction(*ks, inputs.back());
    inputs.clear();
  }
}

void GameServer::readNetwork() {
  if (!m_netServer) return;
  uint8_t buffer[net::c_maxDatagram];
  for (;;) {
    uint32_t id = 0;
    uint32_t length = 0;
    const int32_t answer = m_netServer->receive(id, buffer, sizeof buffer, length);
    if (answer == net::NsNothingToReceive) break;
    switch (answer) {
      case net::NsOk:
        readPacket(id, buffer, length);
        break;
      case net::NsNewConnection:
        newConnection(int32_t(id));
        break;
      case net::NsTimedOut:
      case net::NsDisconnected:
        addPendingDisconnect(int32_t(id), answer);
        break;
      case net::NsTooLarge:
        if (std::string more; peerLogDue(int32_t(id), more))
          ORKA_LOG(tes2::DTError) << "Packet from connection " << id << " too large, ignored" << more;
        break;
      default:
        break;
    }
  }
  dropConnectionsWithoutPlayer();
  auto pending = std::move(m_pendingDisconnects);
  m_pendingDisconnects.clear();
  for (auto [id, reason] : pending) dropClient(id, reason);
}

void GameServer::dropConnectionsWithoutPlayer() {
  const double now = m_clock ? m_clock() : tes2::net::getSystemTime();
  for (auto& [id, record] : m_connections)
    if (!record.joined && !(record.connection && record.connection->local) && now - record.openedAt > c_noPlayerSeconds) {
      record.joined = true;  // asked once
      addPendingDisconnect(int32_t(id), c_dropTimedOut);
    }
}

bool GameServer::peerLogDue(int32_t connectionId, std::string& note) {
  const uint32_t ip = m_netServer && connectionId >= 0 ? m_netServer->getAddress(connectionId) : 0;
  return m_peerLines.due(ip, m_clock ? m_clock() : tes2::net::getSystemTime(), note);
}

bool GameServer::peerLogDue(tes2::net::RepeatedLog& log, std::string& note) {
  return log.take(m_clock ? m_clock() : tes2::net::getSystemTime(), note);
}

void GameServer::readPacket(uint32_t id, const uint8_t* bytes, uint32_t length) {
  ConnectionRecord* record = getClientRecord(int32_t(id));
  if (!record || !record->connection) return;
  Connection& connection = *record->connection;
  if (length > Connection::c_streamBytes || !connection.readStream().loadForReading(bytes, length)) {
    if (std::string more; peerLogDue(int32_t(id), more))
      ORKA_LOG(tes2::DTError) << "Packet of " << length << " bytes refused for connection " << id << more;
    return;
  }
  if (!connection.readHeader()) {
    addPendingDisconnect(int32_t(id), c_dropStreamRead);
    return;
  }
  const uint32_t mask = connection.receivedMask();
  // Ghosts and files only ever go from the server to its clients: a client's
  // section of either would rewrite server objects or write server files.
  if (mask & c_serverOnlyStreams) {
    if (std::string more; peerLogDue(int32_t(id), more))
      ORKA_LOG(tes2::DTError) << "Packet with a ghost or file section from connection " << id << " refused" << more;
    addPendingDisconnect(int32_t(id), c_dropStreamRead);
    return;
  }
  for (int32_t stream = 0; stream < Connection::c_maxStreamManagers; ++stream) {
    if (!((mask >> stream) & 1)) continue;
    net::IStreamManager* manager = connection.manager(stream);
    if (!manager || !manager->readPacket(connection.readStream())) {
      addPendingDisconnect(int32_t(id), c_dropStreamRead);
      return;
    }
    if (stream == 1) {
      auto* events = dynamic_cast<net::GameEventManager*>(manager);
      while (net::GameEvent* event = events ? events->popReceivedEvent() : nullptr) {
        handleClientEvent(int32_t(id), event);
        event->destroy();
      }
    } else if (stream == 3) {
      auto* messages = dynamic_cast<net::MessageManager*>(manager);
      while (net::MessageEvent* message = messages ? messages->popReceivedMessage() : nullptr) {
        relayClientChat(int32_t(id), *message);
        message->destroy();
      }
    }
    // A drop asked for by an event handler ends the packet: its record may be gone.
    if (!getClientRecord(int32_t(id))) return;
  }
}

void GameServer::simulateFrame(float stepLength) {
  const int32_t status = getGameStatus();
  world::IAIMain* ai = world::g_aiMain;
  if (status == world::GSPlaying && ai && ai->isActive()) {
    const auto started = std::chrono::steady_clock::now();
    ai->addTime(stepLength);
    ai->update();
    ai->postUpdate();
    m_aiSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  applyBotInput();

  std::vector<KsPlayer*> applied;
  if (world::g_playerManager) {
    // A copy: applying input may add or remove players.
    const std::vector<IPlayer*> players = world::g_playerManager->getPlayerList();
    for (IPlayer* p : players) {
      auto* player = asKsPlayer(p);
      if (!player) continue;
      ConnectionRecord* record = getClientRecord(player->getId());
      if (record && record->connection && !record->connection->ready) continue;
      applyPlayerAction(player, stepLength);
      if (player->getAppliedThisStep()) applied.push_back(player);
    }
  }

  world::IObjectManager* objects = world::g_objectManager;
  if (status == world::GSPaused) {
    if (objects) objects->destroyStoppedObjects();
  } else {
    if (objects) {
      objects->beginTick();
      objects->updateTick(stepLength, 0, 3);
    }
    // The trees stepped as their own, by id: the world's update and the pass
    // below can change a player's vehicle or free it (a crash that kills the
    // pilot), and a tree left in its own group is never updated again (a
    // wreck that never goes).
    std::vector<int32_t> stepped;
    stepped.reserve(applied.size());
    for (KsPlayer* player : applied) stepped.push_back(prepareVehicleStep(player, stepLength));
    if (world::g_physicsNodeManager) world::g_physicsNodeManager->update(stepLength, nullptr);
    // The tick's pass moves the pass number on: without it every static object
    // and every body met before read as seen in this pass, and nothing collided.
    if (world::g_responsePhysicsManager) world::g_responsePhysicsManager->tick(stepLength);
    if (objects) objects->updateGrid();
    for (KsPlayer* player : applied) player->setAppliedThisStep(false);
    for (int32_t vehicleId : stepped) finishVehicleStep(vehicleId, stepLength);
    // A tree a player's input took out whose player left it since.
    for (int32_t vehicleId : m_ownTrees)
      if (IObject* vehicle = objects ? objects->findRegisteredObject(vehicleId) : nullptr)
        net::resetUpdateGroupRecursive(vehicle, false);
    m_ownTrees.clear();
    if (world::g_playerManager) {
      const std::vector<IPlayer*> players = world::g_playerManager->getPlayerList();
      for (IPlayer* p : players) {
        auto* player = asKsPlayer(p);
        if (!player || player->isAlive() || player->isBot()) continue;
        if (IObject* camera = player->getCameraObject()) camera->update(stepLength, 0);
      }
    }
    roundStep(stepLength);
    if (ai && ai->isActive()) {
      // The passers' doorways, from where they stood last tick to where the step left them.
      if (world::g_portalManager) world::g_portalManager->update(stepLength);
      ai->worldStep(stepLength);
    }
  }
  removeSpentObjects();
  ++m_stepCounter;
}

void GameServer::removeObject(IObject* object) {
  Game::removeObject(object);
  if (!object) return;
  // Its update asks again every step until it is gone.
  const int32_t id = object->getId();
  if (std::find(m_spentObjects.begin(), m_spentObjects.end(), id) == m_spentObjects.end()) m_spentObjects.push_back(id);
}

void GameServer::retireStandingSoldier(IObject* object) {
  // A death while the round is over kills nobody: the soldier the player
  // left would stand without him for good, with his weapons.
  auto* soldier = dynamic_cast<KsSoldierImpl*>(object);
  if (soldier && !soldier->dead) removeObject(object);
}

namespace {

// The weapons out of hand and the emptied kits of the soldiers in a tree: they
// are nobody's children, so the tree's end would leave them behind.
void collectGear(IObject* object, std::vector<int32_t>& gear) {
  if (auto* soldier = dynamic_cast<KsSoldierImpl*>(object)) {
    const std::vector<int32_t> own = soldier->gearIds();
    gear.insert(gear.end(), own.begin(), own.end());
  }
  for (IObject* child = object->getFirstChild(); child; child = child->getNextSibling()) collectGear(child, gear);
}

}  // namespace

void GameServer::removeSpentObjects() {
  if (m_spentObjects.empty()) return;
  const std::vector<int32_t> spent = std::move(m_spentObjects);
  m_spentObjects.clear();
  world::IObjectManager* objects = world::g_objectManager;
  if (!objects) return;
  // By id: an object that went another way meanwhile is not looked at.
  auto find = [objects](int32_t id) -> IObject* { return objects->findRegisteredObject(id); };
  for (int32_t id : spent)
    if (IObject* object = find(id)) destroyWithGear(object);
}

void GameServer::destroyWithGear(IObject* object) {
  if (!object) return;
  // A body goes with what it carried, and so does a soldier in a wreck that
  // goes. Nothing else holds it, and each weapon holds its pool of projectiles.
  std::vector<int32_t> gear;
  collectGear(object, gear);
  destroyObjectTree(object);
  world::IObjectManager* objects = world::g_objectManager;
  for (int32_t carried : gear)
    if (IObject* item = objects ? objects->findRegisteredObject(carried) : nullptr) destroyObjectTree(item);
}

// The vehicle tree of a player who applied input runs as one update group for the step.
int32_t GameServer::prepareVehicleStep(KsPlayer* player, float stepLength) {
  IObject* vehicle = player ? player->getVehicle() : nullptr;
  if (!vehicle) return -1;
  net::setUpdateGroupRecursive(vehicle, false);
  net::updatePhysicsTree(vehicle, false, stepLength);
  return vehicle->getId();
}

void GameServer::finishVehicleStep(int32_t vehicleId, float stepLength) {
  world::IObjectManager* objects = world::g_objectManager;
  IObject* vehicle = vehicleId != -1 && objects ? objects->findRegisteredObject(vehicleId) : nullptr;
  if (!vehicle) return;
  net::collideObjectTree(vehicle, false, stepLength);
  net::resetUpdateGroupRecursive(vehicle, false);
}

bool GameServer::applyPlayerAction(KsPlayer* player, float stepLength) {
  if (!player) return false;
  player->setAppliedThisStep(false);
  net::PlayerActionBuffer* buffer = player->getActionBuffer();
  tes2::io::PlayerInputState input;
  if (buffer && !buffer->empty()) {
    const net::PlayerAction action = buffer->oldest();
    action.toInput(input);
    m_currentActionNumber = action.sequence;
    buffer->setCurrent(action);
    buffer->popOldest();
  } else if (buffer) {
    // No fresh action: the last one again, the looking at rest (see
    // PlayerActionBuffer::restStep for what is held, and how long).
    buffer->restStep().toInput(input);
    // The lie key is a press, one action long, and the soldier acts on it in
    // every step that reads it set: held on here, it stood him up and laid him
    // down again in turn, so a press whose next action came late did nothing.
    input.values[tes2::io::c_PILie] = 0.0f;
    m_currentActionNumber = buffer->currentSequence() + 1;
  }
  const int32_t status = getGameStatus();
  const auto* state = reinterpret_cast<const tes2::io::InputState*>(&input);
  bool cameraFed = false;
  if (status == world::GSPlaying || (status == world::GSPreGame && player->isBot())) {
    applyPlayerActions(player, input);
    player->handleInput(state, stepLength);
    if (IObject* vehicle = player->getVehicle()) {
      net::updateObjectTree(vehicle, 1, stepLength, false);
      // Its step is taken: the world's update pass of this step must not run
      // it again (a weapon's clock would run at twice the speed, and a lock
      // held "while the button stays down" would lapse between two steps).
      net::setUpdateGroupRecursive(vehicle, false);
      m_ownTrees.push_back(vehicle->getId());
    }
  } else if (IObject* camera = player->getCameraObject()) {
    camera->handleInput(state, 0.0f, stepLength);
    cameraFed = true;
  }
  player->setAppliedThisStep(true);
  if (m_netServer) m_networkTime = m_netServer->getTime();
  // A remote player's camera follows its input too, but once a step: twice
  // would move a waiting player's free camera at double speed.
  if (!cameraFed && player->isRemote() && !player->isBot()) {
    if (IObject* camera = player->getCameraObject()) camera->handleInput(state, 0.0f, stepLength);
  }
  return true;
}

void GameServer::collectGhostState() {
  if (m_connections.empty()) return;
  m_ghostStates.clear();
  m_scopedGroups.clear();
  net::NetworkDescriptorManager* descriptors = net::g_networkDescriptorManager;
  if (!descriptors) return;
  auto collect = [&](NetworkableDescriptor* descriptor) {
    if (descriptor->parts.size() > net::NetworkDescriptorManager::c_maxMasks) {
      // A record holds twelve masks; such a group could not be written in step.
      ORKA_LOG(tes2::DTError) << "To many statemasks";
      return false;
    }
    net::ChangedDescriptor change;
    change.descriptor = descriptor;
    descriptors->captureMasks(descriptor, change.masks);
    if (std::any_of(std::begin(change.masks), std::end(change.masks), [](uint32_t m) { return m != 0; }))
      m_ghostStates.push_back(change);
    return true;
  };
  for (auto& [id, descriptor] : descriptors->globalDescriptors())
    if (descriptor) collect(descriptor);
  for (auto& [id, descriptor] : descriptors->scopedDescriptors()) {
    if (!descriptor) continue;
    net::Networkable* first = descriptor->first();
    IObject* object = first ? first->getObject() : nullptr;
    const bool kit = templateClassOf(object) == c_kitTemplateClass;
    if (!kit && object && (object->getFlags() & world::OFDisabled)) continue;
    if (!collect(descriptor)) continue;
    if (first && first->isActive() && first->getBasePriority() > 0.0f) m_scopedGroups.push_back(descriptor);
  }
  for (auto& [id, record] : m_connections)
    if (net::GhostManager* ghosts = record.connection ? record.connection->ghostManager() : nullptr)
      ghosts->mergeChangeMasks(m_ghostStates);
}

void GameServer::addPendingDisconnect(int32_t connectionId, int32_t reason) {
  for (const auto& [id, r] : m_pendingDisconnects)
    if (id == connectionId) return;
  m_pendingDisconnects.emplace_back(connectionId, reason);
}

void GameServer::periodicWork(float frameTime) {
  if (!m_netServer) return;
  s_periodicCountdown -= frameTime;
  if (s_periodicCountdown <= 0.0f) {
    const GETimeLimit event{uint32_t(getTimeLimit()), uint32_t(int64_t(getGameTime()))};
    broadcastEvent(event, true);
    s_periodicCountdown = c_periodicInterval;
    divideBandwidth();
  }
  for (auto& [id, record] : m_connections) {
    if (!record.connection) continue;
    Connection& connection = *record.connection;
    connection.sendTimer -= frameTime;
    connection.ghostScopeTimer -= frameTime;
    uint32_t roundTrip = 0;
    if (m_netServer->getRoundTripTime(id, roundTrip)) {
      record.lastRoundTrip = roundTrip;
      connection.setTransportRoundTrip(int32_t(roundTrip));
    }
    for (uint8_t report = 0; m_netServer->popDeliveryNotification(id, report);) {
      if (!connection.packetDelivered(report != 0)) {
        addPendingDisconnect(int32_t(id), c_dropPacketFailed);
        break;
      }
    }
  }
}

void GameServer::writePackets(float) {
  if (!m_netServer) return;
  for (auto& [id, record] : m_connections) {
    if (!record.connection) continue;
    Connection& connection = *record.connection;
    if (connection.sendTimer > 0.0f) continue;
    connection.sendTimer = nextSendTimer(connection.sendTimer, connection.packetsPerSecond);
    if (connection.ready && record.inGame) {
      if (net::GhostManager* ghosts = connection.ghostManager()) {
        KsPlayer* player = referencePlayer(record);
        // The ghost stream keeps the player as a handle that the session reads back.
        if (player && m_stepCounter > 0) ghosts->setControlObject(reinterpret_cast<tes2::KsPlayer*>(player), m_stepCounter);
        if (connection.ghostScopeTimer <= 0.0f) {
          scopeConnection(record);
          connection.ghostScopeTimer = c_scopeInterval;
        }
        ghosts->updatePriorities(uint32_t(std::llround(m_gameTime * 30.0)));
      }
    }
    // A packet built while the transport cannot take it would replace the
    // one still waiting there: that one would be lost without a report, and
    // every later report would be read as the one before's. The connection
    // waits, its waiting datagrams going out as acknowledgements come.
    if (!connection.local) {
      connection.sendBlocked = !m_netServer->canSend(id);
      if (connection.sendBlocked) {
        record.connectionProblem = true;
        m_netServer->flush(id);
        continue;
      }
    }
    if (!connection.transmit()) {
      addPendingDisconnect(int32_t(id), c_dropPacketFailed);
      continue;
    }
    if (connection.writeStream().size() == 0) continue;
    if (connection.local) {
      connection.packetDelivered(true);
      continue;
    }
    const int32_t answer = m_netServer->sendStream(id, connection.writeStream(), 0);
    if (answer == net::NsOk) {
      record.connectionProblem = false;
    } else if (answer == net::NsWindowFull) {
      // Staged: it goes out with a later flush, and nothing replaces it meanwhile.
      record.connectionProblem = true;
      connection.sendBlocked = true;
    } else {
      ORKA_LOG(tes2::DTError) << "Error buffering packet. Reason " << answer;
    }
    m_netServer->flush(id);
  }
}

KsPlayer* GameServer::referencePlayer(const ConnectionRecord& record) {
  if (record.connection && record.connection->local)
    return world::g_playerManager ? asKsPlayer(world::g_playerManager->getLocalPlayer()) : nullptr;
  return record.player;
}

tes2::IRenderView* GameServer::playerView(KsPlayer* player) {
  auto it = player ? m_playerViews.find(player->getId()) : m_playerViews.end();
  return it == m_playerViews.end() ? nullptr : it->second;
}

float GameServer::viewDistance(KsPlayer* player) {
  tes2::IRenderView* view = playerView(player);
  return view && view->getFar() > 0.0f ? view->getFar() : c_defaultViewDistance;
}

bool GameServer::cameraView(KsPlayer* player, Vec3& position, Vec3& direction, float& cosHalfFov) {
  IObject* camera = player ? player->getCameraObject() : nullptr;
  if (!camera) return false;
  position = camera->getPosition();
  direction = camera->getTransform().row(2);
  const float length = std::sqrt(tes2::dot(direction, direction));
  if (length < 1e-6f) return false;
  direction = direction * (1.0f / length);
  tes2::IRenderView* view = playerView(player);
  const float fov = view && view->getFov() > 0.0f ? view->getFov() : c_defaultFov;
  cosHalfFov = std::cos(fov * 0.5f);
  return true;
}

void GameServer::scopeConnection(ConnectionRecord& record) {
  net::GhostManager* ghosts = record.connection ? record.connection->ghostManager() : nullptr;
  if (!ghosts) return;
  ghosts->markAllForRemoval();
  KsPlayer* player = referencePlayer(record);
  if (!player) return;
  const float range = viewDistance(player) + 20.0f;
  Vec3 position, direction;
  float cosHalfFov = 0.0f;
  if (cameraView(player, position, direction, cosHalfFov)) {
    IObject* own = player->getVehicle();
    std::vector<net::GhostManager::ScopeCandidate> candidates;
    candidates.reserve(m_scopedGroups.size());
    for (NetworkableDescriptor* descriptor : m_scopedGroups) {
      net::Networkable* first = descriptor->first();
      IObject* object = first ? first->getObject() : nullptr;
      if (!object || object == own) continue;
      const float priority =
          scopePriority(position, direction, cosHalfFov, object->getPosition(), velocityOf(object), range,
                        templateClassOf(object) == c_projectileTemplateClass, first->getBasePriority());
      if (priority > 0.0f) candidates.push_back({descriptor, priority});
    }
    // With more in scope than ids the nearest and most important go first;
    // the team mates added below keep room of their own.
    const size_t players = world::g_playerManager ? world::g_playerManager->getPlayerList().size() : 0;
    ghosts->addScopedGhosts(candidates, uint32_t(players));
  }
  if (!world::g_playerManager || !net::g_networkDescriptorManager) return;
  for (IPlayer* p : world::g_playerManager->getPlayerList()) {
    KsPlayer* other = asKsPlayer(p);
    if (!other || other == player || !other->isAlive()) continue;
    if (other->getTeam() != player->getTeam() && other->getId() != m_tagPlayerId) continue;
    net::Networkable* vehicle = net::networkableOf(other->getVehicle());
    if (!vehicle || !vehicle->isActive() || vehicle->getBasePriority() <= 0.0f) continue;
    // Team mates always show on the map, however far.
    if (NetworkableDescriptor* descriptor = net::g_networkDescriptorManager->getDescriptor(vehicle->getNetworkId()))
      ghosts->addGhost(descriptor, 0.03f, true);
  }
}

void GameServer::updateGhostState(NetworkableDescriptor* descriptor) {
  net::Networkable* first = descriptor ? descriptor->first() : nullptr;
  IObject* object = first ? first->getObject() : nullptr;
  if (!object) return;
  for (auto& [id, record] : m_connections) {
    if (!record.active || !record.player || !record.connection) continue;
    net::GhostManager* ghosts = record.connection->ghostManager();
    Vec3 position, direction;
    float cosHalfFov = 0.0f;
    if (!ghosts || !cameraView(record.player, position, direction, cosHalfFov)) continue;
    if (object == record.player->getVehicle()) continue;
    const float priority = scopePriority(position, direction, cosHalfFov, object->getPosition(), velocityOf(object),
                                         viewDistance(record.player) + 50.0f,
                                         templateClassOf(object) == c_projectileTemplateClass,
                                         first->getBasePriority());
    if (priority > 0.0f) ghosts->addGhost(descriptor, priority, false);
  }
}

void GameServer::removeGhost(int32_t networkId) {
  if (networkId < 0 || networkId < 0 || networkId > 0xffff) return;
  NetworkableDescriptor gone;
  gone.networkId = uint16_t(networkId);
  for (auto& [id, record] : m_connections)
    if (net::GhostManager* ghosts = record.connection ? record.connection->ghostManager() : nullptr)
      ghosts->removeGhost(&gone);
}

void GameServer::resetGhostPriority(NetworkableDescriptor* descriptor) {
  if (!descriptor) return;
  for (auto& [id, record] : m_connections)
    if (net::GhostManager* ghosts = record.active && record.connection ? record.connection->ghostManager() : nullptr)
      ghosts->addGhost(descriptor, -1.0f, false);
}

void GameServer::trimActionBuffers() {
  for (auto& [id, record] : m_connections) {
    KsPlayer* player = record.player;
    net::PlayerActionBuffer* buffer = player ? player->getActionBuffer() : nullptr;
    if (!buffer) continue;
    while (buffer->count() > c_maxActionsKept) buffer->dropOldest();
  }
}

void GameServer::retireFinishedPlayers() {
  for (auto it = m_botRemovalQueue.begin(); it != m_botRemovalQueue.end();) {
    KsPlayer* player = asKsPlayer(*it);
    if (player && player->isAlive()) {
      ++it;
      continue;
    }
    if (*it) destroyPlayer(*it);
    it = m_botRemovalQueue.erase(it);
  }
}

void GameServer::addObjectToConnection(int32_t connectionId, int32_t networkId) {
  ConnectionRecord* record = getClientRecord(connectionId);
  net::GhostManager* ghosts = record && record->connection ? record->connection->ghostManager() : nullptr;
  net::NetworkDescriptorManager* descriptors = net::g_networkDescriptorManager;
  if (!ghosts || !descriptors || networkId < 0 || networkId > 0xffff) return;
  addTreeToGhosts(*ghosts, descriptors->getObject(uint16_t(networkId)));
}

void GameServer::addTreeToGhosts(net::GhostManager& ghosts, IObject* object) {
  if (!object) return;
  if (net::Networkable* networkable = net::networkableOf(object)) {
    const uint16_t id = networkable->getNetworkId();
    if (id != 0) {
      ghosts.setCreatedOnClient(id);
      if (NetworkableDescriptor* descriptor = net::g_networkDescriptorManager->getDescriptor(id))
        ghosts.addGhost(descriptor, -1.0f, true);
    }
  }
  for (IObject* child = object->getFirstChild(); child; child = child->getNextSibling())
    addTreeToGhosts(ghosts, child);
}

// The client has taken the map restart's regression status: what the ghost
// stream kept through the reset goes to it again in full.
void GameServer::requestFullUpdate(int32_t connectionId) {
  ConnectionRecord* record = getClientRecord(connectionId);
  if (!record) return;
  record->update = true;
  if (net::GhostManager* ghosts = record->connection ? record->connection->ghostManager() : nullptr)
    ghosts->fullUpdate();
}

// The ghost stream scopes from the connection's own player camera; it takes
// no separate view point.
void GameServer::setConnectionViewPoint(int32_t, float) {}

uint32_t GameServer::getConnectionValue(int32_t connectionId) {
  ConnectionRecord* record = getClientRecord(connectionId);
  net::GhostManager* ghosts = record && record->connection ? record->connection->ghostManager() : nullptr;
  return ghosts ? uint32_t(ghosts->ghostCount()) : 0;
}

}  // namespace orka::ks
