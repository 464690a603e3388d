#include "game/client/GameClient.h"

#include <chrono>
#include <new>
#include <thread>

#include "engine/core/ClassManager.h"
#include "engine/core/Debug.h"
#include "engine/input/SocketFactory.h"
#include "engine/io/Crc32.h"
#include "engine/io/OldConsole.h"
#include "engine/net/Connection.h"
#include "engine/net/ConnectionRate.h"
#include "engine/net/GameEvent.h"
#include "engine/net/GameEventManager.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetStatus.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/PlayerActionBuffer.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPlayer.h"
#include "game/events/GameEventTypes.h"
#include "game/events/ObjectEvents.h"
#include "game/events/ScoreEvents.h"
#include "game/events/SessionEvents.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "game/server/GameServer.h"

namespace orka::ks {

using tes2::DTError;
using tes2::world::ConnectResult;
using tes2::world::g_playerManager;

namespace {
// The state texts; the same table goes on with the marker colours.
constexpr const char* c_stateTexts[] = {"Connected", "ConnectionProblem", "Send Buffer overflow", "Connecting",
                                        "Not connected"};
constexpr uint32_t c_markerColours[] = {0xff000000u, 0xffff0000u, 0xff00ff00u};

// The connection's latency step: the actions the server has not yet taken
// up (the local player's buffer) set how far back the client draws others.
class ClientLatency final : public tes2::net::IConnectionLatency {
 public:
  int32_t actionBufferLength(tes2::KsPlayer* player) override {
    // The connection holds the game's player under the engine's name.
    auto* own = reinterpret_cast<KsPlayer*>(player);
    tes2::net::PlayerActionBuffer* buffer = own ? own->getActionBuffer() : nullptr;
    return buffer ? int32_t(buffer->count()) : 0;
  }
  bool autoPingAdjust() override { return true; }
  void setInterpolationTimes(uint32_t interpolationMs, uint32_t extrapolationMs) override {
    if (!tes2::net::g_networkDescriptorManager) return;
    tes2::net::g_networkDescriptorManager->setInterpolationTime(interpolationMs);
    tes2::net::g_networkDescriptorManager->setExtrapolationTime(extrapolationMs);
  }
};
ClientLatency s_clientLatency;

// The network client's refusal codes and what connectToServer answers for them.
ConnectResult resultForCode(int32_t code) {
  switch (code) {
    case tes2::net::NsWrongPassword:
      return tes2::world::CRWrongPassword;
    case tes2::net::NsReservedOnly:
      return tes2::world::CRReservedOnly;
    case tes2::net::NsClientOlder:
      return tes2::world::CRClientOlder;
    case tes2::net::NsClientNewer:
      return tes2::world::CRClientNewer;
    case tes2::net::NsServerFull:
      return tes2::world::CRServerFull;
    default:
      return tes2::world::CRFailed;
  }
}

tes2::net::INetClient* makeNetClient() {
  tes2::net::INetClient* client = nullptr;
  if (tes2::g_classManager) {
    client = tes2::queryAs<tes2::net::INetClient>(
        tes2::g_classManager->createInstance(tes2::net::CLSID_NetClientStandard, tes2::net::IID_INetClient, nullptr),
        tes2::net::IID_INetClient);
  }
  // The standard client when no module offers one.
  if (!client) client = new (std::nothrow) tes2::net::NetClient();
  return client;
}

double steadySeconds() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  return duration<double>(steady_clock::now() - start).count();
}
}  // namespace

const char* GameClient::stateText(int32_t state) { return state >= 0 && state < 5 ? c_stateTexts[state] : ""; }

uint32_t GameClient::markerColour(int32_t team) { return team >= 0 && team < 3 ? c_markerColours[team] : 0u; }

// The ghost stream's questions, answered by the client.
class GameClient::Session final : public tes2::net::IReplicationSession {
 public:
  explicit Session(GameClient& client) : m_client(client) {}
  int32_t actionSequence(tes2::KsPlayer*) override { return m_client.m_lastAckSequence; }
  IObject* controlObject(tes2::KsPlayer* player) override {
    KsPlayer* p = own(player);
    return p ? p->getVehicle() : nullptr;
  }
  tes2::KsPlayer* localPlayer() override { return net(m_client.m_localPlayer); }
  tes2::KsPlayer* findPlayer(int32_t id) override {
    return id >= 0 && id < 256 ? net(m_client.findPlayer(uint8_t(id))) : nullptr;
  }
  bool isBot(tes2::KsPlayer* player) override { return own(player) && own(player)->isBot(); }
  bool isAlive(tes2::KsPlayer* player) override { return own(player) && own(player)->isAlive(); }
  bool freeCameraEnabled() override { return false; }
  bool predict(uint16_t networkId, int32_t sequence, uint32_t serverStep, float stepLength) override {
    return m_client.replayPendingActions(0, networkId, sequence, serverStep, stepLength);
  }

 private:
  // The net layer carries the game's player as an opaque pointer.
  static KsPlayer* own(tes2::KsPlayer* player) { return reinterpret_cast<KsPlayer*>(player); }
  static tes2::KsPlayer* net(KsPlayer* player) { return reinterpret_cast<tes2::KsPlayer*>(player); }
  GameClient& m_client;
};

tes2::net::IReplicationSession& GameClient::replicationSession() { return *m_session; }

GameClient::GameClient() : m_session(std::make_unique<Session>(*this)) {
  m_netClientFactory = makeNetClient;
  if (!tes2::net::gameEventPool()) registerAllTypes();
}

tes2::IBase* createGameClient(tes2::InterfaceId iid, tes2::IBase* outer) {
  if (outer) return nullptr;
  auto* client = new GameClient();
  tes2::IBase* answer = client->queryInterface(iid);
  if (!answer) client->release();
  return answer;
}

GameClient::~GameClient() {
  disconnect(1);
  m_prober.close();
}

uint32_t GameClient::addRef() { return ++m_refCount; }

uint32_t GameClient::release() {
  const uint32_t left = --m_refCount;
  if (left == 0) delete this;
  return left;
}

tes2::IBase* GameClient::queryInterface(tes2::InterfaceId iid) {
  using namespace tes2::world;
  if (iid == tes2::IID_IBase || iid == IID_IGame) return static_cast<IGame*>(this);
  if (iid == IID_IGameClient || iid == IID_INetworkGame) return static_cast<IGameClient*>(this);
  return nullptr;
}

double GameClient::now() const { return m_clock ? m_clock() : steadySeconds(); }

bool GameClient::init() {
  if (!Game::init()) return false;
  setAiLevel(false);
  m_tickCounter = 0;
  m_gameClock = 0.0;
  setMaxNrOfPlayers(c_maxPlayers);
  return true;
}

bool GameClient::loadLevel() {
  if (m_levelPath.empty()) return false;
  initLevel(m_levelPath, m_gameModeScript, "join");
  const uint32_t textures = g_levelDisplay ? g_levelDisplay->getTextureChecksum() : 0;
  tes2::io::OldConsole* console = tes2::io::getMainConsole();
  const uint32_t scripts = console ? console->getScriptChecksum() : 0;
  setContentChecksum(tes2::io::crc32OfPair(textures, scripts) ^ GameServer::c_contentChecksumMask);
  ORKA_LOG(tes2::DTLog) << "Client game on " << m_levelPath;
  return true;
}

void GameClient::addMessage(const std::string& line) {
  for (size_t i = 0; i + 1 < m_messageLog.size(); ++i) m_messageLog[i] = std::move(m_messageLog[i + 1]);
  m_messageLog.back() = line;
}

bool GameClient::sendGameEvent(const tes2::net::GameEvent& event) {
  auto* events = m_connection ? static_cast<tes2::net::GameEventManager*>(m_connection->manager(1)) : nullptr;
  return events && events->sendEvent(event);
}

void GameClient::freeNetClient() {
  if (!m_netClient) return;
  m_netClient->shutdown();
  m_netClient->release();
  m_netClient = nullptr;
}

ConnectResult GameClient::connectToServer(const std::string& address, int32_t port, const std::string& password,
                                          float timeoutSeconds) {
  if (m_netClient) return tes2::world::CRFailed;
  if (tes2::world::g_objectManager) tes2::world::g_objectManager->destroyStoppedObjects();
  m_netClient = m_netClientFactory ? m_netClientFactory() : nullptr;
  if (!m_netClient) return tes2::world::CRFailed;
  // The receive thread fills the client's queue; readPackets drains it.
  if (m_netClient->init(true) != tes2::net::NsOk) {
    freeNetClient();
    return tes2::world::CRFailed;
  }
  addMessage("Connecting to server");
  m_state = CSConnecting;
  const uint32_t timeoutMs = timeoutSeconds > 0.0f ? uint32_t(timeoutSeconds * 1000.0f) : 0u;
  m_netClient->setVersionKey(GameServer::c_networkVersionKey);
  const int32_t code = m_netClient->connect(address, port, true, password, timeoutMs, getReconnectPassword());
  if (code != tes2::net::NsOk) {
    freeNetClient();
    m_state = CSNotConnected;
    return resultForCode(code);
  }
  addMessage("Connection ok");
  // The connection's ghost stream asks this client about its players and
  // hands it the server's state of its own object to predict from.
  tes2::net::setReplicationSession(m_session.get());
  m_connection.reset(new (std::nothrow) tes2::net::Connection());
  if (!m_connection) {
    ORKA_LOG(DTError) << "Failed to create clientConnection";
    return tes2::world::CRFailed;
  }
  if (auto* client = dynamic_cast<tes2::net::NetClient*>(m_netClient))
    m_connection->setConnectionId(int32_t(client->serverConnectionId()));
  m_connection->setLatency(&s_clientLatency);
  setConnectionType(m_connectionType);
  m_simulationRunning = false;
  m_lastAckSequence = -1;
  m_serverPort = port;
  m_state = CSConnected;
  m_serverAddressText = address + ":" + std::to_string(port);
  return tes2::world::CRConnected;
}

void GameClient::setConnectionType(int32_t type) {
  if (type == tes2::net::CTNumTypes) return;
  tes2::net::ConnectionRate rate{};
  if (!tes2::net::connectionRate(type, rate)) return;
  m_connectionType = type;
  if (!m_connection) return;
  m_connection->setConnectionType(type);
  setCommandRate(float(rate.clientPacketsPerSecond));
  m_connection->maxPacketSize = rate.clientPacketBytes;
  if (tes2::net::g_networkDescriptorManager) {
    tes2::net::g_networkDescriptorManager->setInterpolationTime(uint32_t(rate.interpolationTimeMs));
    tes2::net::g_networkDescriptorManager->setExtrapolationTime(uint32_t(rate.extrapolationTimeMs));
  }
  GEConnectionType event;
  event.connectionType = uint8_t(type);
  sendGameEvent(event);
}

void GameClient::disconnect(int32_t reason) {
  if (tes2::net::replicationSession() == m_session.get()) tes2::net::setReplicationSession(nullptr);
  if (!m_netClient) return;
  m_simulationRunning = false;
  m_netClient->sendDisconnect(tes2::net::NsDisconnected);
  freeNetClient();
  if (!m_waitingForServer && g_clientFrontEnd) g_clientFrontEnd->showDisconnectReason(reason == 0 ? 1 : reason);
  if (m_connection) m_connection->setPlayer(nullptr);
  m_connection.reset();
  // The server announces everybody again to the next session.
  dropRemotePlayers();
  m_state = CSNotConnected;
  addMessage("Disconnected");
  m_lastAckSequence = -1;
  m_lastSentSequence = -1;
  m_simulationRunning = false;
  m_lagFactor = 2.0f;
  m_statusText.clear();
  m_shownState = CSNotConnected;
  m_connectionType = 0;
  setGameStatus(6);
}

void GameClient::waitForServer(float frameTime) {
  if (m_prober.idle() && !m_serverAddressText.empty()) {
    tes2::net::SocketSystem* sockets = m_sockets ? m_sockets : tes2::io::g_socketFactory;
    if (!sockets || !m_prober.start(*sockets, m_serverAddressText)) {
      ORKA_LOG(DTError) << "Wait for server failed.";
      return;
    }
  }
  switch (m_prober.step(frameTime)) {
    case ServerProber::Waiting:
      if (g_clientFrontEnd) g_clientFrontEnd->showWaitingForServer();
      break;
    case ServerProber::Answered:
      m_waitingForServer = false;
      if (g_clientFrontEnd) g_clientFrontEnd->rejoinServer(m_serverAddressText);
      break;
    case ServerProber::TimedOut:
    case ServerProber::Failed:
      m_waitingForServer = false;
      if (g_clientFrontEnd) g_clientFrontEnd->showDisconnectReason(DRLost);
      break;
    default:
      break;
  }
}

int32_t GameClient::createPlayer(const std::string& name, void* record, int32_t value, const Vec3& position,
                                 bool isAI) {
  if (isAI || !m_netClient || m_playersMade >= getMaxNrOfPlayers()) return -1;
  ++m_playersMade;
  m_pendingRequests.push_back({name, record, value, getCurrentActionNumber(), position});
  sendGameEvent(GECreatePlayer(name, uint8_t(value)));
  // The server answers with GECreatePlayer for our player; a server that
  // keeps the connection without answering is given up on.
  const double start = now();
  while (!m_localPlayer && m_netClient) {
    if (now() - start >= double(m_playerWaitLimit)) {
      ORKA_LOG(DTError) << "No answer to the player request";
      disconnect(DRLost);
      return -1;
    }
    update(0, float(c_stepSeconds));
    if (m_localPlayer || !m_netClient) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return m_localPlayer && m_netClient ? m_localPlayer->getId() : -1;
}

KsPlayer* GameClient::createLocalPlayer(int32_t playerId, const std::string& name) {
  void* record = nullptr;
  if (!m_pendingRequests.empty()) {
    record = m_pendingRequests.front().record;
    m_pendingRequests.pop_front();
  }
  if (!g_playerManager) return nullptr;
  KsPlayer* player = asKsPlayer(g_playerManager->createPlayer(CLSID_KsPlayer, name, playerId));
  if (!player) return nullptr;
  player->setCreationRecord(record);
  if (g_gameSetup) player->setNameTagDistance(g_gameSetup->getViewDistance());
  player->setRespawnTime(0.0f);
  playerInputs()[playerId];
  return player;
}

void GameClient::setTeam(int32_t playerId, int32_t team) {
  if (!m_localPlayer || m_localPlayer->getId() != playerId || team == -1) return;
  sendGameEvent(GESetTeam(uint8_t(playerId), uint8_t(team)));
}

void GameClient::setTeam(int32_t team) {
  if (m_localPlayer) setTeam(m_localPlayer->getId(), team);
}

IPlayer* GameClient::setSpawnGroup(IPlayer* player, int32_t group) {
  if (!player || player != m_localPlayer || group == 0) return player;
  sendGameEvent(GESpawnRequest(uint8_t(group), uint8_t(m_localPlayer->getKit())));
  return player;
}

void GameClient::requestKit(IPlayer*, int32_t value) { sendGameEvent(GEKitRequest(uint8_t(value))); }

void GameClient::requestKit(int32_t, int32_t value) { requestKit(static_cast<IPlayer*>(nullptr), value); }

void GameClient::changePlayerName(int32_t, const std::string& name) { changePlayerName(name); }

bool GameClient::changePlayerName(const std::string& name) {
  if (!m_connection || (m_localPlayer && m_localPlayer->getName() == name)) return false;
  return sendGameEvent(GESetPlayerName(m_localPlayer ? uint8_t(m_localPlayer->getId()) : 0, name)), true;
}

void GameClient::destroyObjects(int32_t) {}

float GameClient::getPacketDropRatio() { return m_netClient ? m_netClient->getPacketLoss() : 0.0f; }

void GameClient::setPacketDropRatio(float ratio) {
  if (m_netClient) m_netClient->setPacketLoss(ratio);
}

uint32_t GameClient::getNetworkTime() { return m_netClient ? m_netClient->getTime() : 0; }

void GameClient::suicide(int32_t) {
  if (m_connection) sendGameEvent(GESuicide());
}

bool GameClient::voteMap(int32_t mapIndex) { return sendGameEvent(GEVote(uint8_t(mapIndex), 0, 0, 0)); }

bool GameClient::voteKickPlayer(int32_t playerId) { return sendGameEvent(GEVote(uint8_t(playerId), 0, 0, 1)); }

bool GameClient::voteKickTeamPlayer(int32_t playerId) { return sendGameEvent(GEVote(uint8_t(playerId), 0, 0, 2)); }

bool GameClient::voteKickPlayerByName(const std::string& name) {
  IPlayer* player = g_playerManager ? g_playerManager->findPlayerByName(name) : nullptr;
  return player && voteKickPlayer(player->getId());
}

bool GameClient::voteKickTeamPlayerByName(const std::string& name) {
  IPlayer* player = g_playerManager ? g_playerManager->findPlayerByName(name) : nullptr;
  return player && voteKickTeamPlayer(player->getId());
}

void GameClient::TKForgive(int32_t) { sendGameEvent(GETeamKill(2)); }

void GameClient::TKPunish(int32_t) { sendGameEvent(GETeamKill(3)); }

void GameClient::markEventObject(int32_t, int32_t networkId) {
  if (!m_connection) return;
  if (tes2::net::GhostManager* ghosts = m_connection->ghostManager()) ghosts->setCreatedOnClient(uint16_t(networkId));
}

void GameClient::setCommandRate(float rate) {
  if (m_connection) m_connection->packetsPerSecond = int32_t(rate);
}

float GameClient::getCommandRate() { return m_connection ? float(m_connection->packetsPerSecond) : 0.0f; }

bool GameClient::getNetworkStatistics(tes2::net::ConnectionStatistics& out) {
  return m_netClient && m_netClient->getStatistics(out);
}

void GameClient::setNetworkStatsGatheringEnabled(bool on) {
  if (m_netClient) m_netClient->setStatisticsEnabled(on);
}

bool GameClient::getNetworkStatsGatheringEnabled() { return m_netClient && m_netClient->getStatisticsEnabled(); }

bool GameClient::execRemoteCommand(const std::string& command) {
  if (!isRemoteAdminEnabled() || !m_connection) return false;
  if (command.size() > GERemoteCommand::c_commandCapacity) return false;
  return sendGameEvent(GERemoteCommand(getRemoteAdminPassword(), command));
}

}  // namespace orka::ks
