#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/net/Connection.h"
#include "game/events/ObjectEvents.h"
#include "game/events/ScoreEvents.h"
#include "game/events/SessionEvents.h"
#include "game/root/GameHosts.h"
#include "game/server/GameServer.h"
#include "tests/common/MemoryFileManager.h"
#include "tests/game/client/ClientFixture.h"

namespace orka::ks::test {
namespace {

class ClientEventsTest : public ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    setup.modDirectories = {"mods/Other/", "mods/Kestal/"};
    files.add("mods/Kestal/Archives/Levels/Harbour.tsa", "archive");
    connectFake();
  }
  static GESetLevel level(const char* path, const char* mode = "ctf.con") {
    LevelSettings settings;
    settings.gamePlayMode = 2;
    settings.team1Tickets = 100;
    settings.timeLimit = 600;
    return GESetLevel(path, mode, settings);
  }

  orka::test::MemoryFileManager files;
};

TEST_F(ClientEventsTest, LevelInAModFolderIsLoadedAndAcknowledgedMasked) {
  client->getConnection()->setConnectionId(9);
  GESetLevel event = level("Levels/Harbour/");
  client->handleServerEvent(&event);
  ASSERT_NE(client->getConnection(), nullptr);
  EXPECT_EQ(client->getGameLevelPath(), "Levels/Harbour/");
  EXPECT_EQ(client->getGamePlayMode(), 2);
  EXPECT_EQ(client->getTimeLimit(), 600);
  EXPECT_EQ(client->getNumberOfTickets(1), 100);
  bool acked = false;
  for (tes2::net::GameEvent* sent : sentEvents(*client->getConnection())) {
    if (sent->getType() == GEAckEvent::c_type) {
      // The server unmasks with the connection id and the mixing constant.
      EXPECT_EQ(static_cast<GEAckEvent*>(sent)->answer ^ 9u ^ GameServer::c_contentChecksumMask,
                client->getContentChecksum());
      acked = true;
    }
    sent->destroy();
  }
  EXPECT_TRUE(acked);
}

TEST_F(ClientEventsTest, LevelsOutsideTheModFoldersEndTheConnectionWithReason11) {
  const struct {
    const char* path;
    const char* mode;
  } cases[] = {{"Levels/Nowhere/", "ctf.con"}, {"../x/", "ctf.con"},          {"/etc/x/", "ctf.con"},
               {"C:/x/", "ctf.con"},           {"Levels/A/../../b/", "ctf.con"}, {"Levels/Harbour/", "../a.con"},
               {"Levels/Harbour/", "sub/a.con"}, {"Levels/Harbour/", "ctf.txt"}};
  for (const auto& c : cases) {
    frontEnd.reasons.clear();
    if (!client->getConnection()) connectFake();
    GESetLevel event = level(c.path, c.mode);
    client->handleServerEvent(&event);
    EXPECT_EQ(client->getConnection(), nullptr) << c.path << " " << c.mode;
    EXPECT_EQ(frontEnd.reasons, std::vector<int32_t>{11}) << c.path << " " << c.mode;
    EXPECT_NE(client->getGameLevelPath(), std::string("../x/"));
  }
}

TEST_F(ClientEventsTest, GameStatusFiveWaitsForTheServerWithItsCode) {
  GEGameStatus restart(GEGameStatus::c_newGame, "4711");
  client->handleServerEvent(&restart);
  EXPECT_TRUE(client->isWaitingForServer());
  EXPECT_EQ(client->getReconnectPassword(), "4711");
  EXPECT_EQ(client->getGameStatus(), 5);
  // The restart is announced: the menus hear nothing of the disconnect.
  client->disconnect(1);
  EXPECT_TRUE(frontEnd.reasons.empty());
}

TEST_F(ClientEventsTest, StatisticsApplyAtMostTenEntries) {
  GECreatePlayer ann;
  std::strcpy(ann.name, "Ann");
  ann.playerId = 4;
  ann.team = 1;
  client->handleServerEvent(&ann);
  ASSERT_NE(client->getLocalPlayer(), nullptr);
  for (uint8_t last : {uint8_t(2), uint8_t(12)}) {
    GEStatsKills kills;
    kills.stats.playerId = 4;
    kills.stats.lastIndex = last;
    for (uint32_t i = 0; i < StatsEntries::c_entries; ++i) {
      kills.stats.keys[i] = 100 * last + i;
      kills.stats.counts[i] = uint16_t(i + 1);
    }
    client->handleServerEvent(&kills);
    const TemplateCounts& counts = client->getLocalPlayer()->roundTemplateStats().vehiclesDestroyed;
    size_t applied = 0;
    for (uint32_t i = 0; i < StatsEntries::c_entries; ++i) applied += counts.count(int32_t(100 * last + i));
    EXPECT_EQ(applied, last == 2 ? 3u : 10u);
  }
}

// The HUD's buddy list, as each created player finds it: a line of the file
// can only find him by the name he has at that moment.
class BuddyListHud : public IClientHud {
 public:
  void loadBuddyList() override {
    auto* found = tes2::world::g_playerManager ? tes2::world::g_playerManager->findPlayerByName(expected) : nullptr;
    loads.push_back(found ? found->getName() : "(not yet named)");
  }
  std::string expected;
  std::vector<std::string> loads;
};

TEST_F(ClientEventsTest, EachCreatedPlayerRunsTheBuddyListOnceNamed) {
  BuddyListHud hud;
  g_clientHud = &hud;
  for (const auto& [name, id, remote] : {std::tuple{"Ann", 4, 0}, std::tuple{"Bob", 7, 1}}) {
    GECreatePlayer created;
    std::strcpy(created.name, name);
    created.playerId = uint8_t(id);
    created.team = 1;
    created.remote = uint8_t(remote);
    hud.expected = name;
    client->handleServerEvent(&created);
  }
  g_clientHud = nullptr;
  EXPECT_EQ(hud.loads, (std::vector<std::string>{"Ann", "Bob"}));
}

TEST_F(ClientEventsTest, CreatePlayerMakesTheLocalPlayerAndAcknowledges) {
  GECreatePlayer mine;
  std::strcpy(mine.name, "Ann");
  mine.playerId = 4;
  mine.team = 2;
  client->handleServerEvent(&mine);
  KsPlayer* ann = client->getLocalPlayer();
  ASSERT_NE(ann, nullptr);
  EXPECT_EQ(ann->getId(), 4);
  EXPECT_EQ(ann->getTeam(), 2);
  EXPECT_FALSE(ann->isRemote());
  EXPECT_EQ(tes2::world::g_playerManager->getLocalPlayer(), ann);

  GECreatePlayer other;
  std::strcpy(other.name, "Bob");
  other.playerId = 7;
  other.team = 1;
  other.remote = 1;
  client->handleServerEvent(&other);
  ASSERT_EQ(client->remotePlayers().count(7), 1u);
  EXPECT_TRUE(client->remotePlayers().at(7)->isRemote());
  EXPECT_EQ(client->getMessageLog().back(), "Player Bob joined the game on team 1");

  bool acked = false;
  for (tes2::net::GameEvent* sent : sentEvents(*client->getConnection())) {
    acked |= sent->getType() == GECreatePlayerAck::c_type && static_cast<GECreatePlayerAck*>(sent)->playerId == 4;
    sent->destroy();
  }
  EXPECT_TRUE(acked);

  // Kill of a victim the client does not know: nothing shown.
  GEScoreMsg kill(GEScoreMsg::c_kill, 7, 99, 0);
  client->handleServerEvent(&kill);
  EXPECT_EQ(client->getMessageLog().back(), "Player Bob joined the game on team 1");
}

// What the error box shows: the client's own complaints at DTError.
std::vector<std::string> errorsIn(const tes2::test::LogCapture& logs) {
  std::vector<std::string> errors;
  for (const tes2::test::LoggedMessage& m : logs.messages())
    if (m.level == tes2::DTError || m.level == tes2::DTAssert) errors.push_back(m.message);
  return errors;
}

GECreatePlayer remoteAnnouncement(const char* name, uint8_t id, uint16_t soldier = 0, uint16_t vehicle = 0) {
  GECreatePlayer created;
  std::strcpy(created.name, name);
  created.playerId = id;
  created.team = 1;
  created.remote = 1;
  created.soldierNetworkId = soldier;
  created.defaultVehicleNetworkId = vehicle;
  return created;
}

// A player who leaves and comes back under his id and name is made again
// each time; one announced again while we still hold him replaces ours.
// Neither asks for an error report.
TEST_F(ClientEventsTest, ARemotePlayerLeavesAndComesBackUnderHisIdAndName) {
  for (int round = 0; round < 3; ++round) {
    GECreatePlayer bravo = remoteAnnouncement("Bravo", 1);
    client->handleServerEvent(&bravo);
    ASSERT_EQ(client->remotePlayers().count(1), 1u) << round;
    EXPECT_EQ(tes2::world::g_playerManager->getPlayerById(1), client->remotePlayers().at(1)) << round;
    GEDestroyPlayer left;
    left.playerId = 1;
    client->handleServerEvent(&left);
    EXPECT_EQ(client->remotePlayers().count(1), 0u) << round;
    EXPECT_EQ(tes2::world::g_playerManager->getPlayerById(1), nullptr) << round;
    EXPECT_EQ(client->getMessageLog().back(), "Bravo DISCONNECTED") << round;
  }
  GECreatePlayer first = remoteAnnouncement("Bravo", 1);
  client->handleServerEvent(&first);
  GECreatePlayer again = remoteAnnouncement("Bravo", 1);
  client->handleServerEvent(&again);
  ASSERT_EQ(client->remotePlayers().count(1), 1u);
  EXPECT_EQ(tes2::world::g_playerManager->getPlayerById(1), client->remotePlayers().at(1));
  EXPECT_EQ(errorsIn(logs), std::vector<std::string>{});
}

// A dead player comes without a soldier, and a living one's soldier may not
// have come through the ghost stream yet: no error report, the assignment
// waits for its object and goes with its player, or with our session.
TEST_F(ClientEventsTest, AJoinersLookUpsOfDeadAndNotYetGhostedPlayersReportNoError) {
  GECreatePlayer dead = remoteAnnouncement("Dead", 9, 0, 0);
  client->handleServerEvent(&dead);
  EXPECT_EQ(client->pendingVehicleCount(), 0u);
  GECreatePlayer alive = remoteAnnouncement("Alive", 8, 4001, 4001);
  client->handleServerEvent(&alive);
  EXPECT_EQ(client->pendingVehicleCount(), 2u);
  GESetVehicle entered(8, 4002);
  client->handleServerEvent(&entered);
  EXPECT_EQ(client->pendingVehicleCount(), 1u);  // the newer assignment stands alone
  EXPECT_EQ(errorsIn(logs), std::vector<std::string>{});
  GEDestroyPlayer left;
  left.playerId = 8;
  client->handleServerEvent(&left);
  EXPECT_EQ(client->pendingVehicleCount(), 0u);
  GECreatePlayer back = remoteAnnouncement("Alive", 8, 4001, 0);
  client->handleServerEvent(&back);
  EXPECT_EQ(client->pendingVehicleCount(), 1u);
  client->disconnect(0);
  EXPECT_EQ(client->pendingVehicleCount(), 0u);
  EXPECT_TRUE(client->remotePlayers().empty());
  EXPECT_EQ(tes2::world::g_playerManager->getPlayerById(8), nullptr);
  EXPECT_EQ(tes2::world::g_playerManager->getPlayerById(9), nullptr);
  EXPECT_EQ(errorsIn(logs), std::vector<std::string>{});
}

// The server tells every client of every object it destroys, but sends each
// only the objects within its view distance: one this client never had (or
// already let go with its player) is the normal case. It goes to the debug
// level only, so a game log does not grow by a line per death far away, and
// no error box stands in the way of the game.
TEST_F(ClientEventsTest, ADestroyOfAnObjectTheClientDoesNotHoldWritesNothingToTheGamesLog) {
  GEDestroyObject destroyed;
  destroyed.networkId = 4711;
  client->handleServerEvent(&destroyed);
  EXPECT_EQ(errorsIn(logs), std::vector<std::string>{});
  bool named = false;
  for (const tes2::test::LoggedMessage& m : logs.messages()) {
    if (m.message.find("4711") == std::string::npos) continue;
    EXPECT_NE(m.level, tes2::DTLog) << m.message;
    named = named || m.level == tes2::DTInfo;
  }
  EXPECT_EQ(named, tes2::isDebugLevelBuilt(tes2::DTInfo));
}

// The HUD's message and kill lists as the client fills them.
class MessageListHud : public IClientHud {
 public:
  struct Line {
    std::u16string text;
    int32_t playerId, team;
    bool operator==(const Line&) const = default;
  };
  void addMessage(const std::u16string& text, int32_t playerId, int32_t team) override {
    messages.push_back({text, playerId, team});
  }
  void addKill(const std::u16string& text, int32_t team) override { kills.emplace_back(text, team); }
  void showOwnMessage(const std::u16string& text) override { own.push_back(text); }
  std::vector<Line> messages;
  std::vector<std::pair<std::u16string, int32_t>> kills;
  std::vector<std::u16string> own;
};

class ClientMessageLines : public ClientEventsTest {
 protected:
  // The local Ann of the Allies and Zoë (a code page 1252 name) of the Axis.
  void SetUp() override {
    ClientEventsTest::SetUp();
    for (const auto& [name, id, remote] : {std::tuple{"Ann", 4, 0}, std::tuple{"Zo\xEB", 7, 1}}) {
      GECreatePlayer created;
      std::strcpy(created.name, name);
      created.playerId = uint8_t(id);
      created.team = uint8_t(remote ? 1 : 2);
      created.remote = uint8_t(remote);
      client->handleServerEvent(&created);
    }
    g_clientHud = &hud;
  }
  void TearDown() override {
    g_clientHud = nullptr;
    ClientEventsTest::TearDown();
  }
  MessageListHud hud;
};

// A team change is a line of the message list in the new team's colour.
TEST_F(ClientMessageLines, ATeamChangeIsALineInTheNewTeamsColour) {
  GESetTeam change(7, 2);
  client->handleServerEvent(&change);
  EXPECT_EQ(hud.messages, (std::vector<MessageListHud::Line>{{u"Zo\u00EB JOINED_THE ALLIED_TEAM", 7, 2}}));
}

// The kill list's lines as the client hears of a kill, a death and a team
// kill: the killer's team colours each, the local victim also sees it as his own.
TEST_F(ClientMessageLines, KillsDeathsAndTeamKillsReachTheKillList) {
  struct Case {
    GEScoreMsg event;
    std::u16string line;
    int32_t team;
    bool own;
  };
  // No template has the weapon's id and no lexicon the keys: the keys stand for their texts.
  const std::vector<Case> cases = {
      {GEScoreMsg(GEScoreMsg::c_kill, 7, 4, 12), u"Zo\u00EB [DEFAULT_KILL_TEXT] Ann", 1, true},
      {GEScoreMsg(GEScoreMsg::c_kill, 4, 7, 12), u"Ann [DEFAULT_KILL_TEXT] Zo\u00EB", 2, false},
      {GEScoreMsg(4, 7), u"Zo\u00EB DEATH", 1, false},
      {GEScoreMsg(4, 4), u"Ann DEATH", 2, true},
      {GEScoreMsg(GEScoreMsg::c_teamKill, 7, 4), u"Zo\u00EB TEAM_KILL", 1, true},
      {GEScoreMsg(GEScoreMsg::c_teamKill, 4, 7), u"Ann TEAM_KILL", 2, false},
  };
  for (size_t what = 0; what < cases.size(); ++what) {
    Case each = cases[what];
    hud.kills.clear();
    hud.own.clear();
    client->handleServerEvent(&each.event);
    EXPECT_EQ(hud.kills, (std::vector<std::pair<std::u16string, int32_t>>{{each.line, each.team}})) << what;
    EXPECT_EQ(hud.own, each.own ? std::vector<std::u16string>{each.line} : std::vector<std::u16string>{}) << what;
  }
}

TEST_F(ClientEventsTest, DebugNumbersMayNotSkip) {
  const struct {
    int32_t first, second;
    bool logs;
  } cases[] = {{5, 6, false}, {5, 7, true}};
  for (const auto& c : cases) {
    logs.clear();
    GEDebugEvent a, b;
    a.number = c.first;
    b.number = c.second;
    client->getConnection()->debugNumber = c.first - 1;
    client->handleServerEvent(&a);
    client->handleServerEvent(&b);
    EXPECT_EQ(logged("Debug Number out of range!!!!!"), c.logs) << c.first << " " << c.second;
  }
}

}  // namespace
}  // namespace orka::ks::test
