// The scoreboard over a recording GUI system and a board read from a game
// double: the rows of a crowded team, the debriefing ranks, icons, medals,
// the id column, highlights and the totals.
#include "menus/ScoreboardPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glyx/Data.h"
#include "menus/KsListBoxData.h"
#include "menus/LevelList.h"
#include "menus/MenuPage.h"
#include "tests/glyx/support/RecordingSystem.h"

namespace orka::ks {
namespace {

class BoardGame final : public IScoreboardGame {
 public:
  bool readScoreboard(ScoreboardState& out) override {
    if (!available) return false;
    out = state;
    return true;
  }
  bool available = true;
  ScoreboardState state;
};

ScoreboardPlayer player(int32_t id, int32_t team, const std::string& name) {
  ScoreboardPlayer made;
  made.id = id;
  made.team = team;
  made.name = name;
  made.alive = true;
  return made;
}

std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

class ScoreboardPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(system.init());
    ScoreboardPageLinks links;
    links.game = &game;
    links.debriefingState = [this] { return debriefing; };
    links.singlePlayer = [this] { return single; };
    links.serverTexts = [this](ScoreboardServerTexts& texts) {
      texts = server;
      return haveLevel;
    };
    page.setLinks(links);
    page.setSystem(&system);
    ASSERT_TRUE(page.registerData());
  }

  // Players in board order; the one with localId is the local player.
  void board(std::vector<ScoreboardPlayer> players, int32_t localId) {
    game.state.players = std::move(players);
    game.state.localPlayerId = localId;
    page.fill();
  }
  glyx::KsListBoxData& list(int32_t team) { return team == 2 ? *page.getAlliedList() : *page.getAxisList(); }
  std::vector<std::string> names(int32_t team) {
    std::vector<std::string> out;
    glyx::ListBoxRow* column = list(team).row(1);
    for (size_t i = 0; column && i < column->cells.size(); ++i)
      out.push_back(narrow(list(team).getWideCellText(1, static_cast<unsigned>(i))));
    return out;
  }
  std::string picture(int32_t team, unsigned column, unsigned row) {
    glyx::PictureHandle found = list(team).getCellPicture(column, row);
    return found ? system.getPictureName(found) : "<none>";
  }
  std::string data(const std::string& path) {
    auto* found = dynamic_cast<glyx::Data*>(system.find(path.c_str()));
    return found ? menus::getDataString(system, *found) : "<none>";
  }

  glyx::testing::RecordingSystem system;
  BoardGame game;
  ScoreboardPage page;
  int32_t debriefing = 0;
  bool single = false;
  bool haveLevel = true;
  ScoreboardServerTexts server{"Evening Match", "Hill 112", "10.0.0.5:14567"};
};

TEST_F(ScoreboardPageTest, RegistersItsDataAndAColumnPerCell) {
  EXPECT_EQ(data("Scoreboard/ScoreBoard"), "false");
  EXPECT_EQ(data("Scoreboard/AlliedPingTotal"), "0");
  EXPECT_NE(system.find("Scoreboard/AxisScoreboardList"), nullptr);
  for (int32_t team : {1, 2}) {
    glyx::KsListBoxData& model = list(team);
    ASSERT_EQ(model.rows.size(), static_cast<size_t>(ScoreboardPage::c_columns));
    EXPECT_EQ(model.row(1)->position, 25);
    EXPECT_EQ(model.row(12)->position, 450);
    EXPECT_EQ(model.maxVisibleLines, 25);
  }
  // The menu paint fills the board only while it is shown.
  EXPECT_FALSE(page.wantsToDraw());
  page.setState(1);
  EXPECT_TRUE(page.wantsToDraw());
  EXPECT_EQ(data("Scoreboard/ScoreBoard"), "true");
}

// A page whose list model named `failing` cannot be made, registered on the
// other system; the registration boxes it showed.
std::vector<std::string> registerWithout(const std::string& failing, glyx::testing::RecordingSystem& other,
                                         ScoreboardPage& page, bool& registered) {
  static std::vector<std::string> shown;
  static std::string name;
  shown.clear();
  name = failing;
  const menus::RegisterErrorSink previous =
      menus::setRegisterErrorSink([](const std::string&, const std::string& text) { shown.push_back(text); });
  menus::setAllocationFailure([](const std::string& made) { return made == name; });
  page.setSystem(&other);
  registered = page.registerData();
  menus::setAllocationFailure({});
  menus::setRegisterErrorSink(previous);
  return shown;
}

TEST_F(ScoreboardPageTest, WithoutTheAlliedListTheAxisListIsNotMadeAndRegistrationFails) {
  glyx::testing::RecordingSystem other;
  ASSERT_TRUE(other.init());
  ScoreboardPage failing;
  bool registered = true;
  // One box, for the list that could not be made; none for the Axis list never tried.
  EXPECT_EQ(registerWithout("AlliedScoreboardList", other, failing, registered),
            std::vector<std::string>{"Failed to register: AlliedScoreboardList in Scoreboard"});
  EXPECT_FALSE(registered);
  EXPECT_EQ(other.find("Scoreboard/AxisScoreboardList"), nullptr);
  EXPECT_EQ(other.find("Scoreboard/ServerName"), nullptr);
  EXPECT_NE(other.find("Scoreboard/AlliedPingTotal"), nullptr);
  failing.fill();  // no lists: nothing to fill, nothing breaks
}

TEST_F(ScoreboardPageTest, AnAxisListThatCannotBeMadeIsReportedAndRegistrationFails) {
  glyx::testing::RecordingSystem other;
  ASSERT_TRUE(other.init());
  ScoreboardPage failing;
  bool registered = true;
  EXPECT_EQ(registerWithout("AxisScoreboardList", other, failing, registered),
            std::vector<std::string>{"Failed to register: AxisScoreboardList in Scoreboard"});
  EXPECT_FALSE(registered);
  EXPECT_NE(other.find("Scoreboard/AlliedScoreboardList"), nullptr);
}

TEST_F(ScoreboardPageTest, ACrowdedTeamShowsItsFirst22ThenTheLocalPlayerThenStopsAt24) {
  std::vector<ScoreboardPlayer> players;
  for (int32_t n = 1; n <= 30; ++n) players.push_back(player(n, 2, "p" + std::to_string(n)));
  board(players, 28);

  std::vector<std::string> expected;
  for (int32_t n = 1; n <= 22; ++n) expected.push_back("p" + std::to_string(n));
  expected.push_back("p28");
  expected.push_back("p24");
  EXPECT_EQ(names(2), expected);
  EXPECT_TRUE(names(1).empty());
  // His row carries the local highlight.
  const glyx::ListBoxCell* own = list(2).cell(0, 22);
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->hasBackground);
  EXPECT_FLOAT_EQ(own->backgroundAlpha, 0.5f);
  EXPECT_FLOAT_EQ(own->backgroundRed, 0.0f);
  EXPECT_FLOAT_EQ(own->backgroundYOffset, -11.0f);
  EXPECT_FALSE(list(2).cell(0, 23)->hasBackground);
}

TEST_F(ScoreboardPageTest, TheLocalPlayerNeverDisplacesAnEnemyNorShowsTwice) {
  std::vector<ScoreboardPlayer> players;
  for (int32_t n = 1; n <= 22; ++n) players.push_back(player(n, 2, "a" + std::to_string(n)));
  players.push_back(player(100, 1, "enemy"));
  players.push_back(player(23, 2, "a23"));
  players.back().ping = 240;
  players.push_back(player(24, 2, "me"));
  players.back().ping = 0;
  game.state.teams[2].players = 24;
  board(players, 24);

  EXPECT_EQ(names(1), std::vector<std::string>{"enemy"});
  const std::vector<std::string> allied = names(2);
  ASSERT_EQ(allied.size(), 23u);
  EXPECT_EQ(allied[22], "me");
  // The average still holds a23's ping, shown or not, and his own once.
  EXPECT_EQ(page.getTotals(2)[4], 10);
}

TEST_F(ScoreboardPageTest, DuringTheDebriefingTheFirstTenVisitsCarryTheirRank) {
  debriefing = 1;
  std::vector<ScoreboardPlayer> players;
  for (int32_t n = 1; n <= 12; ++n) {
    ScoreboardPlayer made = player(n, n % 2 == 0 ? 2 : 1, "p" + std::to_string(n));
    made.computer = n == 12;
    players.push_back(made);
  }
  board(players, 1);

  // Visit n is row (n - 1) / 2 of its team's list.
  for (int32_t n = 1; n <= 10; ++n)
    EXPECT_EQ(picture(n % 2 == 0 ? 2 : 1, 0, static_cast<unsigned>((n - 1) / 2)),
              "ToolTip/" + std::to_string(n) + "_16x16.tga")
        << n;
  EXPECT_EQ(picture(1, 0, 5), "Debriefing/classes/dead_16x16.tga");
  EXPECT_EQ(picture(2, 0, 5), "Debriefing/classes/bot_dead_16x16.tga");
}

TEST_F(ScoreboardPageTest, ClassIconsFollowKitLifeAndController) {
  struct Case {
    int32_t kit;
    bool alive, computer;
    const char* icon;
  };
  const Case cases[] = {
      {0, true, false, "Debriefing/classes/class_scout_16x16.tga"},
      {2, true, true, "Debriefing/classes/class_bot_at_16x16.tga"},
      {5, true, false, "Debriefing/classes/class_jetpack_16x16.dds"},
      {6, true, false, "Debriefing/medals/empty_8x8.tga"},
      {1, false, false, "Debriefing/classes/dead_16x16.tga"},
      {1, false, true, "Debriefing/classes/bot_dead_16x16.tga"},
  };
  std::vector<ScoreboardPlayer> players;
  int32_t id = 0;
  for (const Case& c : cases) {
    ScoreboardPlayer made = player(++id, 1, "p");
    made.kit = c.kit;
    made.alive = c.alive;
    made.computer = c.computer;
    players.push_back(made);
  }
  board(players, 1);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(picture(1, 0, static_cast<unsigned>(i)), cases[i].icon) << i;
}

TEST_F(ScoreboardPageTest, MedalSlotsFillGoldThenSilverThenBronze) {
  struct Case {
    int32_t team, gold, silver, bronze;
    std::vector<std::string> slots;
  };
  const std::vector<Case> cases = {
      {2, 1, 0, 1, {"allied_gold", "allied_bronze", "empty"}},
      {1, 0, 2, 1, {"axis_silver", "axis_silver", "axis_bronze"}},
      {1, 0, 0, 0, {"empty", "empty", "empty"}},
  };
  for (const Case& c : cases) {
    ScoreboardPlayer made = player(1, c.team, "p");
    made.gold = c.gold, made.silver = c.silver, made.bronze = c.bronze;
    board({made}, 1);
    for (unsigned slot = 0; slot < 3; ++slot)
      EXPECT_EQ(picture(c.team, 10 + slot, 0), "Debriefing/medals/" + c.slots[slot] + "_8x8.tga") << slot;
  }
}

TEST_F(ScoreboardPageTest, TheIdColumnShowsHumansInAMultiplayerGameOnly) {
  ScoreboardPlayer human = player(7, 2, "human");
  human.alive = false;
  ScoreboardPlayer bot = player(9, 2, "bot");
  bot.computer = true;
  board({human, bot}, 7);
  EXPECT_EQ(list(2).getCellText(6, 0), "<7>");
  float red, green, blue, alpha;
  list(2).getCellColor(6, 0, red, green, blue, alpha);
  EXPECT_FLOAT_EQ(red, 0.37305f);  // a dead Allied player's colour
  EXPECT_EQ(list(2).getCellText(6, 1), "");

  single = true;
  page.fill();
  EXPECT_EQ(list(2).getCellText(6, 0), "");
  list(2).getCellColor(6, 0, red, green, blue, alpha);
  EXPECT_FLOAT_EQ(red, 1.0f);
  EXPECT_EQ(list(2).getCellText(2, 0), "0");
}

TEST_F(ScoreboardPageTest, TotalsAverageThePingAndSkipHumansNotYetInTheGame) {
  ScoreboardPlayer a = player(1, 2, "a");
  a.ping = 50;
  ScoreboardPlayer b = player(2, 2, "b");
  b.ping = 101;
  b.carriesFlag = true;
  ScoreboardPlayer loading = player(3, 2, "loading");
  loading.waiting = true;
  loading.ping = 999;
  game.state.teams[2] = {2, 40, 7, 3};
  board({a, b, loading}, 1);

  EXPECT_EQ(names(2), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(page.getTotals(2), (std::array<int32_t, 5>{2, 40, 7, 3, 75}));
  EXPECT_EQ(page.getTotals(1), (std::array<int32_t, 5>{0, 0, 0, 0, 0}));
  EXPECT_EQ(data("Scoreboard/AlliedPingTotal"), "75");
  // A flag carrier's row is marked in the team's flag colour.
  EXPECT_FLOAT_EQ(list(2).cell(0, 1)->backgroundRed, 0.03906f);
  EXPECT_EQ(data("Scoreboard/MapName"), "Hill 112");
  EXPECT_EQ(data("Scoreboard/ServerIp"), "10.0.0.5:14567");
}

TEST_F(ScoreboardPageTest, TheMapIsTheLexiconTextOfTheCurrentLevelsNameKey) {
  ScoreboardPageLinks links;
  links.game = &game;
  links.lookupText = [](const std::string& key) { return key == "BIG HILL" ? "Hill 112" : key; };
  page.setLinks(links);
  menus::LevelList levels;
  menus::LevelInfo bigHill, ridge;
  bigHill.displayName = "BIG HILL";
  bigHill.folderName = "Big_Hill";
  ridge.displayName = "NORTH RIDGE";
  ridge.folderName = "North_Ridge";

  board({player(1, 2, "a")}, 1);
  EXPECT_EQ(data("Scoreboard/MapName"), "") << "no current level: the line stays";
  levels.setCurrent(&bigHill);
  page.fill();
  EXPECT_EQ(data("Scoreboard/MapName"), "Hill 112");
  levels.setCurrent(&ridge);
  page.fill();
  EXPECT_EQ(data("Scoreboard/MapName"), "NORTH RIDGE");
}

TEST_F(ScoreboardPageTest, NothingChangesWithoutAScoreManagerOrLocalPlayer) {
  board({player(1, 2, "a")}, 1);
  game.available = false;
  board({player(2, 2, "b")}, 2);
  EXPECT_EQ(names(2), std::vector<std::string>{"a"});
  game.available = true;
  board({player(2, 2, "b")}, 5);
  EXPECT_EQ(names(2), std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace orka::ks
