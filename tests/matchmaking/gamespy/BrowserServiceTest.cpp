// The browser services' handling of the list client's events, the known
// servers the game adds, sorting and the kind mappings, driven without the
// network: records come from the list client's own `addKnownServer`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "matchmaking/gamespy/Quorvel.h"
#include "matchmaking/gamespy/Tivvane.h"
#include "tests/common/TempDir.h"
#include "tests/matchmaking/gamespy/BrowserHarness.h"

namespace orka::matchmaking::gamespy::test {
namespace {

struct BrowserServices : ::testing::Test {
  BrowserServices() {
    folder.write("GameSpyKeyMap.ini", "info.hostname=hostname;\ninfo.numplayers=numplayers;\n"
                                      "info.hostaddr=hostaddr;\nplayers.playername=player;\n");
    folder.write("Matchmaking.ini", "validationKey=Kq7mT2\n");
  }
  std::string path() const { return folder.str() + "/"; }
  ServerRecord* known(ServerList* list, const char* address, uint16_t port, const char* reply) {
    return ServerList::addKnownServer(list, address, port, 40, reply);
  }

  orka::test::TempDir folder{"orka-browser-services"};
  RecordingGame game;
  JoinMatchmaking join{&RecordingGame::onServer, &RecordingGame::onState, &game, 5, "kestalgame2", "kestalgame2"};
};

TEST_F(BrowserServices, AReplyMakesOrRefreshesTheGamesRecordThroughTheKeyMap) {
  Quorvel service("gamespy", &join, path());
  ServerList* list = service.serverList();
  ServerRecord* record = known(list, "10.0.0.1", 23000, "\\hostname\\Alpha\\numplayers\\2\\player_0\\Ann\\player_1\\Bo");
  Quorvel::onServerListEvent(list, ListMessageServer, &service, record, 50);
  ASSERT_EQ(game.reports.size(), 1u);
  ServerData* server = game.reports[0].server;
  EXPECT_TRUE(game.reports[0].isNew);
  EXPECT_EQ(game.reports[0].progress, 50u);
  EXPECT_EQ(server->firstNumber, 1);
  EXPECT_EQ(server->serverId, 23000);
  EXPECT_EQ(server->service, "gamespy");
  EXPECT_EQ(server->info.getValue("hostname"), "Alpha");
  EXPECT_EQ(server->info.getValue("hostaddr"), "10.0.0.1");
  EXPECT_EQ(server->info.getValue("ping"), "40");
  EXPECT_EQ(server->players.getIndexedValue(0, "playername"), "Ann");
  EXPECT_EQ(server->players.getIndexedValue(1, "playername"), "Bo");

  // Again: the same record, not new, keeping its id.
  Quorvel::onServerListEvent(list, ListMessageServer, &service, record, 100);
  ASSERT_EQ(game.reports.size(), 2u);
  EXPECT_EQ(game.reports[1].server, server);
  EXPECT_FALSE(game.reports[1].isNew);
  EXPECT_EQ(server->firstNumber, 1);

  // A record the game made without an id is numbered by the internet browser.
  ServerData* made = join.newServerData("gamespy", 0, "10.0.0.2", 23000, 0);
  Quorvel::onServerListEvent(list, ListMessageServer, &service, known(list, "10.0.0.2", 23000, "\\hostname\\B"), 0);
  EXPECT_EQ(game.reports.back().server, made);
  EXPECT_EQ(made->firstNumber, 2);
}

// Player counts that fill no player entries, and a value missing from the reply.
TEST_F(BrowserServices, OnlyAPlausiblePlayerCountFillsPlayerEntries) {
  Quorvel service("gamespy", &join, path());
  const struct {
    const char* reply;
    uint32_t entries;
  } cases[] = {
      {"\\hostname\\A", 0},
      {"\\numplayers\\0\\player_0\\Ann", 0},
      {"\\numplayers\\-3\\player_0\\Ann", 0},
      {"\\numplayers\\100000", 0},
      {"\\numplayers\\3\\player_0\\Ann\\player_2\\Cy", 3},
  };
  uint16_t port = 1000;
  for (const auto& c : cases) {
    ServerRecord* record = known(service.serverList(), "10.0.0.3", ++port, c.reply);
    Quorvel::onServerListEvent(service.serverList(), ListMessageServer, &service, record, 0);
    ServerData* server = game.reports.back().server;
    EXPECT_EQ(server->players.count, c.entries) << c.reply;
    if (c.entries == 3) {
      EXPECT_EQ(server->players.getIndexedValue(1, "playername"), "(NONE)");
    }
  }
  EXPECT_EQ(game.reports.front().server->info.getValue("numplayers"), "(NONE)");
}

TEST_F(BrowserServices, TheLanBrowserReportsOnlyServersOfThisGameAndNumbersNoFoundRecord) {
  Tivvane service("lan", &join, path());
  ServerList* list = service.serverList();
  const struct {
    const char* reply;
    bool reported;
  } cases[] = {
      {"\\hostname\\NoName", true},
      {"\\gamename\\kestalgame2", true},
      {"\\gamename\\KestalGame2", false},
      {"\\gamename\\othergame", false},
  };
  uint16_t port = 22000;
  for (const auto& c : cases) {
    const size_t before = game.reports.size();
    Tivvane::onServerListEvent(list, ListMessageServer, &service, known(list, "10.0.0.4", port++, c.reply), 0);
    EXPECT_EQ(game.reports.size() - before, c.reported ? 1u : 0u) << c.reply;
  }
  EXPECT_EQ(join.serverCount, 2u);
  ServerData* made = join.newServerData("lan", 0, "10.0.0.5", 22000, 0);
  Tivvane::onServerListEvent(list, ListMessageServer, &service, known(list, "10.0.0.5", 22000, ""), 0);
  EXPECT_EQ(game.reports.back().server, made);
  EXPECT_FALSE(game.reports.back().isNew);
  EXPECT_EQ(made->firstNumber, 0);
}

TEST_F(BrowserServices, AKnownServerIsAddedQuietlyAndSortingHandsTheRowsBackInOrder) {
  Quorvel service("gamespy", &join, path());
  service.sortServers(true, "hostname", CMText);
  EXPECT_TRUE(game.reports.empty());

  service.addServer("10.0.0.7", 23000, 75, "\\hostname\\charlie");
  service.addServer("10.0.0.8", 23000, 80, "\\hostname\\Alpha");
  service.addServer("10.0.0.9", 23000, 85, "\\hostname\\bravo");
  EXPECT_TRUE(game.reports.empty());
  ASSERT_EQ(join.serverCount, 3u);
  ServerData* first = join.findServer("10.0.0.7", 23000);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->info.getValue("ping"), "75");
  EXPECT_EQ(first->firstNumber, 1);

  // The game's mode 2 compares without regard to case.
  service.sortServers(true, "hostname", CMText);
  std::vector<std::string> order;
  for (const auto& report : game.reports) {
    EXPECT_EQ(report.progress, 100u);
    EXPECT_TRUE(report.isNew);
    order.push_back(report.server->info.getValue("hostname"));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "bravo", "charlie"}));
}

// The list client is busy querying one server (port 9 of 127.0.0.1 never
// answers); the settings name no master, so a listing fails at once.
TEST_F(BrowserServices, AFilteredRequestMeetingABusyListWaitsAndHoldsBackSingleQueries) {
  wsa::StartInfo info;
  ASSERT_EQ(wsa::startup(wsa::makeVersion(1, 1), info), 0);
  Quorvel service("gamespy", &join, path());
  service.serverListAuxUpdate("127.0.0.1", 9, QTInfo);
  EXPECT_EQ(game.states, std::vector<uint32_t>{4});
  EXPECT_FALSE(service.isRetrying());

  service.serverListInfoUpdate("numplayers>0", QTInfo);
  EXPECT_EQ(service.pendingRetry(), Quorvel::RetryInfo);
  ServerData* known = join.newServerData("gamespy", 3, "127.0.0.1", 10, 0);
  known->info.setValue("ping", "40");
  service.serverListAuxUpdate("127.0.0.1", 10, QTAux);
  EXPECT_EQ(known->info.getValue("ping"), "40");
  EXPECT_EQ(ServerList::count(service.serverList()), 1);

  // Still busy at the first replay; the halt's own end is not reported.
  service.update();
  EXPECT_EQ(service.serverList()->state, ListIdle);
  EXPECT_EQ(service.pendingRetry(), Quorvel::RetryInfo);
  EXPECT_EQ(game.states, std::vector<uint32_t>{4});
  EXPECT_TRUE(service.isUpdating());
  // Taken at the next; it ends there, with no master to ask.
  service.update();
  EXPECT_FALSE(service.isRetrying());
  EXPECT_EQ(ServerList::count(service.serverList()), 0);
  service.stopUpdate();
  EXPECT_FALSE(service.isUpdating());
  wsa::cleanup();
}

TEST(BrowserMappings, QueryKindsAndComparisonsMapToTheListClients) {
  const std::pair<uint32_t, GQueryType> kinds[] = {{0, GQueryBasic},     {1, GQueryInfo},    {2, GQueryRules},
                                                   {3, GQueryPlayers},   {4, GQueryInfoRules}, {5, GQueryStatus},
                                                   {6, GQueryInfo2},     {7, GQueryStatus},  {99, GQueryStatus}};
  for (const auto& [type, kind] : kinds)
    EXPECT_EQ(BrowserService::getGameSpyQueryType(static_cast<QueryType>(type)), kind) << type;
  const std::pair<uint32_t, GCompareMode> modes[] = {
      {0, GCompareInteger}, {1, GCompareFloat}, {2, GCompareTextNoCase}, {3, GCompareText}, {4, GCompareText}};
  for (const auto& [mode, compare] : modes)
    EXPECT_EQ(BrowserService::getGameSpyCompareMode(static_cast<CompareMode>(mode)), compare) << mode;
}

}  // namespace
}  // namespace orka::matchmaking::gamespy::test
