// The server filter: the field expressions and ping texts it compiles, the
// filtered list request it sends, and the ping, custom game and switch tests
// that the matchmaking manager applies through it to every server.
#include "menus/join/FilterPage.h"

#include "glyx/StringData.h"
#include "menus/MenuModList.h"
#include "tests/menus/join/JoinDoubles.h"

namespace orka::ks::testing {
namespace {

using glyx::KsListBoxData;

TEST(FilterExpression, FieldTextsCompileToQueryTerms) {
  struct Row {
    const char* key;
    const char* text;
    const char* op;
    bool numeric;
    const char* expected;  // "" invalid
  };
  const Row rows[] = {
      {"hostname", "abc", "~", false, "hostname LIKE 'abc%'"},
      {"hostname", "=abc", "~", false, "hostname='abc'"},
      {"hostname", "!=abc", "~", false, "hostname!='abc'"},
      {"hostname", "~=a*c", "~", false, "hostname LIKE 'a%c'"},
      {"hostname", "abc*", "~", false, "hostname LIKE 'abc%'"},
      {"hostname", "'my server'", "~", false, "hostname LIKE 'my server%'"},
      {"numplayers", "8", ">", true, "numplayers>8"},
      {"numplayers", ">= 8", ">", true, "numplayers>=8"},
      {"numplayers", "4 and <10", ">", true, "numplayers>4 and numplayers<10"},
      {"numplayers", "eight", ">", true, ""},
      {"numplayers", "<", ">", true, ""},
      {"hostname", " ", "~", false, ""},
      {"numplayers", " ", ">", true, ""},
      // The nearer conjunction: no term is lost.
      {"hostname", "ab or cd and ef", "~", false,
       "hostname LIKE 'ab%' or hostname LIKE 'cd%' and hostname LIKE 'ef%'"},
      {"hostname", "ab and cd or ef", "~", false,
       "hostname LIKE 'ab%' and hostname LIKE 'cd%' or hostname LIKE 'ef%'"},
      // A conjunction with nothing behind it.
      {"hostname", "abc and ", "~", false, ""},
      {"numplayers", "4 or ", ">", true, ""},
      // A conjunction inside quotes belongs to the value.
      {"mapname", "'rock and roll'", "~", false, "mapname LIKE 'rock and roll%'"},
      // A backslash would add keys to the master server's request; control characters have no place in it.
      {"gametype", "a\\gamename\\b", "~", false, ""},
      {"hostname", "'my \\final\\ server'", "~", false, ""},
      {"hostname", "ab or c\\d", "~", false, ""},
      {"mapname", "'is\tland'", "~", false, ""},
      {"mapname", "is\x01land", "~", false, ""},
      {"hostname", "x\x7f", "~", false, ""},
  };
  for (const Row& row : rows)
    EXPECT_EQ(FilterPage::buildFieldExpression(row.key, row.text, row.op, row.numeric), row.expected) << row.text;
}

TEST(FilterExpression, PingTextsGiveComparisonAndLimit) {
  struct Row {
    const char* text;
    int32_t compare;
    int32_t limit;
  };
  const Row rows[] = {
      {"100", PCLess, 100},  {"<=80", PCAtMost, 80}, {">= 50", PCAtLeast, 50}, {"=40", PCEqual, 40},
      {"< 5", PCLess, 5},    {">70", PCGreater, 70}, {"5", PCNone, -1},        {"0", PCNone, -1},
      {"<0", PCNone, -1},    {"abc", PCNone, -1},    {"==5", PCNone, -1},      {"<", PCNone, -1},
      {"", PCNone, -1},      {"<x9", PCNone, -1},
  };
  for (const Row& row : rows) {
    const PingFilter ping = FilterPage::parsePingFilter(row.text);
    EXPECT_EQ(ping.compare, row.compare) << row.text;
    EXPECT_EQ(ping.limit, row.limit) << row.text;
  }
}

class ModListDouble final : public menus::IMenuModList {
 public:
  std::vector<menus::MenuModInfo> getModList() override { return mods; }
  std::string getModId() override { return "Kestal"; }

  std::vector<menus::MenuModInfo> mods{{"Kestal", "Kestal", "", "1.0", "", ""},
                                       {"XMod", "X", "../../Mods/XMod/serverInfo.tga", "0.2", "", ""},
                                       {"My_Mod", "My_Mod", "", "1", "", ""}};
};

class FilterPageTest : public JoinPagesFixture {
 protected:
  void SetUp() override {
    JoinPagesFixture::SetUp();
    FilterPageLinks filterLinks;
    filterLinks.menu = &menu;
    filterLinks.application = &application;
    filterLinks.browser = &browser;
    filterLinks.internet = &internet;
    filterLinks.mods = &mods;
    filterLinks.profileName = [] { return std::string("Tester"); };
    page.setLinks(filterLinks);
    page.setSystem(&system);
    ASSERT_TRUE(page.registerData());
    ASSERT_TRUE(page.registerFunctions());
    links.filterPage = &page;
    info.setLinks(links);
    internet.setLinks(links);
    lan.setLinks(links);
    ASSERT_TRUE(call("Join/Internet/StartInternetJoin"));
    list = internet.getListModel();
    browser.calls.clear();
  }
  // Five texts as the player typed them into the fields.
  void type(const std::string& server, const std::string& players, const std::string& ping,
            const std::string& gameType, const std::string& map) {
    page.serverData->setString(system, server.c_str());
    page.playersData->setString(system, players.c_str());
    page.pingData->setString(system, ping.c_str());
    page.gameTypeData->setString(system, gameType.c_str());
    page.mapData->setString(system, map.c_str());
  }
  void addNamed(const std::string& name, const std::string& ping, const std::string& gameName = "Kestal") {
    TestServer server{name, "10.0.0." + std::to_string(++m_hosts)};
    server.ping = ping;
    server.gameName = gameName;
    addServer(server, false);
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (int i = 0; i < list->getColumnCount(); ++i) out.push_back(cell(*list, InternetJoinPage::c_nameColumn, i));
    return out;
  }

  ModListDouble mods;
  FilterPage page;
  KsListBoxData* list = nullptr;
  int m_hosts = 0;
};

TEST_F(FilterPageTest, TextFiltersGoToTheMasterServerAsOneExpression) {
  addNamed("Old", "30");
  type("abc", "8", "", "", "island");
  ASSERT_TRUE(call("Filter/Filter"));
  EXPECT_EQ(browser.calls,
            (std::vector<std::string>{"stop gamespy",
                                      "info gamespy (hostname LIKE 'abc%' and numplayers>8 and mapname LIKE "
                                      "'island%') 1"}));
  EXPECT_TRUE(names().empty());
  EXPECT_EQ(page.serverText, "abc");
  EXPECT_EQ(page.pingCompare, PCNone);
  EXPECT_TRUE(menu.errors.empty());
  // The join call that ends the filter's own selection does nothing else.
  EXPECT_TRUE(page.skipNextSelection);
  EXPECT_TRUE(call("Join/Internet/JoinInternetGame"));
  EXPECT_FALSE(page.skipNextSelection);
}

TEST_F(FilterPageTest, AnInvalidTextShowsTheErrorAndSendsNothing) {
  for (const char* ping : {"abc", "5", "<0"}) {
    addNamed("Old", "30");
    browser.calls.clear();
    menu.errors.clear();
    page.pingCompare = PCLess;
    page.pingLimit = 50;
    type("abc", "", ping, "", "");
    ASSERT_TRUE(call("Filter/Filter"));
    EXPECT_EQ(menu.errors, std::vector<std::string>{"ERROR_INVALID_FILTER"}) << ping;
    EXPECT_TRUE(browser.calls.empty()) << ping;
    EXPECT_TRUE(names().empty()) << "the list was emptied first";
    EXPECT_EQ(page.pingLimit, -1);
    EXPECT_EQ(page.pingCompare, PCNone);
    EXPECT_EQ(page.pingText, ping);
  }
  const std::pair<const char*, const char*> playersAndMap[] = {{"eight", ""}, {"", "a\\gamename\\b"}};
  for (const auto& [players, map] : playersAndMap) {
    menu.errors.clear();
    type("", players, "", "", map);
    ASSERT_TRUE(call("Filter/Filter"));
    EXPECT_EQ(menu.errors, std::vector<std::string>{"ERROR_INVALID_FILTER"}) << players << map;
    EXPECT_TRUE(browser.calls.empty()) << players << map;
  }
}

TEST_F(FilterPageTest, APingTextAloneAsksForTheFullListAndFiltersEachServer) {
  type("", "", "<100", "", "");
  ASSERT_TRUE(call("Filter/Filter"));
  EXPECT_EQ(browser.callsStarting("info"), std::vector<std::string>{});
  EXPECT_EQ(browser.callsStarting("full"), std::vector<std::string>{"full gamespy"});
  EXPECT_EQ(page.pingCompare, PCLess);
  EXPECT_EQ(page.pingLimit, 100);
  addNamed("Slow", "120");
  addNamed("Fast", "80");
  addNamed("Edge", "100");
  EXPECT_EQ(names(), std::vector<std::string>{"> Fast"});

  // "ApplyFilter" with five empty texts drops the ping filter too.
  type("", "", "", "", "");
  ASSERT_TRUE(call("Filter/ApplyFilter"));
  EXPECT_EQ(page.pingCompare, PCNone);
  EXPECT_EQ(page.pingLimit, -1);
  addNamed("Slow again", "120");
  EXPECT_EQ(names().back(), "> Slow again");
}

TEST_F(FilterPageTest, CustomGameAndSwitchesDropServersBeforeTheyBecomeRows) {
  KsListBoxData* games = page.getCustomGameList();
  ASSERT_EQ(games->getColumnCount(), 4) << "the all row and three mods";
  EXPECT_EQ(games->getCellText(FilterPage::c_keyColumn, 0), "FILTER_ALL");
  EXPECT_EQ(games->getCellText(FilterPage::c_keyColumn, 2), "X");
  EXPECT_NE(games->getCellPicture(FilterPage::c_iconColumn, 2), nullptr);

  page.setCustomGameFilter("X");
  addNamed("Other", "20", "Kestal");
  addNamed("Ours", "20", "X");
  EXPECT_EQ(names(), std::vector<std::string>{"> Ours"});

  page.setCustomGameFilter("FILTER_ALL");
  addNamed("Any", "20", "Kestal");
  EXPECT_EQ(names().back(), "> Any");

  // The switches: no password, dedicated only.
  page.setNonPasswordOnlyFilter(true);
  page.setDedicatedOnlyFilter(true);
  matchmaking::ServerValues locked;
  locked.hostname = "Locked";
  locked.address = "10.1.0.1";
  locked.hostport = "14567";
  locked.password = "1";
  locked.dedicated = "yes";
  locked.gameId = "Kestal";
  browser.addServerRow(locked, false);
  matchmaking::ServerValues listen = locked;
  listen.hostname = "Listen";
  listen.address = "10.1.0.2";
  listen.password = "0";
  listen.dedicated = "no";
  browser.addServerRow(listen, false);
  matchmaking::ServerValues open = listen;
  open.hostname = "Open";
  open.address = "10.1.0.3";
  open.dedicated = "yes";
  browser.addServerRow(open, false);
  EXPECT_EQ(names(), (std::vector<std::string>{"> Ours", "> Any", "> Open"}));
}

TEST_F(FilterPageTest, TheCustomGameChoiceFollowsTheListKeys) {
  KsListBoxData* games = page.getCustomGameList();
  EXPECT_EQ(games->getWideCellText(FilterPage::c_titleColumn, 3), u"<My Mod>");
  EXPECT_EQ(games->getCellText(FilterPage::c_keyColumn, 3), "My_Mod");
  page.setCustomGameFilter("My_Mod");
  EXPECT_EQ(page.customGameKey, "My_Mod");
  EXPECT_EQ(page.customGameTitle, u"<My Mod>");
  EXPECT_EQ(games->selected, 3);
  // A key no row carries (a mod no longer installed) keeps the choice.
  page.setCustomGameFilter("Gone");
  EXPECT_EQ(page.customGameKey, "My_Mod");
  EXPECT_EQ(games->selected, 3);
  // The list made again selects the chosen key's row.
  page.fillCustomGameFilterList();
  EXPECT_EQ(games->selected, 3);
  // Picking a row in the list.
  games->setSelected(2);
  ASSERT_TRUE(call("Filter/SelectCustomGameFilter"));
  EXPECT_EQ(page.customGameKey, "X");
  EXPECT_EQ(page.customGameTitle, u"<X>");
}

}  // namespace
}  // namespace orka::ks::testing
