// The client's frame: what the server sent, the fixed steps with the local
// player's prediction, the send pass and the watch over the action backlog.
#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Localization.h"
#include "engine/io/InputState.h"
#include "engine/net/BitStream.h"
#include "engine/net/Connection.h"
#include "engine/net/ConnectionRate.h"
#include "engine/net/DataTransferManager.h"
#include "engine/net/GameEventManager.h"
#include "engine/net/GhostManager.h"
#include "engine/net/MessageManager.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetStatus.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/NetworkGraphs.h"
#include "engine/net/Networkable.h"
#include "engine/net/NetworkableSupport.h"
#include "engine/net/ObjectTree.h"
#include "engine/net/PlayerAction.h"
#include "engine/net/PlayerActionBuffer.h"
#include "engine/net/PlayerActionManager.h"
#include "engine/net/PredictionMode.h"
#include "engine/world/FreeCamera.h"
#include "engine/world/IAIMain.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPortalManager.h"
#include "game/client/ClientPrediction.h"
#include "game/client/GameClient.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"

namespace orka::ks {

namespace net = tes2::net;
namespace world = tes2::world;
using tes2::io::PlayerInputState;

namespace {

// Receive statuses of the network client beyond the transport's own.
constexpr int32_t c_statusKicked = 21;
constexpr int32_t c_statusBanned = net::NsBanned;
constexpr int32_t c_statusRestarting = 25;
constexpr int32_t c_statusEndedByServer = 26;
constexpr int32_t c_statusDataDiffers = 27;

constexpr int32_t c_streamCount = 5;
constexpr int32_t c_maxStepsAFrame = 10;
constexpr int32_t c_connectingType = 0;
constexpr float c_refreshedNotification = 1.0f;

bool isSoldierObject(world::IObject* object) {
  return object && object->getTemplate() && object->getTemplate()->getClassId() == net::c_soldierTemplateClass;
}

bool registryPredicts() {
  return net::g_networkDescriptorManager && net::g_networkDescriptorManager->globalPredictionMode() != net::PMNone;
}

void showCentre(const char* key) {
  if (g_clientHud) g_clientHud->setCentreMessage(tes2::localization().lookupWide(key));
}

// A suspended node is left out of the physics step and the collision pass.
// Woken, it drops the forces its object's updates piled on it meanwhile.
void suspendPhysics(world::IObject* object, bool on) {
  auto* node = object ? static_cast<world::IPhysicsNode*>(
                           object->getComponent(world::CIPhysicsNode, world::IID_IPhysicsNode))
                      : nullptr;
  if (!node) return;
  node->setSuspended(on);
  if (!on) node->resetMotion();
}

}  // namespace

void GameClient::update(int32_t steps, float stepLength) {
  const double clock = now();
  const float frameTime = m_lastClock < 0.0 ? 0.0f : float(clock - m_lastClock);
  m_lastClock = clock;

  if (getGameStatus() == world::GSPlaying && m_localPlayer) m_localPlayer->countDownNotification(frameTime);

  auto dropQueuedInputs = [this] {
    for (auto& [id, samples] : m_playerInputs) samples.clear();
  };
  if (!m_netClient) {
    if (m_waitingForServer) waitForServer(frameTime);
    dropQueuedInputs();
    return;
  }

  readPackets();

  int32_t stepsRun = 0;
  if (m_simulationRunning) {
    if (steps > c_maxStepsAFrame) {
      // A long stall is not caught up on.
      steps = 1;
      dropQueuedInputs();
    }
    net::PlayerActionBuffer* buffer = m_localPlayer ? m_localPlayer->getActionBuffer() : nullptr;
    if (buffer) {
      const int32_t backlog = int32_t(buffer->count());
      if (backlog > c_problemBacklog) {
        const bool menusUp = g_clientFrontEnd && g_clientFrontEnd->isShowing();
        if (!menusUp && !m_waitingForServer) showCentre("GAME_MESSAGE_CONNECTION_PROBLEM");
        m_connectionProblem = true;
      } else if (m_connectionProblem) {
        // Only our own warning is taken down; other centre lines stay.
        if (g_clientHud) g_clientHud->clearCentreMessage();
        m_connectionProblem = false;
      }
      if (backlog > c_giveUpBacklog) {
        disconnect(DRLost);
        if (g_clientHud) {
          g_clientHud->addMessage(tes2::localization().lookupWide("DISCONNECTED_FROM_SERVER"), -1, 0);
        }
        showCentre("GAME_MESSAGE_DISCONNECTED");
        return;
      }
    }
    for (int32_t i = 0; i < steps; ++i) simulateFrame(stepLength);
    stepsRun = std::max(steps, 0);
  }

  sendPackets(stepsRun, frameTime);

  if (m_state != m_shownState) {
    m_statusText = stateText(m_state);
    m_shownState = m_state;
  }

  m_statisticsTimer -= frameTime;
  if (m_statisticsTimer <= 0.0f) {
    if (m_netClient) {
      net::ConnectionStatistics statistics;
      m_netClient->getStatistics(statistics);
    }
    m_statisticsTimer = c_statisticsInterval;
  }
  dropQueuedInputs();
}

void GameClient::readPackets() {
  m_connectionLost = false;
  m_pendingReason = 0;
  if (!m_netClient || !m_connection) return;

  for (bool more = true; more && m_netClient && m_connection;) {
    net::BitStream& stream = m_connection->readStream();
    stream.reset();
    const int32_t status = m_netClient->receiveStream(stream);
    switch (status) {
      case net::NsOk: {
        m_streamBits.fill(0);
        net::netGraphPacketReceived(stream.bitsLeftToRead());
        if (!m_connection->readHeader()) {
          if (std::string note; m_malformedLog.take(note))
            ORKA_LOG(tes2::DTError) << "Malformed packet from the server ignored" << note;
          break;
        }
        const uint32_t mask = m_connection->receivedMask();
        for (int32_t id = 0; id < c_streamCount && m_connection; ++id) {
          if (!((mask >> id) & 1)) continue;
          net::IStreamManager* manager = m_connection->manager(id);
          const uint32_t start = stream.getPosition();
          if (!manager || !manager->readPacket(stream)) {
            // The rest of the packet cannot be placed; what was read stands.
            if (std::string note; m_unreadStreamLog.take(note))
              ORKA_LOG(tes2::DTError) << "Stream " << id << " of a server packet could not be read" << note;
            break;
          }
          m_streamBits[id] = stream.getPosition() - start;
          if (id == 1) {
            auto* events = dynamic_cast<net::GameEventManager*>(manager);
            while (net::GameEvent* event = events ? events->popReceivedEvent() : nullptr) {
              handleServerEvent(event);
              event->destroy();
              if (!m_connection || !m_netClient) break;
            }
            // A handler that ended the connection ends the pass; the rest of the packet is not for us.
            if (!m_connection || !m_netClient) return;
          } else if (id == 2) {
            auto* ghosts = dynamic_cast<net::GhostManager*>(manager);
            if (ghosts && ghosts->playerSignal()) {
              ghosts->clearPlayerSignal();
              if (m_localPlayer) m_localPlayer->setNotificationTimer(c_refreshedNotification);
            }
          } else if (id == 3) {
            auto* messages = dynamic_cast<net::MessageManager*>(manager);
            while (net::MessageEvent* message = messages ? messages->popReceivedMessage() : nullptr) {
              showChatMessage(*message);
              message->destroy();
            }
          } else if (id == 4) {
            auto* transfers = dynamic_cast<net::DataTransferManager*>(manager);
            // The items own their payload; destroying frees it.
            while (net::CompletedItem* item = transfers ? transfers->popCompletedItem() : nullptr) item->destroy();
          }
        }
        net::netGraphPacketRead(m_streamBits);
        // The packet's ghosts may have brought what its events named.
        applyPendingVehicles();
        break;
      }
      case net::NsTimedOut:
      case net::NsDisconnected:
        m_connectionLost = true;
        break;
      case c_statusKicked:
        m_connectionLost = true;
        m_pendingReason = DRKicked;
        break;
      case c_statusBanned:
        m_connectionLost = true;
        m_pendingReason = DRBanned;
        break;
      case c_statusEndedByServer:
        m_connectionLost = true;
        m_pendingReason = DREndedByServer;
        break;
      case c_statusDataDiffers:
        m_connectionLost = true;
        m_pendingReason = DRDataDiffers;
        break;
      case c_statusRestarting:
        m_waitingForServer = true;
        m_connectionLost = true;
        break;
      case net::NsNothingToReceive:
        more = false;
        break;
      default:
        break;
    }
    if (m_connectionLost) break;
  }

  if (!m_connectionLost) return;
  const bool menusUp = g_clientFrontEnd && g_clientFrontEnd->isShowing();
  if (menusUp || m_waitingForServer) {
    if (g_clientHud) g_clientHud->clearCentreMessage();
  } else if (g_clientHud) {
    g_clientHud->closeToPlayView();
    g_clientHud->addMessage(tes2::localization().lookupWide("DISCONNECTED_FROM_SERVER"), -1, 0);
    showCentre("GAME_MESSAGE_DISCONNECTED");
  }
  if (g_clientHud) g_clientHud->closeChatInput();
  disconnect(m_pendingReason);
}

void GameClient::sendPackets(int32_t steps, float frameTime) {
  if (!m_netClient || !m_connection) return;
  uint32_t roundTrip = 0;
  if (m_netClient->getRoundTripTime(roundTrip)) m_connection->setTransportRoundTrip(int32_t(roundTrip));

  uint8_t report = 0;
  while (m_netClient->popDeliveryNotification(report)) {
    const bool delivered = report != 0;
    if (!m_connection->packetDelivered(delivered)) {
      m_netClient->sendDisconnect(net::NsDisconnected);
      return;
    }
  }

  m_connection->sendTimer -= frameTime;
  const bool due = m_connection->sendTimer <= 0.0f || (steps > 0 && m_connectionType != c_connectingType);
  if (!due) {
    m_netClient->flush();
    return;
  }
  const int32_t rate = std::max(m_connection->packetsPerSecond, 1);
  m_connection->sendTimer = 1.0f / float(rate);
  // Nothing is built while the transport cannot take it: a packet sent then
  // would replace the one waiting there, lost without a report.
  m_connection->sendBlocked = !m_netClient->canSend();
  if (m_connection->sendBlocked) {
    m_state = CSConnectionProblem;
    m_netClient->flush();
    return;
  }
  m_connection->transmit();

  net::BitStream& stream = m_connection->writeStream();
  const uint32_t bytes = (stream.getPosition() + 7) / 8;
  if (bytes > 0) {
    const uint32_t bits = stream.getPosition();
    const int32_t result = m_netClient->sendStream(stream, 0);
    net::netGraphPacketSent(bits, result);
    if (result == net::NsOk) {
      m_state = CSConnected;
    } else if (result == net::NsWindowFull) {
      m_state = CSConnectionProblem;
      m_netClient->flush();
      return;
    }
  }
  m_netClient->flush();
}

void GameClient::simulateFrame(float stepLength) {
  if (getGameStatus() == world::GSPlaying) {
    ++m_tickCounter;
    m_gameClock = m_tickCounter * c_stepSeconds;
  }

  for (auto& [id, player] : m_remotePlayers) {
    world::IObject* controlled = player ? player->getVehicle() : nullptr;
    net::Networkable* networkable = controlled ? net::networkableOf(controlled) : nullptr;
    if (!networkable || !networkable->isActive()) continue;
    const intptr_t value = reinterpret_cast<intptr_t>(static_cast<world::IPlayer*>(player));
    if (player->getFireHeld()) controlled->handleEvent(6, value);
    if (player->getAltFireHeld()) controlled->handleEvent(7, value);
  }

  applyPlayerInputs(stepLength);

  world::IObjectManager* objects = world::g_objectManager;
  if (objects) {
    objects->beginTick();
    objects->updateTick(stepLength, 0, 3);
  }
  runPredictedPhysics(stepLength);
  if (world::g_physicsNodeManager) world::g_physicsNodeManager->update(stepLength, nullptr);
  advanceNetworkables(stepLength);
  // The tick's pass moves the pass number on: without it every static object
  // and every body met before read as seen in this pass, and nothing collided.
  if (world::g_responsePhysicsManager) world::g_responsePhysicsManager->tick(stepLength);
  runPredictedCollisions(stepLength);
  if (world::g_aiMain && world::g_aiMain->isActive()) {
    if (world::g_portalManager) world::g_portalManager->update(stepLength);
    world::g_aiMain->worldStep(stepLength);
  }
  ++m_stepCount;
}

void GameClient::applyPlayerInputs(float stepLength) {
  bool anyEmpty = false;
  for (auto& [id, samples] : m_playerInputs) anyEmpty = anyEmpty || samples.empty();

  for (auto& [id, samples] : m_playerInputs) {
    KsPlayer* player = asKsPlayer(getPlayer(id));
    if (!player) continue;
    net::PlayerActionBuffer* buffer = player->getActionBuffer();
    if (buffer) m_currentActionNumber = buffer->sequenceCounter();

    PlayerInputState input;
    if (!anyEmpty && !samples.empty()) input = samples.front();
    // What the server will apply, not what the devices gave.
    net::PlayerAction action;
    action.fromInput(input);
    unpackAction(action, input);

    world::IObject* controlled = player->getVehicle();
    m_soldierPrediction = isSoldierObject(controlled) && registryPredicts();
    if (!m_connectionProblem && m_clientsidePrediction) {
      handleLocalItemInput(this, player, input, c_liveInput);
      player->handleInput(reinterpret_cast<const tes2::io::InputState*>(&input), stepLength);
      if (controlled) net::updateObjectTree(controlled, 0, stepLength, false);
    }
    sendAction(player, action);
    if (!samples.empty()) samples.erase(samples.begin());
  }
}

void GameClient::sendAction(KsPlayer* player, const net::PlayerAction& action) {
  net::PlayerActionBuffer* buffer = player ? player->getActionBuffer() : nullptr;
  if (!buffer) return;
  const net::PlayerAction numbered = buffer->addLocal(action);
  m_lastSentSequence = numbered.sequence;
  auto* actions = m_connection ? dynamic_cast<net::PlayerActionManager*>(m_connection->manager(0)) : nullptr;
  if (actions) actions->queueAction(numbered);
}

void GameClient::runPredictedPhysics(float stepLength) {
  if (m_connectionProblem || !m_clientsidePrediction || m_soldierPrediction) return;
  for (auto& [id, samples] : m_playerInputs) {
    KsPlayer* player = asKsPlayer(getPlayer(id));
    world::IObject* controlled = player ? player->getVehicle() : nullptr;
    if (!controlled) continue;
    world::IObject* root = controlled->getRootParentCache() ? controlled->getRootParentCache() : controlled;
    net::updatePhysicsTree(root, false, stepLength);
  }
}

void GameClient::runPredictedCollisions(float stepLength) {
  if (m_connectionProblem || !m_clientsidePrediction || m_soldierPrediction) return;
  if (world::g_objectManager) world::g_objectManager->updateGrid();
  for (auto& [id, samples] : m_playerInputs) {
    KsPlayer* player = asKsPlayer(getPlayer(id));
    world::IObject* controlled = player ? player->getVehicle() : nullptr;
    if (!controlled) continue;
    world::IObject* root = controlled->getRootParentCache() ? controlled->getRootParentCache() : controlled;
    net::collideObjectTree(root, false, stepLength);
  }
}

void GameClient::advanceNetworkables(float /*stepLength*/) {
  net::NetworkDescriptorManager* registry = net::g_networkDescriptorManager;
  if (!registry) return;
  const float nowMs = float(m_gameClock * 1000.0);
  world::IObject* controlled = m_localPlayer ? m_localPlayer->getVehicle() : nullptr;
  world::IObject* ownSoldier = m_localPlayer ? m_localPlayer->getDefaultVehicle() : nullptr;
  // Sleeping physics: an object beyond the distance from the local player's
  // controlled object, and settled since its last ghost update, is neither
  // predicted nor stepped by the physics (its node suspended) until it comes
  // near or an update arrives.
  const bool sleeping = m_clientsideSleepingPhysics && controlled;
  const tes2::Vec3 centre = controlled ? controlled->getPosition() : tes2::Vec3{};
  const float reach = m_clientsideSleepingPhysicsDist;
  m_sleepingGhosts.beginPass();
  for (const auto& [id, descriptor] : registry->descriptors()) {
    if (!descriptor || !descriptor->own) continue;
    for (const auto& group : descriptor->parts) {
      for (net::Networkable* networkable : group) {
        if (!networkable) continue;
        world::IObject* object = networkable->getObject();
        if (object && (object == controlled || object == ownSoldier)) {
          // Taken over by the local player: what slept wakes.
          if (m_sleepingGhosts.isSleeping(*networkable))
            suspendPhysics(object, m_sleepingGhosts.step(*networkable, false, nowMs));
          continue;
        }
        bool beyond = false;
        if (sleeping && object) {
          const tes2::Vec3 d = object->getPosition() - centre;
          beyond = dot(d, d) > reach * reach;
        }
        const bool wasSleeping = m_sleepingGhosts.isSleeping(*networkable);
        const bool sleeps = m_sleepingGhosts.step(*networkable, beyond, nowMs);
        if (sleeps != wasSleeping) suspendPhysics(object, sleeps);
        if (!sleeps) networkable->predict(nowMs);
      }
    }
  }
  if (m_localPlayer && !m_localPlayer->isAlive() && !world::g_enableFreeCamera && ownSoldier) {
    if (net::Networkable* soldier = net::networkableOf(ownSoldier)) soldier->predict(nowMs);
  }
  if (controlled && isSoldierObject(controlled) && registryPredicts()) {
    if (net::Networkable* own = net::networkableOf(controlled)) own->predict(nowMs);
  }
}

bool SleepingGhosts::step(tes2::net::Networkable& ghost, bool beyondSleepingDistance, float nowMs) {
  State& state = m_states[ghost.getNetworkId()];
  // Another ghost under the id (the old one gone): it starts awake.
  if (state.ghost != &ghost) state = State{&ghost, uint8_t(ghost.readCount() - 1), false, 0.0f};
  if (ghost.readCount() != state.readsSeen) {
    state.readsSeen = ghost.readCount();
    state.awakeUntilMs =
        nowMs + float(tes2::net::interpolationDelayMs() + tes2::net::extrapolationLimitMs());
  }
  state.sleeping = beyondSleepingDistance && nowMs >= state.awakeUntilMs;
  if (state.sleeping) ++m_sleepingCount;
  return state.sleeping;
}

bool SleepingGhosts::isSleeping(const tes2::net::Networkable& ghost) const {
  auto found = m_states.find(ghost.getNetworkId());
  return found != m_states.end() && found->second.ghost == &ghost && found->second.sleeping;
}

}  // namespace orka::ks
