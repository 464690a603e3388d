// The internet page on a controlled clock: selection and its query, the
// panel's re-selection, the add form, refresh and sorting during a full
// update, the cache record's row and server, and the join and restart lines.
#include "glyx/StringData.h"
#include "tests/menus/join/JoinDoubles.h"

namespace orka::ks::testing {
namespace {

using glyx::KsListBoxData;

class InternetJoinPageTest : public JoinPagesFixture {
 protected:
  void SetUp() override {
    JoinPagesFixture::SetUp();
    ASSERT_TRUE(call("Join/Internet/StartInternetJoin"));
    list = internet.getListModel();
    ASSERT_NE(list, nullptr);
  }
  KsListBoxData* list = nullptr;
};

// Over an empty list the page says what a full update is doing and then why
// the list stayed empty: no servers, or the master server not reached. The
// screen shows the key's lexicon text, "InternetStatus".
TEST_F(InternetJoinPageTest, TheStatusSaysSearchingAndThenWhyTheListIsEmpty) {
  auto* status = dynamic_cast<glyx::WstringData*>(system.find("Join/Internet/InternetStatus"));
  ASSERT_NE(status, nullptr);
  // No lexicon is loaded: a key's text is the key.
  auto shown = [&] {
    std::string narrow;
    for (const char16_t* c = status->text(); c && *c; ++c) narrow += static_cast<char>(*c);
    return narrow;
  };
  EXPECT_EQ(shown(), "") << "nothing asked yet";
  ASSERT_TRUE(call("Join/Internet/UpdateInternetServers"));
  EXPECT_EQ(shown(), InternetJoinPage::c_searchingText);
  manager.onBrowsingState(matchmaking::BrowseListing);
  EXPECT_EQ(shown(), InternetJoinPage::c_searchingText);
  manager.onBrowsingState(matchmaking::BrowseListFailed);
  EXPECT_EQ(shown(), InternetJoinPage::c_unreachableText);
  browser.updating = false;
  internet.update(0.1f);
  EXPECT_EQ(shown(), InternetJoinPage::c_unreachableText);

  browser.updating = true;
  ASSERT_TRUE(call("Join/Internet/UpdateInternetServers"));
  EXPECT_EQ(shown(), InternetJoinPage::c_searchingText) << "a new update forgets the failure";
  browser.updating = false;
  internet.update(0.1f);
  EXPECT_EQ(shown(), InternetJoinPage::c_noServersText);

  browser.updating = true;
  ASSERT_TRUE(call("Join/Internet/UpdateInternetServers"));
  addServer({"Alpha", "10.0.0.5"}, false);
  internet.update(0.1f);
  EXPECT_EQ(shown(), "");
}

TEST_F(InternetJoinPageTest, SelectingTheSameServerTwiceSendsOneQueryAtItsQueryPort) {
  knownServer("10.0.0.5", 23000, "14567");
  addServer({"Alpha", "10.0.0.5"}, false);
  select(*list, 0);
  browser.calls.clear();
  ASSERT_TRUE(call("Join/Internet/SelectInternetServer"));
  ASSERT_TRUE(call("Join/Internet/SelectInternetServer"));
  EXPECT_EQ(browser.callsStarting("aux"), std::vector<std::string>{"aux gamespy 10.0.0.5 23000 5"});
  EXPECT_EQ(cell(*list, InternetJoinPage::c_pingColumn, 0), "9999");
  EXPECT_EQ(menu.highlights, 2);
  EXPECT_EQ(info.getIpPortText(), "10.0.0.5:14567");
  EXPECT_EQ(info.getNameText(), "> Alpha");
}

TEST_F(InternetJoinPageTest, AnEmptySelectionQueriesNothingAndPlaysNoSound) {
  select(*list, 0);  // the list is empty
  browser.calls.clear();
  call("Join/Internet/SelectInternetServer");
  EXPECT_TRUE(browser.calls.empty());
  EXPECT_EQ(menu.highlights, 0);
}

TEST_F(InternetJoinPageTest, ThePanelInTheInternetMenuReselectsEveryFifteenSeconds) {
  addServer({"Alpha", "10.0.0.5"}, false);
  select(*list, 0);
  info.showServerInfo = true;
  menu.multiplayerMenu = 2;
  const int before = menu.highlights;
  for (int frame = 0; frame < 15; ++frame) internet.update(1.0f);
  EXPECT_EQ(menu.highlights, before) << "15 s do not yet exceed the period";
  internet.update(1.0f);
  EXPECT_EQ(menu.highlights, before + 1);
  for (int frame = 0; frame < 16; ++frame) internet.update(1.0f);
  EXPECT_EQ(menu.highlights, before + 2);
  // Only one query for the unchanged selection.
  EXPECT_EQ(browser.callsStarting("aux").size(), 1u);

  menu.multiplayerMenu = 1;  // the LAN menu: no re-selection, the timer rests
  for (int frame = 0; frame < 40; ++frame) internet.update(1.0f);
  EXPECT_EQ(menu.highlights, before + 2);
  EXPECT_EQ(internet.refreshTimer, 0.0f);
}

TEST_F(InternetJoinPageTest, AnUnansweredAddedServerTimesOutAfterSixSeconds) {
  internet.setDefaultIp("10.0.0.9", 14600);
  ASSERT_TRUE(call("Join/AddServer/AddServer"));
  EXPECT_TRUE(internet.addPending);
  EXPECT_EQ(browser.callsStarting("aux"), std::vector<std::string>{"aux gamespy 10.0.0.9 0 5"});
  EXPECT_EQ(options.saves, 1);
  for (int frame = 0; frame < 12; ++frame) internet.update(0.5f);
  EXPECT_TRUE(menu.errors.empty());
  internet.update(0.5f);
  internet.update(0.5f);
  EXPECT_EQ(menu.errors, std::vector<std::string>{"ADD_SERVER_TIME_OUT"});
  EXPECT_FALSE(internet.addPending);
  for (int frame = 0; frame < 20; ++frame) internet.update(0.5f);
  EXPECT_EQ(menu.errors.size(), 1u) << "the request is not repeated";
}

TEST_F(InternetJoinPageTest, AnAddedServerThatAnswersIsSelected) {
  addServer({"Alpha", "10.0.0.5"}, false);
  internet.setDefaultIp("10.0.0.9", 14600);
  call("Join/AddServer/AddServer");
  addServer({"Added", "10.0.0.9", "14600"}, false);
  EXPECT_FALSE(internet.addPending);
  EXPECT_EQ(list->selected, 1);
  for (int frame = 0; frame < 20; ++frame) internet.update(0.5f);
  EXPECT_TRUE(menu.errors.empty());
}

TEST_F(InternetJoinPageTest, AddingAnAddressTheListsShowAlready) {
  addServer({"Alpha", "10.0.0.5"}, false);
  addServer({"Beta", "10.0.0.6"}, false);
  addServer({"Home", "192.168.1.4"}, true);
  browser.calls.clear();

  internet.setDefaultIp("10.0.0.6", 14567);  // on the internet list: selected, not queried
  call("Join/AddServer/AddServer");
  EXPECT_EQ(list->selected, 1);
  EXPECT_FALSE(internet.addPending);

  internet.setDefaultIp("192.168.1.4", 14999);  // on the LAN list
  call("Join/AddServer/AddServer");
  EXPECT_EQ(menu.errors, std::vector<std::string>{"ADD_SERVER_ALREADY_EXISTS_LOCAL"});
  EXPECT_FALSE(internet.addPending);
  EXPECT_TRUE(browser.callsStarting("aux").empty());
}

TEST_F(InternetJoinPageTest, RefreshDuringAFullUpdateStopsItSavesAndRequeriesLastToFirst) {
  ASSERT_TRUE(call("Join/Internet/UpdateInternetServers"));
  EXPECT_TRUE(internet.updating);
  knownServer("10.0.0.5", 23000, "14567");
  knownServer("10.0.0.6", 23001, "14567");
  addServer({"Alpha", "10.0.0.5"}, false);
  addServer({"Beta", "10.0.0.6"}, false);
  browser.calls.clear();
  filter.calls.clear();

  ASSERT_TRUE(call("Join/Internet/RefreshInternetServers"));
  EXPECT_FALSE(internet.updating);
  EXPECT_EQ(filter.calls, std::vector<std::string>{"saveFilters"});
  EXPECT_EQ(browser.calls, (std::vector<std::string>{"stop gamespy", "aux gamespy 10.0.0.6 23001 5",
                                                     "aux gamespy 10.0.0.5 23000 5"}));
  for (int32_t entry = 0; entry < 2; ++entry) EXPECT_EQ(cell(*list, InternetJoinPage::c_pingColumn, entry), "9999");
  // The ping cell keeps the row's colour.
  float red = 0, green = 0, blue = 0, alpha = 0;
  list->getCellColor(InternetJoinPage::c_pingColumn, 0, red, green, blue, alpha);
  EXPECT_NE(red, 1.0f);
}

TEST_F(InternetJoinPageTest, ASortDuringAnUpdateEmptiesTheListButTheMirrorKeepsAll) {
  menu.internet = true;
  call("Join/Internet/UpdateInternetServers");
  addServer({"Alpha", "10.0.0.5"}, false);
  addServer({"Beta", "10.0.0.6"}, false);
  info.numServers = 2;
  ASSERT_TRUE(call("Headings/SortPingDesc"));
  EXPECT_EQ(entryCount(*list), 0);
  EXPECT_EQ(entryCount(*internet.getMirrorModel()), 2);
  EXPECT_EQ(cell(*internet.getMirrorModel(), InternetJoinPage::c_nameColumn, 1), "> Beta");
  EXPECT_EQ(info.numServers, 0);
  EXPECT_EQ(browser.callsStarting("sort"), std::vector<std::string>{"sort gamespy down ping 0"});

  menu.internet = false;  // the sorts act only for the internet list
  call("Headings/SortServerAsc");
  EXPECT_EQ(browser.callsStarting("sort").size(), 1u);
}

TEST_F(InternetJoinPageTest, TheEndOfAnUpdateSwitchesMirroringOff) {
  call("Join/Internet/UpdateInternetServers");
  internet.update(0.1f);
  EXPECT_TRUE(internet.updating);
  browser.updating = false;
  internet.update(0.1f);
  EXPECT_FALSE(internet.updating);
  addServer({"Late", "10.0.0.7"}, false);
  EXPECT_EQ(entryCount(*internet.getMirrorModel()), 0);
}

TEST_F(InternetJoinPageTest, ACacheRecordAddsOneRowAndOneServerOnce) {
  browser.join.reset();
  for (bool open : {false, true}) {
    if (open) browser.openServerBrowser();
    for (int run = 0; run < 2; ++run) {
      internet.beginServerRecord();
      internet.setRecordHostname("Alpha");
      internet.setRecordHostip("10.0.0.5");
      internet.setRecordHostport("14567");
      internet.setRecordQueryport("23000");
      internet.setRecordNumPlayers("4");
      internet.setRecordMaxPlayers("32");
      internet.endServerRecord();
    }
  }
  ASSERT_EQ(entryCount(*list), 1);
  EXPECT_EQ(cell(*list, InternetJoinPage::c_nameColumn, 0), "> Alpha");
  EXPECT_EQ(cell(*list, InternetJoinPage::c_addressColumn, 0), "10.0.0.5");
  EXPECT_EQ(cell(*list, InternetJoinPage::c_portColumn, 0), "14567");
  ASSERT_EQ(browser.join->serverCount, 1u);
  matchmaking::ServerData* server = browser.join->findServer("10.0.0.5", 23000);
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server->service, "gamespy");
  EXPECT_EQ(server->info.getValue("hostport"), "14567");

  // No usable name: no row, but the server is known.
  internet.setRecordHostname("(NONE)");
  internet.setRecordHostip("10.0.0.8");
  internet.endServerRecord();
  EXPECT_EQ(entryCount(*list), 1);
  EXPECT_NE(browser.join->findServer("10.0.0.8", 23000), nullptr);
}

// ---- joining ----

class InternetJoinTest : public InternetJoinPageTest {
 protected:
  void SetUp() override {
    InternetJoinPageTest::SetUp();
    addServer({"Alpha", "1.2.3.4", "14567", "3", "32", "40", "Forge"}, false);
    addServer({"Base", "1.2.3.5", "14567", "3", "32", "40", "Kestal"}, false);
  }
};

TEST_F(InternetJoinTest, AnotherModsServerDuringAGameRestartsWithTheReconnectPassword) {
  app.game = true;
  menu.sessionKind = 2;
  select(*list, 0);
  call("Join/Internet/JoinInternetGame");
  EXPECT_EQ(internet.joinConfirm, 1) << "a running session asks first";
  EXPECT_TRUE(application.restarts.empty());
  internet.joinConfirm = 2;
  call("Join/Internet/JoinInternetGame");
  EXPECT_EQ(internet.joinConfirm, 0);
  EXPECT_EQ(application.restarts,
            std::vector<std::string>{"+joinServer 1.2.3.4:14567 +isInternet 1 +reconnectPassword \"pw\"|Forge"});
  EXPECT_FALSE(app.dedicated);
  EXPECT_EQ(menu.sessionKind, 2);
  EXPECT_EQ(options.saves, 1);
}

TEST_F(InternetJoinTest, TheReconnectPasswordIsQuotedAndLeftOutWhenItWouldAddOptions) {
  app.game = true;
  menu.sessionKind = 2;
  internet.joinConfirm = 2;
  select(*list, 0);
  for (const char* password : {"a b", "x\" +hostServer 1", "x +hostServer 1", "x\ny"}) {
    app.reconnectPassword = password;
    internet.joinConfirm = 2;
    call("Join/Internet/JoinInternetGame");
  }
  EXPECT_EQ(application.restarts,
            (std::vector<std::string>{"+joinServer 1.2.3.4:14567 +isInternet 1 +reconnectPassword \"a b\"|Forge",
                                      "+joinServer 1.2.3.4:14567 +isInternet 1 +reconnectPassword \"\"|Forge",
                                      "+joinServer 1.2.3.4:14567 +isInternet 1 +reconnectPassword \"\"|Forge",
                                      "+joinServer 1.2.3.4:14567 +isInternet 1 +reconnectPassword \"\"|Forge"}));
}

TEST_F(InternetJoinTest, ServerTextThatIsNoAddressAndPortRestartsNothing) {
  app.game = true;
  menu.sessionKind = 2;
  internet.joinConfirm = 2;
  addServer({"Gamma", "1.2.3.6", "14567 +hostServer 1", "3", "32", "40", "Forge"}, false);
  addServer({"Delta", "1.2.3.7 +restart", "14567", "3", "32", "40", "Forge"}, false);
  addServer({"Epsilon", "1.2.3.8", "99999", "3", "32", "40", "Forge"}, false);  // no such port
  ASSERT_EQ(list->getColumnCount(), 5);
  for (int row : {2, 3, 4}) {
    select(*list, row);
    call("Join/Internet/JoinInternetGame");
  }
  EXPECT_TRUE(application.restarts.empty());
}

TEST_F(InternetJoinTest, TheAddFormNeverAddsThePassword) {
  app.game = true;
  menu.sessionKind = 2;
  internet.setDefaultIp("1.2.3.9", 14570);
  internet.addJoinConfirm = 2;
  ASSERT_TRUE(call("Join/AddServer/JoinAddServer"));
  EXPECT_EQ(application.restarts, std::vector<std::string>{"+joinServer 1.2.3.9:14570 +isInternet 1|"});
}

TEST_F(InternetJoinTest, AnEmptyAddressInTheFormStartsThePostShowDelay) {
  internet.setDefaultIp("", 14567);
  call("Join/AddServer/JoinAddServer");
  EXPECT_EQ(menu.postShowDelay, 2.0f);
  EXPECT_TRUE(application.restarts.empty());
  EXPECT_TRUE(menu.pending.empty());
}

TEST_F(InternetJoinTest, TheBaseModUnderAnExpansionRestartsIntoTheBaseMod) {
  app.game = true;
  app.activeMod = "Tellun1";
  internet.joinConfirm = 2;
  menu.sessionKind = 2;
  select(*list, 1);
  call("Join/Internet/JoinInternetGame");
  EXPECT_EQ(application.restarts,
            std::vector<std::string>{"+joinServer 1.2.3.5:14567 +isInternet 1 +reconnectPassword \"pw\"|Kestal"});
}

TEST_F(InternetJoinTest, TheActiveModsServerWithoutAGameJoinsInPlace) {
  menu.currentLevel = "Gold_Coast";
  select(*list, 1);
  call("Join/Internet/JoinInternetGame");
  EXPECT_TRUE(application.restarts.empty());
  EXPECT_EQ(loading.attempts, 0);
  EXPECT_EQ(menu.pending, "1.2.3.5:14567");
  EXPECT_EQ(menu.requestedMode, 3);
  EXPECT_EQ(menu.sessionKind, 2);
  EXPECT_TRUE(menu.internet);
  EXPECT_EQ(loading.loadState, 1);
  EXPECT_EQ(loading.transition, 2);
  EXPECT_EQ(loading.errorText, u"<BRIEFING_CONNECT> 1.2.3.5:14567");
  EXPECT_EQ(menu.levelName, "Gold_Coast");
  EXPECT_TRUE(app.clients.empty()) << "the client waits for the loading screen";

  internet.startClient();
  EXPECT_EQ(app.clients, std::vector<std::string>{"1.2.3.5:14567 Ann 0 secret"});
  EXPECT_FALSE(app.returnToMenu);
}

TEST_F(InternetJoinTest, TheFiltersSkipMarkOnlyEndsASelection) {
  filter.skip = true;
  select(*list, 0);
  call("Join/Internet/JoinInternetGame");
  EXPECT_TRUE(application.restarts.empty());
  EXPECT_TRUE(menu.pending.empty());
  EXPECT_FALSE(filter.skip);
}

}  // namespace
}  // namespace orka::ks::testing
