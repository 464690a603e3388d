// The round rules, polls and session operations on a server without a
// network: broadcasts, messages, drops and the program restart are recorded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/IoClock.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/Win32FileSystem.h"
#include "engine/net/NetServer.h"
#include "engine/world/IAIMain.h"
#include "game/events/ScoreEvents.h"
#include "game/events/SessionEvents.h"
#include "game/log/EventLog.h"
#include "game/log/EventLogSources.h"
#include "game/root/GameHosts.h"
#include "game/score/ScoreManager.h"
#include "tests/common/TempDir.h"
#include "tests/game/server/ServerWorld.h"

namespace orka::ks::test {
namespace {

using tes2::world::GPM_CONQUEST;
using tes2::world::GPM_CTF;

class RecordingSetup final : public IGameSetup {
 public:
  void loadAdminSettings() override {}
  void setRemoteAdminPassword(const std::string&) override {}
  void setRemoteAdminEnabled(bool) override {}
  const std::vector<std::string>& getMapList() override { return maps; }
  IMenuHost* getMenuHost() override { return menuHost; }
  void mountArchives(const std::string&) override {}
  bool isToolMode() override { return false; }
  bool hasWindow() override { return false; }
  bool isMultiplayer() override { return multiplayer; }
  bool isDedicatedServer() override { return dedicated; }
  void saveServerSettings() override { ++settingsSaved; }
  bool runLevel(const std::string& name) override {
    levelsRun.push_back(name);
    return true;
  }
  void restartProgram(const std::string& extra) override { restarts.push_back(extra); }
  std::string getCurrentLevelName() override { return currentLevel; }
  std::string getFollowingLevelName() override { return followingLevel; }
  std::string findWritableSettingsFile(const std::string& relative) override { return settingsRoot + relative; }

  IMenuHost* menuHost = nullptr;
  std::string currentLevel, followingLevel, settingsRoot;
  std::vector<std::string> maps;
  bool dedicated = true;
  bool multiplayer = true;
  int settingsSaved = 0;
  std::vector<std::string> levelsRun;
  std::vector<std::string> restarts;
};

// Fills with unspawned bots while it wants more.
class BotAi final : public tes2::world::IAIMain {
 public:
  bool isActive() override { return true; }
  bool addBot(tes2::world::IPlayer*, int32_t, const std::string&) override { return ++present > 0; }
  int32_t botsWanted() override { return wanted; }
  int32_t botsPresent() override { return present; }
  int32_t wanted = 0;
  int32_t present = 0;
};

class DropRecorder final : public tes2::net::NetServer {
 public:
  int32_t disconnect(uint32_t id, int32_t reason) override {
    drops.emplace_back(int32_t(id), reason);
    return 0;
  }
  std::vector<std::pair<int32_t, int32_t>> drops;
};

class RulesServer final : public GameServer {
 public:
  void broadcastEvent(const tes2::net::GameEvent& event, bool) override {
    if (auto* status = dynamic_cast<const GEGameStatus*>(&event)) statuses.push_back(*status);
    if (auto* vote = dynamic_cast<const GEVote*>(&event)) votes.push_back(*vote);
  }
  bool sendServerMessage(int32_t, const std::string& text, int32_t, int32_t) override {
    messages.push_back(text);
    return true;
  }
  BleedState gatherBleedState() override { return bleed; }

  void setNetServer(tes2::net::INetServer* server) { m_netServer = server; }
  void setRoundStartFlags() { sendServerSettings(); }
  int32_t tickets(int32_t team) { return scoreManager()->getTeam(team).getTickets(); }

  BleedState bleed;
  std::vector<GEGameStatus> statuses;
  std::vector<GEVote> votes;
  std::vector<std::string> messages;
};

class RoundRules : public ::testing::Test {
 protected:
  void SetUp() override {
    world.server->release();
    server = new RulesServer();
    world.server = server;
    server->init();
    ASSERT_NE(createScoreManager(), nullptr);
    g_gameSetup = &setup;
    tes2::world::g_aiMain = &ai;
    server->setNetServer(net);
  }
  void TearDown() override {
    server->setNetServer(nullptr);
    net->release();
    tes2::world::g_aiMain = nullptr;
    g_gameSetup = nullptr;
    releaseScoreManager();
  }

  KsPlayer* addPlayer(int32_t id, int32_t team, bool bot = false) {
    auto* player = new KsPlayer();
    player->setId(id);
    player->setName("p" + std::to_string(id));
    player->setTeam(team);
    player->setBot(bot);
    player->setAlive(true);
    world.players->addPlayer(player);
    if (!bot) {
      world.connect(id);
      server->connections()[uint8_t(id)].player = player;
    }
    return player;
  }

  ServerWorld world;
  RulesServer* server = nullptr;
  RecordingSetup setup;
  BotAi ai;
  DropRecorder* net = new DropRecorder();
};

TEST_F(RoundRules, TicketsAtTheStartFollowPlayersTicketsAndRatio) {
  struct Case {
    int32_t players, tickets;
    float ratio;
    int32_t expected;
  } cases[] = {{64, 100, 1.0f, 400}, {32, 100, 1.0f, 200}, {16, 100, 0.5f, 50}, {64, 0, 1.0f, 0}};
  for (const Case& c : cases) EXPECT_EQ(GameServer::startTickets(c.players, c.tickets, c.ratio), c.expected);
}

TEST_F(RoundRules, BleedNeedsAnAreaOf100AndSpendsTheOvershoot) {
  // Both teams hold spawn groups; the rate is 30 a minute (period 2 s).
  float timer = 1.0f;
  EXPECT_EQ(GameServer::bleedTickets(timer, 0.1f, 30.0f, 1000.0f, 99.0f, false, false), 0);
  EXPECT_FLOAT_EQ(timer, 2.0f);
  timer = 0.05f;
  EXPECT_EQ(GameServer::bleedTickets(timer, 0.1f, 30.0f, 1000.0f, 100.0f, false, false), 1);
  EXPECT_NEAR(timer, 1.95f, 1e-5);

  timer = -3.5f;
  EXPECT_EQ(GameServer::bleedTickets(timer, 0.0f, 30.0f, 1000.0f, 100.0f, false, false), 2);
  EXPECT_FLOAT_EQ(timer, 0.5f);

  // A team without spawn groups and living players bleeds at the all-out rate whatever is held.
  timer = 0.0f;
  EXPECT_EQ(GameServer::bleedTickets(timer, 0.5f, 30.0f, 60.0f, 0.0f, true, true), 1);
  EXPECT_FLOAT_EQ(timer, 0.5f);
  // No rate set: no period, no ticket lost.
  timer = 0.0f;
  EXPECT_EQ(GameServer::bleedTickets(timer, 1.0f, 0.0f, 0.0f, 100.0f, false, false), 0);
}

TEST_F(RoundRules, VictoryTypeByLead) {
  EXPECT_EQ(GameServer::victoryType(0.39f, 0.4f, 0.8f), 1);
  EXPECT_EQ(GameServer::victoryType(0.4f, 0.4f, 0.8f), 2);
  EXPECT_EQ(GameServer::victoryType(0.8f, 0.4f, 0.8f), 3);
}

TEST_F(RoundRules, ReconnectPasswordIsFourDigits) {
  for (int i = 0; i < 20; ++i) {
    const std::string code = GameServer::makeReconnectPassword();
    ASSERT_EQ(code.size(), 4u);
    for (char c : code) EXPECT_TRUE(c >= '0' && c <= '9') << code;
  }
}

// Pre-game with bots, then a conquest round that bleeds team 2 to zero.
TEST_F(RoundRules, ConquestRoundFillsBotsBleedsAndEndsWithTheWinner) {
  // Ids above the ones the server gives its bots.
  addPlayer(40, 1);
  addPlayer(41, 2);
  server->setAiLevel(true);
  ai.wanted = 4;
  server->setGamePlayMode(GPM_CONQUEST);
  server->setMaxNrOfPlayers(64);
  server->setNumberOfTickets(1, 100);
  server->setNumberOfTickets(2, 100);
  server->setTicketRatio(1.0f);
  server->setTicketLostPerMin(1, 0.5f);
  server->setTicketLostPerMin(2, 0.5f);  // 2 a minute at 64 players
  server->setRoundStartFlags();
  ASSERT_EQ(server->getGameStatus(), tes2::world::GSPreGame);

  server->roundStep(1.0f / 30);
  EXPECT_EQ(server->getGameStatus(), tes2::world::GSPlaying);
  EXPECT_EQ(server->tickets(1), 400);
  EXPECT_EQ(server->tickets(2), 400);
  EXPECT_EQ(ai.present, 4);
  EXPECT_EQ(world.players->getPlayerCount(), 6);

  // Team 1 holds 99: team 2's timer is held at 60 / rate.
  server->bleed.groups[0] = server->bleed.groups[1] = 1;
  server->bleed.area[0] = 99.0f;
  for (int i = 0; i < 30; ++i) server->roundStep(1.0f);
  EXPECT_EQ(server->tickets(2), 400);
  EXPECT_FLOAT_EQ(server->getTicketTimer(2), 30.0f);

  server->bleed.area[0] = 100.0f;
  server->roundStep(31.0f);
  EXPECT_EQ(server->tickets(2), 399);
  EXPECT_EQ(server->tickets(1), 400);

  server->setCurrentNumberOfTickets(2, 0);
  server->roundStep(1.0f / 30);
  EXPECT_EQ(server->getGameStatus(), tes2::world::GSEndGame);
  EXPECT_EQ(scoreManager()->getWinner(), 1);
  // Team 1 kept its whole share: a lead of 1.0 is a major victory.
  EXPECT_EQ(scoreManager()->getVictoryType(), 3);
}

// A campaign level's round in a single-player game: the local player's side
// winning adds the victory type to the campaign score, losing takes twice the
// type away; the first level holds the score within -2 .. 5, below -2 the
// campaign is lost, and the progress is the score's place in that range. A
// new campaign starts at 2, so a total victory on its first level makes 5.
TEST_F(RoundRules, ACampaignRoundAddsItsVictoryTypeToTheScoreWithinTheLevelsBounds) {
  setup.multiplayer = false;
  const struct {
    int32_t localTeam, startScore, score;
    bool failed;
    float progress;
  } cases[] = {{2, 2, 5, false, 1.0f}, {2, 0, 3, false, 5.0f / 7.0f}, {1, 2, -4, true, -2.0f / 7.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.localTeam * 100 + c.startScore);
    auto* local = new KsPlayer();
    local->setId(7);
    local->setName("local");
    local->setTeam(c.localTeam);
    local->setAlive(true);
    world.players->addPlayer(local);
    world.players->setLocalPlayer(local);
    server->setGamePlayMode(GPM_CONQUEST);
    server->setNumberOfTickets(1, 100);
    server->setNumberOfTickets(2, 100);
    server->setTicketRatio(1.0f);
    server->setRoundStartFlags();
    server->setCampaignLevel(1);
    server->setCampaignScore(c.startScore);
    server->roundStep(1.0f / 30);
    ASSERT_EQ(server->getGameStatus(), tes2::world::GSPlaying);
    // Team 2 keeps its whole share: a total victory (type 3).
    server->setCurrentNumberOfTickets(1, 0);
    server->roundStep(1.0f / 30);
    ASSERT_EQ(server->getGameStatus(), tes2::world::GSEndGame);
    ASSERT_EQ(scoreManager()->getVictoryType(), 3);
    EXPECT_EQ(server->getCampaignScore(), c.score);
    EXPECT_EQ(server->getCampaignFailed(), c.failed);
    EXPECT_FLOAT_EQ(server->getCampaignProgress(), c.progress);
    world.players->removePlayer(local);
    local->release();
  }
}

// The statistics display reads the delay before the round plays through the
// server interface: what is left of it, then 0 once the round plays.
TEST_F(RoundRules, TheCountdownBeforeTheRoundIsWhatIsLeftOfTheDelay) {
  addPlayer(40, 1);
  server->setRoundDelayBeforeStartingGame(5.0f);
  server->setRoundStartFlags();
  ASSERT_EQ(server->getGameStatus(), tes2::world::GSPreGame);
  auto* asServer = static_cast<tes2::world::IGameServer*>(server->queryInterface(tes2::world::IID_IGameServer));
  ASSERT_NE(asServer, nullptr);
  EXPECT_FLOAT_EQ(asServer->getCountdownTime(), 5.0f);
  server->roundStep(2.0f);
  EXPECT_FLOAT_EQ(asServer->getCountdownTime(), 3.0f);
  server->roundStep(3.0f);
  EXPECT_EQ(server->getGameStatus(), tes2::world::GSPlaying);
  EXPECT_FLOAT_EQ(asServer->getCountdownTime(), 0.0f);
}

TEST_F(RoundRules, AWaveGivesTheFirstWaveTimeOnlyToDeadPlayersAtZero) {
  KsPlayer* ready = addPlayer(40, 1);
  KsPlayer* waiting = addPlayer(41, 1);
  KsPlayer* living = addPlayer(42, 2);
  ready->setAlive(false);
  waiting->setAlive(false);
  server->setTimeToNextWave(20.0f);
  server->setSpawnWaveTime(5.0f);
  server->setRoundStartFlags();
  server->roundStep(0.0f);  // pre-game ends
  ASSERT_EQ(server->getGameStatus(), tes2::world::GSPlaying);
  // The wave remainder (5 s) runs out first; the step after that starts a wave.
  for (int i = 0; i < 6; ++i) {
    ready->setRespawnTime(0.0f);
    waiting->setRespawnTime(7.0f);
    living->setRespawnTime(0.0f);
    server->roundStep(1.0f);
  }
  EXPECT_FLOAT_EQ(ready->getRespawnTime(), 20.0f);
  EXPECT_FLOAT_EQ(waiting->getRespawnTime(), 6.0f);
  EXPECT_FLOAT_EQ(living->getRespawnTime(), 0.0f);
}

TEST_F(RoundRules, TimeOutWithEqualSharesIsADraw) {
  server->setGamePlayMode(GPM_CONQUEST);
  server->setMaxNrOfPlayers(32);
  server->setNumberOfTickets(1, 100);
  server->setNumberOfTickets(2, 50);
  server->setTimeLimit(1);
  server->setRoundStartFlags();
  server->roundStep(0.0f);
  ASSERT_EQ(server->getGameStatus(), tes2::world::GSPlaying);
  server->setCurrentNumberOfTickets(1, 100);  // half of 200
  server->setCurrentNumberOfTickets(2, 50);   // half of 100
  for (int i = 0; i < 40 && server->getGameStatus() == tes2::world::GSPlaying; ++i) server->roundStep(1.0f / 30);
  EXPECT_EQ(server->getGameStatus(), tes2::world::GSEndGame);
  EXPECT_EQ(scoreManager()->getWinner(), 0);
  EXPECT_EQ(scoreManager()->getVictoryType(), 0);
}

// The last round: status 5 with the digits, drops with 25 and the restart line.
TEST_F(RoundRules, LastRoundRestartsTheProgramWithTheSameDigits) {
  for (bool dedicated : {true, false}) {
    SCOPED_TRACE(dedicated);
    setup.dedicated = dedicated;
    setup.restarts.clear();
    net->drops.clear();
    server->statuses.clear();
    if (server->connections().empty()) {
      addPlayer(1, 1);
      addPlayer(2, 2);
    }
    server->setNrOfRounds(1);
    server->setRoundStartFlags();
    server->setGameStatus(tes2::world::GSEndGame);
    server->roundStep(0.1f);  // finishes the round
    for (int i = 0; i < 400 && setup.restarts.empty(); ++i) server->roundStep(0.1f);
    ASSERT_EQ(setup.restarts.size(), 1u);
    const std::string code = server->getReconnectPassword();
    ASSERT_EQ(code.size(), 4u);
    const std::string reconnect = "+reconnectPassword " + code + " +reconnectSlots 2";
    EXPECT_EQ(setup.restarts[0], dedicated ? reconnect : "+hostServer 1 " + reconnect);
    int withCode = 0;
    for (const GEGameStatus& status : server->statuses)
      if (status.status == 5 && std::string(status.gameCode) == code) ++withCode;
    EXPECT_GE(withCode, 2);  // when the round finished and before the restart
    ASSERT_EQ(net->drops.size(), 2u);
    for (const auto& [id, reason] : net->drops) EXPECT_EQ(reason, 25);
    EXPECT_GE(setup.settingsSaved, 1);
    for (int32_t id : {1, 2}) {
      // A dropped client's player may already be gone with its connection.
      IPlayer* player = world.players->getPlayerById(id);
      if (!player) continue;
      world.players->removePlayer(player);
      player->release();
    }
  }
}

TEST_F(RoundRules, EndlessRoundsRestartTheMapUnlessANewMapIsDue) {
  server->setNrOfRounds(-1);
  for (int round = 0; round < 3; ++round) {
    server->setRoundStartFlags();
    server->setGameStatus(tes2::world::GSEndGame);
    for (int i = 0; i < 400 && server->getGameStatus() == tes2::world::GSEndGame; ++i) server->roundStep(0.1f);
    EXPECT_EQ(server->getGameStatus(), tes2::world::GSPreGame);
  }
  EXPECT_TRUE(setup.restarts.empty());
  EXPECT_EQ(server->getNrOfRounds(), -1);

  server->endRound();
  for (int i = 0; i < 400 && setup.restarts.empty(); ++i) server->roundStep(0.1f);
  EXPECT_EQ(setup.restarts.size(), 1u);
}

TEST_F(RoundRules, MapRestartGivesConquestTickets) {
  server->setGamePlayMode(GPM_CONQUEST);
  server->setMaxNrOfPlayers(32);
  server->setNumberOfTickets(1, 100);
  server->setNumberOfTickets(2, 100);
  server->setTicketRatio(1.0f);
  server->restartMap();
  EXPECT_EQ(server->tickets(1), 200);
  EXPECT_EQ(server->tickets(2), 200);
  EXPECT_EQ(server->getGameStatus(), tes2::world::GSPreGame);
}

// A map restart after a decided round: the new round has no winner and its
// victory type is undecided (4) until the round ends again, when it is graded
// anew; the rounds won stay. The debriefing and the statistics take 4 as
// "no result yet" (0 would be a draw).
TEST_F(RoundRules, AMapRestartLeavesTheNewRoundUndecidedUntilItEnds) {
  server->setGamePlayMode(GPM_CONQUEST);
  server->setMaxNrOfPlayers(32);
  server->setNumberOfTickets(1, 100);
  server->setNumberOfTickets(2, 100);
  server->setTicketRatio(1.0f);
  server->setRoundStartFlags();
  server->roundStep(0.0f);
  ASSERT_EQ(server->getGameStatus(), tes2::world::GSPlaying);
  server->setCurrentNumberOfTickets(1, 0);
  server->roundStep(1.0f / 30);
  ASSERT_EQ(server->getGameStatus(), tes2::world::GSEndGame);
  ASSERT_EQ(scoreManager()->getWinner(), 2);
  ASSERT_EQ(scoreManager()->getVictoryType(), 3);

  server->restartMap();
  EXPECT_EQ(server->getGameStatus(), tes2::world::GSPreGame);
  EXPECT_EQ(scoreManager()->getWinner(), 0);
  EXPECT_EQ(scoreManager()->getVictoryType(), 4);
  EXPECT_EQ(scoreManager()->getTeam(2).roundsWon, 1);
  server->roundStep(0.0f);
  ASSERT_EQ(server->getGameStatus(), tes2::world::GSPlaying);
  server->roundStep(1.0f / 30);
  EXPECT_EQ(scoreManager()->getVictoryType(), 4) << "a round in play has no result";

  server->setCurrentNumberOfTickets(2, 0);
  server->roundStep(1.0f / 30);
  ASSERT_EQ(server->getGameStatus(), tes2::world::GSEndGame);
  EXPECT_EQ(scoreManager()->getWinner(), 1);
  EXPECT_EQ(scoreManager()->getVictoryType(), 3);
  EXPECT_EQ(scoreManager()->getTeam(1).roundsWon, 1);
}

TEST_F(RoundRules, AssaultTeamIsOneTwoOrNone) {
  for (auto [set, stored] : {std::pair{1, 1}, {2, 2}, {3, 0}, {-1, 0}}) {
    server->setAssaultTeam(set);
    EXPECT_EQ(server->getAssaultTeam(), stored) << set;
  }
}

TEST_F(RoundRules, PollLifecycle) {
  Poll poll;
  EXPECT_FALSE(poll.vote(1, 0));  // not running
  poll.start(10.0f, 0, 3);
  EXPECT_FALSE(poll.vote(1, 4));
  EXPECT_TRUE(poll.vote(1, 2));
  EXPECT_TRUE(poll.vote(1, 3));  // keeps the first choice
  EXPECT_EQ(poll.getTallies(), (std::vector<int32_t>{0, 0, 1, 0}));
  int32_t winner = 0, votes = 0;
  EXPECT_FALSE(poll.evaluate(winner, votes));  // still open
  poll.tick(10.0f);
  EXPECT_TRUE(poll.evaluate(winner, votes));
  EXPECT_EQ(winner, 2);
  EXPECT_EQ(votes, 1);

  poll.start(1.0f, 0, 3);
  poll.vote(1, 1);
  poll.vote(2, 3);
  poll.tick(1.0f);
  EXPECT_FALSE(poll.evaluate(winner, votes));  // tie
  poll.start(1.0f, 0, 3);
  poll.tick(1.0f);
  EXPECT_FALSE(poll.evaluate(winner, votes));  // nobody voted
  EXPECT_EQ(winner, -1);
}

// Humans and bots voting for map 1 at majority 0.6: a poll carries above the
// share, so the announced 6 of 10 reach it without carrying.
TEST_F(RoundRules, MapPollNeedsTheAnnouncedShareOfHumans) {
  setup.maps = {"a", "b", "c"};
  struct Case {
    int humans, bots, votes;
    int needed;
    bool changes;
  } cases[] = {{10, 0, 7, 6, true}, {10, 0, 6, 6, false}, {10, 0, 5, 6, false}, {4, 20, 3, 3, true}};
  int next = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.humans * 100 + c.votes);
    std::vector<int32_t> ids;
    for (int i = 0; i < c.humans; ++i) ids.push_back(next), addPlayer(next++, 1);
    for (int i = 0; i < c.bots; ++i) addPlayer(next++, 2, true);
    setup.levelsRun.clear();
    server->votes.clear();
    for (int i = 0; i < c.votes; ++i) ASSERT_TRUE(server->handleMapVote(ids[size_t(i)], 1));
    ASSERT_FALSE(server->votes.empty());
    EXPECT_EQ(server->votes.front().votes, 0x81);  // opened the poll
    EXPECT_EQ(server->votes.back().needed, c.needed);
    EXPECT_EQ(server->votes.back().votes, c.votes);
    server->evaluatePolls(server->getVotingTime());
    EXPECT_EQ(setup.levelsRun, c.changes ? std::vector<std::string>{"b"} : std::vector<std::string>{});
    EXPECT_EQ(server->votes.back().votes, 0x80);  // closed
    EXPECT_EQ(server->mapVotes()[1], 0);
    for (IPlayer* p : std::vector<IPlayer*>(world.players->getPlayerList())) {
      world.players->removePlayer(p);
      p->release();
    }
    server->connections().clear();
  }
}

TEST_F(RoundRules, TiedMapPollIsNotConclusive) {
  setup.maps = {"a", "b"};
  addPlayer(1, 1);
  addPlayer(2, 1);
  server->handleMapVote(1, 0);
  server->handleMapVote(2, 1);
  EXPECT_FALSE(server->handleMapVote(2, 5));  // outside the map list
  server->evaluatePolls(60.0f);
  EXPECT_TRUE(setup.levelsRun.empty());
  EXPECT_EQ(server->messages.back(), "Map-Poll was non-conclusive. 1 more vote(s) needed.");
}

TEST_F(RoundRules, KickTeamVoteAcrossTeamsIsRefused) {
  addPlayer(1, 1);
  addPlayer(2, 2);
  EXPECT_FALSE(server->handleKickTeamPlayerVote(1, 2));
  EXPECT_TRUE(server->votes.empty());
}

TEST_F(RoundRules, KickTeamPollWhoseTargetLeftOnlyCloses) {
  addPlayer(1, 1);
  KsPlayer* target = addPlayer(2, 1);
  ASSERT_TRUE(server->handleKickTeamPlayerVote(1, 2));
  world.players->removePlayer(target);
  target->release();
  server->messages.clear();
  server->evaluatePolls(60.0f);
  EXPECT_TRUE(server->messages.empty());
  EXPECT_TRUE(server->kickList().empty());
  ASSERT_FALSE(server->votes.empty());
  EXPECT_EQ(server->votes.back().kind, 2u);
  EXPECT_EQ(server->votes.back().votes, 0x80);
}

TEST_F(RoundRules, KicksDropWith21AndUnknownIdsAreIgnored) {
  addPlayer(1, 1);
  server->kickPlayer(1);
  server->kickPlayer(77);
  EXPECT_EQ(server->kickList().size(), 1u);
  server->processKicks();
  EXPECT_TRUE(server->kickList().empty());
  ASSERT_EQ(net->drops.size(), 1u);
  EXPECT_EQ(net->drops[0], std::make_pair(1, 21));
  EXPECT_EQ(server->messages.back(), "Player p1 was kicked from the server.\n");
}

TEST_F(RoundRules, FifthPunishedTeamKillKicks) {
  KsPlayer* killer = addPlayer(1, 1);
  KsPlayer* victim = addPlayer(2, 1);
  server->setNrOfTKToKick(5.0f);
  server->setTKPunishMode(0);
  victim->setTeamKillerMark(1);
  server->TKPunish(2);  // punish mode off: nothing
  EXPECT_EQ(killer->getTeamKillKickCount(), 0);
  EXPECT_EQ(victim->getTeamKillerMark(), 1);
  server->setTKPunishMode(1);
  for (int i = 1; i <= 5; ++i) {
    victim->setTeamKillerMark(1 + 256);
    server->TKPunish(2);
    EXPECT_EQ(victim->getTeamKillerMark(), -1);
    EXPECT_EQ(server->kickList().size(), i == 5 ? 1u : 0u) << i;
  }
  EXPECT_EQ(killer->getTeamKillSpawnPenalty(), 5);
  victim->setTeamKillerMark(1);
  server->TKForgive(2);  // punish mode on: forgiving does nothing
  EXPECT_EQ(killer->getTeamKillKickCount(), 5);
  server->setTKPunishMode(0);
  server->TKForgive(2);
  EXPECT_EQ(killer->getTeamKillKickCount(), 4);
  EXPECT_EQ(killer->getTeamKillSpawnPenalty(), 5);  // the mark did not count toward the penalty
  // A killer who has left: only the victim's mark goes.
  victim->setTeamKillerMark(9);
  server->TKForgive(2);
  EXPECT_EQ(victim->getTeamKillerMark(), -1);
}

TEST_F(RoundRules, TaggingMovesTheMark) {
  KsPlayer* a = addPlayer(1, 1);
  KsPlayer* b = addPlayer(2, 1);
  server->setTagPlayerId(1);
  EXPECT_TRUE(a->getTagMark());
  server->setTagPlayerId(2);
  EXPECT_FALSE(a->getTagMark());
  EXPECT_TRUE(b->getTagMark());
  server->setTagPlayerId(-1);
  EXPECT_FALSE(b->getTagMark());
}

// A scripted conquest round written to a real event log.
class RoundLog : public RoundRules {
 protected:
  void SetUp() override {
    RoundRules::SetUp();
    ASSERT_TRUE(dir.ok());
    fileSystem = new tes2::io::Win32FileSystem();
    manager = new tes2::io::FileManager();
    manager->setFileSystem(fileSystem);
    previousManager = tes2::io::g_fileManager;
    tes2::io::g_fileManager = manager;
  }
  void TearDown() override {
    g_eventLog = nullptr;
    tes2::io::g_fileManager = previousManager;
    manager->release();
    fileSystem->release();
    RoundRules::TearDown();
  }
  class LogSetup final : public IEventLogSetup {
   public:
    ServerSettings settings;
    const ServerSettings& getServerSettings() override { return settings; }
    std::string getModId() override { return "Kestal"; }
    std::string getActiveModName() override { return "Kestal"; }
    std::string getCurrentLevelName() override { return "sample"; }
  } logSetup;
  orka::test::TempDir dir{"orka-roundlog"};
  tes2::io::Win32FileSystem* fileSystem = nullptr;
  tes2::io::FileManager* manager = nullptr;
  tes2::io::IFileManager* previousManager = nullptr;
};

TEST_F(RoundLog, ConquestRoundIsLoggedAsWellFormedXml) {
  const std::string path = dir.at("round.xml");
  {
    EventLog log(&logSetup);
    ASSERT_TRUE(log.open(path));
    log.beginLog();
    g_eventLog = &log;
    addPlayer(1, 1);
    addPlayer(2, 2);
    server->setAiLevel(true);
    ai.wanted = 2;
    server->setGamePlayMode(GPM_CONQUEST);
    server->setMaxNrOfPlayers(64);
    server->setNumberOfTickets(1, 100);
    server->setNumberOfTickets(2, 100);
    server->setTicketLostPerMin(2, 30.0f / 4);  // 30 a minute at 64 players
    server->setRoundStartFlags();
    server->roundStep(1.0f / 30);
    server->roundStep(1.0f / 30);
    // A score in the round goes into the same log (spawning, which needs a spawn point and a soldier
    // template, is logged in the spawn rules' tests).
    server->scoreEvent(server->connections()[1].player, 3, 2, -1, 0);
    server->bleed.groups[0] = server->bleed.groups[1] = 1;
    server->bleed.area[0] = 100.0f;
    server->setCurrentNumberOfTickets(2, 1);
    for (int i = 0; i < 300 && server->getGameStatus() == tes2::world::GSPlaying; ++i) server->roundStep(0.1f);
    EXPECT_EQ(server->getGameStatus(), tes2::world::GSEndGame);
    EXPECT_EQ(scoreManager()->getWinner(), 1);
    g_eventLog = nullptr;
    log.endLog();
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string xml = text.str();
  EXPECT_NE(xml.find("name=\"roundInit\""), std::string::npos);
  EXPECT_NE(xml.find("name=\"scoreEvent\""), std::string::npos);
  EXPECT_NE(xml.find("<ks:roundstats"), std::string::npos);
  EXPECT_NE(xml.find("<ks:winningteam>1</ks:winningteam>"), std::string::npos);
  // Team 1 kept its whole share, team 2 none: a major victory.
  EXPECT_NE(xml.find("<ks:victorytype>3</ks:victorytype>"), std::string::npos);
  EXPECT_NE(xml.find("<ks:round "), std::string::npos);
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
  EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);
}

// The campaign page's settings as a menu host of a single-player game gives them.
class CampaignMenu final : public IMenuHost {
 public:
  std::string getActiveModName() override { return "Kestal"; }
  std::string getModNameOfLevel(const std::string&) override { return {}; }
  void levelLoaded() override {}
  void localPlayerObjectAdded(tes2::world::IObject*) override {}
  bool readCampaignSaveValues(CampaignSaveValues& values) override {
    values = {3, 2, 4, 7, 80, 20};
    return true;
  }
};

std::string wholeFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A campaign level won: the local player's statistics of the level, then the
// campaign file whose lines open the next level with the campaign's score,
// settings and his totals. Without a menu host or a local player nothing is
// written.
TEST_F(RoundLog, ACampaignSaveWritesTheLevelsStatisticsAndTheCampaignFileOfTheNextLevel) {
  CampaignMenu menu;
  setup.settingsRoot = dir.str() + "/";
  setup.currentLevel = "Harbour";
  setup.followingLevel = "Ridge";
  server->setCampaignId(2);
  server->setCampaignScore(340);
  server->setCampaignLevel(0);
  EXPECT_FALSE(server->saveCampaign("Anna")) << "no menu host";

  setup.menuHost = &menu;
  EXPECT_FALSE(server->saveCampaign("Anna")) << "no local player";
  auto* local = new KsPlayer();
  local->setId(5);
  local->setTeam(1);
  local->setRemote(false);
  world.players->addPlayer(local);
  local->roundStats().kills = 4;
  local->roundStats().score = 12;
  local->totalStats().kills = 9;
  local->totalStats().score = 30;
  local->setPlaces(1, 0, 2);
  // The game is the server: the level file starts with the campaign's lines.
  tes2::world::g_game = server;
  const bool saved = server->saveCampaign("Anna");
  tes2::world::g_game = nullptr;
  ASSERT_TRUE(saved);

  EXPECT_EQ(wholeFile(dir.at("save/Anna/2/campaign.con")),
            "game.setCurrentLevel \"Ridge\"\n"
            "game.setCampaignScores 340\n"
            "game.setCampaignAiSkill 3\n"
            "game.setCampaignBotRatio 2\n"
            "game.setCampaignNrOfLives 4\n"
            "game.setCampaignDifficulty 7\n"
            "game.setCampaignPercentageOfBots 80\n"
            "game.setCampaignPercentageOfCpu 20\n"
            "game.setMissionNr 1\n"
            "playerStats.setFirstPlace 1\n"
            "playerStats.setSecondPlace 0\n"
            "playerStats.setThirdPlace 2\n"
            "playerStats.setTotAttacks 0\n"
            "playerStats.setTotCaptures 0\n"
            "playerStats.setTotDeaths 0\n"
            "playerStats.setTotDefences 0\n"
            "playerStats.setTotKills 9\n"
            "playerStats.setTotScore 30\n"
            "playerStats.setTotTKs 0\n");
  const std::string level = wholeFile(dir.at("save/Anna/2/Harbour.con"));
  EXPECT_EQ(level.rfind("playerStats.setCurrentLevel Harbour\nplayerStats.setCampaignScores 340\n"
                        "playerStats.setMissionNr 0\n", 0), 0u) << level;
  EXPECT_NE(level.find("playerStats.setKills 4\n"), std::string::npos) << level;
  EXPECT_NE(level.find("playerStats.setScore 12\n"), std::string::npos) << level;
  world.players->removePlayer(local);
  local->release();
}

}  // namespace
}  // namespace orka::ks::test
