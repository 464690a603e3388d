// Votes and polls (next map, kick a player, kick a team mate), the kick
// list, bans, the tagged player and map changes by name or index.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Debug.h"
#include "engine/net/NetServer.h"
#include "engine/net/NetStatus.h"
#include "engine/world/IPlayer.h"
#include "game/events/ScoreEvents.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "game/server/GameServer.h"

namespace orka::ks {

using namespace tes2;
using tes2::world::g_playerManager;

namespace {

constexpr int32_t c_dropKicked = 21;
constexpr int32_t c_dropBanned = tes2::net::NsBanned;
constexpr uint8_t c_pollOpened = 0x80;

// Votes needed: the share of the humans, rounded up; announcement and result use the same count.
int32_t votesNeeded(float majority, int32_t humans) {
  const double needed = std::ceil(double(majority) * double(humans) - 1e-6);
  return needed < 0.0 ? 0 : int32_t(needed);
}

// A poll carries when its share of the humans is above the majority: 5 of 10
// do not carry a majority of 0.5, though 5 is the count announced as needed.
bool passes(bool conclusive, int32_t winnerVotes, float majority, int32_t humans) {
  return conclusive && humans > 0 && double(winnerVotes) / double(humans) > double(majority);
}

template <typename... Args>
std::string format(const char* pattern, Args... args) {
  char text[256];
  std::snprintf(text, sizeof text, pattern, args...);
  return text;
}

int32_t humanCount() { return g_playerManager ? g_playerManager->countHumanPlayers() : 0; }

}  // namespace

bool GameServer::castVote(Poll& poll, uint8_t* table, int32_t voterId, int32_t option, int32_t maxOption,
                          int32_t humans, uint32_t kind, const std::string& line, const std::string& prefix,
                          const std::string& mapName) {
  bool opened = false;
  if (poll.enabled && !poll.isOpen()) {
    if (table) std::fill(table, table + 256, uint8_t(0));
    poll.start(m_votingTime, 0, maxOption);
    opened = true;
  }
  if (!poll.vote(voterId, option)) return false;
  const std::vector<int32_t>& tallies = poll.getTallies();
  uint8_t count = option >= 0 && size_t(option) < tallies.size() ? uint8_t(tallies[size_t(option)]) : 0;
  if (table && option >= 0 && option < 256) table[option] = count;
  const int32_t needed = votesNeeded(poll.majority, humans);
  broadcastEvent(GEVote(uint8_t(option), uint8_t(count | (opened ? c_pollOpened : 0)), uint8_t(needed), kind), false);
  const std::string shown =
      kind == 0 ? format(line.c_str(), opened ? prefix.c_str() : "", option, mapName.c_str(), int(count), needed)
                : format(line.c_str(), opened ? prefix.c_str() : "", option, int(count & 0x7f), needed);
  IMenuHost* menu = g_gameSetup ? g_gameSetup->getMenuHost() : nullptr;
  if (menu) menu->addChatMessage(shown, 0);
  return true;
}

bool GameServer::handleMapVote(int32_t voterId, int32_t mapIndex) {
  static const std::vector<std::string> c_none;
  const std::vector<std::string>& maps = g_gameSetup ? g_gameSetup->getMapList() : c_none;
  // The vote tables hold 256 options.
  const int32_t last = std::min<int32_t>(int32_t(maps.size()), 256) - 1;
  const std::string name = mapIndex >= 0 && size_t(mapIndex) < maps.size() ? maps[size_t(mapIndex)] : std::string();
  return castVote(m_mapPoll, mapVotes(), voterId, mapIndex, last, humanCount(), 0,
                  "%sVote Cast On Map %d, %s. (%d cast of %d needed)", "New Map-vote Issued. ", name);
}

bool GameServer::handleKickPlayerVote(int32_t voterId, int32_t targetPlayerId) {
  return castVote(m_kickPlayerPoll, kickPlayerVotes(), voterId, targetPlayerId, 255, humanCount(), 1,
                  "%sVote Cast On Player %d. (%d cast of %d needed)", "New Kick Player-vote Issued. ", {});
}

bool GameServer::handleKickTeamPlayerVote(int32_t voterId, int32_t targetPlayerId) {
  KsPlayer* voter = asKsPlayer(g_playerManager ? g_playerManager->getPlayerById(voterId) : nullptr);
  KsPlayer* target = asKsPlayer(g_playerManager ? g_playerManager->getPlayerById(targetPlayerId) : nullptr);
  if (!voter || !target || voter->getTeam() != target->getTeam()) return false;
  return castVote(m_kickTeamPlayerPoll, kickTeamPlayerVotes(), voterId, targetPlayerId, 255,
                  g_playerManager->countHumanPlayersOfTeam(target->getTeam()), 2,
                  "%sVote Cast On Player %d. (%d cast of %d needed)", "New Kick Team-player-vote Issued. ", {});
}

bool GameServer::voteMap(int32_t mapIndex) {
  IPlayer* local = g_playerManager ? g_playerManager->getLocalPlayer() : nullptr;
  return local && handleMapVote(local->getId(), mapIndex);
}
bool GameServer::voteKickPlayer(int32_t playerId) {
  IPlayer* local = g_playerManager ? g_playerManager->getLocalPlayer() : nullptr;
  return local && handleKickPlayerVote(local->getId(), playerId);
}
bool GameServer::voteKickTeamPlayer(int32_t playerId) {
  IPlayer* local = g_playerManager ? g_playerManager->getLocalPlayer() : nullptr;
  return local && handleKickTeamPlayerVote(local->getId(), playerId);
}
bool GameServer::voteKickPlayerByName(const std::string& name) {
  IPlayer* target = g_playerManager ? g_playerManager->findPlayerByName(name) : nullptr;
  return target && voteKickPlayer(target->getId());
}
bool GameServer::voteKickTeamPlayerByName(const std::string& name) {
  IPlayer* target = g_playerManager ? g_playerManager->findPlayerByName(name) : nullptr;
  return target && voteKickTeamPlayer(target->getId());
}

void GameServer::closePoll(Poll&, uint8_t* table, uint32_t kind) {
  if (table) std::fill(table, table + 256, uint8_t(0));
  broadcastEvent(GEVote(0, c_pollOpened, 0, kind), false);
}

void GameServer::evaluatePolls(float stepLength) {
  m_mapPoll.tick(stepLength);
  m_kickPlayerPoll.tick(stepLength);
  m_kickTeamPlayerPoll.tick(stepLength);
  int32_t winner = -1;
  int32_t votes = 0;
  if (m_mapPoll.isRunning() && !m_mapPoll.isOpen()) {
    const bool conclusive = m_mapPoll.evaluate(winner, votes);
    const int32_t humans = humanCount();
    if (passes(conclusive, votes, m_mapPoll.majority, humans)) {
      sendServerMessage(-1, format("Map-Poll Result %d Players voted for map #%d", votes, winner), 0, 0);
      changeMapByIndex(winner);
    } else {
      sendServerMessage(-1,
                        format("Map-Poll was non-conclusive. %d more vote(s) needed.",
                               votesNeeded(m_mapPoll.majority, humans) - votes),
                        0, 0);
    }
    closePoll(m_mapPoll, mapVotes(), 0);
  }
  if (m_kickPlayerPoll.isRunning() && !m_kickPlayerPoll.isOpen()) {
    const bool conclusive = m_kickPlayerPoll.evaluate(winner, votes);
    const int32_t humans = humanCount();
    if (passes(conclusive, votes, m_kickPlayerPoll.majority, humans)) {
      sendServerMessage(-1, format("KickPlayer-Poll Result %d Players voted to kick player #%d", votes, winner), 0,
                        0);
      kickPlayer(winner);
    } else {
      sendServerMessage(-1,
                        format("KickPlayer-Poll was non-conclusive. %d more vote(s) needed.",
                               votesNeeded(m_kickPlayerPoll.majority, humans) - votes),
                        0, 0);
    }
    closePoll(m_kickPlayerPoll, kickPlayerVotes(), 1);
  }
  if (m_kickTeamPlayerPoll.isRunning() && !m_kickTeamPlayerPoll.isOpen()) {
    const bool conclusive = m_kickTeamPlayerPoll.evaluate(winner, votes);
    KsPlayer* target = asKsPlayer(g_playerManager && winner >= 0 ? g_playerManager->getPlayerById(winner) : nullptr);
    if (target) {
      const int32_t humans = g_playerManager->countHumanPlayersOfTeam(target->getTeam());
      if (passes(conclusive, votes, m_kickTeamPlayerPoll.majority, humans)) {
        sendServerMessage(
            -1, format("KickTeamPlayer-Poll Result %d Players voted to kick player #%d", votes, winner), 0, 0);
        kickPlayer(winner);
      } else {
        sendServerMessage(-1,
                          format("KickTeamPlayer-Poll was non-conclusive. %d more vote(s) needed.",
                                 votesNeeded(m_kickTeamPlayerPoll.majority, humans) - votes),
                          0, 0);
      }
    }
    closePoll(m_kickTeamPlayerPoll, kickTeamPlayerVotes(), 2);
  }
}

void GameServer::kickPlayer(int32_t playerId) {
  ConnectionRecord* record = getClientRecord(playerId);
  if (record && record->player) m_kickList.push_back(playerId);
}

void GameServer::kickPlayerByName(const std::string& name) {
  IPlayer* player = g_playerManager ? g_playerManager->findPlayerByName(name) : nullptr;
  if (player) kickPlayer(player->getId());
}

void GameServer::processKicks() {
  std::vector<int32_t> kicks;
  kicks.swap(m_kickList);
  for (int32_t id : kicks) {
    ConnectionRecord* record = getClientRecord(id);
    if (!record) continue;
    const bool banned = std::erase(m_banKicks, id) != 0;
    if (KsPlayer* player = record->player) {
      ORKA_LOG(DTLog) << (banned ? "Ban: " : "Kick: ") << logName(player->getName()) << " from " << clientAddress(id) << " slot "
                      << id;
      sendServerMessage(-1, "Player " + player->getName() + " was kicked from the server.\n", 0, 0);
      record->setPlayer(nullptr);
      removePlayerFromGame(player);
    }
    dropConnection(id, banned ? c_dropBanned : c_dropKicked);
  }
}

void GameServer::banPlayer(int32_t playerId) {
  if (!getClientRecord(playerId)) return;
  std::string address;
  if (m_netServer && m_netServer->getAddressString(uint32_t(playerId), address) && !address.empty())
    addAddressToBanList(address);
  ConnectionRecord* record = getClientRecord(playerId);
  if (record && record->player) m_banKicks.push_back(playerId);
  kickPlayer(playerId);
}

void GameServer::banPlayerByName(const std::string& name) {
  IPlayer* player = g_playerManager ? g_playerManager->findPlayerByName(name) : nullptr;
  if (player) banPlayer(player->getId());
}

void GameServer::saveBanList() {
  if (m_netServer && g_gameSetup) g_gameSetup->saveBanList();
}

void GameServer::clearBanList() {
  if (!m_netServer) return;
  std::vector<std::string> bans;
  m_netServer->getBannedAddresses(bans);
  ORKA_LOG(DTLog) << "Ban list: cleared (" << bans.size() << " addresses)";
  m_netServer->clearBannedAddresses();
  saveBanList();
}

std::string GameServer::listBannedAddresses() {
  std::vector<std::string> addresses;
  if (m_netServer) m_netServer->getBannedAddresses(addresses);
  std::string text;
  for (const std::string& address : addresses) text += address + "\n";
  return text;
}

bool GameServer::setServerPassword(const std::string& password) {
  if (!m_netServer || password.size() > c_maxPasswordLength) return false;
  return m_netServer->setPassword(password);
}

std::string GameServer::getServerPassword() { return m_netServer ? m_netServer->getPassword() : std::string(); }

void GameServer::setTagPlayerId(int32_t playerId) {
  auto markOf = [this](int32_t id, bool on) {
    ConnectionRecord* record = id >= 0 ? getClientRecord(id) : nullptr;
    if (record && record->player) record->player->setTagMark(on);
  };
  markOf(m_tagPlayerId, false);
  markOf(playerId, true);
  m_tagPlayerId = playerId;
}
int32_t GameServer::getTagPlayerId() { return m_tagPlayerId; }

void GameServer::changeMap(const std::string& name) {
  if (g_gameSetup && !g_gameSetup->runLevel(name))
    g_gameSetup->printConsole("Error: This map does not support the current game type!");
}

void GameServer::changeMapByIndex(int32_t index) {
  if (!g_gameSetup || index < 0) return;
  const std::vector<std::string>& maps = g_gameSetup->getMapList();
  if (size_t(index) < maps.size()) changeMap(maps[size_t(index)]);
}

void GameServer::setVoteMapMajority(float ratio) { m_mapPoll.majority = ratio; }
float GameServer::getVoteMapMajority() { return m_mapPoll.majority; }
void GameServer::setVoteKickPlayerMajority(float ratio) { m_kickPlayerPoll.majority = ratio; }
float GameServer::getVoteKickPlayerMajority() { return m_kickPlayerPoll.majority; }
void GameServer::setVoteKickTeamPlayerMajority(float ratio) { m_kickTeamPlayerPoll.majority = ratio; }
float GameServer::getVoteKickTeamPlayerMajority() { return m_kickTeamPlayerPoll.majority; }
void GameServer::setEnableMapVote(bool on) { m_mapPoll.enabled = on; }
bool GameServer::getEnableMapVote() { return m_mapPoll.enabled; }
void GameServer::setEnableKickPlayerVote(bool on) { m_kickPlayerPoll.enabled = on; }
bool GameServer::getEnableKickPlayerVote() { return m_kickPlayerPoll.enabled; }
void GameServer::setEnableKickTeamPlayerVote(bool on) { m_kickTeamPlayerPoll.enabled = on; }
bool GameServer::getEnableKickTeamPlayerVote() { return m_kickTeamPlayerPoll.enabled; }
void GameServer::setVotingTime(float seconds) { m_votingTime = seconds; }
float GameServer::getVotingTime() { return m_votingTime; }

}  // namespace orka::ks
