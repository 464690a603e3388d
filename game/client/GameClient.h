#pragma once
// The game root of a process that joined a server: it owns the network
// client and the game-level Connection, keeps the players the server
// announces, sends the local player's actions, applies the server's game
// events and ghosts, predicts the local player's object and shows the
// connection state and messages. The second base is the client's table
// (IGameClient, whose first operations are the INetworkGame shared with the
// server); both bases work on this one object.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"
#include "engine/net/RepeatedLog.h"
#include "engine/net/ReplicationSession.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameClient.h"
#include "game/client/SleepingGhosts.h"
#include "game/root/Game.h"

namespace orka::tes2::io {
class PlayerInputState;
}
namespace orka::tes2::net {
class Connection;
class DatagramSocket;
class GameEvent;
class INetClient;
class MessageEvent;
class Networkable;
class SocketSystem;
struct ConnectionStatistics;
struct PlayerAction;
}  // namespace orka::tes2::net

namespace orka::ks {

class KsPlayer;
class GEVote;
class GECreatePlayer;
class GESetLevel;
class GEScoreMsg;
class GEGameStatus;
class GEServerInfoEvent;

// Waits for a restarting server: probes its address with connect-type
// datagrams until it answers, the wait runs out or a send fails.
class ServerProber {
 public:
  enum Result : int32_t { Waiting = 0, Answered = 1, TimedOut = 2, Idle = 3, Failed = 4 };
  static constexpr float c_waitSeconds = 180.0f;
  static constexpr float c_firstProbeSeconds = 16.0f;
  static constexpr float c_probeInterval = 3.0f;
  static constexpr int32_t c_bufferSize = 1472;

  ServerProber();
  ~ServerProber();
  ServerProber(const ServerProber&) = delete;
  ServerProber& operator=(const ServerProber&) = delete;

  // Opens a socket to "address:port"; false (still idle) when none can be made.
  bool start(tes2::net::SocketSystem& sockets, const std::string& address);
  Result step(float frameTime);
  void close();
  bool idle() const { return m_state == Idle; }
  float remainingWait() const { return m_remaining; }

 private:
  std::unique_ptr<tes2::net::DatagramSocket> m_socket;
  // The socket layer the prober started; null while idle.
  tes2::net::SocketSystem* m_sockets = nullptr;
  float m_remaining = 0.0f;
  float m_interval = c_probeInterval;
  float m_nextProbe = 0.0f;
  std::unique_ptr<uint8_t[]> m_buffer;
  int32_t m_state = Idle;
};

class GameClient : public Game, public tes2::world::IGameClient {
 public:
  static constexpr int32_t c_defaultPort = 14567;
  static constexpr uint32_t c_clientPacketSize = 1450;
  static constexpr int32_t c_maxPlayers = 256;
  static constexpr float c_playerWaitSeconds = 30.0f;
  static constexpr int32_t c_problemBacklog = 45;
  static constexpr int32_t c_giveUpBacklog = 450;
  static constexpr float c_statisticsInterval = 10.0f;
  static constexpr double c_stepSeconds = 1.0 / 30.0;

  // Connection states, indexes into the state texts.
  enum ConnectionState : int32_t {
    CSConnected = 0,
    CSConnectionProblem = 1,
    CSSendBufferOverflow = 2,
    CSConnecting = 3,
    CSNotConnected = 4,
  };
  // Disconnect reasons the menus show.
  enum DisconnectReason : int32_t {
    DRLost = 1,
    DRKicked = 4,
    DRBanned = 5,
    DREndedByServer = 9,
    DRDataDiffers = 10,
    DRLevelNotFound = 11,
  };

  // The state texts, then the marker colours of teams 0 to 2.
  static const char* stateText(int32_t state);
  // 0 for a team outside 0 to 2 (nothing drawn).
  static uint32_t markerColour(int32_t team);

  GameClient();
  ~GameClient() override;

  // IBase, shared by both tables.
  uint32_t addRef() override;
  uint32_t release() override;
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;

  // IGame.
  using Game::createPlayer;
  using Game::requestKit;
  using Game::setTeam;
  bool init() override;
  bool loadLevel() override;
  // The start-up object's request for the local player; waits for the server.
  virtual int32_t createPlayer(const std::string& name, void* record, int32_t value, const Vec3& position,
                               bool isAI);
  void update(int32_t steps, float stepLength) override;
  void handleObjectCollision(IObject* other, IObject* object, const Vec3& speed, const Vec3& contact,
                             const Vec3& relativePosition, int32_t materialA, int32_t materialB) override;
  void handleProjectileCollision(IObject* projectile, IObject* other, const Vec3& speed, const Vec3& contact,
                                 const Vec3& relativePosition, int32_t materialA, int32_t materialB) override;
  void createExplosion(const Vec3& position, float radius, int32_t material, float damage, int32_t attacker,
                       int32_t zero, int32_t attackerTeam, int32_t firingTemplate, float force, IObject* source,
                       float verticalForceModifier, bool teamKill, int32_t zero2) override;
  void noOperation(int32_t) override {}
  void pickup(IObject*, IPlayer*, IObject*) override {}
  void drop(IObject*, IPlayer*, IObject*) override {}
  IObject* createObject(IObjectTemplate*, const Vec3&, const Vec3&) override { return nullptr; }
  bool spawnObjectAt(const std::string&, const Vec3&, const Vec3&) override { return false; }
  void destroyObjects(int32_t what) override;
  IPlayer* setSpawnGroup(IPlayer* player, int32_t group) override;
  bool enterVehicle(IPlayer* player, IObject* object, int32_t activate, bool inputId) override;
  const std::string& getGameLevelPath() override { return m_levelPath; }
  void setViewObject(int32_t objectId) override;
  void requestKit(IPlayer* player, int32_t value) override;
  void changePlayerName(int32_t playerId, const std::string& name) override;
  bool changePlayerName(const std::string& name);
  void simulateFrame(float stepLength) override;
  void setTeam(int32_t playerId, int32_t team) override;
  void spawnPlayer(IPlayer*, int32_t) override {}
  using Game::spawnPlayer;
  void updateSoundListener(int32_t ignored);
  KsPlayer* createLocalPlayer(int32_t playerId, const std::string& name);
  std::string getSavePath() override { return {}; }
  double getGameTime() override { return m_gameClock; }
  int32_t getStepNumber() override { return m_tickCounter; }

  // The knock-over of soldiers near an explosion; the damage is the server's.
  struct AreaDamage {
    Vec3 centre;
    float radius = 0.0f;
    IObject* source = nullptr;
  };
  void applyAreaDamage(const AreaDamage& area);
  // The collision effect; the damage is the server's.
  void handleCollision(IObject* first, IObject* second, const Vec3& velocity, const Vec3& normal,
                       const Vec3& offset, int32_t firstMaterial, int32_t secondMaterial);

  // INetworkGame.
  void setConnectionType(int32_t type) override;
  int32_t getConnectionType() override { return m_connectionType; }
  float getPacketDropRatio() override;
  void setPacketDropRatio(float ratio) override;
  uint32_t getNetworkTime() override;
  bool isSimulationRunning() override { return m_simulationRunning; }
  void suicide(int32_t ignored) override;
  void setTeam(int32_t team) override;
  bool voteMap(int32_t mapIndex) override;
  bool voteKickPlayerByName(const std::string& name) override;
  bool voteKickPlayer(int32_t playerId) override;
  bool voteKickTeamPlayerByName(const std::string& name) override;
  bool voteKickTeamPlayer(int32_t playerId) override;
  void TKForgive(int32_t ignored) override;
  void TKPunish(int32_t ignored) override;

  // IGameClient.
  void disconnect(int32_t reason) override;
  const std::string& getStatusText() override { return m_statusText; }
  const MessageLog& getMessageLog() override { return m_messageLog; }
  void markEventObject(int32_t ignored, int32_t networkId) override;
  void setCommandRate(float rate) override;
  float getCommandRate() override;
  tes2::world::ConnectResult connectToServer(const std::string& address, int32_t port,
                                             const std::string& password, float timeoutSeconds) override;
  void setClientsidePrediction(bool on) override { m_clientsidePrediction = on; }
  bool getClientsidePrediction() override { return m_clientsidePrediction; }
  void setClientsideSleepingPhysics(bool on) override { m_clientsideSleepingPhysics = on; }
  bool getClientsideSleepingPhysics() override { return m_clientsideSleepingPhysics; }
  void setClientsideSleepingPhysicsDist(float metres) override { m_clientsideSleepingPhysicsDist = metres; }
  float getClientsideSleepingPhysicsDist() override { return m_clientsideSleepingPhysicsDist; }
  // Ghosts resting beyond the sleeping distance this step.
  int32_t getSleepingGhostCount() const { return m_sleepingGhosts.sleepingCount(); }
  bool getNetworkStatistics(tes2::net::ConnectionStatistics& out) override;
  void setNetworkStatsGatheringEnabled(bool on) override;
  bool getNetworkStatsGatheringEnabled() override;
  const std::string& getClientNameText() override { return m_clientNameText; }
  void sayTeam(const std::string& text) override;
  void sayAll(const std::string& text) override;
  void sendRadioMessage(int32_t messageId) override;
  void sendTeamRadioMessage(int32_t messageId) override;
  bool replayPendingActions(int32_t ignored, int32_t networkId, int32_t ackSequence, uint32_t serverTick,
                            float stepLength) override;
  bool execRemoteCommand(const std::string& command) override;
  void requestKit(int32_t ignored, int32_t value) override;
  void clearWaitingForServer() override { m_waitingForServer = false; }
  void drawPlayerMarkers(tes2::world::IMarkerCanvas& canvas, const tes2::world::IMarkerView& view,
                         float minCos) override;

  // What the ghost stream asks of the session (the prediction call among it).
  tes2::net::IReplicationSession& replicationSession();

  // Server events.
  bool handleServerEvent(tes2::net::GameEvent* event);
  KsPlayer* findPlayer(uint8_t id);
  bool createObjectFromTemplate(int32_t templateId, const Vec3& position, const Vec3& rotation,
                                int32_t networkId);
  bool destroyObject(IObject* object);
  bool removePlayer(KsPlayer* player);
  using Game::exitVehicle;
  bool exitVehicle(KsPlayer* player, bool immediate, int32_t argument);
  // With `soldier` the object also becomes the player's own soldier.
  bool setPlayerVehicle(int32_t playerId, int32_t networkId, int32_t flag, bool soldier = false);
  void showTemporaryCamera(int32_t networkId);
  // Vehicle assignments whose object has not come through the ghost stream
  // yet: applied once it has, dropped with their player.
  void applyPendingVehicles();
  // A newer assignment of the player's supersedes those still waiting.
  void dropPendingVehicles(uint8_t playerId);
  size_t pendingVehicleCount() const { return m_pendingVehicles.size(); }

  // Frame step.
  void readPackets();
  void sendPackets(int32_t steps, float frameTime);
  void applyPlayerInputs(float stepLength);
  void runPredictedPhysics(float stepLength);
  void runPredictedCollisions(float stepLength);
  void advanceNetworkables(float stepLength);
  void sendAction(KsPlayer* player, const tes2::net::PlayerAction& action);

  // Chat, radio and votes.
  void showChatMessage(const tes2::net::MessageEvent& message);
  void showVoteMessage(const GEVote& vote);

  // Prediction and local input.
  static void unpackAction(const tes2::net::PlayerAction& action, tes2::io::PlayerInputState& input);
  static void handleLocalItemInput(GameClient* client, KsPlayer* player, const tes2::io::PlayerInputState& input,
                                   int32_t mode);

  // The five-line log: the oldest line goes.
  void addMessage(const std::string& line);

  // Seams for tests: the socket system the network client and the prober
  // use, the clock update reads, the network client's maker and the
  // createPlayer wait's limit.
  using Clock = std::function<double()>;
  using NetClientFactory = std::function<tes2::net::INetClient*()>;
  void setClock(Clock clock) { m_clock = std::move(clock); }
  void setSocketSystem(tes2::net::SocketSystem* sockets) { m_sockets = sockets; }
  void setNetClientFactory(NetClientFactory factory) { m_netClientFactory = std::move(factory); }
  void setPlayerWaitLimit(float seconds) { m_playerWaitLimit = seconds; }
  // Runs the wait for a restarted server for one frame.
  void waitForServer(float frameTime);

  // State for the frame step, the HUD and tests.
  int32_t getConnectionState() const { return m_state; }
  void setConnectionState(int32_t state) { m_state = state; }
  tes2::net::Connection* getConnection() const { return m_connection.get(); }
  tes2::net::INetClient* getNetClient() const { return m_netClient; }
  KsPlayer* getLocalPlayer() const { return m_localPlayer; }
  const std::map<uint8_t, KsPlayer*>& remotePlayers() const { return m_remotePlayers; }
  bool isWaitingForServer() const { return m_waitingForServer; }
  void setWaitingForServer(bool on) { m_waitingForServer = on; }
  const std::string& getServerAddressText() const { return m_serverAddressText; }
  int32_t getServerPort() const { return m_serverPort; }
  const std::string& getGameModeScript() const { return m_gameModeScript; }
  bool isConnectionLost() const { return m_connectionLost; }
  bool hasConnectionProblem() const { return m_connectionProblem; }
  int32_t getLastAckSequence() const { return m_lastAckSequence; }
  int32_t getLastSentSequence() const { return m_lastSentSequence; }
  int32_t getTickCounter() const { return m_tickCounter; }
  int32_t getClientStepCount() const { return m_stepCount; }
  const std::array<uint32_t, 5>& streamBits() const { return m_streamBits; }
  float getTemporaryCameraDuration() const { return m_tempCameraDuration; }
  int32_t getViewObjectId() const { return m_viewObjectId; }
  bool getExternalViews() const { return m_externalViews; }
  bool getNoseCamera() const { return m_noseCamera; }
  bool getSoldierPrediction() const { return m_soldierPrediction; }

 protected:
  // One player requested with createPlayer, waiting for the server's answer.
  struct PlayerRequest {
    std::string name;
    void* record = nullptr;
    int32_t value = 0;
    int32_t gameValue = 0;
    Vec3 position;
  };

  void handleCreatePlayer(const GECreatePlayer& event);
  // Clears what the players hold of an object about to go: their vehicle,
  // soldier and camera.
  void forgetObjectOfPlayers(IObject* object);
  // The player out of every control object that still seats him.
  static void unseatPlayer(KsPlayer* player);
  // Removes every remote player without the departure line: our own session ended.
  void dropRemotePlayers();
  // Everything removePlayer does but the departure line.
  void releasePlayer(KsPlayer* player);
  void handleServerInfo(const GEServerInfoEvent& event);
  void handleGameStatus(const GEGameStatus& event);
  void handleSetLevel(const GESetLevel& event);
  void handleScoreMessage(const GEScoreMsg& event);
  // True when the level path and the mode script name only name files below
  // the mod's own folders.
  static bool levelNamesSafe(const std::string& levelPath, const std::string& modeScript);
  // The first mod folder whose "Archives/" holds the level's archive; empty when none.
  std::string findLevelArchive(const std::string& levelPath) const;
  bool sendGameEvent(const tes2::net::GameEvent& event);
  void freeNetClient();
  double now() const;

  uint32_t m_refCount = 1;
  int32_t m_state = CSNotConnected;
  int32_t m_shownState = -1;
  int32_t m_connectionType = 0;
  std::unique_ptr<tes2::net::Connection> m_connection;
  KsPlayer* m_localPlayer = nullptr;
  tes2::net::INetClient* m_netClient = nullptr;
  int32_t m_serverPort = c_defaultPort;
  std::map<uint8_t, KsPlayer*> m_remotePlayers;
  struct PendingVehicle {
    uint8_t playerId = 0;
    uint16_t networkId = 0;
    int32_t flag = 0;
    bool soldier = false;
    double since = 0.0;
  };
  std::vector<PendingVehicle> m_pendingVehicles;
  MessageLog m_messageLog;
  std::string m_statusText;
  // Kept as the server left it; back to 2.0 on disconnect.
  float m_lagFactor = 2.0f;
  int32_t m_lastAckSequence = -1;
  int32_t m_lastSentSequence = -1;
  bool m_simulationRunning = false;
  bool m_clientsidePrediction = true;
  std::string m_levelPath;
  std::string m_gameModeScript;
  std::string m_clientNameText;
  bool m_clientsideSleepingPhysics = false;
  float m_clientsideSleepingPhysicsDist = 50.0f;
  SleepingGhosts m_sleepingGhosts;
  std::string m_serverAddressText;
  bool m_waitingForServer = false;
  ServerProber m_prober;
  bool m_connectionLost = false;
  int32_t m_pendingReason = 0;
  bool m_externalViews = false;
  bool m_noseCamera = false;
  bool m_soldierPrediction = false;
  bool m_connectionProblem = false;
  float m_tempCameraDuration = -1.0f;
  tes2::Mat4 m_tempCameraMatrix;
  std::deque<PlayerRequest> m_pendingRequests;
  int32_t m_playersMade = 0;
  float m_playerWaitLimit = c_playerWaitSeconds;

  // Frame step.
  int32_t m_tickCounter = 0;
  double m_gameClock = 0.0;
  int32_t m_stepCount = 0;
  double m_lastClock = -1.0;
  float m_statisticsTimer = 0.0f;
  std::array<uint32_t, 5> m_streamBits{};
  // A server can send broken packets without end.
  tes2::net::RepeatedLog m_malformedLog, m_unreadStreamLog;

  // View object.
  int32_t m_savedSelection = -1;
  int32_t m_savedRendererSetting = 0;

  class Session;
  std::unique_ptr<Session> m_session;
  Clock m_clock;
  NetClientFactory m_netClientFactory;
  tes2::net::SocketSystem* m_sockets = nullptr;
};

// The class factory of 121003 ("orka.ks.gameClient"); it starts with one reference.
tes2::IBase* createGameClient(tes2::InterfaceId iid, tes2::IBase* outer);

}  // namespace orka::ks
