// The LAN page's scans, ageing and joins, and the information panel's
// players, rules, ping text, totals and scrolling.
#include "glyx/StringData.h"
#include "menus/KsListBoxNode.h"
#include "tests/menus/join/JoinDoubles.h"

namespace orka::ks::testing {
namespace {

using glyx::KsListBoxData;

class LanJoinPageTest : public JoinPagesFixture {
 protected:
  void SetUp() override {
    JoinPagesFixture::SetUp();
    ASSERT_TRUE(call("Join/Lan/StartLanJoin"));
    list = lan.getListModel();
    menu.multiplayerMenu = 1;
    // The opened page scans at its first update, not up to 5 s later.
    frames(1, 0.1f);
    ASSERT_EQ(broadcasts(), 1u);
  }
  // Frames of the given length, each calling "UpdateLanServers" as the menu does.
  void frames(int count, float seconds) {
    for (int frame = 0; frame < count; ++frame) {
      lan.update(seconds);
      call("Join/Lan/UpdateLanServers");
    }
  }
  size_t broadcasts() const { return browser.callsStarting("full lan").size(); }
  KsListBoxData* list = nullptr;
};

TEST_F(LanJoinPageTest, UpdatingEveryFrameBroadcastsEveryFiveSecondsOnlyInTheLanMenu) {
  frames(50, 0.1f);  // 5.0 s: not yet beyond the period
  EXPECT_EQ(broadcasts(), 1u);
  frames(2, 0.1f);
  EXPECT_EQ(broadcasts(), 2u);
  frames(100, 0.1f);
  EXPECT_EQ(broadcasts(), 3u);
  menu.multiplayerMenu = 2;
  frames(200, 0.1f);
  EXPECT_EQ(broadcasts(), 3u);
  EXPECT_LT(lan.searchTimer, LanJoinPage::c_searchTimerLimit + 0.1f) << "the timer stops growing at its limit";
}

TEST_F(LanJoinPageTest, ASilentServerGoesAfterFourScansAndAnAnsweringOneStaysFound) {
  addServer({"Quiet", "192.168.1.2"}, true);
  addServer({"Talker", "192.168.1.3"}, true);
  const std::vector<std::string> states{"Search", "TimeOut1", "TimeOut2"};
  for (const std::string& state : states) {
    frames(52, 0.1f);
    ASSERT_EQ(entryCount(*list), 2);
    EXPECT_EQ(cell(*list, LanJoinPage::c_stateColumn, 0), state);
    if (state == "TimeOut2") addServer({"Talker", "192.168.1.3"}, true);  // answers before its fourth scan
  }
  EXPECT_EQ(cell(*list, LanJoinPage::c_stateColumn, 1), "TimeOut2");
  // The manager sets an answering server back to Found when it reports it again.
  list->setTextCell(LanJoinPage::c_stateColumn, 1, "Found", 1, 1, 1, 1);
  frames(52, 0.1f);
  ASSERT_EQ(entryCount(*list), 1);
  EXPECT_EQ(cell(*list, LanJoinPage::c_addressColumn, 0), "192.168.1.3");
  EXPECT_EQ(cell(*list, LanJoinPage::c_stateColumn, 0), "Search") << "aged once in the scan that removed the other";
}

// Over an empty list the page says it searches until a scan has ended, then
// that no server answered; while a server is listed it says nothing. The
// screen shows the key's lexicon text, "LanStatus".
TEST_F(LanJoinPageTest, TheStatusSaysSearchingUntilAScanEndsThenNoServersAndNothingWhileOneIsListed) {
  auto* status = dynamic_cast<glyx::WstringData*>(system.find("Join/Lan/LanStatus"));
  ASSERT_NE(status, nullptr);
  // No lexicon is loaded: a key's text is the key.
  auto shown = [&] {
    std::string narrow;
    for (const char16_t* c = status->text(); c && *c; ++c) narrow += static_cast<char>(*c);
    return narrow;
  };
  EXPECT_EQ(shown(), LanJoinPage::c_searchingText);
  manager.onBrowsingState(matchmaking::BrowseQuerying);
  EXPECT_EQ(shown(), LanJoinPage::c_searchingText);
  manager.onBrowsingState(matchmaking::BrowseIdle);
  EXPECT_EQ(shown(), LanJoinPage::c_noServersText);
  addServer({"Talker", "192.168.1.3"}, true);
  frames(1, 0.1f);
  EXPECT_EQ(shown(), "");
  // The server gone after its four silent scans: none again.
  for (int scan = 0; scan < 4; ++scan) frames(52, 0.1f);
  ASSERT_EQ(entryCount(*list), 0);
  EXPECT_EQ(shown(), LanJoinPage::c_noServersText);
  // Opened again: searching until the new scan ends.
  ASSERT_TRUE(call("Join/Lan/StartLanJoin"));
  EXPECT_EQ(shown(), LanJoinPage::c_searchingText);
  // An idle report of no scan of the page's (a stop) does not end the search.
  manager.onBrowsingState(matchmaking::BrowseIdle);
  EXPECT_EQ(shown(), LanJoinPage::c_searchingText);
}

TEST_F(LanJoinPageTest, RemovingTheShownServerClearsThePanel) {
  addServer({"Quiet", "192.168.1.2"}, true);
  select(*list, 0);
  call("Join/Lan/SelectLanServer");
  EXPECT_EQ(info.serverAddress, "192.168.1.2");
  for (int scan = 0; scan < 4; ++scan) frames(52, 0.1f);
  EXPECT_EQ(entryCount(*list), 0);
  EXPECT_TRUE(info.serverAddress.empty());
  EXPECT_TRUE(info.getIpPortText().empty());
  EXPECT_EQ(list->selected, -1);
}

TEST_F(LanJoinPageTest, ClearingForgetsTheListThePanelAndTheShownPair) {
  addServer({"Home", "192.168.1.4", "14567", "5"}, true);
  select(*list, 0);
  call("Join/Lan/SelectLanServer");
  EXPECT_EQ(browser.callsStarting("aux"), std::vector<std::string>{"aux lan 192.168.1.4 0 5"});
  EXPECT_EQ(info.numPlayers, 5);
  ASSERT_TRUE(call("Join/Lan/ClearLanServers"));
  EXPECT_EQ(entryCount(*list), 0);
  EXPECT_EQ(list->selected, 0);
  EXPECT_EQ(info.numServers + info.totServers + info.numPlayers, 0);
  EXPECT_TRUE(info.serverAddress.empty() && info.serverPort.empty());
  EXPECT_TRUE(info.getNameText().empty());
  call("Join/Lan/PostHideLanServers");
  EXPECT_EQ(browser.callsStarting("stop"), std::vector<std::string>{"stop lan"});
}

TEST_F(LanJoinPageTest, TheBaseModUnderAnExpansionRestartsIntoTheExpansion) {
  addServer({"Base", "192.168.1.5", "14567", "3", "32", "5", "Kestal"}, true);
  app.game = true;
  app.activeMod = "Tellun1";
  menu.sessionKind = 2;
  lan.joinConfirm = 2;
  select(*list, 0);
  call("Join/Lan/JoinLanGame");
  EXPECT_EQ(application.restarts,
            std::vector<std::string>{"+joinServer 192.168.1.5:14567 +isInternet 0 +reconnectPassword \"pw\"|Tellun1"});
}

TEST_F(LanJoinPageTest, AnInPlaceJoinStartsTheClientAtOnceOnTheLanType) {
  addServer({"Base", "192.168.1.5", "14567", "3", "32", "5", "Kestal"}, true);
  app.gameOnStart = true;
  options.connection = 1;  // the player's modem choice does not count on the LAN
  menu.internet = true;
  select(*list, 0);
  call("Join/Lan/JoinLanGame");
  EXPECT_TRUE(application.restarts.empty());
  EXPECT_FALSE(menu.internet);
  EXPECT_EQ(app.clients, std::vector<std::string>{"192.168.1.5:14567 Ann 0 secret"});
  EXPECT_EQ(app.connectionType, matchmaking::CTLanT1);
  EXPECT_FALSE(app.returnToMenu);
}

// ---- the information panel ----

class ServerInfoPageTest : public JoinPagesFixture {
 protected:
  void SetUp() override {
    JoinPagesFixture::SetUp();
    call("Join/Lan/StartLanJoin");
    addServer({"Home", "192.168.1.4", "14567", "10", "32", "9999"}, true);
    select(*lan.getListModel(), 0);
    info.showServerInfo = true;
    server = browser.join->newServerData("lan", 0, "192.168.1.4", 14567, 0);
  }
  void setPlayers(int count) {
    server->setValue("info", "numplayers", std::to_string(count).c_str());
    server->players.clear();
    for (int n = 0; n < count; ++n) {
      server->players.setIndexedValue(n, "playername", ("P" + std::to_string(n)).c_str());
      server->players.setIndexedValue(n, "kills", std::to_string(n).c_str());
    }
  }
  matchmaking::ServerData* server = nullptr;
};

TEST_F(ServerInfoPageTest, ADroppedPlayerCountLeavesExactlyTheCurrentPlayers) {
  setPlayers(10);
  info.showServer("192.168.1.4", "14567");
  ASSERT_EQ(entryCount(*info.lanPlayerList), 10);
  EXPECT_EQ(info.lanPlayerList->getWideCellText(0, 9), u"10 P9");
  setPlayers(6);
  info.showServer("192.168.1.4", "14567");
  ASSERT_EQ(entryCount(*info.lanPlayerList), 6);
  EXPECT_EQ(cell(*info.lanPlayerList, 1, 5), "5");
  EXPECT_EQ(cell(*info.lanPlayerList, ServerInfoPage::c_markerColumn, 5), "0");
  EXPECT_EQ(entryCount(*info.playerList), 0) << "the internet list is not the current one";
}

TEST_F(ServerInfoPageTest, APlayerCountBeyondTheStoredPlayersReadsOnlyThose) {
  setPlayers(3);
  server->setValue("info", "numplayers", "2000000000");
  info.showServer("192.168.1.4", "14567");
  EXPECT_EQ(entryCount(*info.lanPlayerList), 3);
}

TEST_F(ServerInfoPageTest, RulesSkipTheEmptyKeyAndOldEntriesBehindStay) {
  server->rules.setValue("timelimit", "20");
  server->rules.setValue("(NONE)", "x");
  server->rules.setValue("friendlyfire", "on");
  info.showServer("192.168.1.4", "14567");
  ASSERT_EQ(entryCount(*info.lanRulesList), 2);
  EXPECT_EQ(cell(*info.lanRulesList, 0, 0), "friendlyfire:");
  EXPECT_EQ(cell(*info.lanRulesList, ServerInfoPage::c_ruleValueColumn, 1), "20");
  server->rules.clear();
  server->rules.setValue("maxrounds", "3");
  info.showServer("192.168.1.4", "14567");
  ASSERT_EQ(entryCount(*info.lanRulesList), 2);
  EXPECT_EQ(cell(*info.lanRulesList, 0, 0), "maxrounds:");
  EXPECT_EQ(cell(*info.lanRulesList, 0, 1), "timelimit:");
}

TEST_F(ServerInfoPageTest, TextsPingAndTotals) {
  addServer({"Second", "192.168.1.6", "14567", "7", "16"}, true);
  info.showServer("192.168.1.4", "14567");
  EXPECT_EQ(info.getIpPortText(), "192.168.1.4:14567");
  EXPECT_EQ(info.getNameText(), "> Home");
  EXPECT_EQ(info.getPingText(), u"9999 ms");
  EXPECT_EQ(info.numServers, 2);
  EXPECT_EQ(info.totServers, 2);
  EXPECT_EQ(info.numPlayers, 17);
  info.showServer("", "");
  EXPECT_TRUE(info.getIpPortText().empty());
  EXPECT_TRUE(info.getPingText().empty());
}

TEST_F(ServerInfoPageTest, PlayerCountsFromServersCannotOverflowTheTotal) {
  addServer({"Huge", "192.168.1.7", "14567", "2147483647", "16"}, true);
  addServer({"Huger", "192.168.1.8", "14567", "2147483647", "16"}, true);
  info.updateTotals();
  EXPECT_EQ(info.numPlayers, INT32_MAX);
}

TEST_F(ServerInfoPageTest, ShowingThePanelBringsASelectionSevenRowsDownWithinReach) {
  KsListBoxData* list = lan.getListModel();
  for (int n = 0; n < 10; ++n) addServer({"S" + std::to_string(n), "192.168.2." + std::to_string(n)}, true);
  glyx::KsNewListBoxNode node;
  list->boundList = &node;
  node.top = 2;
  select(*list, 9);
  browser.calls.clear();
  ASSERT_TRUE(call("ServerInfo/ShowServerInfo"));
  EXPECT_EQ(std::count(node.commands.begin(), node.commands.end(), glyx::c_scrollDown), 3);
  EXPECT_EQ(browser.callsStarting("aux"), std::vector<std::string>{"aux lan 192.168.2.8 0 5"});
  list->boundList = nullptr;
}

TEST_F(ServerInfoPageTest, AnswersThroughTheManagerRecountAndMayEstimateTheTotal) {
  menu.internet = true;
  call("Join/Internet/StartInternetJoin");
  call("Join/Internet/UpdateInternetServers");
  matchmaking::ServerData* reported = browser.join->newServerData("gamespy", 0, "10.0.0.5", 23000, 0);
  reported->setValue("info", "hostname", "Alpha");
  reported->setValue("info", "hostport", "14567");
  reported->setValue("info", "numplayers", "4");
  reported->setValue("info", "maxplayers", "32");
  manager.onServerData(reported, 0, true);
  EXPECT_EQ(info.numServers, 1);
  EXPECT_EQ(info.totServers, 1) << "no progress yet: the count itself";
  EXPECT_EQ(info.numPlayers, 4);
  EXPECT_EQ(browser.callsStarting("aux"), std::vector<std::string>{"aux gamespy 10.0.0.5 23000 5"})
      << "the first server listed is selected and queried";
  matchmaking::ServerData* next = browser.join->newServerData("gamespy", 0, "10.0.0.6", 23000, 0);
  next->setValue("info", "hostname", "Beta");
  next->setValue("info", "hostport", "14567");
  manager.onServerData(next, 50, true);
  EXPECT_EQ(info.numServers, 2);
  EXPECT_EQ(info.totServers, 4);
}

}  // namespace
}  // namespace orka::ks::testing
