// The game rules: scores and deaths, spawning, vehicles and damage, rounds
// and tickets, polls and kicks, session operations and area damage. Until
// the rules are written these do nothing and answer "no".
#include "game/server/GameServer.h"

namespace orka::ks {

using namespace tes2;

void GameServer::reportObjectDestroyed(IObject*, uint32_t, int32_t, int32_t, int32_t, const Vec3&, int32_t, int32_t,
                                       int32_t) {}

bool GameServer::enterVehicle(IPlayer*, IObject*, int32_t, bool) { return false; }
bool GameServer::exitVehicle(IPlayer*, IObject*) { return false; }

void GameServer::roundStep(float) {}
void GameServer::roundInit() {}
void GameServer::resetTickets() {}
void GameServer::finishRound() {}
void GameServer::setRoundSettings(int32_t, int32_t, int32_t, int32_t) {}
void GameServer::setTicketLostPerMin(int32_t, float) {}
void GameServer::setTicketLossRate(float) {}
void GameServer::setNumberOfTickets(int32_t, int32_t) {}
void GameServer::setCurrentNumberOfTickets(int32_t, int32_t) {}
void GameServer::setNumberOfTicketPerPlayer(int32_t, float) {}
void GameServer::setTicketRatio(float ratio) { m_ticketRatio = ratio; }
float GameServer::getTicketRatio() { return m_ticketRatio; }
void GameServer::setObjectiveTicketRatio(float ratio) { m_objectiveTicketRatio = ratio; }
float GameServer::getObjectiveTicketRatio() { return m_objectiveTicketRatio; }

bool GameServer::voteMap(int32_t) { return false; }
bool GameServer::voteKickPlayerByName(const std::string&) { return false; }
bool GameServer::voteKickPlayer(int32_t) { return false; }
bool GameServer::voteKickTeamPlayerByName(const std::string&) { return false; }
bool GameServer::voteKickTeamPlayer(int32_t) { return false; }
bool GameServer::handleMapVote(int32_t, int32_t) { return false; }
bool GameServer::handleKickPlayerVote(int32_t, int32_t) { return false; }
bool GameServer::handleKickTeamPlayerVote(int32_t, int32_t) { return false; }
void GameServer::evaluatePolls(float) {}
void GameServer::processKicks() {}
void GameServer::setTagPlayerId(int32_t playerId) { m_tagPlayerId = playerId; }
int32_t GameServer::getTagPlayerId() { return m_tagPlayerId; }
void GameServer::setVoteMapMajority(float) {}
float GameServer::getVoteMapMajority() { return 0.0f; }
void GameServer::setVoteKickPlayerMajority(float) {}
float GameServer::getVoteKickPlayerMajority() { return 0.0f; }
void GameServer::setVoteKickTeamPlayerMajority(float) {}
float GameServer::getVoteKickTeamPlayerMajority() { return 0.0f; }
void GameServer::setEnableMapVote(bool) {}
bool GameServer::getEnableMapVote() { return false; }
void GameServer::setEnableKickPlayerVote(bool) {}
bool GameServer::getEnableKickPlayerVote() { return false; }
void GameServer::setEnableKickTeamPlayerVote(bool) {}
bool GameServer::getEnableKickTeamPlayerVote() { return false; }
void GameServer::setVotingTime(float seconds) { m_votingTime = seconds; }
float GameServer::getVotingTime() { return m_votingTime; }
void GameServer::kickPlayerByName(const std::string&) {}
void GameServer::kickPlayer(int32_t) {}
void GameServer::banPlayerByName(const std::string&) {}
void GameServer::banPlayer(int32_t) {}
void GameServer::changeMap(const std::string&) {}
void GameServer::changeMapByIndex(int32_t) {}
void GameServer::clearBanList() {}
std::string GameServer::listBannedAddresses() { return {}; }
bool GameServer::setServerPassword(const std::string&) { return false; }
std::string GameServer::getServerPassword() { return {}; }

void GameServer::restartMap() {}
void GameServer::clearLevel() {}
void GameServer::sendServerSettings() {}
void GameServer::endRound() {}
bool GameServer::saveCampaign(const std::string&) { return false; }
std::string GameServer::getSavePath() { return {}; }
void GameServer::requestKit(IPlayer*, int32_t) {}
void GameServer::TKForgive(int32_t) {}
void GameServer::TKPunish(int32_t) {}
void GameServer::setTempCamera(int32_t, int32_t) {}
void GameServer::ejectFromFakeSeat(IPlayer*, IObject*) {}
void GameServer::triggerObjectSpawner(int32_t) {}
void GameServer::setMaxNameTagDistance(float, float) {}
void GameServer::playerViewEvent(int32_t, IPlayer*) {}
void GameServer::clearDebugLines() {}
void GameServer::drawDebugLines() {}


}  // namespace orka::ks
