// The debriefing page: its registrations, the round's result by victory type
// and team, the campaign grade, the result music, the end-of-round step with
// the switch to the scoreboard, and the toggle.
#include <gtest/gtest.h>

#include <algorithm>

#include "glyx/Data.h"
#include "tests/menus/debriefing/DebriefingTestSupport.h"

namespace orka::ks::testing {
namespace {

constexpr int32_t c_skirmish = 0, c_campaign = 1, c_joined = 2;

TEST_F(DebriefingTest, RegistersItsDataListsAndToggle) {
  for (const char* path : {"ShowDebriefing", "Debriefing/DebriefingHeading", "Debriefing/DebriefingText",
                           "CampaignScore", "MaxCampaignScore", "Debriefing/ToggleDebriefing"})
    EXPECT_NE(system.find(path), nullptr) << path;
  EXPECT_EQ(system.find("Debriefing/DebriefingStatisticsList"), page.getStatisticsList());
  EXPECT_EQ(system.find("Debriefing/DebriefingList"), page.getRankingList());

  // After the model's own first stop: the statistics a stop at 200 and one without value, the ranking eight.
  glyx::KsListBoxData& statistics = *page.getStatisticsList();
  ASSERT_EQ(statistics.rows.size(), 3u);
  EXPECT_EQ(statistics.rows[1]->position, 200);
  EXPECT_FALSE(statistics.rows[2]->visible);
  std::vector<int32_t> stops;
  for (const auto& row : page.getRankingList()->rows) stops.push_back(row->position);
  EXPECT_EQ(stops, (std::vector<int32_t>{0, 25, 45, 220, 270, 320, 370, 420, 450}));

  // The round state is bound; the function reaches the page.
  auto* state = dynamic_cast<glyx::Data*>(system.find("ShowDebriefing"));
  ASSERT_NE(state, nullptr);
  page.showDebriefing = 2;
  EXPECT_EQ(state->getFloat(system), 2.0f);
  auto* toggle = dynamic_cast<glyx::Function*>(system.find("Debriefing/ToggleDebriefing"));
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->call(system));
  EXPECT_TRUE(page.toggledByPlayer);
}

TEST_F(DebriefingTest, AFailedStatisticsListLeavesTheRankingListUnmade) {
  glyx::testing::RecordingSystem other;
  ASSERT_TRUE(other.init());
  menus::AllocationFailure previous =
      menus::setAllocationFailure([](const std::string& name) { return name == "DebriefingStatisticsList"; });
  DebriefingPage failing;
  failing.setSystem(&other);
  EXPECT_FALSE(failing.registerData());
  menus::setAllocationFailure(previous);
  EXPECT_EQ(failing.getRankingList(), nullptr);
  EXPECT_EQ(other.find("Debriefing/DebriefingList"), nullptr);
}

TEST_F(DebriefingTest, TheResultFollowsVictoryTypeTeamAndPlayMode) {
  struct Case {
    int32_t mode, localTeam, winner, victoryType;
    const char* heading;
    const char* text;
  };
  const Case cases[] = {
      // A total victory tells the level's major text, the lesser victories its minor one.
      {2, 2, 2, 3, "<DEBRIEFING_TOTAL_VICTORY>", "<ALLIED_MAJOR_WIN>"},
      {2, 2, 2, 2, "<DEBRIEFING_MAJOR_VICTORY>", "<ALLIED_MINOR_WIN>"},
      {2, 2, 2, 1, "<DEBRIEFING_MINOR_VICTORY>", "<ALLIED_MINOR_WIN>"},
      {2, 1, 2, 3, "<DEBRIEFING_TOTAL_DEFEAT>", "<AXIS_MAJOR_LOSS>"},
      {2, 1, 2, 2, "<DEBRIEFING_MAJOR_DEFEAT>", "<AXIS_MINOR_LOSS>"},
      {2, 2, 1, 1, "<DEBRIEFING_MINOR_DEFEAT>", "<ALLIED_MINOR_LOSS>"},
      // No winning team is a loss; a player of no side takes the Axis texts.
      {2, 3, 0, 2, "<DEBRIEFING_MAJOR_DEFEAT>", "<AXIS_MINOR_LOSS>"},
      {2, 0, 1, 3, "<DEBRIEFING_TOTAL_DEFEAT>", "<AXIS_MAJOR_LOSS>"},
      // The objective mode ignores the degree.
      {5, 2, 2, 1, "<VICTORY>", "<OBJ_ALLIED_WIN>"},
      {5, 1, 2, 3, "<DEFEAT>", "<OBJ_AXIS_LOSS>"},
  };
  for (const Case& c : cases) {
    game.mode = c.mode;
    game.local.team = c.localTeam;
    game.victoryType = c.victoryType;
    page.showDebriefing = 0;
    page.update(c.winner);
    EXPECT_EQ(dataText("Debriefing/DebriefingHeading"), c.heading) << c.heading << " " << c.localTeam;
    EXPECT_EQ(dataText("Debriefing/DebriefingText"), c.text) << c.heading << " " << c.localTeam;
    EXPECT_EQ(page.showDebriefing, 1);
  }

  // A draw changes only the heading.
  game.victoryType = 0;
  page.update(0);
  EXPECT_EQ(dataText("Debriefing/DebriefingHeading"), "<DEBRIEFING_DRAW>");
  EXPECT_EQ(dataText("Debriefing/DebriefingText"), "<OBJ_AXIS_LOSS>");
}

TEST_F(DebriefingTest, WithoutPlayerLevelOrDecisionNothingChanges) {
  page.setHeading(u"before");
  // Undecided, and a type the score manager never gives.
  for (int32_t type : {4, 7, -1}) {
    game.victoryType = type;
    page.update(2);
  }
  game.victoryType = 3;
  game.hasLocal = false;
  page.update(2);
  game.hasLocal = true;
  levels.setCurrent(nullptr);
  page.update(2);
  EXPECT_EQ(page.showDebriefing, 0);
  EXPECT_EQ(dataText("Debriefing/DebriefingHeading"), "before");
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(menu.menuMode, -1);

  // Once the campaign page has written its result only the heartbeat stops.
  levels.setCurrent(&level);
  page.showDebriefing = 3;
  page.update(2);
  EXPECT_EQ(page.showDebriefing, 3);
  EXPECT_EQ(dataText("Debriefing/DebriefingHeading"), "before");
  EXPECT_EQ(log, (std::vector<std::string>{"stopHeartbeat"}));
}

TEST_F(DebriefingTest, TheResultMusicPlaysOncePerRoundOutsideTheCampaign) {
  menu.sessionKind = c_joined;
  game.local.team = 1;
  std::vector<std::string> music;
  // Every update stops the heartbeat, also under the campaign.
  auto update = [&](int32_t winner) {
    log.clear();
    page.update(winner);
    EXPECT_NE(std::find(log.begin(), log.end(), "stopHeartbeat"), log.end()) << "winner " << winner;
    for (const std::string& line : log)
      if (line.rfind("music", 0) == 0) music.push_back(line);
  };
  update(1);
  update(1);
  menu.preGameMusic = true;
  update(2);
  menu.sessionKind = c_campaign;
  menu.preGameMusic = true;
  update(2);
  EXPECT_EQ(music, (std::vector<std::string>{"music 3", "music 5"}));
  // The campaign keeps the flag for its own music.
  EXPECT_TRUE(menu.preGameMusic);
}

TEST_F(DebriefingTest, TheCampaignGradeFollowsTheFinalScore) {
  struct Case {
    int32_t score, allied, axis;
    const char* grade;
  };
  const Case cases[] = {{-4, 7, 10, "TOTAL_DEFEAT"},   {-3, 8, 11, "MAJOR_DEFEAT"},  {3, 8, 11, "MAJOR_DEFEAT"},
                        {4, 9, 12, "MINOR_DEFEAT"},    {9, 9, 12, "MINOR_DEFEAT"},   {10, 3, 6, "MINOR_VICTORY"},
                        {18, 3, 6, "MINOR_VICTORY"},   {19, 2, 5, "MAJOR_VICTORY"},  {23, 2, 5, "MAJOR_VICTORY"},
                        {24, 1, 4, "TOTAL_VICTORY"}};
  menu.sessionKind = c_campaign;
  game.server = true;
  game.campaign.progress = 0.375f;
  for (const Case& c : cases) {
    for (int32_t team : {2, 1}) {
      game.local.team = team;
      game.campaign.score = c.score;
      page.showDebriefing = 0;
      menu.outcome = 0;
      page.update(team);
      const std::string key = std::string("<DEBRIEFING_") + (team == 2 ? "ALLIED_" : "AXIS_") + c.grade + ">";
      EXPECT_EQ(menu.outcome, team == 2 ? c.allied : c.axis) << c.score << " team " << team;
      EXPECT_EQ(dataText("Debriefing/DebriefingText"), key) << c.score << " team " << team;
      EXPECT_EQ(page.showDebriefing, 2);
    }
  }
  EXPECT_EQ(page.campaignScore, 37);
  EXPECT_EQ(page.maxCampaignScore, 100);
  // The heading is the round's.
  EXPECT_EQ(dataText("Debriefing/DebriefingHeading"), "<DEBRIEFING_MAJOR_VICTORY>");

  // Given once: a later frame leaves the grade alone.
  menu.outcome = 0;
  page.update(1);
  EXPECT_EQ(menu.outcome, 0);
}

TEST_F(DebriefingTest, ALostCampaignWithANextLevelIsATotalDefeat) {
  menu.sessionKind = c_campaign;
  game.server = true;
  game.nextLevel = "L2";
  game.campaign.score = 30;
  game.campaign.lost = true;
  for (auto [team, code] : {std::pair{2, 7}, std::pair{1, 10}}) {
    game.local.team = team;
    page.showDebriefing = 0;
    page.update(team);
    EXPECT_EQ(menu.outcome, code);
    EXPECT_EQ(page.showDebriefing, 2);
  }
  EXPECT_EQ(dataText("Debriefing/DebriefingText"), "<DEBRIEFING_AXIS_TOTAL_DEFEAT>");

  // Not lost: no grade yet, the debriefing music once.
  log.clear();
  menu.outcome = 0;
  game.campaign.lost = false;
  page.showDebriefing = 0;
  page.update(1);
  page.update(1);
  EXPECT_EQ(menu.outcome, 0);
  EXPECT_EQ(page.showDebriefing, 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "music 6"), 1);

  // Without a server side there is no grade.
  game.server = false;
  game.nextLevel.clear();
  page.showDebriefing = 0;
  page.update(1);
  EXPECT_EQ(menu.outcome, 0);
  EXPECT_EQ(page.showDebriefing, 1);
}

TEST_F(DebriefingTest, TheResultClosesTheHudAndChoosesTheMenuFile) {
  menu.sessionKind = c_skirmish;
  page.update(2);
  EXPECT_EQ(menu.menuMode, 3);
  EXPECT_TRUE(hidden(inGame.getSoldierPage()));
  EXPECT_TRUE(hidden(inGame.getVehiclePage()));
  EXPECT_TRUE(hidden(inGame.getWeaponPage()));
  EXPECT_FALSE(ticket().showMap);
  EXPECT_NE(std::find(log.begin(), log.end(), "showKit 0"), log.end());
  EXPECT_EQ(log.back(), "spawn closed");
  menu.gameOver = true;
  page.update(2);
  EXPECT_EQ(menu.menuMode, 0);
}

TEST_F(DebriefingTest, TheScoreboardComesOnTheFirstStepPastSixSeconds) {
  menu.sessionKind = c_joined;
  for (int step = 1; step <= 13; ++step) {
    page.endOfRound(0.5f);
    ASSERT_FALSE(page.scoreboardShown) << step;
    EXPECT_EQ(menu.menuMode, 3);
  }
  EXPECT_EQ(scoreboard().state, 0);
  page.endOfRound(0.5f);
  EXPECT_TRUE(page.scoreboardShown);
  EXPECT_EQ(menu.menuMode, 1);
  EXPECT_EQ(scoreboard().state, 1);

  // Switched back by hand, the debriefing stays.
  page.toggleDebriefing();
  EXPECT_FALSE(page.scoreboardShown);
  EXPECT_EQ(page.debriefingTime, 0.0f);
  for (int step = 0; step < 20; ++step) page.endOfRound(1.0f);
  EXPECT_FALSE(page.scoreboardShown);
  page.toggleDebriefing();
  EXPECT_TRUE(page.scoreboardShown);

  page.resetRound();
  EXPECT_FALSE(page.scoreboardShown || page.toggledByPlayer);
  EXPECT_EQ(page.debriefingTime, 0.0f);
}

TEST_F(DebriefingTest, ToggleInSinglePlayerChangesOnlyTheHandSwitch) {
  menu.sessionKind = c_skirmish;
  page.debriefingTime = 2.0f;
  EXPECT_TRUE(page.toggleDebriefing());
  EXPECT_TRUE(page.toggledByPlayer);
  EXPECT_FALSE(page.scoreboardShown);
  EXPECT_EQ(page.debriefingTime, 2.0f);
  EXPECT_EQ(page.showDebriefing, 0);
  EXPECT_TRUE(log.empty());
  // A single-player round never switches to the scoreboard on its own.
  page.toggledByPlayer = false;
  for (int step = 0; step < 10; ++step) page.endOfRound(1.0f);
  EXPECT_FALSE(page.scoreboardShown);
  EXPECT_EQ(menu.menuMode, 3);
}

TEST_F(DebriefingTest, TheEndOfARoundResetsTheHudForTheNext) {
  menu.sessionKind = c_skirmish;
  page.endOfRound(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"spawn closed", "wasAlive", "musicVolume", "restartMessageCleared",
                                           "reopenAfterRespawn", "statusMessageCleared", "timer 0",
                                           "spawnTextCleared"}));
  EXPECT_FALSE(ticket().showMap);
  EXPECT_EQ(pageLog.with("updateScores ").size(), 1u);

  EXPECT_EQ(column(*page.getRankingList(), 2), (std::vector<std::string>{"Ann"}));

  // The front end when the game is over or the menu is open; the ranking is then not filled.
  page.getRankingList()->clear();
  menu.menuOpen = true;
  page.endOfRound(0.1f);
  EXPECT_EQ(menu.menuMode, 0);
  EXPECT_EQ(page.getRankingList()->getColumnCount(), 0);
}

TEST_F(DebriefingTest, TheCampaignPageWritesThroughItsFace) {
  menus::ICampaignDebriefingPage& face = page;
  face.setResultTitle(u"Title");
  face.setResultSubtitle(u"Subtitle");
  face.setState(3);
  EXPECT_EQ(dataText("Debriefing/DebriefingHeading"), "Title");
  EXPECT_EQ(dataText("Debriefing/DebriefingText"), "Subtitle");
  EXPECT_EQ(face.getState(), 3);
  EXPECT_TRUE(page.isShown());
  EXPECT_EQ(face.getPlayerList(), page.getRankingList());

  // Its ranking row stays through the end of the round.
  face.getPlayerList()->addTextCell(0, "", 1, 1, 1, 1);
  face.getPlayerList()->addTextCell(2, "campaign row", 1, 1, 1, 1);
  game.sorted = {game.local};
  page.endOfRound(0.1f);
  EXPECT_EQ(column(*page.getRankingList(), 2), (std::vector<std::string>{"campaign row"}));
}

}  // namespace
}  // namespace orka::ks::testing
