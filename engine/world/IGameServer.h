#pragma once
// What the console bindings, the start-up object and the world ask of the
// server side of the game root. It starts with the INetworkGame operations
// that server and client share. The bodies are neutral
// answers so that stand-ins of tests and tools only override what they use.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/IBase.h"
#include "engine/world/INetworkGame.h"
#include "engine/core/Vec.h"

namespace orka::tes2 {
class IRenderView;
}
namespace orka::tes2::net {
struct ConnectionStatistics;
struct NetworkableDescriptor;
}  // namespace orka::tes2::net

namespace orka::tes2::world {

class IObject;
class IPlayer;

// The address and port the server was started on.
struct ServerAddressData {
  std::string address;
  int32_t port = 0;
};

class IGameServer : public INetworkGame {
 public:
  // After the shared INetworkGame operations, the server's own.
  virtual void stopServer(int32_t /*value*/) {}
  virtual const std::string& getServerName() { return noText(); }
  virtual const ServerAddressData& getServerAddressData() {
    static const ServerAddressData none;
    return none;
  }
  virtual void addObjectToConnection(int32_t /*connectionId*/, int32_t /*networkId*/) {}
  virtual void requestFullUpdate(int32_t /*connectionId*/) {}

  virtual bool getConnectionStats(int32_t /*connectionId*/, net::ConnectionStatistics& /*out*/) { return false; }
  virtual uint32_t getConnectionValue(int32_t /*connectionId*/) { return 0; }
  virtual void setStatsGatheringEnabled(int32_t /*connectionId*/, bool /*on*/) {}
  virtual bool getStatsGatheringEnabled(int32_t /*connectionId*/) { return false; }
  virtual bool killPlayer(int32_t /*playerId*/) { return false; }
  virtual void setConnectionViewPoint(int32_t /*connectionId*/, float /*value*/) {}
  virtual bool spawnConnectionPlayer(int32_t /*connectionId*/) { return false; }
  virtual bool startServer(const std::string& /*address*/, int32_t /*port*/, const std::string& /*password*/,
                           int32_t /*aiScriptKind*/) {
    return false;
  }
  virtual const std::string& getGameLevelPath() { return noText(); }
  virtual void setGameLevelPath(const std::string& /*path*/) {}
  virtual const std::string& getGameModeScript() { return noText(); }
  virtual void setGameModeScript(const std::string& /*name*/) {}
  virtual void setRoundSettings(int32_t /*timeLimit*/, int32_t /*scoreLimit*/, int32_t /*secondLimit*/,
                                int32_t /*maxNrOfPlayers*/) {}
  virtual bool spawnObject(const std::string& /*templateName*/) { return false; }
  virtual void setTicketLostPerMin(int32_t /*team*/, float /*perMinute*/) {}
  virtual void setTicketLossRate(float /*rate*/) {}
  virtual void setNumberOfTickets(int32_t /*team*/, int32_t /*n*/) {}
  virtual void setCurrentNumberOfTickets(int32_t /*team*/, int32_t /*n*/) {}
  virtual void setNumberOfTicketPerPlayer(int32_t /*team*/, float /*n*/) {}
  virtual void setTicketRatio(float /*ratio*/) {}
  virtual float getTicketRatio() { return 1.0f; }
  virtual void setObjectiveTicketRatio(float /*ratio*/) {}
  virtual float getObjectiveTicketRatio() { return 1.0f; }
  virtual void setDeathTicketCost(int32_t /*n*/) {}
  virtual void setSpawnPlayers(bool /*on*/) {}
  virtual bool getSpawnPlayers() { return false; }
  virtual void setTimeToNextWave(float /*seconds*/) {}
  virtual float getTimeToNextWave() { return 0.0f; }
  virtual void setSpawnWaveTime(float /*seconds*/) {}
  virtual float getSpawnWaveTime() { return 0.0f; }
  virtual void setSpawnWaves(bool /*on*/) {}
  virtual bool getSpawnWaves() { return false; }
  virtual void setSpawnDelay(float /*seconds*/) {}
  virtual float getSpawnDelay() { return 0.0f; }
  virtual bool respawnPlayer(IPlayer* /*player*/) { return false; }
  virtual void setDebugDamage(bool /*on*/) {}
  virtual bool getDebugDamage() { return false; }
  virtual std::string getServerAddressText() { return {}; }
  // Seconds the server counts down before the round plays; 0 when none.
  virtual float getCountdownTime() { return 0.0f; }
  // The entry of all damage, under the server's rules while the game is
  // playing, to the object or its nearest parent with armor. Attacker -1
  // credits the armor's remembered attacker.
  virtual bool applyDamage(IObject* object, float damage, int32_t attackerId, int32_t attackerTeam,
                           int32_t weaponTemplateId, const Vec3& position, int32_t detail, bool kickbackAllowed,
                           bool teamKillCounts) = 0;
  virtual void setForcePlayerToTeam(bool /*on*/) {}
  virtual bool getForcePlayerToTeam() { return false; }
  virtual void setTeamRatio(float /*team1Ratio*/, float /*team2Ratio*/) {}
  virtual void setMaxPlayersFactor(float /*factor*/) {}
  virtual void setDelayBeforeStartingGame(float /*seconds*/) {}
  virtual float getDelayBeforeStartingGame() { return 0.0f; }
  virtual void setRoundDelayBeforeStartingGame(float /*seconds*/) {}
  virtual float getRoundDelayBeforeStartingGame() { return 0.0f; }
  virtual void setScoreLimit(int32_t /*n*/) {}
  virtual int32_t getScoreLimit() { return 0; }
  virtual void setAutoBalanceTeam(bool /*on*/) {}
  virtual bool getAutoBalanceTeam() { return false; }
  virtual void setMinNrOfPlayers(int32_t /*n*/) {}
  virtual void setEnoughPlayers(bool /*on*/) {}
  virtual void setSoldierFFRatio(float /*ratio*/) {}
  virtual float getSoldierFFRatio() { return 0.0f; }
  virtual void setVehicleFFRatio(float /*ratio*/) {}
  virtual float getVehicleFFRatio() { return 0.0f; }
  virtual void setSoldierFFRatioOnSplash(float /*ratio*/) {}
  virtual float getSoldierFFRatioOnSplash() { return 0.0f; }
  virtual void setVehicleFFRatioOnSplash(float /*ratio*/) {}
  virtual float getVehicleFFRatioOnSplash() { return 0.0f; }
  virtual void setKickBack(float /*value*/) {}
  virtual float getKickBack() { return 0.0f; }
  virtual void setKickBackOnSplash(float /*value*/) {}
  virtual float getKickBackOnSplash() { return 0.0f; }
  virtual void restartMap() {}
  virtual void sendServerSettings() {}
  virtual void setTimeBeforeRestartMap(float /*seconds*/) {}
  virtual float getTimeBeforeRestartMap() { return 0.0f; }
  virtual void setServerMessageText(const std::string& /*text*/) {}
  virtual const std::string& getServerMessageText() { return noText(); }
  virtual bool sendServerMessage(int32_t /*playerId*/, const std::string& /*text*/, int32_t /*flag*/,
                                 int32_t /*value*/) {
    return false;
  }
  virtual bool serverMessage(const std::string& /*text*/) { return false; }
  virtual void sendRadioMessage(int32_t /*senderId*/, int32_t /*message*/, bool /*broadcast*/) {}
  // A chat line of a player on this machine (-1: none) to the clients, to his team only when teamOnly.
  virtual void broadcastChat(int32_t /*playerId*/, const std::string& /*text*/, bool /*teamOnly*/) {}
  virtual void setDamageForBeingOutSideWorld(float /*value*/) {}
  virtual float getDamageForBeingOutSideWorld() { return 0.0f; }
  virtual bool destroyPlayer(IPlayer* /*player*/) { return false; }
  // Takes the player out of the game: out of its vehicle, its objects destroyed, off every list.
  virtual bool removePlayerFromGame(IPlayer* /*player*/) { return false; }
  virtual void triggerObjectSpawner(int32_t /*spawnerId*/) {}
  virtual void setMaxNameTagDistance(float /*soldierDistance*/, float /*vehicleDistance*/) {}
  virtual void setGodMode(bool /*on*/) {}
  virtual bool getGodMode() { return false; }
  virtual void setNrOfRounds(int32_t /*n*/) {}
  virtual int32_t getNrOfRounds() { return 0; }
  virtual void setMajorVictory(float /*ratio*/) {}
  virtual float getMajorVictory() { return 0.0f; }
  virtual void setMinorVictory(float /*ratio*/) {}
  virtual float getMinorVictory() { return 0.0f; }
  virtual void setCampaignScore(int32_t /*n*/) {}
  virtual int32_t getCampaignScore() { return 0; }
  virtual void setCampaignId(int32_t /*n*/) {}
  virtual int32_t getCampaignId() { return -1; }
  virtual void setTagPlayerId(int32_t /*playerId*/) {}
  virtual int32_t getTagPlayerId() { return -1; }
  virtual void setVoteMapMajority(float /*ratio*/) {}
  virtual float getVoteMapMajority() { return 0.0f; }
  virtual void setVoteKickPlayerMajority(float /*ratio*/) {}
  virtual float getVoteKickPlayerMajority() { return 0.0f; }
  virtual void setVoteKickTeamPlayerMajority(float /*ratio*/) {}
  virtual float getVoteKickTeamPlayerMajority() { return 0.0f; }
  virtual void setEnableMapVote(bool /*on*/) {}
  virtual bool getEnableMapVote() { return false; }
  virtual void setEnableKickPlayerVote(bool /*on*/) {}
  virtual bool getEnableKickPlayerVote() { return false; }
  virtual void setEnableKickTeamPlayerVote(bool /*on*/) {}
  virtual bool getEnableKickTeamPlayerVote() { return false; }
  virtual void setAllowNoseCam(bool /*on*/) {}
  virtual bool getAllowNoseCam() { return false; }
  virtual void setExternalViews(bool /*on*/) {}
  virtual bool getExternalViews() { return false; }
  virtual void setCrossHairCenterPoint(bool /*on*/) {}
  // Whether an attacker is shown his hits.
  virtual void setServerHitIndication(bool /*on*/) {}
  virtual bool getCrossHairCenterPoint() { return false; }
  virtual void setVotingTime(float /*seconds*/) {}
  virtual float getVotingTime() { return 0.0f; }
  virtual void kickPlayerByName(const std::string& /*name*/) {}
  virtual void kickPlayer(int32_t /*playerId*/) {}
  virtual void banPlayerByName(const std::string& /*name*/) {}
  virtual void banPlayer(int32_t /*playerId*/) {}
  virtual void changeMap(const std::string& /*name*/) {}
  virtual void changeMapByIndex(int32_t /*index*/) {}
  virtual bool addAddressToBanList(const std::string& /*address*/) { return false; }
  virtual bool removeAddressFromBanList(const std::string& /*address*/) { return false; }
  virtual bool getBannedAddresses(std::vector<std::string>& /*out*/) { return false; }
  virtual void clearBanList() {}
  virtual std::string listBannedAddresses() { return {}; }
  virtual void setBanTime(float /*value*/) {}
  virtual float getBanTime() { return -1.0f; }
  virtual void setBandwidthChokeLimit(int32_t /*bytesPerSecond*/) {}
  virtual int32_t getBandwidthChokeLimit() { return 0; }
  virtual bool setServerPassword(const std::string& /*password*/) { return false; }
  virtual std::string getServerPassword() { return {}; }
  virtual bool setReservedSlots(const std::string& /*password*/, int32_t /*count*/) { return false; }
  virtual bool saveCampaign(const std::string& /*profile*/) { return false; }
  virtual void endRound() {}
  virtual void setCampaignLevel(int32_t /*n*/) {}
  virtual int32_t getCampaignLevel() { return -1; }
  virtual bool getCampaignFlag() { return false; }
  virtual float getCampaignTime() { return 0.0f; }
  virtual void updateGhostState(net::NetworkableDescriptor* /*group*/) {}
  virtual void removeGhost(int32_t /*networkId*/) {}
  virtual void resetGhostPriority(net::NetworkableDescriptor* /*group*/) {}
  virtual void setAutoSpawnBots(bool /*on*/) {}
  virtual bool getAutoSpawnBots() { return false; }
  virtual void requestKit(IPlayer* /*player*/, int32_t /*kit*/) {}
  virtual void setMaterialToGiveDamage(uint8_t /*material*/) {}
  // A byte; as wide as the spawn code's question of the same name.
  virtual int32_t getMaterialToGiveDamage() { return 0; }
  virtual int32_t getServerPort() { return 0; }
  virtual std::string getServerAddressText2() { return getServerAddressText(); }
  virtual void setAssaultTeam(int32_t /*team*/) {}
  virtual uint8_t getAssaultTeam() { return 0; }
  virtual void playerViewEvent(int32_t /*kind*/, IPlayer* /*player*/) {}
  virtual void clearDebugLines() {}
  virtual void drawDebugLines() {}
  virtual void setDrawDebug(bool /*on*/) {}
  virtual bool getDrawDebug() { return false; }
  virtual void setMaxAllowedConnectionType(int32_t /*type*/) {}
  virtual int32_t getMaxAllowedConnectionType() { return 5; }
  virtual void setReconnectSlots(int32_t /*n*/) {}
  virtual void setSpawnDelayPenaltyForTK(float /*seconds*/) {}
  virtual float getSpawnDelayPenaltyForTK() { return 0.0f; }
  virtual void setNrOfTKToKick(float /*n*/) {}
  virtual float getNrOfTKToKick() { return 0.0f; }
  virtual void setBanPlayerOnTKKick(bool /*on*/) {}
  virtual bool getBanPlayerOnTKKick() { return false; }
  virtual void setTKPunishMode(uint8_t /*mode*/) {}
  virtual uint8_t getTKPunishMode() { return 0; }
  virtual void setSoldierUpwardPush(float /*value*/) {}
  virtual float getSoldierUpwardPush() { return 0.0f; }
  virtual void setSoldierPushLimit(float /*value*/) {}
  virtual float getSoldierPushLimit() { return 0.0f; }
  virtual void setGameModeTest(bool /*on*/) {}
  virtual bool getGameModeTest() { return false; }

  // Tells the clients and the event log that the world destroyed the object.
  virtual void reportObjectDestroyed(IObject* object, uint32_t code, int32_t a, int32_t b, int32_t c,
                                     const Vec3& position, int32_t d, int32_t e, int32_t f) = 0;

 protected:
  static const std::string& noText() {
    static const std::string none;
    return none;
  }
};

}  // namespace orka::tes2::world
