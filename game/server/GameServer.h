#pragma once
// The game root of every process that simulates the world: dedicated server,
// listen server and single player. It adds the server's table (IGameServer,
// whose first operations are the INetworkGame shared with the client), the
// client connections, the settings of the running game, and the session's
// answers to the spawn and vehicle code.
#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/Connection.h"
#include "engine/net/ConnectionRate.h"
#include "engine/net/GhostManager.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetStatus.h"
#include "engine/net/AddressLockout.h"
#include "engine/net/RateLimit.h"
#include "engine/net/AddressLogLimit.h"
#include "engine/net/RepeatedLog.h"
#include "engine/world/IGame.h"
#include "engine/net/ReplicationSession.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "game/events/GameEventServer.h"
#include "game/events/ObjectEvents.h"
#include "game/objects/FireArmsServices.h"
#include "game/objects/VehicleServices.h"
#include "game/root/Game.h"
#include "game/server/Poll.h"
#include "game/server/ServerDebugLines.h"
#include "game/spawn/SpawnServices.h"

namespace orka::tes2 {
class IRenderView;
}
namespace orka::tes2::io {
class PlayerInputState;
}
namespace orka::tes2::net {
class GameEvent;
class GameEventManager;
class INetServer;
class MessageEvent;
class NetServer;
}  // namespace orka::tes2::net
namespace orka::tes2::world {
class ICamera;
class IPlayerControlObject;
class ISpawnPoint;
}

namespace orka::ks {

class GECreatePlayer;
class GERemoteCommand;
class KsPlayer;

constexpr tes2::InterfaceId IID_IPlayerControlObject = 50373;

// Votes, renames and team changes a client may ask for in a second.
constexpr uint32_t c_requestsPerSecond = 3;

// What the server keeps of one client. The rate, packet size, timers, ready,
// local and debug number are the Connection's own fields.
struct ConnectionRecord {
  std::unique_ptr<tes2::net::Connection> connection;
  KsPlayer* player = nullptr;
  // Makes the player the client's own (null: none): the actions its packets
  // carry go into his action buffer, which the server applies each step.
  void setPlayer(KsPlayer* own);
  // Game seconds when the client confirmed its player.
  float connectionTime = 0.0f;
  // When the connection came (the tick's clock) and whether it ever made a
  // player: one that does not soon is dropped.
  double openedAt = 0.0;
  bool joined = false;
  // Takes part in broadcasts; set with `announced` when the world was sent.
  bool active = false;
  bool announced = false;
  bool inGame = true;
  // The client took the last map restart's regression status (its delivery
  // asks a full update); cleared at each restart.
  bool update = false;
  // The content answer matched.
  uint8_t contentVerdict = 0;
  // Masks the client's content answer; the same on both ends.
  uint32_t key = 0;
  uint32_t lastRoundTrip = 0;
  bool connectionProblem = false;
  // Requests a client may make only a few times a second; the rest are
  // dropped and counted.
  tes2::net::RateLimit votes{c_requestsPerSecond, 1.0};
  tes2::net::RateLimit renames{c_requestsPerSecond, 1.0};
  tes2::net::RateLimit teamChanges{c_requestsPerSecond, 1.0};
  tes2::net::RateLimit kitRequests{1, 1.0};
  uint64_t requestsDropped = 0;
};

class GameServer : public Game,
                   public tes2::world::IGameServer,
                   public ISpawnGame,
                   public IVehicleSession,
                   public IPlayerSignal,
                   public tes2::net::IReplicationSession,
                   public tes2::net::IDescriptorNotices,
                   public IGameEventServer {
 public:
  static constexpr int32_t c_defaultPort = 14567;
  static constexpr uint32_t c_serverPacketSize = 1450;
  static constexpr size_t c_maxPasswordLength = tes2::net::c_maxPasswordLength;
  static constexpr size_t c_maxReconnectPasswordLength = 4;
  static constexpr uint32_t c_maxConnections = 256;
  static constexpr size_t c_maxNameLength = 23;
  static constexpr size_t c_maxTextLength = 63;
  static constexpr int32_t c_wrongPasswordLimit = 3;
  // An address with that many wrong remote-admin passwords is ignored this long.
  static constexpr int32_t c_remoteAdminLockoutSeconds = 60;
  static constexpr float c_radioRange = 70.0f;
  // Mixed into the combined content checksum wherever it is produced or
  // compared.
  static constexpr uint32_t c_contentChecksumMask = 0x5a3c96e1u;
  // Pending-disconnect reasons.
  static constexpr int32_t c_dropPacketFailed = 7;
  static constexpr int32_t c_dropLost = 10;
  static constexpr int32_t c_dropTimedOut = 13;
  // Seconds a connection may stay without making a player (a client asks for
  // its player as soon as it is in), and how many such one address may hold.
  static constexpr double c_noPlayerSeconds = 10.0;
  static constexpr uint32_t c_maxWithoutPlayerPerAddress = 4;
  static constexpr int32_t c_dropServerRestart = 25;
  static constexpr int32_t c_dropContent = 27;
  static constexpr int32_t c_dropStreamRead = 29;
  // A drop reason in words for the server's log; null for a number it has no words for.
  static const char* dropReasonText(int32_t reason);
  // Mask bits of the ghost (2) and data-transfer (4) streams, which a client never sends.
  static constexpr uint32_t c_serverOnlyStreams = (1u << 2) | (1u << 4);

  // Kind 0: the player's ammunition display refreshes, through his ghost
  // stream's signal on a client, at once for the server's own player.
  void signalPlayer(int32_t kind, tes2::world::IPlayer* player) override;
  // The player's notification timer at 1 second, on the machine he plays on.
  void refreshPlayerNotification(KsPlayer* player);

  using ConnectionMap = std::map<uint8_t, ConnectionRecord>;

  GameServer();
  ~GameServer() override;

  using Game::destroyObjects;
  using Game::killPlayer;
  using Game::spawnPlayer;
  using Game::takeMultiSpawnedObjects;

  // IBase, shared by both tables.
  uint32_t addRef() override;
  uint32_t release() override;
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;

  // IGame.
  bool init() override;
  bool loadLevel() override;
  IPlayer* createPlayer(const std::string& name, int32_t team, bool remote) override;
  void update(int32_t steps, float stepLength) override;
  void simulateFrame(float stepLength) override;
  // The wall time the AI's steps have taken since the server began (its benchmark reads it).
  double aiSeconds() const { return m_aiSeconds; }
  void setViewObject(int32_t objectId) override;
  void scoreEvent(IPlayer* player, int32_t type, int32_t otherPlayer, int32_t weaponTemplateId,
                  int32_t detail) override;
  bool enterVehicle(IPlayer* player, IObject* vehicle, int32_t seat, bool force) override;
  bool exitVehicle(IPlayer* player, IObject* vehicle) override;
  void setGameStatus(int32_t status) override;
  bool killPlayerById(int32_t playerId) override { return killPlayer(playerId); }
  void setMaxNrOfPlayers(int32_t count) override;
  void changePlayerName(int32_t playerId, const std::string& name) override;
  void setTimeLimit(int32_t seconds) override;
  int32_t createAIPlayer(const std::string& name, int32_t team, int32_t kit, const Vec3& position) override;
  int32_t createUnspawnedAIPlayer(const std::string& name, int32_t team) override;
  void setTeam(int32_t playerId, int32_t team) override;
  // Connections are keyed by the id's low 8 bits.
  bool spawnPlayer(int32_t playerId) override { return spawnConnectionPlayer(playerId & 0xff); }
  std::string getSavePath() override;
  void handleProjectileCollision(IObject* projectile, IObject* other, const Vec3& speed, const Vec3& contact,
                                 const Vec3& relativePosition, int32_t materialA, int32_t materialB) override;
  void handleObjectCollision(IObject* other, IObject* object, const Vec3& speed, const Vec3& contact,
                             const Vec3& relativePosition, int32_t materialA, int32_t materialB) override;
  void createExplosion(const Vec3& position, float radius, int32_t material, float damage, int32_t attacker,
                       int32_t zero, int32_t attackerTeam, int32_t firingTemplate, float force, IObject* source,
                       float verticalForceModifier, bool teamKill, int32_t zero2) override;
  void pickUpItem(IObject* item, IPlayer* player, IObject* holder) override;
  void dropItem(IObject* item, IPlayer* player, IObject* holder) override;
  std::vector<IObject*> multiSpawn(IObjectTemplate* objectTemplate, int32_t count) override;
  void removeSpawnedObject(IObject* object) override;
  // A spent object (a body, a wreck, a dropped item whose time ran out) goes
  // at the end of the step: off the game's list, its tree stopped, its ghosts
  // released and the clients told.
  void removeObject(IObject* object) override;
  // The spent objects still to go at the end of this step.
  size_t pendingRemovals() const { return m_spentObjects.size(); }
  double getGameTime() override { return m_gameTime; }
  int32_t getStepNumber() override { return m_stepCounter; }
  // The server's own operation after the IGame ones.
  virtual void broadcastEvent(const tes2::net::GameEvent& event, bool onlyActive);

  // INetworkGame.
  void setConnectionType(int32_t) override {}
  int32_t getConnectionType() override { return tes2::net::CTLanT1; }
  float getPacketDropRatio() override;
  void setPacketDropRatio(float ratio) override;
  uint32_t getNetworkTime() override;
  bool isSimulationRunning() override { return m_simulationRunning; }
  void stopServer(int32_t value) override;
  const std::string& getServerName() override { return m_serverName; }
  const tes2::world::ServerAddressData& getServerAddressData() override { return m_serverAddress; }
  void suicide(int32_t playerId) override;
  void setTeam(int32_t team) override;
  void addObjectToConnection(int32_t connectionId, int32_t networkId) override;
  void requestFullUpdate(int32_t connectionId) override;
  bool voteMap(int32_t mapIndex) override;
  bool voteKickPlayerByName(const std::string& name) override;
  bool voteKickPlayer(int32_t playerId) override;
  bool voteKickTeamPlayerByName(const std::string& name) override;
  bool voteKickTeamPlayer(int32_t playerId) override;
  void TKForgive(int32_t playerId) override;
  void TKPunish(int32_t playerId) override;

  // Replication: the ghost stream's session, the descriptor notices and the
  // delivered events' server, installed while the server runs.
  static constexpr uint32_t c_networkVersionKey = 1450;
  int32_t actionSequence(tes2::KsPlayer* player) override;
  IObject* controlObject(tes2::KsPlayer* player) override;
  tes2::KsPlayer* localPlayer() override;
  tes2::KsPlayer* findPlayer(int32_t id) override;
  bool isBot(tes2::KsPlayer* player) override;
  bool isAlive(tes2::KsPlayer* player) override;
  bool freeCameraEnabled() override;
  bool predict(uint16_t networkId, int32_t sequence, uint32_t serverStep, float stepLength) override;
  void globalDescriptorAdded(tes2::net::NetworkableDescriptor* descriptor) override;
  void scopedDescriptorAdded(tes2::net::NetworkableDescriptor* descriptor) override;
  void descriptorRemoved(tes2::net::NetworkableDescriptor* descriptor) override;
  void addObjectToConnection(int32_t connectionId, uint32_t networkId) override;
  void installReplication();
  void removeReplication();
  // game.serverName as the settings file left it ("_" read as a blank).
  static std::string configuredServerName();
  // The version key and the name the info replies carry.
  void setUpNetServer(tes2::net::NetServer& server);

  // IGameServer.
  bool getConnectionStats(int32_t connectionId, tes2::net::ConnectionStatistics& out) override;
  uint32_t getConnectionValue(int32_t connectionId) override;
  void setStatsGatheringEnabled(int32_t connectionId, bool on) override;
  bool getStatsGatheringEnabled(int32_t connectionId) override;
  bool killPlayer(int32_t playerId) override;
  void setConnectionViewPoint(int32_t connectionId, float value) override;
  bool spawnConnectionPlayer(int32_t connectionId) override;
  bool startServer(const std::string& address, int32_t port, const std::string& password,
                   int32_t aiScriptKind) override;
  const std::string& getGameLevelPath() override { return m_levelPath; }
  void setGameLevelPath(const std::string& path) override { m_levelPath = path; }
  const std::string& getGameModeScript() override { return m_gameModeScript; }
  void setGameModeScript(const std::string& name) override { m_gameModeScript = name; }
  void setRoundSettings(int32_t timeLimit, int32_t scoreLimit, int32_t secondLimit, int32_t maxNrOfPlayers) override;
  bool spawnObject(const std::string& templateName) override;
  void setTicketLostPerMin(int32_t team, float perMinute) override;
  void setTicketLossRate(float rate) override;
  void setNumberOfTickets(int32_t team, int32_t n) override;
  void setCurrentNumberOfTickets(int32_t team, int32_t n) override;
  void setNumberOfTicketPerPlayer(int32_t team, float n) override;
  void setTicketRatio(float ratio) override;
  float getTicketRatio() override;
  void setObjectiveTicketRatio(float ratio) override;
  float getObjectiveTicketRatio() override;
  void setDeathTicketCost(int32_t n) override { m_deathTicketCost = n; }
  void setSpawnPlayers(bool on) override { m_spawnPlayers = on; }
  bool getSpawnPlayers() override { return m_spawnPlayers; }
  void setTimeToNextWave(float seconds) override { m_timeToNextWave = seconds; }
  float getTimeToNextWave() override { return m_timeToNextWave; }
  void setSpawnWaveTime(float seconds) override;
  float getSpawnWaveTime() override { return m_spawnWaveTime; }
  void setSpawnWaves(bool on) override { m_spawnWaves = on; }
  bool getSpawnWaves() override { return m_spawnWaves; }
  void setSpawnDelay(float seconds) override { m_spawnDelay = seconds; }
  float getSpawnDelay() override { return m_spawnDelay; }
  bool respawnPlayer(IPlayer* player) override;
  void setDebugDamage(bool on) override { m_debugDamage = on; }
  bool getDebugDamage() override { return m_debugDamage; }
  std::string getServerAddressText() override;
  bool applyDamage(IObject* object, float damage, int32_t attackerId, int32_t attackerTeam, int32_t weaponTemplateId,
                   const Vec3& position, int32_t detail, bool kickbackAllowed, bool teamKillCounts) override;
  void setForcePlayerToTeam(bool on) override { m_forcePlayerToTeam = on; }
  bool getForcePlayerToTeam() override { return m_forcePlayerToTeam; }
  void setTeamRatio(float team1Ratio, float team2Ratio) override;
  void setMaxPlayersFactor(float factor) override;
  void setDelayBeforeStartingGame(float seconds) override;
  float getDelayBeforeStartingGame() override { return m_delayBeforeStartingGame; }
  void setRoundDelayBeforeStartingGame(float seconds) override { m_roundDelayBeforeStartingGame = seconds; }
  float getRoundDelayBeforeStartingGame() override { return m_roundDelayBeforeStartingGame; }
  void setScoreLimit(int32_t n) override { m_scoreLimit = n; }
  int32_t getScoreLimit() override { return m_scoreLimit; }
  void setAutoBalanceTeam(bool on) override { m_autoBalanceTeam = on; }
  bool getAutoBalanceTeam() override { return m_autoBalanceTeam; }
  void setMinNrOfPlayers(int32_t n) override { m_minNrOfPlayers = n; }
  void setEnoughPlayers(bool on) override;
  void setSoldierFFRatio(float ratio) override;
  float getSoldierFFRatio() override { return m_soldierFF; }
  void setVehicleFFRatio(float ratio) override;
  float getVehicleFFRatio() override { return m_vehicleFF; }
  void setSoldierFFRatioOnSplash(float ratio) override;
  float getSoldierFFRatioOnSplash() override { return m_soldierFFOnSplash; }
  void setVehicleFFRatioOnSplash(float ratio) override;
  float getVehicleFFRatioOnSplash() override { return m_vehicleFFOnSplash; }
  void setKickBack(float value) override { m_kickBack = value; }
  float getKickBack() override { return m_kickBack; }
  void setKickBackOnSplash(float value) override { m_kickBackOnSplash = value; }
  float getKickBackOnSplash() override { return m_kickBackOnSplash; }
  void restartMap() override;
  void sendServerSettings() override;
  void setTimeBeforeRestartMap(float seconds) override;
  float getTimeBeforeRestartMap() override { return m_timeBeforeRestartMap; }
  void setServerMessageText(const std::string& text) override { m_serverMessageText = text; }
  const std::string& getServerMessageText() override { return m_serverMessageText; }
  bool sendServerMessage(int32_t playerId, const std::string& text, int32_t flag, int32_t value) override;
  bool serverMessage(const std::string& text) override;
  void sendRadioMessage(int32_t senderId, int32_t message, bool broadcast) override;
  void broadcastChat(int32_t playerId, const std::string& text, bool teamOnly) override;
  void setDamageForBeingOutSideWorld(float value) override { m_damageOutsideWorld = value; }
  float getDamageForBeingOutSideWorld() override { return m_damageOutsideWorld; }
  bool destroyPlayer(IPlayer* player) override;
  bool removePlayerFromGame(IPlayer* player) override;
  void triggerObjectSpawner(int32_t spawnerId) override;
  void setMaxNameTagDistance(float soldierDistance, float vehicleDistance) override;
  void setGodMode(bool on) override { m_godMode = on; }
  bool getGodMode() override { return m_godMode; }
  void setNrOfRounds(int32_t n) override;
  int32_t getNrOfRounds() override { return m_roundsLeft; }
  void setMajorVictory(float ratio) override { m_majorVictory = ratio; }
  float getMajorVictory() override { return m_majorVictory; }
  void setMinorVictory(float ratio) override { m_minorVictory = ratio; }
  float getMinorVictory() override { return m_minorVictory; }
  void setCampaignScore(int32_t n) override { m_campaignScore = n; }
  int32_t getCampaignScore() override { return m_campaignScore; }
  void setCampaignId(int32_t n) override { m_campaignId = n; }
  int32_t getCampaignId() override { return m_campaignId; }
  void setTagPlayerId(int32_t playerId) override;
  int32_t getTagPlayerId() override;
  void setVoteMapMajority(float ratio) override;
  float getVoteMapMajority() override;
  void setVoteKickPlayerMajority(float ratio) override;
  float getVoteKickPlayerMajority() override;
  void setVoteKickTeamPlayerMajority(float ratio) override;
  float getVoteKickTeamPlayerMajority() override;
  void setEnableMapVote(bool on) override;
  bool getEnableMapVote() override;
  void setEnableKickPlayerVote(bool on) override;
  bool getEnableKickPlayerVote() override;
  void setEnableKickTeamPlayerVote(bool on) override;
  bool getEnableKickTeamPlayerVote() override;
  void setAllowNoseCam(bool on) override;
  bool getAllowNoseCam() override { return m_allowNoseCam; }
  void setExternalViews(bool on) override;
  bool getExternalViews() override { return m_externalViews; }
  void setCrossHairCenterPoint(bool on) override;
  bool getCrossHairCenterPoint() override { return m_crossHairCenterPoint; }
  void setVotingTime(float seconds) override;
  float getVotingTime() override;
  void kickPlayerByName(const std::string& name) override;
  void kickPlayer(int32_t playerId) override;
  void banPlayerByName(const std::string& name) override;
  void banPlayer(int32_t playerId) override;
  void changeMap(const std::string& name) override;
  void changeMapByIndex(int32_t index) override;
  bool addAddressToBanList(const std::string& address) override;
  bool removeAddressFromBanList(const std::string& address) override;
  bool getBannedAddresses(std::vector<std::string>& out) override;
  void clearBanList() override;
  std::string listBannedAddresses() override;
  void setBanTime(float value) override;
  float getBanTime() override;
  void setBandwidthChokeLimit(int32_t bytesPerSecond) override;
  int32_t getBandwidthChokeLimit() override { return m_bandwidthChokeLimit; }
  bool setServerPassword(const std::string& password) override;
  std::string getServerPassword() override;
  bool setReservedSlots(const std::string& password, int32_t count) override;
  bool saveCampaign(const std::string& profile) override;
  void endRound() override;
  void setCampaignLevel(int32_t n) override { m_campaignLevel = n; }
  int32_t getCampaignLevel() override { return m_campaignLevel; }
  bool getCampaignFlag() override { return m_campaignFlag; }
  float getCampaignTime() override { return m_campaignTime; }
  void updateGhostState(tes2::net::NetworkableDescriptor* group) override;
  void removeGhost(int32_t networkId) override;
  void resetGhostPriority(tes2::net::NetworkableDescriptor* group) override;
  void setAutoSpawnBots(bool on) override { m_autoSpawnBots = on; }
  bool getAutoSpawnBots() override { return m_autoSpawnBots; }
  void requestKit(IPlayer* player, int32_t kit) override;
  void setMaterialToGiveDamage(uint8_t material) override { m_materialToGiveDamage = material; }
  int32_t getMaterialToGiveDamage() override { return m_materialToGiveDamage; }
  int32_t getServerPort() override { return m_serverPort; }
  std::string getServerAddressText2() override { return getServerAddressText(); }
  void setAssaultTeam(int32_t team) override;
  uint8_t getAssaultTeam() override { return m_assaultTeam; }
  void playerViewEvent(int32_t kind, IPlayer* player) override;
  void clearDebugLines() override;
  void drawDebugLines() override;
  void setDrawDebug(bool on) override { m_drawDebug = on; }
  bool getDrawDebug() override { return m_drawDebug; }
  const ServerDebugLines& debugLines() const { return m_debugLines; }
  void setMaxAllowedConnectionType(int32_t type) override;
  int32_t getMaxAllowedConnectionType() override { return m_maxAllowedConnectionType; }
  void setReconnectSlots(int32_t n) override { m_reconnectSlots = n; }
  void setSpawnDelayPenaltyForTK(float seconds) override { m_spawnDelayPenaltyForTK = seconds; }
  float getSpawnDelayPenaltyForTK() override { return m_spawnDelayPenaltyForTK; }
  void setNrOfTKToKick(float n) override { m_nrOfTKToKick = n < 0.0f ? 0.0f : n; }
  float getNrOfTKToKick() override { return m_nrOfTKToKick; }
  void setBanPlayerOnTKKick(bool on) override { m_banPlayerOnTKKick = on; }
  bool getBanPlayerOnTKKick() override { return m_banPlayerOnTKKick; }
  void setTKPunishMode(uint8_t mode) override { m_tkPunishMode = mode; }
  uint8_t getTKPunishMode() override { return m_tkPunishMode; }
  void setSoldierUpwardPush(float value) override { m_soldierUpwardPush = value; }
  float getSoldierUpwardPush() override { return m_soldierUpwardPush; }
  void setSoldierPushLimit(float value) override { m_soldierPushLimit = value; }
  float getSoldierPushLimit() override { return m_soldierPushLimit; }
  void setGameModeTest(bool on) override { m_gameModeTest = on; }
  bool getGameModeTest() override { return m_gameModeTest; }
  void reportObjectDestroyed(IObject* object, uint32_t code, int32_t a, int32_t b, int32_t c, const Vec3& position,
                             int32_t d, int32_t e, int32_t f) override;

  // ISpawnGame.
  IObject* spawnObject(IObjectTemplate* objectTemplate, const Vec3& position, const Vec3& angles) override;
  // The server's objects are networked: spawn effects and Game.spawnObject(At) reach the clients.
  IObject* createObject(IObjectTemplate* objectTemplate, const Vec3& position, const Vec3& rotation) override;
  void destroyObject(IObject* object) override { destroyObjects(object); }
  int32_t getMaxPlayers() override { return getMaxNrOfPlayers(); }
  bool getCombatArea(CombatArea& area) override;
  void spawnEffectAt(int32_t spawnerId) override { triggerObjectSpawner(spawnerId); }

  // IVehicleSession.
  bool isAi(IPlayer* player) override;
  tes2::world::ICamera* setCamera(IPlayer* player, tes2::world::ICamera* camera) override;
  void exitVehicle(IPlayer* player, int32_t mode) override;
  // A wreck its spawner clears, or the occupant of a destroyed place, may hold
  // soldiers: their weapons out of hand and emptied kits go with them.
  void destroyObjects(IObject* object) override { destroyWithGear(object); }
  int32_t getPlayerObjectId(IPlayer* player) override;
  void playerObjectDestroyed(int32_t playerId) override;
  bool isInWorld(IPlayer* player) override;
  int32_t getOutOfWorldMaterial() override { return m_materialToGiveDamage; }
  bool isLineFree(IObject* vehicleRoot, const Vec3& from, const Vec3& to) override;

  // Players and teams.
  int32_t createPlayer(const std::string& name, int32_t team, tes2::IRenderView* view, const Vec3& position, bool isAi);
  KsPlayer* createServerPlayer(const std::string& name, int32_t team, tes2::IRenderView* view, const Vec3& position,
                               bool isAi, int32_t proposedId);
  // The free camera every player looks from before its spawn, made its default vehicle.
  IObjectTemplate* findCameraTemplate();
  void giveCamera(KsPlayer* player, const Vec3& position);
  // Players kept from the last level (this game object did not make them) are
  // counted here and get this level's camera.
  void adoptKeptPlayers();
  bool changeName(int32_t playerId, const std::string& name);
  virtual void setTeam(IPlayer* player, int32_t team);
  KsPlayer* firstLocalPlayer();
  // Queues the player's GECreatePlayer on one connection (remote: not its own player).
  bool queueCreatePlayerOf(KsPlayer* player, int32_t connectionId, bool remote);

  // Level and server.
  bool runAiScripts(int32_t kind);
  // The program's own checksum; the client computes the same.
  static uint32_t programChecksum();
  uint32_t getObjectsArchiveChecksum() const { return m_objectsArchiveChecksum; }
  uint32_t getModArchiveChecksum() const { return m_modArchiveChecksum; }
  uint32_t getProgramChecksum() const { return m_programChecksum; }
  uint8_t getTemplateNameChecksum() const { return m_templateNameChecksum; }
  tes2::net::INetServer* getNetServer() const { return m_netServer; }

  // Objects.
  bool destroyObjectTree(IObject* object);
  // Drops the descriptors filed for these siblings and everything below them.
  void dropTreeDescriptors(IObject* first);
  // The tree with the kits and weapons its soldiers carry (nobody's children).
  void destroyWithGear(IObject* object);
  // What a control object holds without a player (a dead player's body): the
  // players and the place that still name it let go of it, then it goes.
  void destroyLeftBehind(tes2::world::IPlayerControlObject* place, IObject* object);
  std::vector<IObject*> takeMultiSpawnedObjects(IObjectTemplate* objectTemplate, int32_t count);

  // Connections and bandwidth.
  bool setConnectionType(int32_t connectionId, int32_t type);
  void divideBandwidth();
  ConnectionMap& connections() { return m_connections; }
  // Per firer's template id (a vehicle's, for its guns): the projectiles it
  // fired that struck and damaged armour outside its own tree (the
  // operator's report lists them).
  const std::map<int32_t, int32_t>& projectileHits() const { return m_projectileHits; }
  ConnectionRecord* getClientRecord(int32_t connectionId) {
    auto it = m_connections.find(static_cast<uint8_t>(connectionId));
    return connectionId >= 0 && connectionId < 256 && it != m_connections.end() ? &it->second : nullptr;
  }
  bool sendToConnection(int32_t connectionId, const tes2::net::GameEvent& event);
  // The record's game-event stream, or null.
  static tes2::net::GameEventManager* eventStreamOf(ConnectionRecord& record);
  void broadcastGameSettings();

  // The tick.
  void applyLocalInput(int32_t steps);
  // Moves the newest controls the AI gave each bot this step into its action
  // buffer, where the step applies them as a connection's actions.
  void applyBotInput();
  void pushAction(KsPlayer& player, const tes2::io::PlayerInputState& input);
  void readNetwork();
  void collectGhostState();
  void periodicWork(float frameTime);
  void writePackets(float frameTime);
  void trimActionBuffers();
  void retireFinishedPlayers();
  void removeSpentObjects();
  // The soldier a player leaves goes at the end of the step when it still
  // stands (his death while the round was over did not kill it).
  void retireStandingSoldier(IObject* object);
  bool applyPlayerAction(KsPlayer* player, float stepLength);
  void scopeConnection(ConnectionRecord& record);
  // The clock the tick reads; tests set their own.
  using Clock = double (*)();
  void setClock(Clock clock) { m_clock = clock; }
  int32_t getStepCounter() const { return m_stepCounter; }
  void addPendingDisconnect(int32_t connectionId, int32_t reason);
  // The send timer after a packet: one interval on, less the phase overshot.
  static float nextSendTimer(float timer, int32_t rate);
  // A group's ghost priority as seen from a view; 0 out of range.
  static float scopePriority(const Vec3& viewPosition, const Vec3& viewDirection, float cosHalfFov,
                             const Vec3& objectPosition, const Vec3& velocity, float range, bool projectile,
                             float basePriority);
  // The periodic countdown and the previous tick time live for the process;
  // tests start them again.
  static void resetTickTimers();

  // Connections and client events.
  void newConnection(int32_t connectionId);
  void sendGameSetup(int32_t connectionId);
  bool handleClientEvent(int32_t connectionId, tes2::net::GameEvent* event);
  void dropClient(int32_t connectionId, int32_t reason);
  // "address:port" of the connection for the log's audit lines; "?" when unknown.
  std::string clientAddress(int32_t connectionId) const;
  // A player's name for a log line: control characters become '?', so no name can forge a line.
  static std::string logName(const std::string& name);
  void dropConnection(int32_t connectionId, int32_t reason);
  void sendSimulationTime(int32_t connectionId, uint8_t value);
  void handleRadioMessage(int32_t connectionId, int32_t message, bool broadcast);
  // Whether a client's unmasked content checksum passes the content check.
  bool contentAccepted(uint32_t checksum);
  void createClientPlayer(int32_t connectionId, const GECreatePlayer& request);
  void runRemoteCommand(int32_t connectionId, const GERemoteCommand& command);
  // Whether a client's request is within its limit; one beyond it is dropped,
  // counted and logged once a second.
  bool withinLimit(int32_t connectionId, ConnectionRecord& record, tes2::net::RateLimit& limit, const char* what);
  // A kit change is open at the spawn screen (not alive) and at a supply depot of the player's team.
  bool mayChangeKit(KsPlayer* player);
  // A client's chat line: only from its player, and never in the server's own voice.
  bool relayClientChat(int32_t connectionId, tes2::net::MessageEvent& line);

  // Player actions.
  void applyPlayerActions(KsPlayer* player, const tes2::io::PlayerInputState& sample);
  bool useRequest(KsPlayer* player, bool onSpawn);
  IObject* findNearestKit(const Vec3& position, float radius);
  void pickUpKitOfSameKind(KsPlayer* player, IObject* controlled);
  void switchSeat(KsPlayer* player, IObject* controlled, int32_t seat);
  void applyCameraKeys(KsPlayer* player, const tes2::io::PlayerInputState& sample);

  // New connections, chat and small senders.
  bool activateConnection(int32_t connectionId);
  // A client's own player: its creation to the client, to the other active
  // connections as a remote player, and the object it controls.
  void announceOwnPlayer(int32_t connectionId, KsPlayer* player);
  bool sendVehicleOf(KsPlayer* player, int32_t connectionId);
  bool relayChat(int32_t senderId, const tes2::net::MessageEvent& line);
  // The player's creation as a client is told it.
  static GECreatePlayer creationOf(KsPlayer* player, bool remote);
  void destroyObjectByNetworkId(int32_t networkId);
  void registerAllNetworkables();

  // The rules: deaths and scores, spawning, vehicles and damage, rounds,
  // polls and kicks, session operations, area damage.
  bool onPlayerDeath(IPlayer* player, bool withoutMessage);
  IObject* createServerObject(IObjectTemplate* objectTemplate, const Vec3& position, const Vec3& rotation,
                              bool onlyActive, int32_t owner);
  bool spawnPlayer(IPlayer* player);
  virtual bool enterVehicle(IPlayer* player, IObject* object, bool isDefault, bool isFake);
  virtual bool exitVehicle(IPlayer* player, bool isFake);
  float friendlyFireDamage(IObject* object, float damage, int32_t attackerTeam, bool splash);
  void damageObject(IObject* object, float damage, int32_t attackerId, int32_t attackerTeam, int32_t weaponTemplateId,
                    const Vec3& position, int32_t detail, bool splash, bool kickbackAllowed, bool teamKillCounts);
  void roundStep(float stepLength);
  void roundInit();
  void resetTickets();
  void finishRound();
  bool handleMapVote(int32_t voterId, int32_t mapIndex);
  bool handleKickPlayerVote(int32_t voterId, int32_t targetPlayerId);
  bool handleKickTeamPlayerVote(int32_t voterId, int32_t targetPlayerId);
  void evaluatePolls(float stepLength);
  void processKicks();
  void clearLevel();
  // The flag carriers leave their vehicles and drop the flag.
  void dropCarriedFlags();
  void destroyObjectives();
  // The map restart's last step: every client's ghost stream starts anew.
  void resetGhostStreams();
  // Spawners start again; projectiles in flight leave the world.
  void resetSpawnersAndProjectiles();
  virtual void setTempCamera(int32_t networkId, int32_t playerId);
  // The player's camera looks from the object's place; false when it already
  // did or cannot. The local player's view back to where it was.
  bool showFromObject(KsPlayer* player, tes2::world::IObject* object);
  // "<name> <JOINED_THE> <team name>", each looked up in the lexicon, as a chat line of the team, on a listen server.
  static void showJoined(IPlayer* player, int32_t team);
  void restoreLocalView();
  void ejectFromFakeSeat(IPlayer* player, IObject* seat);
  // The explosion that createExplosion describes.
  struct AreaDamage {
    Vec3 centre;
    float radius = 0.0f;
    int32_t damageKind = 0;
    float baseDamage = 0.0f;
    int32_t attackerId = -1;
    IObject* explodingArmorOwner = nullptr;
    int32_t attackerTeam = 0;
    int32_t weaponTemplateId = -1;
    float pushFactor = 0.0f;
    IObject* explodingObject = nullptr;
    float verticalScale = 1.0f;
    bool statisticsOff = false;
  };
  // A hit that an explosion queued for the next playing step.
  // Area damage waits for the next playing step, in two lists taken in turn.
  struct QueuedAreaDamage {
    int32_t objectId = -1;
    float damage = 0.0f;
    int32_t attackerId = -1;
    int32_t attackerTeam = 0;
    int32_t weaponTemplateId = -1;
    Vec3 position;
    bool splash = true;
    bool kickbackAllowed = true;
    bool teamKillCounts = true;
  };
  void applyAreaDamage(const AreaDamage& area);
  bool damageObjectInArea(const AreaDamage& area, IObject* object);
  float exposure(const AreaDamage& area, IObject* soldier);
  // The list the area rules fill now.
  const std::vector<QueuedAreaDamage>& queuedHits() const { return m_areaDamage[m_areaDamageFilling]; }
  // The stance a soldier reports; -1 for an object that is none.
  virtual int32_t soldierStance(IObject* soldier);
  // Whether nothing but the soldier stands on the line from the centre to the point.
  virtual bool blastReaches(const AreaDamage& area, IObject* soldier, const Vec3& point);
  // The start-up object's serverHitIndication.
  void setServerHitIndication(bool on) override { m_serverHitIndication = on; }
  // Team-kill rule after a TK score.
  void applyTeamKillRule(KsPlayer* killer, KsPlayer* victim);

  // Deaths and scores.
  // Who a vehicle's damage counts for: its driver, or the one who left it
  // less than the window before (team -1 once he has left the game); false
  // when nobody is credited.
  bool vehicleAttacker(IObject* vehicle, int32_t& attackerId, int32_t& attackerTeam);
  static constexpr double c_lastDriverWindow = 2.0;

  // Whether the object was made from a template of that class.
  static bool templateClassIs(IObject* object, tes2::ClassId classId);

  // Spawning.
  // The (heading, pitch, bank) in degrees that puts an object as the matrix stands.
  static Vec3 spawnRotation(const tes2::Mat4& m);

  // Round rules that stand alone.
  // A team's tickets at the start of a round.
  static int32_t startTickets(int32_t maxPlayers, int32_t ticketsPerTeam, float ratio);
  // One team's ticket bleed for a step: runs its timer and answers the tickets
  // it loses. enemyArea is the area value the other team holds; noGroups: the
  // team has no spawn group with a point; stranded: no living player or no
  // spawn point at all.
  static int32_t bleedTickets(float& timer, float dt, float rate, float allOutRate, float enemyArea, bool noGroups,
                              bool stranded);
  // 1 minor, 2 normal, 3 major; lead is the winner's ratio over the loser's.
  static int32_t victoryType(float lead, float minorVictory, float majorVictory);
  // Four decimal digits from the system's random source.
  static std::string makeReconnectPassword();
  Poll& mapPoll() { return m_mapPoll; }
  Poll& kickPlayerPoll() { return m_kickPlayerPoll; }
  Poll& kickTeamPlayerPoll() { return m_kickTeamPlayerPoll; }
  const std::vector<int32_t>& kickList() const { return m_kickList; }
  float getPreGameCountdown() const { return m_preGameCountdown; }
  float getCountdownTime() override { return m_preGameCountdown; }
  int32_t getCampaignPreviousScore() const { return m_previousCampaignScore; }
  bool getCampaignFailed() const { return m_campaignFailed; }
  float getCampaignProgress() const { return m_campaignProgress; }
  float getTicketTimer(int32_t team) const { return team == 1 || team == 2 ? m_ticketLossTimers[size_t(team - 1)] : 0.0f; }
  // Tickets lost per minute at the maximum number of players.
  float getTicketBleedRate(int32_t team) const {
    return team == 1 || team == 2 ? m_ticketBleedRates[size_t(team - 1)] : 0.0f;
  }
  // Damage the area rules queue for the next playing step.
  void queueAreaDamage(int32_t objectId, float damage, int32_t attackerId, int32_t attackerTeam,
                       int32_t weaponTemplateId, const Vec3& position, bool splash, bool kickbackAllowed,
                       bool teamKillCounts);

  // The render view the player was made with (the game keeps it), or null.
  tes2::IRenderView* playerView(KsPlayer* player);
  // The player's view from now on, taking over the caller's reference; a
  // view he had before is released.
  void setPlayerView(int32_t playerId, tes2::IRenderView* view);

 protected:
  // Per-team lists that the round and spawn rules keep.
  using PlayerList = std::list<IPlayer*>;
  using ObjectVector = std::vector<IObject*>;

  uint32_t m_refCount = 1;
  ConnectionMap m_connections;
  tes2::net::INetServer* m_netServer = nullptr;
  int32_t m_serverPort = c_defaultPort;
  double m_aiSeconds = 0.0;
  std::unique_ptr<uint8_t[]> m_packetBuffer;
  uint32_t m_packetBufferSize = 0;
  std::string m_serverName;
  tes2::world::ServerAddressData m_serverAddress;
  uint32_t m_networkTime = 0;
  bool m_simulationRunning = false;
  std::string m_levelPath;
  std::string m_gameModeScript;

  // One packet of a connected client, as the tick reads it: its sections in
  // stream order, its events and chat handled.
  void readPacket(uint32_t connectionId, const uint8_t* bytes, uint32_t length);

  uint32_t m_objectsArchiveChecksum = 0;
  uint32_t m_modArchiveChecksum = 0;
  uint8_t m_templateNameChecksum = 0;
  uint32_t m_programChecksum = 0;

  int32_t m_scoreLimit = 0;
  bool m_autoBalanceTeam = false;

  std::array<float, 2> m_ticketLossTimers{};
  std::array<float, 2> m_ticketLossPerMinute{};
  std::array<float, 2> m_ticketsPerPlayer{};
  float m_ticketLossRate = 0.0f;
  float m_allTeamsTicketLoss = 1000.0f;
  float m_ticketRatio = 1.0f;
  float m_objectiveTicketRatio = 1.0f;
  int32_t m_deathTicketCost = 1;
  // The objective mode's tickets before the other team's progress cuts them;
  // deaths are charged here, the team records show what is left.
  std::array<int32_t, 2> m_objectiveTickets{};

  bool m_spawnPlayers = true;
  bool m_spawnWaves = true;
  float m_spawnDelay = 3.0f;
  float m_waveCountdown = 0.0f;
  float m_spawnWaveTime = 5.0f;
  float m_timeToNextWave = 20.0f;
  float m_restartCountdown = 10.0f;
  float m_timeBeforeRestartMap = 10.0f;
  float m_delayBeforeStartingGame = 0.0f;
  float m_roundDelayBeforeStartingGame = 0.0f;
  bool m_roundStart = true;
  bool m_newMap = false;
  bool m_debugDamage = false;

  std::array<PlayerList, 2> m_teamPlayers;
  std::array<PlayerList, 2> m_teamDeadPlayers;
  std::array<PlayerList, 2> m_teamSpawnQueue;
  std::array<ObjectVector, 2> m_teamSpawnPoints;
  std::array<ObjectVector, 2> m_teamControlPoints;
  std::array<ObjectVector, 2> m_teamObjectives;

  bool m_forcePlayerToTeam = false;
  float m_teamRatios[2] = {1.0f, 1.0f};
  float m_maxPlayersFactor = 1.0f;

  float m_soldierFF = 0.3f;
  float m_vehicleFF = 0.8f;
  float m_soldierFFOnSplash = 1.0f;
  float m_vehicleFFOnSplash = 1.0f;
  float m_kickBack = 0.0f;
  float m_kickBackOnSplash = 0.0f;

  std::string m_serverMessageText;
  bool m_godMode = false;
  float m_damageOutsideWorld = 5.0f;
  int32_t m_nrOfRounds = 0;
  int32_t m_roundsLeft = 0;
  float m_minorVictory = 0.4f;
  float m_majorVictory = 0.8f;
  int32_t m_campaignScore = 0;
  int32_t m_campaignLevel = -1;
  int32_t m_campaignId = -1;
  bool m_campaignFlag = false;
  float m_campaignTime = 0.0f;

  float m_votingTime = 60.0f;
  int32_t m_tagPlayerId = -1;

  bool m_flags[4] = {true, true, true, false};
  bool m_autoSpawnBots = true;
  bool m_externalViews = true;
  // The view selection a temporary camera replaced.
  int32_t m_previousSelection = 3;
  bool m_allowNoseCam = true;
  bool m_crossHairCenterPoint = true;
  uint8_t m_assaultTeam = 0;
  uint8_t m_materialToGiveDamage = 7;

  PlayerList m_botRemovalQueue;
  // Ids of the objects removeObject was asked for this step, in that order.
  std::vector<int32_t> m_spentObjects;
  // The vehicle trees this step took out of the world's update (a player's
  // input and the step's own pass), by id: the step's end puts each back.
  std::vector<int32_t> m_ownTrees;
  std::vector<int32_t> m_kickList;
  // Of the kick list, the players a ban sends: they are told they were banned.
  std::vector<int32_t> m_banKicks;

  bool m_drawDebug = false;
  ServerDebugLines m_debugLines;
  std::map<int32_t, int32_t> m_projectileHits;
  int32_t m_maxAllowedConnectionType = tes2::net::CTLanT1;
  int32_t m_reconnectSlots = 0;
  int32_t m_bandwidthChokeLimit = 0;

  float m_spawnDelayPenaltyForTK = 1.0f;
  float m_nrOfTKToKick = 5.0f;
  bool m_banPlayerOnTKKick = false;
  uint8_t m_tkPunishMode = 0;
  float m_soldierPushLimit = 0.5f;
  float m_soldierUpwardPush = 5.0f;
  bool m_gameModeTest = false;
  bool m_serverHitIndication = false;

  // The render view each player sees through (scoping), by player id.
  std::map<int32_t, tes2::IRenderView*> m_playerViews;
  int32_t m_humanPlayerCount = 0;
  int32_t m_playerCount = 0;
  int32_t m_createdPlayers = 0;
  double m_gameTime = 0.0;

  // The tick.
  int32_t m_stepCounter = 0;
  std::vector<std::pair<int32_t, int32_t>> m_pendingDisconnects;
  Clock m_clock = nullptr;
  tes2::net::AddressLockout m_remoteAdminLockout{c_wrongPasswordLimit, c_remoteAdminLockoutSeconds};
  // When commands from a locked-out address were last logged as ignored (steady seconds).
  std::map<uint32_t, double> m_remoteAdminIgnoredLogged;
  // Lines a client can make the server say without end, each at a bounded rate.
  struct PeerLogs {
    tes2::net::RepeatedLog tooLarge, refusedPacket, debugNumber, team, overLimit, chatWithoutPlayer, missingKit;
  } m_peerLogs;
  // True when the line of that log is to be said now (on the tick's clock); `note` ends it.
  bool peerLogDue(tes2::net::RepeatedLog& log, std::string& note);
  // The same for a line about a connection: limited per address, so
  // reconnecting buys no fresh lines, and for all addresses together.
  bool peerLogDue(int32_t connectionId, std::string& note);
  tes2::net::AddressLogLimit m_peerLines;
  // Drops the connections that made no player in their time.
  void dropConnectionsWithoutPlayer();
  // Changed groups of this tick and the groups scoped by distance.
  std::vector<tes2::net::ChangedDescriptor> m_ghostStates;
  std::vector<tes2::net::NetworkableDescriptor*> m_scopedGroups;

  // The round.
  struct BleedState {
    float area[2] = {0.0f, 0.0f};   // area value held by team 1 and by team 2
    int32_t groups[2] = {0, 0};     // spawn groups with a point
    bool noneAlive[2] = {false, false};
    bool noPoints[2] = {false, false};
  };
  // What the ticket bleed reads of control points, spawn groups and players.
  virtual BleedState gatherBleedState();
  void preGameStep(float dt);
  void playingStep(float dt);
  void endGameStep(float dt);
  void fillBots(bool queued);
  void autoSpawn();
  void spawnWaveStep(float dt);
  void applyQueuedAreaDamage();
  void desertionStep(float dt);
  void ticketBleedStep(float dt);
  // The objective mode: the round's tickets into the store and the records
  // (the attackers' set to 100), and each step's cut by progress.
  void setObjectiveRoundTickets();
  void objectiveTicketStep();
  int32_t roundWinner(bool& timedOut);
  float ticketShare(int32_t team);
  void setVictory(int32_t winner);
  void campaignScoreStep(int32_t type, int32_t winner);
  void sendRoundStatistics();
  void restartProgramForNewMap();
  bool isMultiplayerSession() const;
  float m_preGameCountdown = 0.0f;
  int32_t m_secondRoundLimit = 0;
  int32_t m_roundSteps = 0;
  // The first round starts with the same flags a map restart sets.
  bool m_ticketResetPending = true;
  bool m_roundEndPending = true;
  int32_t m_spawnPassCounter = 2;
  float m_waveRemainder = 5.0f;
  std::array<float, 2> m_ticketBleedRates{};
  int32_t m_previousCampaignScore = 0;
  bool m_campaignFailed = false;
  float m_campaignProgress = 0.0f;
  std::array<std::vector<QueuedAreaDamage>, 2> m_areaDamage;
  size_t m_areaDamageFilling = 0;

  // Polls and kicks.
  Poll m_mapPoll;
  Poll m_kickPlayerPoll;
  Poll m_kickTeamPlayerPoll;
  bool castVote(Poll& poll, uint8_t* table, int32_t voterId, int32_t option, int32_t maxOption, int32_t humans,
                uint32_t kind, const std::string& line, const std::string& prefix, const std::string& mapName);
  void closePoll(Poll& poll, uint8_t* table, uint32_t kind);
  void saveBanList();

 private:
  static constexpr float c_defaultViewDistance = 500.0f;
  static constexpr float c_defaultFov = 1.5707964f;

  // The id of the vehicle stepped as its own tree, or -1.
  int32_t prepareVehicleStep(KsPlayer* player, float stepLength);
  void finishVehicleStep(int32_t vehicleId, float stepLength);
  KsPlayer* referencePlayer(const ConnectionRecord& record);
  float viewDistance(KsPlayer* player);
  bool cameraView(KsPlayer* player, Vec3& position, Vec3& direction, float& cosHalfFov);
  void addTreeToGhosts(tes2::net::GhostManager& ghosts, IObject* object);

  // Deaths and scores.
  void showScoreEvent(IPlayer* player, int32_t type, int32_t otherPlayer, int32_t weaponTemplateId);
  float respawnTimeAfterDeath(KsPlayer* player);
  void chargeDeathTicket(KsPlayer* player);
  void pickUpOrDrop(IObject* item, IPlayer* player, IObject* holder, bool pickUp);

  // Spawning.
  bool spawnBlocked(IObjectTemplate* objectTemplate, const Vec3& position);
  bool spawnGroupOpenTo(KsPlayer* player, bool humanOnly, tes2::world::ISpawnPoint*& point);
  void placeOnSpawn(KsPlayer* player, IObject* object, IObject* spawnPoint, const Vec3& carrierVelocity);
};

// The class factory of 121002 ("orka.ks.gameServer"); it starts with one reference.
tes2::IBase* createGameServer(tes2::InterfaceId iid, tes2::IBase* outer);

}  // namespace orka::ks
