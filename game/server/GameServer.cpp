#include "game/server/GameServer.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/net/Connection.h"
#include "engine/net/GameEvent.h"
#include "engine/net/GameEventManager.h"
#include "engine/net/NetServer.h"
#include "engine/rend/IRenderView.h"
#include "engine/world/IObjectFilter.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPlayer.h"
#include "engine/world/ObjectFlags.h"
#include "game/events/GameEventTypes.h"
#include "game/events/SessionEvents.h"
#include "game/players/KsPlayer.h"

namespace orka::ks {

using namespace tes2;
using namespace tes2::world;

namespace {
float clampUnit(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Accepts one object: as a prune filter it cuts that object's tree out of a query.
class OneObjectFilter final : public IObjectFilter {
 public:
  explicit OneObjectFilter(IObject* object) : m_object(object) {}
  bool accept(IObject* object) override { return object == m_object; }
  uint32_t getFlags() override { return 0; }
  bool acceptSecondary(IObject* object) override { return accept(object); }

 private:
  IObject* m_object;
};
}  // namespace

// Every game event type is known (and the event pool made) before a client
// can speak. The server answers the spawn and vehicle code while it lives.
GameServer::GameServer() {
  // Once per process: a server that runs its next level in process makes a second game object.
  if (!tes2::net::gameEventPool()) registerAllTypes();
  g_spawnGame = this;
  g_vehicleSession = this;
  g_playerSignal = this;
}

IBase* createGameServer(InterfaceId iid, IBase* outer) {
  if (outer) return nullptr;
  auto* server = new GameServer();
  IBase* answer = server->queryInterface(iid);
  if (!answer) server->release();
  return answer;
}

GameServer::~GameServer() {
  stopServer(0);
  // The views handed in with the players are the server's to release.
  for (auto& [id, view] : m_playerViews)
    if (view) view->release();
  m_playerViews.clear();
  if (g_spawnGame == this) g_spawnGame = nullptr;
  if (g_vehicleSession == this) g_vehicleSession = nullptr;
  if (g_playerSignal == this) g_playerSignal = nullptr;
}

uint32_t GameServer::addRef() { return ++m_refCount; }

uint32_t GameServer::release() {
  const uint32_t count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

IBase* GameServer::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IGame) return static_cast<IGame*>(this);
  if (iid == IID_IGameServer || iid == IID_INetworkGame) return static_cast<IGameServer*>(this);
  return nullptr;
}

// Settings with limits.
void GameServer::setSoldierFFRatio(float ratio) { m_soldierFF = clampUnit(ratio); }
void GameServer::setVehicleFFRatio(float ratio) { m_vehicleFF = clampUnit(ratio); }
void GameServer::setSoldierFFRatioOnSplash(float ratio) { m_soldierFFOnSplash = clampUnit(ratio); }
void GameServer::setVehicleFFRatioOnSplash(float ratio) { m_vehicleFFOnSplash = clampUnit(ratio); }

void GameServer::setTimeBeforeRestartMap(float seconds) {
  m_timeBeforeRestartMap = std::clamp(seconds, 1.0f, 30.0f);
  m_restartCountdown = m_timeBeforeRestartMap;
}

void GameServer::setAssaultTeam(int32_t team) { m_assaultTeam = team == 1 || team == 2 ? uint8_t(team) : 0; }

void GameServer::setSpawnWaveTime(float seconds) {
  m_spawnWaveTime = seconds;
  m_waveCountdown = seconds;
}

void GameServer::setNrOfRounds(int32_t n) {
  m_nrOfRounds = n;
  m_roundsLeft = n;
}

void GameServer::setTeamRatio(float team1Ratio, float team2Ratio) {
  m_teamRatios[0] = team1Ratio;
  m_teamRatios[1] = team2Ratio;
}

void GameServer::setMaxPlayersFactor(float factor) {
  // The stored maximum is rescaled as a new maximum would be, within the same cap.
  const int32_t unscaled = getMaxNrOfPlayers();
  m_maxPlayersFactor = factor;
  setMaxNrOfPlayers(unscaled);
}

void GameServer::setDelayBeforeStartingGame(float seconds) {
  m_delayBeforeStartingGame = seconds;
  m_roundDelayBeforeStartingGame = seconds;
}

void GameServer::setEnoughPlayers(bool on) { m_enoughPlayers = on; }

void GameServer::setAllowNoseCam(bool on) {
  m_allowNoseCam = on;
  broadcastGameSettings();
}

void GameServer::setExternalViews(bool on) {
  m_externalViews = on;
  broadcastGameSettings();
}

void GameServer::setCrossHairCenterPoint(bool on) {
  m_crossHairCenterPoint = on;
  broadcastGameSettings();
}

void GameServer::setTimeLimit(int32_t seconds) {
  m_timeLimit = seconds;
  broadcastGameSettings();
}

void GameServer::setBandwidthChokeLimit(int32_t bytesPerSecond) {
  m_bandwidthChokeLimit = bytesPerSecond;
  divideBandwidth();
}

// The network server's side.
float GameServer::getPacketDropRatio() { return m_netServer ? m_netServer->getPacketLoss() : 0.0f; }

void GameServer::setPacketDropRatio(float ratio) {
  if (m_netServer) m_netServer->setPacketLoss(ratio);
}

uint32_t GameServer::getNetworkTime() { return m_netServer ? m_netServer->getTime() : 0; }

std::string GameServer::getServerAddressText() { return m_netServer ? m_netServer->getHostAddressString() : ""; }

bool GameServer::getConnectionStats(int32_t connectionId, net::ConnectionStatistics& out) {
  if (!m_netServer || !getClientRecord(connectionId)) return false;
  return m_netServer->getStatistics(static_cast<uint32_t>(connectionId), out);
}

void GameServer::setStatsGatheringEnabled(int32_t connectionId, bool on) {
  if (m_netServer && connectionId >= 0) m_netServer->setStatisticsEnabled(static_cast<uint32_t>(connectionId), on);
}

bool GameServer::getStatsGatheringEnabled(int32_t connectionId) {
  return m_netServer && connectionId >= 0 && m_netServer->getStatisticsEnabled(static_cast<uint32_t>(connectionId));
}

bool GameServer::addAddressToBanList(const std::string& address) {
  const bool added = m_netServer && m_netServer->addBannedAddress(address);
  if (added) ORKA_LOG(DTLog) << "Ban list: " << address << " added";
  saveBanList();
  return added;
}

bool GameServer::removeAddressFromBanList(const std::string& address) {
  const bool removed = m_netServer && m_netServer->removeBannedAddress(address);
  if (removed) ORKA_LOG(DTLog) << "Ban list: " << logName(address) << " removed";
  saveBanList();
  return removed;
}

bool GameServer::getBannedAddresses(std::vector<std::string>& out) {
  return m_netServer && m_netServer->getBannedAddresses(out);
}

void GameServer::setBanTime(float value) {
  if (m_netServer) m_netServer->setBanTag(value);
}

float GameServer::getBanTime() { return m_netServer ? m_netServer->getBanTag() : -1.0f; }

bool GameServer::setReservedSlots(const std::string& password, int32_t count) {
  if (password.size() > c_maxPasswordLength) return false;
  return m_netServer && m_netServer->setReservedPassword(password, count);
}

// Connections.
net::GameEventManager* GameServer::eventStreamOf(ConnectionRecord& record) {
  return record.connection ? dynamic_cast<net::GameEventManager*>(record.connection->manager(1)) : nullptr;
}

bool GameServer::sendToConnection(int32_t connectionId, const net::GameEvent& event) {
  ConnectionRecord* record = getClientRecord(connectionId);
  net::GameEventManager* events = record ? eventStreamOf(*record) : nullptr;
  return events && events->sendEvent(event);
}

void GameServer::broadcastEvent(const net::GameEvent& event, bool onlyActive) {
  if (!m_netServer) return;
  for (auto& [id, record] : m_connections) {
    if (!onlyActive || record.active) sendToConnection(id, event);
  }
}

// Session answers.
bool GameServer::getCombatArea(CombatArea& area) {
  if (!m_useActiveCombatArea) return false;
  area.x0 = static_cast<float>(m_activeCombatArea[0]);
  area.z0 = static_cast<float>(m_activeCombatArea[1]);
  area.extentX = static_cast<float>(m_activeCombatArea[2]);
  area.extentZ = static_cast<float>(m_activeCombatArea[3]);
  return true;
}

bool GameServer::isAi(IPlayer* player) { return player && player->isBot(); }

ICamera* GameServer::setCamera(IPlayer*, ICamera* camera) { return camera; }

void GameServer::exitVehicle(IPlayer* player, int32_t mode) { exitVehicle(player, mode != 0); }

// The object the player spawned as (his soldier), which a vehicle he sits in is not.
int32_t GameServer::getPlayerObjectId(IPlayer* player) {
  KsPlayer* own = asKsPlayer(player);
  IObject* object = own ? own->getDefaultVehicle() : nullptr;
  return object ? object->getId() : -1;
}

void GameServer::playerObjectDestroyed(int32_t playerId) {
  if (IPlayer* player = getPlayer(playerId)) onPlayerDeath(player, false);
}

bool GameServer::isInWorld(IPlayer* player) {
  KsPlayer* own = asKsPlayer(player);
  return own && own->isAlive();
}

bool GameServer::isLineFree(IObject* vehicleRoot, const Vec3& from, const Vec3& to) {
  if (!g_objectManager) return true;
  ObjectFlagFilter collision(OFCollision);
  OneObjectFilter ownTree(vehicleRoot);
  return !g_objectManager->isLineBlocked(from, to - from, &collision, vehicleRoot ? &ownTree : nullptr, nullptr);
}

}  // namespace orka::ks
