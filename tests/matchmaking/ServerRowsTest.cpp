// Server reports turned into rows of the recording lists: filters, colours,
// icons, the player count and the selected server's details.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "game/root/Game.h"
#include "matchmaking/MatchmakingManager.h"
#include "tests/matchmaking/RecordingMenu.h"

namespace orka::matchmaking::test {
namespace {

struct Rows : ::testing::Test {
  Rows() : manager(&menu, &setup), join(nullptr, nullptr, nullptr, 10, "kestalgame2", "kestalgame2") {}

  // A server as a browser reports it; `values` overrides the defaults.
  ServerData* report(const std::string& service, const std::string& address,
                     std::initializer_list<std::pair<const char*, const char*>> values = {}) {
    ServerData* server = join.newServerData(service, 0, address, ++ids, 0);
    const std::pair<const char*, const char*> defaults[] = {
        {"hostname", "Alpha"},  {"hostport", "14567"}, {"mapname", "gold coast"}, {"numplayers", "12"},
        {"maxplayers", "32"},   {"gametype", "conquest"}, {"ping", "40"},        {"password", "0"},
        {"dedicated", "no"},    {"version", version.c_str()}, {"status", ""},   {"gameId", "Kestal"},
        {"mapId", "Kestal"},    {"reservedslots", "0"}};
    for (auto [key, value] : defaults) server->setValue("info", key, value);
    for (auto [key, value] : values) server->setValue("info", key, value);
    return server;
  }
  void addInternet(ServerData* server) { manager.addServerRow(ServerValues::of(*server), false); }

  RecordingMenu menu;
  FakeSetup setup;
  MatchmakingManager manager;
  JoinMatchmaking join;
  int32_t ids = 0;
  std::string version = ks::Game::getVersionString();
  RecordingList& internet = menu.internet.list;
};

TEST(PlayerCount, ShowsReservedSlotsOnlyWhenThereAreSome) {
  const std::pair<const char*, const char*> cases[] = {
      {"2", "12/32(2)"}, {"0", "12/32"}, {"", "12/32"}, {"(NONE)", "12/32"}};
  for (auto [reserved, text] : cases) EXPECT_EQ(MatchmakingManager::formatPlayerCount("12", "32", reserved), text);
}

TEST_F(Rows, ARowHoldsEveryCellOfTheLayout) {
  addInternet(report("gamespy", "10.0.0.1", {{"reservedslots", "2"}, {"password", "1"}, {"gameId", ""}}));
  ASSERT_EQ(internet.getRowCount(), 1);
  EXPECT_EQ(internet.cell(0, 0)->text, "Mods/Kestal/serverInfo.dds");
  EXPECT_EQ(internet.cell(0, 0)->placement, (Placement{16, 16, -8, 14}));
  EXPECT_EQ(internet.cell(0, 1)->text, "Menu/serverinfo/menu_icon_password_16x16.tga");
  EXPECT_EQ(internet.cell(0, 2)->text, "Menu/serverinfo/menu_icon_player_16x16.dds");
  const char* texts[] = {"> Alpha", "12/32(2)", "40", "CONQUEST", "GOLD COAST"};
  for (int column = 3; column <= 7; ++column) {
    EXPECT_EQ(internet.getText(0, column), texts[column - 3]);
    EXPECT_EQ(internet.cell(0, column)->colour, manager.getRowColour());
  }
  EXPECT_EQ(internet.cell(0, 8), nullptr);
  const char* tail[] = {"10.0.0.1", "14567", "1", "no", version.c_str(), "", "Kestal", "Kestal"};
  for (int column = 9; column <= 16; ++column) {
    EXPECT_EQ(internet.getText(0, column), tail[column - 9]) << column;
    EXPECT_EQ(internet.cell(0, column)->colour, MatchmakingManager::c_white);
  }
}

TEST_F(Rows, AnotherVersionOrAMissingModGreysTheRowButListsIt) {
  addInternet(report("gamespy", "10.0.0.1", {{"version", "v0.99"}}));
  addInternet(report("gamespy", "10.0.0.2", {{"gameId", "Elsewhere"}, {"mapId", "Elsewhere"}}));
  addInternet(report("gamespy", "10.0.0.3"));
  ASSERT_EQ(internet.getRowCount(), 3);
  const Colour grey{0.5f, 0.5f, 0.5f, 1.0f};
  EXPECT_EQ(internet.cell(0, 3)->colour, grey);
  EXPECT_EQ(internet.cell(1, 6)->colour, grey);
  EXPECT_EQ(internet.cell(2, 3)->colour, manager.getRowColour());
  EXPECT_EQ(internet.cell(0, 9)->colour, MatchmakingManager::c_white);
}

TEST_F(Rows, ModFilterListsAllOrOnlyTheExactGameId) {
  const std::pair<const char*, int> cases[] = {{"FILTER_ALL", 3}, {"", 3}, {"Desert", 1}, {"desert", 0}};
  for (auto [filter, rows] : cases) {
    RecordingList fresh;
    std::swap(internet, fresh);
    menu.internet.filters.mod = filter;
    addInternet(report("gamespy", "10.0.0.1", {{"gameId", "Kestal"}}));
    addInternet(report("gamespy", "10.0.0.2", {{"gameId", "Desert"}}));
    addInternet(report("gamespy", "10.0.0.3", {{"gameId", "(NONE)"}}));
    EXPECT_EQ(internet.getRowCount(), rows) << filter;
  }
}

TEST_F(Rows, PasswordAndDedicatedFiltersAndAnEmptyHostName) {
  menu.internet.filters.password = true;
  menu.internet.filters.dedicated = true;
  addInternet(report("gamespy", "10.0.0.1", {{"password", "1"}, {"dedicated", "1"}}));
  for (const char* notDedicated : {"no", "0", "(NONE)"})
    addInternet(report("gamespy", "10.0.0.2", {{"dedicated", notDedicated}}));
  addInternet(report("gamespy", "10.0.0.3", {{"hostname", "(NONE)"}, {"dedicated", "1"}}));
  EXPECT_EQ(internet.getRowCount(), 0);
  addInternet(report("gamespy", "10.0.0.4", {{"dedicated", "linux"}}));
  EXPECT_EQ(internet.getRowCount(), 1);
}

TEST(PingFilter, ComparesByMode) {
  struct Case {
    const char* ping;
    int32_t value, mode;
    bool passes;
  };
  const Case cases[] = {{"999", 0, 0, true},  {"40", 50, 1, true},  {"50", 50, 1, false}, {"60", 50, 2, true},
                        {"50", 50, 3, true},  {"49", 50, 3, false}, {"50", 50, 4, true},  {"51", 50, 4, false},
                        {"50", 50, 5, true},  {"abc", 1, 1, true},  {"40", 50, 6, false}, {"40", 50, -1, false}};
  for (const Case& c : cases)
    EXPECT_EQ(MatchmakingManager::passesPingFilter(c.ping, c.value, c.mode), c.passes)
        << c.ping << " " << c.value << " " << c.mode;
}

TEST_F(Rows, ALanServerPassesAnyPingFilter) {
  for (RecordingPage* page : {&menu.internet, &menu.lan}) page->filters = {0, 5, "", false, false};
  addInternet(report("gamespy", "10.0.0.1", {{"ping", "300"}}));
  manager.addServerRow(ServerValues::of(*report("lan", "10.0.0.2", {{"ping", "300"}})), true);
  EXPECT_EQ(internet.getRowCount(), 0);
  ASSERT_EQ(menu.lan.list.getRowCount(), 1);
  EXPECT_EQ(menu.lan.list.getText(0, 11), "Found");
  EXPECT_EQ(menu.lan.list.getText(0, 12), "Kestal");
  EXPECT_EQ(menu.lan.list.cell(0, 13), nullptr);
}

TEST(ServerKindIcon, FollowsDedicatedAndStatus) {
  struct Case {
    const char* dedicated;
    const char* status;
    const char* icon;
  };
  const Case cases[] = {
      {"1", "3", "Menu/serverinfo/menu_icon_dedicated_green_16x16.tga"},
      {"yes", "4", "Menu/serverinfo/menu_icon_dedicated_green_16x16.tga"},
      {"1", "", "Menu/serverinfo/menu_icon_dedicated_16x16.tga"},
      {"1", "1", "Menu/serverinfo/menu_icon_dedicated_red_16x16.tga"},
      {"1", "9", "Menu/serverinfo/menu_icon_dedicated_16x16.tga"},
      {"linux", "2", "Menu/serverinfo/menu_icon_linux_yellow_16x16.tga"},
      {"linux", "", "Menu/serverinfo/menu_icon_linux_16x16.tga"},
      {"no", "3", "Menu/serverinfo/menu_icon_player_16x16.dds"},
      {"", "", "Menu/serverinfo/menu_icon_player_16x16.dds"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchmakingManager::serverKindIcon(c.dedicated, c.status), c.icon) << c.dedicated << c.status;
}

TEST_F(Rows, ASecondReportUpdatesTheRowInsteadOfAddingOne) {
  ServerData* server = report("gamespy", "10.0.0.1", {{"dedicated", "1"}, {"status", "3"}});
  manager.onServerData(server, 50, true);  // the quick internet path
  ASSERT_EQ(internet.getRowCount(), 1);
  EXPECT_EQ(menu.internet.refreshes, 0);
  EXPECT_EQ(menu.expectedTotal, 2);
  EXPECT_EQ(internet.cell(0, 2)->text, "Menu/serverinfo/menu_icon_dedicated_green_16x16.tga");

  server->setValue("info", "numplayers", "13");
  manager.onServerData(server, 50, true);
  manager.onServerData(server, 0, false);
  ASSERT_EQ(internet.getRowCount(), 1);
  EXPECT_EQ(internet.getText(0, 4), "13/32");
  EXPECT_EQ(menu.expectedTotal, 2);  // an answer to a query leaves the estimate
  EXPECT_EQ(menu.statusRefreshes, 3);

  // A report before any progress: the servers listed are the estimate.
  menu.expectedTotal = -1;
  manager.onServerData(report("gamespy", "10.0.0.2"), 0, true);
  EXPECT_EQ(internet.getRowCount(), 2);
  EXPECT_EQ(menu.expectedTotal, 2);
}

TEST_F(Rows, ALanServerWhileBrowsingTheInternetTakesTheFullPath) {
  menu.internetBrowsing = true;
  ServerData* lan = report("lan", "10.0.0.9");
  manager.onServerData(lan, 50, true);
  // No quick estimate; the row joins the LAN list and the empty internet list refreshes its page.
  EXPECT_EQ(menu.expectedTotal, -1);
  EXPECT_EQ(menu.internet.refreshes, 1);
  EXPECT_EQ(internet.getRowCount(), 0);
  EXPECT_EQ(menu.lan.list.getRowCount(), 1);

  menu.internetBrowsing = false;
  manager.onServerData(report("lan", "10.0.0.10", {{"ping", ""}}), 50, true);
  ASSERT_EQ(menu.lan.list.getRowCount(), 2);
  EXPECT_EQ(menu.lan.list.getText(1, 5), "0");
  EXPECT_EQ(menu.lan.refreshes, 0);  // the LAN list already had a server
}

TEST_F(Rows, RememberedServerIsSelectedOnceListed) {
  menu.internet.selectAddress = "10.0.0.2";
  menu.internet.selectPort = "14567";
  addInternet(report("gamespy", "10.0.0.1"));
  addInternet(report("gamespy", "10.0.0.2"));
  EXPECT_EQ(internet.selected, 1);
  EXPECT_TRUE(menu.internet.selectAddress.empty());
}

TEST_F(Rows, TheSelectedServersDetailsKeepOnlyItsCurrentPlayersAndRules) {
  menu.internet.details = true;
  ServerData* server = report("gamespy", "10.0.0.1", {{"numplayers", "3"}});
  addInternet(server);
  internet.selected = 0;
  const char* names[] = {"Ann", "Bob", "Cid"};
  for (int i = 0; i < 3; ++i) {
    server->players.setIndexedValue(i, "playername", names[i]);
    server->players.setIndexedValue(i, "score", "10");
  }
  server->setValue("rules", "Time Limit", "unlimited");
  server->setValue("rules", "Password", "(NONE)");
  server->setValue("rules", "Version", "v1");
  RecordingList& players = menu.internet.players;
  players.selected = 2;
  manager.onServerInfo(server);
  ASSERT_EQ(players.getRowCount(), 3);
  EXPECT_EQ(players.getText(2, 0), "3  Cid");
  EXPECT_EQ(players.getText(2, 1), "10");
  EXPECT_EQ(players.getText(2, 2), "-");
  EXPECT_EQ(players.getText(2, 7), "0");
  RecordingList& rules = menu.internet.rules;
  ASSERT_EQ(rules.getRowCount(), 2);
  EXPECT_EQ(rules.getText(0, 0), "Version:");
  EXPECT_EQ(rules.getText(0, 2), "v1");
  EXPECT_EQ(rules.cell(0, 0)->colour, MatchmakingManager::c_white);
  EXPECT_EQ(rules.getText(1, 0), "Time Limit:");

  // One player left and the rules shrank: no row of the old ones remains.
  server->setValue("info", "numplayers", "2");
  server->rules.clear();
  server->setValue("rules", "Version", "v1");
  manager.onServerInfo(server);
  EXPECT_EQ(players.getRowCount(), 2);
  EXPECT_EQ(players.getText(1, 0), "2  Bob");
  EXPECT_EQ(players.selected, 2);
  EXPECT_EQ(rules.getRowCount(), 1);
  EXPECT_EQ(rules.selected, 0);

  // A count no server can hold lists no more than the table's limit.
  server->setValue("info", "numplayers", "2000000000");
  manager.onServerInfo(server);
  EXPECT_EQ(players.getRowCount(), MatchmakingManager::c_maxListedPlayers);
}

}  // namespace
}  // namespace orka::matchmaking::test
