// The debriefing's statistics list (shots, hits, the hit ratio and the
// destroyed vehicles by group) and its ranking list (places, team icons,
// figures and medals) in single-player and multiplayer sessions.
#include <gtest/gtest.h>

#include "tests/menus/debriefing/DebriefingTestSupport.h"

namespace orka::ks::testing {
namespace {

constexpr int32_t c_skirmish = 0, c_hosting = 3;
// Vehicle types and categories as the templates give them.
constexpr int32_t c_heavyTank = 0, c_apc = 3, c_fighter = 5, c_bomber = 7, c_destroyer = 10, c_armoredCar = 17;
constexpr int32_t c_land = 0, c_sea = 1, c_air = 2;

class DebriefingListsTest : public DebriefingTest {
 protected:
  void SetUp() override {
    DebriefingTest::SetUp();
    menu.sessionKind = c_skirmish;
    game.templates[1] = {"Rifle", false, -1, -1};
    game.templates[2] = {"KnifeAllies", false, -1, -1};
    game.templates[3] = {"KnifeAxis", false, -1, -1};
  }
  std::vector<std::string> labels() { return column(*page.getStatisticsList(), 0); }
  std::vector<std::string> values() { return column(*page.getStatisticsList(), 1); }
  // The value beside a label; "<no row>" without one.
  std::string valueOf(const std::string& key) {
    const std::vector<std::string> l = labels(), v = values();
    for (size_t i = 0; i < l.size(); ++i)
      if (l[i] == "<" + key + ">") return v[i];
    return "<no row>";
  }
  DebriefingPlayer player(const std::string& name, int32_t team, int32_t score, int32_t ping, bool local = false) {
    return {name, team, score, score / 10, 2, ping, local};
  }
};

TEST_F(DebriefingListsTest, TheHitRatioIsCutTowardZeroAndKnivesCountNowhere) {
  struct Case {
    uint16_t fired, hits;
    const char* ratio;
  };
  for (const Case& c : {Case{4, 1, "25%"}, Case{8, 3, "37%"}, Case{100, 29, "29%"}, Case{0, 0, "0%"}}) {
    // The knives' entries and an unknown template add to neither sum.
    game.counts.fired = {{1, c.fired}, {2, 50}, {3, 60}, {99, 70}};
    game.counts.hits = {{1, c.hits}, {2, 40}, {3, 30}, {99, 20}};
    page.update(2);
    EXPECT_EQ(valueOf("DEBRIEFING_BULLETS_FIRED"), std::to_string(c.fired));
    EXPECT_EQ(valueOf("DEBRIEFING_BULLETS_HIT"), std::to_string(c.hits));
    EXPECT_EQ(valueOf("DEBRIEFING_HIT_RATIO"), c.ratio);
  }
}

TEST_F(DebriefingListsTest, DestroyedVehiclesGoToTheirFirstGroupAndEmptyGroupsShowNoRow) {
  game.templates[10] = {"Fighter", true, c_fighter, c_air};
  game.templates[11] = {"ArmouredCar", true, c_armoredCar, c_land};
  game.templates[12] = {"HeavyTank", true, c_heavyTank, c_land};
  game.templates[13] = {"Apc", true, c_apc, c_land};
  game.templates[14] = {"Destroyer", true, c_destroyer, c_sea};
  game.templates[15] = {"Bomber", true, c_bomber, c_land};
  // Counted: the fighter as an airplane; not: the armoured car, the bomber outside the air category,
  // the rifle (no vehicle) and an unknown id.
  game.counts.destroyed = {{10, 2}, {11, 5}, {15, 4}, {1, 6}, {77, 8}};
  page.update(2);
  EXPECT_EQ(labels(), (std::vector<std::string>{"<DEBRIEFING_BULLETS_FIRED>", "<DEBRIEFING_BULLETS_HIT>",
                                                "<DEBRIEFING_HIT_RATIO>", "", "<DEBRIEFING_OVERALL_VEHICLES_DESTROYED>",
                                                "", "<DEBRIEFING_AIRPLANES_DESTROYED>"}));
  EXPECT_EQ(values(), (std::vector<std::string>{"0", "0", "0%", "", "2", "", "2"}));

  // The list is built afresh; the overall row shows 0 and the groups follow in table order.
  game.counts.destroyed = {};
  page.update(2);
  EXPECT_EQ(valueOf("DEBRIEFING_OVERALL_VEHICLES_DESTROYED"), "0");
  EXPECT_EQ(labels().size(), 6u);
  game.counts.destroyed = {{14, 1}, {12, 3}, {13, 2}};
  page.update(2);
  const std::vector<std::string> all = labels();
  EXPECT_EQ(std::vector<std::string>(all.begin() + 6, all.end()),
            (std::vector<std::string>{"<DEBRIEFING_TANKS_DESTROYED>", "<DEBRIEFING_SUPPORT_VEHICLES_DESTROYED>",
                                      "<DEBRIEFING_DESTROYERS_DESTROYED>"}));
  EXPECT_EQ(valueOf("DEBRIEFING_OVERALL_VEHICLES_DESTROYED"), "6");

  // Multiplayer sessions leave the statistics alone.
  menu.sessionKind = c_hosting;
  game.counts.destroyed = {};
  page.update(2);
  EXPECT_EQ(valueOf("DEBRIEFING_OVERALL_VEHICLES_DESTROYED"), "6");
}

TEST_F(DebriefingListsTest, TheSinglePlayerRowShowsTheLocalPlayersPlaceAndMedal) {
  glyx::KsListBoxData& list = *page.getRankingList();
  DebriefingPlayer& local = game.local;
  local.team = 2;
  game.sorted = {player("Bob", 1, 90, 0), player("Cid", 1, 80, 0), player("Dan", 2, 70, 0), local};
  page.fillRankingList();
  ASSERT_EQ(list.getColumnCount(), 1);
  EXPECT_EQ(picture(list, 0, 0), "Debriefing/medals/empty_8x8.tga");
  EXPECT_EQ(picture(list, 7, 0), "Debriefing/medals/empty_8x8.tga");
  EXPECT_EQ(picture(list, 1, 0), "alliedTicket.tga");
  EXPECT_EQ(column(list, 2), (std::vector<std::string>{"Ann"}));
  EXPECT_EQ(column(list, 3), (std::vector<std::string>{"40"}));
  // Single player: no ping.
  EXPECT_EQ(column(list, 6), (std::vector<std::string>{""}));

  game.sorted = {local, player("Bob", 1, 20, 0)};
  page.fillRankingList();
  ASSERT_EQ(list.getColumnCount(), 1);
  EXPECT_EQ(picture(list, 0, 0), "ToolTip/1_16x16.tga");
  EXPECT_EQ(picture(list, 7, 0), "Debriefing/medals/allied_XL_gold_32x32.tga");
  const glyx::ListBoxCell* medal = list.cell(7, 0);
  ASSERT_NE(medal, nullptr);
  EXPECT_EQ(medal->width, 32);
  EXPECT_EQ(medal->xOffset, 420);

  // Without a local player the list stays as it is.
  game.hasLocal = false;
  page.fillRankingList();
  EXPECT_EQ(list.getColumnCount(), 1);
}

TEST_F(DebriefingListsTest, TheMultiplayerRankingListsTheFirstThreeWithTheirPings) {
  menu.sessionKind = c_hosting;
  glyx::KsListBoxData& list = *page.getRankingList();
  game.sorted = {player("Eve", 1, 60, 45), player("Ann", 2, 40, 80, true)};
  page.fillRankingList();
  ASSERT_EQ(list.getColumnCount(), 2);
  EXPECT_EQ(column(list, 2), (std::vector<std::string>{"Eve", "Ann"}));
  EXPECT_EQ(column(list, 6), (std::vector<std::string>{"45", "80"}));
  EXPECT_EQ(picture(list, 0, 1), "ToolTip/2_16x16.tga");
  EXPECT_EQ(picture(list, 1, 0), "axisTicket.tga");
  EXPECT_EQ(picture(list, 7, 0), "Debriefing/medals/axis_XL_gold_32x32.tga");
  EXPECT_EQ(picture(list, 7, 1), "Debriefing/medals/allied_XL_silver_32x32.tga");

  game.sorted = {player("A", 2, 9, 1), player("B", 0, 8, 2), player("C", 1, 7, 3), player("D", 2, 6, 4)};
  page.fillRankingList();
  EXPECT_EQ(column(list, 2), (std::vector<std::string>{"A", "B", "C"}));
  // A player of no side: no team icon and the empty medal whatever his place.
  EXPECT_EQ(picture(list, 1, 1), "<none>");
  EXPECT_EQ(picture(list, 7, 1), "Debriefing/medals/empty_8x8.tga");
  EXPECT_EQ(picture(list, 7, 2), "Debriefing/medals/axis_XL_bronze_32x32.tga");
}

}  // namespace
}  // namespace orka::ks::testing
