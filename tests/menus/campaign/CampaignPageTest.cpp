// The campaign page over a three-level map list and a server double that
// writes the save slot: a new campaign, the save after each level, the played
// level's statistics, the finished campaign, new campaigns over a save, the
// restarts, and the debriefing's results, statistics and ways out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "engine/iofile/Win32FileSystem.h"
#include "glyx/Data.h"
#include "menus/CampaignPage.h"
#include "menus/KsListBoxData.h"
#include "menus/LevelList.h"
#include "tests/common/TempDir.h"
#include "tests/menus/MenusTestSupport.h"
#include "tests/menus/campaign/CampaignDoubles.h"

namespace orka::menus::testing {
namespace {

using glyx::KsListBoxData;

class CampaignPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path().string().empty());
    levelsPath = folder.path().string() + "/Kestal/Levels/";
    for (const char* level : {"Old_Port", "L2", "L3"}) {
      const std::filesystem::path thumbnail = levelsPath + level + "/Menu/thumbnail.tga";
      std::filesystem::create_directories(thumbnail.parent_path());
      std::ofstream(thumbnail) << "x";
    }
    disk = new tes2::io::Win32FileSystem();
    levels = std::make_unique<LevelList>(LevelSources{disk, {}, {}});
    levels->scanLevelsFolder(levelsPath);
    ASSERT_EQ(levels->getLevelCount(), 3u);
    startUp.mapListScript = "game.addLevel Old_Port\ngame.addLevel L2\ngame.addLevel L3\n";

    system.init();
    page.setLinks({&startUp, &menu, &server, &debriefing, &info, &join, &changeTeam, &options, levels.get()});
    page.setSystem(&system);
    ASSERT_TRUE(page.registerData());
    ASSERT_TRUE(page.registerFunctions());
  }
  void TearDown() override {
    levels.reset();
    disk->release();
  }

  bool call(const std::string& path) {
    auto* function = dynamic_cast<glyx::Function*>(system.find(path.c_str()));
    EXPECT_NE(function, nullptr) << path;
    return function ? function->call(system) : false;
  }
  glyx::Data* data(const std::string& path) { return dynamic_cast<glyx::Data*>(system.find(path.c_str())); }
  int intData(const std::string& path) {
    glyx::Data* found = data(path);
    EXPECT_NE(found, nullptr) << path;
    return found ? static_cast<int>(found->getFloat(system)) : -1;
  }
  std::string slotFile(const std::string& name) const {
    return folder.path().string() + "/save/Custom/2/" + name;
  }
  KsListBoxData& levelsList() { return *page.getLevelsList(); }
  float alpha(KsListBoxData& list, unsigned entry) {
    float r = 0, g = 0, b = 0, a = 0;
    list.getCellColor(0, entry, r, g, b, a);
    return a;
  }
  // The level now current played and won by the server double; the debriefing then left with "NextCampaign".
  void playCurrentLevel(const RoundFigures& round) {
    server.round = round;
    debriefing.state = 0;
    ASSERT_TRUE(call("NextCampaign"));
  }
  std::vector<std::string> statisticsColumn(KsListBoxData& list, unsigned column) {
    std::vector<std::string> cells;
    for (int i = 0; i < list.getColumnCount(); ++i) {
      const unsigned entry = static_cast<unsigned>(i);
      const std::u16string text = list.getWideCellText(column, entry);
      cells.push_back(text.empty() ? list.getCellText(column, entry) : std::string(text.begin(), text.end()));
    }
    return cells;
  }

  test::TempDir folder{"campaignpage"};
  std::string levelsPath;
  tes2::io::Win32FileSystem* disk = nullptr;
  std::unique_ptr<LevelList> levels;
  glyx::testing::SoundSystem system;
  FakeOwner owner;
  FakeStartUp startUp{folder.path().string()};
  FakeCampaignMenu menu{startUp};
  FakeDebriefing debriefing;
  FakeInfo info;
  FakeJoin join;
  FakeChangeTeam changeTeam;
  FakeOptions options;
  CampaignPage page{&owner};
  FakeCampaignServer server{startUp, page};
};

TEST_F(CampaignPageTest, DataListsAndFunctionsAreRegisteredUnderTheirPaths) {
  for (const char* path :
       {"Campaign/CampaignMap", "Campaign/CampaignAiSkill", "Campaign/CampaignTicketRatio",
        "Campaign/CampaignOverallDifficulty", "Campaign/CampaignCustom", "Campaign/NewCampaignFlag",
        "Campaign/DisableContinueCampaign", "Campaign/FinishedCampaign", "Campaign/ShowCampaignDisconnectConfirm",
        "Campaign/ShowCampaignConfirm", "CampaignVictory", "Campaign/InitCampaign", "Campaign/StartCampaign",
        "Campaign/SelectCampaignLevel", "Campaign/SelectCampaign", "Campaign/NewCampaign",
        "Campaign/ContinueCampaign", "Campaign/ScrollDownCampaignStatisticsList", "ReplayCampaign", "DoneCampaign",
        "NextCampaign"})
    EXPECT_NE(system.find(path), nullptr) << path;
  EXPECT_EQ(system.find("Campaign/CampaignLevelsList"), page.getLevelsList());
  EXPECT_EQ(system.find("Campaign/CampaignStatisticsList"), page.getStatisticsList());
  EXPECT_EQ(page.getLevelsList()->rows.size(), 3u);
  EXPECT_EQ(page.getStatisticsList()->rows.size(), 3u);

  // Bound data reach the page's variables; the debriefing's result has no path.
  data("Campaign/CampaignBotRatio")->setFloat(system, 4);
  data("CampaignVictory")->setFloat(system, 9);
  EXPECT_EQ(page.getBotRatio(), 4);
  EXPECT_EQ(page.getCampaignVictory(), 9);
}

TEST_F(CampaignPageTest, OverallDifficultyUsesTheSinglePrecisionThird) {
  for (auto [sum, expected] : std::vector<std::pair<int, int>>{{1, 8}, {2, 16}, {3, 25}, {6, 50}, {12, 100}}) {
    page.setAiSkill(sum);
    page.setBotRatio(0);
    page.setNrOfLives(0);
    page.updateOverallDifficulty();
    EXPECT_EQ(page.getOverallDifficulty(), expected) << sum;
  }
}

TEST_F(CampaignPageTest, ACampaignRunsFromNewThroughEachSaveToFinished) {
  // New: no save, the first level, one row.
  ASSERT_TRUE(call("Campaign/InitCampaign"));
  ASSERT_GE(startUp.scripts.size(), 2u);
  EXPECT_EQ(startUp.scripts[0], CampaignPage::c_mapListScript);
  EXPECT_EQ(startUp.scripts[1], slotFile("campaign.con"));
  EXPECT_TRUE(page.isNewCampaign());
  EXPECT_FALSE(page.isFinished());
  EXPECT_EQ(startUp.currentLevel, "Old_Port");
  // The current row: the record's upper-cased name as key and in column 2.
  ASSERT_EQ(levelsList().getColumnCount(), 1);
  EXPECT_EQ(levelsList().getCellText(2, 0), "OLD PORT");
  EXPECT_EQ(levelsList().getWideCellText(0, 0), u"OLD PORT");
  EXPECT_EQ(page.getLevelTitle(), u"OLD PORT");
  EXPECT_EQ(alpha(levelsList(), 0), 1.0f);
  EXPECT_EQ(intData("Campaign/DisableContinueCampaign"), 1);
  EXPECT_EQ(levels->getCurrent(), levels->findLevel("Old_Port"));
  EXPECT_EQ(page.getMapText(), levels->findLevel("Old_Port")->thumbnail);
  EXPECT_EQ(getDataString(system, *data("Campaign/CampaignMap")), levels->findLevel("Old_Port")->thumbnail);

  // Started with no game: the level is prepared here, no restart.
  ASSERT_TRUE(call("Campaign/StartCampaign"));
  EXPECT_TRUE(startUp.restarts.empty());
  EXPECT_EQ(page.getCampaignId(), 2);
  EXPECT_EQ(menu.sessionKind, 1);
  EXPECT_EQ(menu.interfaceId, 1);
  EXPECT_EQ(menu.mode, 3);
  EXPECT_EQ(owner.saves, 1);
  EXPECT_EQ(options.saves, 1);
  EXPECT_EQ(join.loadMode, 3);
  EXPECT_EQ(join.infoText, u"LOADING_PRESS_ESCAPE_TO_CANCEL");

  // Level 1 won with a major victory: 1 hit of 4 shots.
  RoundFigures won;
  won.victoryType = 2;
  won.winner = 2;
  won.score = 12;
  won.kills = 3;
  won.deaths = 1;
  won.fired = {{"Rifle", 4}};
  won.hits = {{"Rifle", 1}};
  playCurrentLevel(won);
  ASSERT_EQ(startUp.restarts.size(), 1u);
  EXPECT_EQ(startUp.restarts[0], "+continueCampaign 1 +campaignProfile \"Custom\" +campaignId 2 +newCampaign 0");
  std::string save = test::readWholeFile(slotFile("campaign.con"));
  EXPECT_EQ(save.substr(0, save.find('\n')), "game.setCurrentLevel \"L2\"");

  ASSERT_TRUE(call("Campaign/InitCampaign"));
  EXPECT_FALSE(page.isNewCampaign());
  // A played row: the map list's entry in column 2, looked up with blanks for "_".
  ASSERT_EQ(levelsList().getColumnCount(), 2);
  EXPECT_EQ(levelsList().getCellText(2, 0), "Old_Port");
  EXPECT_EQ(levelsList().getWideCellText(0, 0), u"Old Port");
  EXPECT_EQ(alpha(levelsList(), 0), 0.5f);
  EXPECT_EQ(levelsList().getCellText(2, 1), "L2");
  EXPECT_EQ(alpha(levelsList(), 1), 1.0f);
  EXPECT_EQ(levelsList().selected, 1);
  EXPECT_EQ(intData("Campaign/DisableContinueCampaign"), 0);

  // Level 1's statistics once its row is chosen.
  levelsList().setSelected(0);
  ASSERT_TRUE(call("Campaign/SelectCampaignLevel"));
  EXPECT_EQ(statisticsColumn(*page.getStatisticsList(), 0),
            (std::vector<std::string>{"DEBRIEFING_MAJOR_VICTORY", "STATISTICS_SCORE", "STATISTICS_KILLS",
                                      "STATISTICS_DEATHS", "STATISTICS_SHOTS_FIRD", "STATISTICS_HITS",
                                      "STATISTICS_HITRATIO", "STATISTICS_VEHICLES_DESTROYED"}));
  EXPECT_EQ(statisticsColumn(*page.getStatisticsList(), 1),
            (std::vector<std::string>{"", "12", "3", "1", "4", "1", "25%", "0"}));
  EXPECT_EQ(menu.sounds.back(), "highlight");
  EXPECT_EQ(levels->getCurrent(), levels->findLevel("Old_Port"));
  ASSERT_FALSE(menu.statisticsLoads.empty());
  EXPECT_EQ(menu.statisticsLoads.back(), "Custom/2/Old_Port");

  // The next level shows no statistics, even from an older file of it.
  std::ofstream(slotFile("L2.con")) << "playerStats.setScore 99\n";
  levelsList().setSelected(1);
  ASSERT_TRUE(call("Campaign/SelectCampaignLevel"));
  EXPECT_EQ(page.getStatisticsList()->getColumnCount(), 0);

  // Levels 2 and 3: the campaign is finished.
  page.launchCampaign("Custom", 2, false);
  playCurrentLevel(won);
  page.launchCampaign("Custom", 2, false);
  EXPECT_EQ(startUp.currentLevel, "L3");
  playCurrentLevel(won);
  save = test::readWholeFile(slotFile("campaign.con"));
  EXPECT_EQ(save.substr(0, save.find('\n')), "game.setCurrentLevel \"\"");

  ASSERT_TRUE(call("Campaign/InitCampaign"));
  EXPECT_TRUE(page.isFinished());
  EXPECT_EQ(intData("Campaign/FinishedCampaign"), 1);
  ASSERT_EQ(levelsList().getColumnCount(), 3);
  EXPECT_EQ(levelsList().getCellText(2, 2), "L3");
  EXPECT_EQ(alpha(levelsList(), 2), 0.5f);

  const size_t restarts = startUp.restarts.size();
  const int32_t kind = menu.sessionKind;
  ASSERT_TRUE(call("Campaign/StartCampaign"));
  EXPECT_EQ(intData("Campaign/ShowCampaignConfirm"), 1);
  EXPECT_EQ(startUp.restarts.size(), restarts);
  EXPECT_EQ(menu.sessionKind, kind);
  EXPECT_EQ(menu.sounds.back(), "cancel");
}

TEST_F(CampaignPageTest, ALostLevelWithoutShotsShowsItsDefeatAndARatioOfNought) {
  std::filesystem::create_directories(slotFile(""));
  std::ofstream(slotFile("campaign.con")) << "game.setCurrentLevel \"L2\"\n";
  std::ofstream(slotFile("Old_Port.con")) << "playerStats.setVictoryType 1\nplayerStats.setWinner 1\n";
  ASSERT_TRUE(page.initCampaign());
  levelsList().setSelected(0);
  ASSERT_TRUE(page.selectCampaignLevel());
  const std::vector<std::string> labels = statisticsColumn(*page.getStatisticsList(), 0);
  const std::vector<std::string> values = statisticsColumn(*page.getStatisticsList(), 1);
  ASSERT_EQ(labels.size(), 8u);
  EXPECT_EQ(labels[0], "DEBRIEFING_MINOR_DEFEAT");
  EXPECT_EQ(values[6], "0%");

  // A draw is a draw whoever is named the winner; an unknown type shows no text.
  std::ofstream(slotFile("Old_Port.con")) << "playerStats.setVictoryType 0\nplayerStats.setWinner 1\n";
  ASSERT_TRUE(page.selectCampaignLevel());
  EXPECT_EQ(statisticsColumn(*page.getStatisticsList(), 0)[0], "DEBRIEFING_DRAW");
  std::ofstream(slotFile("Old_Port.con")) << "playerStats.setVictoryType 7\n";
  ASSERT_TRUE(page.selectCampaignLevel());
  EXPECT_EQ(statisticsColumn(*page.getStatisticsList(), 0)[0], "");
}

TEST_F(CampaignPageTest, NewCampaignOverASaveAsksOnceThenEmptiesTheSlot) {
  ASSERT_TRUE(page.initCampaign());
  startUp.currentLevel = "Old_Port";
  page.launchCampaign("Custom", 2, true);
  playCurrentLevel({});
  ASSERT_TRUE(std::filesystem::exists(slotFile("campaign.con")));
  ASSERT_TRUE(std::filesystem::exists(slotFile("Old_Port.con")));
  ASSERT_TRUE(page.initCampaign());
  ASSERT_FALSE(page.isNewCampaign());
  ASSERT_EQ(levelsList().getColumnCount(), 2);
  EXPECT_EQ(intData("Campaign/DisableContinueCampaign"), 0);

  ASSERT_TRUE(call("Campaign/NewCampaign"));
  EXPECT_EQ(page.getShowCampaignConfirm(), 1);
  EXPECT_TRUE(std::filesystem::exists(slotFile("campaign.con")));

  ASSERT_TRUE(call("Campaign/NewCampaign"));
  EXPECT_EQ(page.getShowCampaignConfirm(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path().string() + "/save/Custom/2"));
  EXPECT_TRUE(page.isNewCampaign());
  EXPECT_EQ(startUp.currentLevel, "Old_Port");
  EXPECT_EQ(levelsList().getColumnCount(), 1);
  EXPECT_EQ(intData("Campaign/DisableContinueCampaign"), 1);
  EXPECT_EQ(options.loads, 1);
}

TEST_F(CampaignPageTest, NewCampaignOnAFinishedCampaignStartsTheFirstLevel) {
  std::filesystem::create_directories(slotFile(""));
  std::ofstream(slotFile("campaign.con")) << "game.setCurrentLevel \"\"\n";
  ASSERT_TRUE(page.initCampaign());
  ASSERT_TRUE(page.isFinished());
  page.setShowCampaignConfirm(1);  // the player agreed
  ASSERT_TRUE(call("Campaign/NewCampaign"));
  EXPECT_FALSE(page.isFinished());
  EXPECT_EQ(startUp.currentLevel, "Old_Port");
  EXPECT_EQ(menu.sessionKind, 1);
  EXPECT_EQ(page.getCampaignId(), 2);
}

TEST_F(CampaignPageTest, WithAGameLoadedASavedCampaignRestartsKeepingItsSave) {
  std::filesystem::create_directories(slotFile(""));
  std::ofstream(slotFile("campaign.con")) << "game.setCurrentLevel \"L2\"\n";
  ASSERT_TRUE(page.initCampaign());
  startUp.gameLoaded = true;
  ASSERT_TRUE(call("Campaign/StartCampaign"));
  ASSERT_EQ(startUp.restarts.size(), 1u);
  EXPECT_EQ(startUp.restarts[0], "+continueCampaign 1 +campaignProfile \"Custom\" +campaignId 2 +newCampaign 0");
  EXPECT_EQ(startUp.restartMods[0], "");
  EXPECT_EQ(menu.sessionKind, -1);

  // A new campaign carries its flag too.
  std::filesystem::remove(slotFile("campaign.con"));
  ASSERT_TRUE(page.initCampaign());
  ASSERT_TRUE(call("Campaign/StartCampaign"));
  EXPECT_EQ(startUp.restarts.back(), "+continueCampaign 1 +campaignProfile \"Custom\" +campaignId 2 +newCampaign 1");
}

// The start-up's parser reads a quoted value whole but begins an option at every "+".
TEST_F(CampaignPageTest, TheRestartKeepsAProfileWithBlanksAndRefusesOneWithAPlus) {
  startUp.gameLoaded = true;
  menu.profile = "Field Team";
  ASSERT_TRUE(page.initCampaign());
  ASSERT_TRUE(call("Campaign/StartCampaign"));
  ASSERT_EQ(startUp.restarts.size(), 1u);
  EXPECT_EQ(startUp.restarts[0], "+continueCampaign 1 +campaignProfile \"Field Team\" +campaignId 2 +newCampaign 1");
  debriefing.state = 0;
  ASSERT_TRUE(call("NextCampaign"));
  ASSERT_EQ(startUp.restarts.size(), 2u);
  EXPECT_EQ(startUp.restarts[1], "+continueCampaign 1 +campaignProfile \"Field Team\" +campaignId 2 +newCampaign 0");

  // "+campaignId 1" inside the name would reach the next process as an option.
  menu.profile = "A +campaignId 1";
  ASSERT_TRUE(page.initCampaign());
  ASSERT_TRUE(call("Campaign/StartCampaign"));
  debriefing.state = 0;
  ASSERT_TRUE(call("NextCampaign"));
  EXPECT_EQ(startUp.restarts.size(), 2u);
}

TEST_F(CampaignPageTest, StartingOverAJoinedGameAsksOnce) {
  ASSERT_TRUE(page.initCampaign());
  menu.sessionKind = 2;
  join.loadState = 1;
  startUp.gameLoaded = true;
  ASSERT_TRUE(call("Campaign/StartCampaign"));
  EXPECT_EQ(page.getShowDisconnectConfirm(), 1);
  EXPECT_TRUE(startUp.restarts.empty());
  page.setShowDisconnectConfirm(2);
  ASSERT_TRUE(call("Campaign/StartCampaign"));
  EXPECT_EQ(page.getShowDisconnectConfirm(), 0);
  EXPECT_EQ(startUp.restarts.size(), 1u);
}

TEST_F(CampaignPageTest, WithoutACurrentLevelStartAndNextAnswerFalse) {
  startUp.mapListScript = "game.addLevel Nowhere\n";
  ASSERT_TRUE(page.initCampaign());
  EXPECT_EQ(levels->getCurrent(), nullptr);
  EXPECT_EQ(levelsList().getColumnCount(), 0);
  EXPECT_FALSE(call("Campaign/StartCampaign"));
  EXPECT_FALSE(call("NextCampaign"));
  EXPECT_TRUE(startUp.restarts.empty());
}

TEST_F(CampaignPageTest, LaunchGivesTheInfoMenuTheSidesFirstThirdAndFourthTexts) {
  levels->setCurrent(levels->findLevel("Old_Port"));
  levels->setAlliedCampaign("A1");
  levels->setAlliedSkirmish("A2");
  levels->setAlliedObjectives("A3");
  levels->setAlliedHints("A4");
  levels->setAxisCampaign("X1");
  levels->findLevel("Old_Port")->briefingPicture = "Menu/brief.tga";
  startUp.mapListScript = "game.addLevel Old_Port\n";
  ASSERT_TRUE(page.initCampaign());

  page.launchCampaign("Custom", 2, true);
  EXPECT_EQ(info.texts, (std::vector<std::u16string>{u"A1", u"A3", u"A4"}));
  EXPECT_EQ(info.picture, "Menu/brief.tga");
  EXPECT_EQ(menu.levelName, "OLD PORT");
  EXPECT_EQ(menu.music.back(), 2);
  EXPECT_FALSE(startUp.returnToMenu);

  page.launchCampaign("Custom", 1, true);
  EXPECT_EQ(info.texts[0], u"X1");
}

TEST_F(CampaignPageTest, AProfileThatIsNoFolderNameReachesNoSaveFile) {
  std::filesystem::create_directories(folder.path().string() + "/save/x/2");
  std::ofstream(folder.path().string() + "/save/x/2/keep.con") << "x";
  menu.profile = "../save/x";
  ASSERT_TRUE(page.initCampaign());
  page.setShowCampaignConfirm(1);
  ASSERT_TRUE(call("Campaign/NewCampaign"));
  levelsList().setSelected(0);
  ASSERT_TRUE(call("Campaign/SelectCampaignLevel"));
  debriefing.state = 0;
  ASSERT_TRUE(call("DoneCampaign"));
  EXPECT_TRUE(startUp.deleted.empty());
  EXPECT_TRUE(std::filesystem::exists(folder.path().string() + "/save/x/2/keep.con"));
  for (const std::string& script : startUp.scripts) EXPECT_EQ(script.find("save/"), std::string::npos) << script;
  EXPECT_TRUE(menu.statisticsLoads.empty());
  EXPECT_TRUE(server.saves.empty());
}

// ---- the debriefing ----

TEST_F(CampaignPageTest, ResultClassesMapToTheirTitlesAndSubtitles) {
  const std::vector<std::tuple<int32_t, std::string, std::string>> cases = {
      {0, "DEBRIEFING_ALLIED_MINOR_VICTORY", "DEBRIEFING_ALLIED_VICTORY"},
      {1, "DEBRIEFING_ALLIED_TOTAL_VICTORY", "DEBRIEFING_ALLIED_VICTORY"},
      {5, "DEBRIEFING_AXIS_MAJOR_VICTORY", "DEBRIEFING_AXIS_VICTORY"},
      {6, "DEBRIEFING_AXIS_MINOR_VICTORY", "DEBRIEFING_AXIS_VICTORY"},
      {9, "DEBRIEFING_ALLIED_MINOR_DEFEAT", "DEBRIEFING_ALLIED_DEFEAT"},
      {10, "DEBRIEFING_AXIS_TOTAL_DEFEAT", "DEBRIEFING_AXIS_DEFEAT"},
      {15, "DEBRIEFING_AXIS_MINOR_DEFEAT", "DEBRIEFING_AXIS_DEFEAT"},
  };
  for (const auto& [victory, title, subtitle] : cases) {
    page.setCampaignVictory(victory);
    debriefing.state = 2;
    ASSERT_TRUE(call("DoneCampaign"));
    EXPECT_EQ(debriefing.title, wide(title)) << victory;
    EXPECT_EQ(debriefing.subtitle, wide(subtitle)) << victory;
    EXPECT_EQ(debriefing.state, 3);
  }
  // Showing a result neither saves nor restarts.
  EXPECT_TRUE(server.saves.empty());
  EXPECT_TRUE(startUp.restarts.empty());
}

TEST_F(CampaignPageTest, AVictoryPlaysTheWinMusicADefeatTheCampaignLoseMusicOnce) {
  ASSERT_TRUE(page.initCampaign());
  page.setCampaignVictory(2);
  debriefing.state = 2;
  page.doneCampaign();
  EXPECT_EQ(menu.music, (std::vector<int32_t>{3}));
  debriefing.state = 2;
  page.doneCampaign();  // the flag is spent
  EXPECT_EQ(menu.music.size(), 1u);

  menu.debriefingMusic = true;
  menu.music.clear();
  page.setCampaignVictory(8);
  debriefing.state = 2;
  page.nextCampaign();
  EXPECT_EQ(menu.music, (std::vector<int32_t>{4}));
}

TEST_F(CampaignPageTest, DebriefingStatisticsSortTheDestroyedTemplates) {
  CampaignTotals& totals = server.totals;
  totals.name = "Ann";
  totals.team = 2;
  totals.score = 40;
  totals.kills = 7;
  totals.deaths = 2;
  totals.bulletsFired = {{"Rifle", 8}, {"KnifeAllies", 5}, {"KnifeAxis", 5}};
  totals.bulletsGivingDamage = {{"Rifle", 3}, {"KnifeAllies", 5}};
  totals.vehiclesDestroyed = {{"TankA", 2}, {"PlaneA", 1}, {"CarA", 1}, {"GunA", 1}, {"Bunker", 3},
                              {"ArmouredCarA", 4}, {"Missing", 9}, {"CarrierA", 1}, {"ShipA", 1}};
  server.kinds = {{"TankA", {0, 0}},   {"PlaneA", {6, 2}},       {"CarA", {4, 0}},      {"GunA", {8, 0}},
                  {"Bunker", {15, 0}}, {"ArmouredCarA", {17, 0}}, {"CarrierA", {12, 1}}, {"ShipA", {10, 1}}};
  page.fillDebriefingStatistics();
  EXPECT_EQ(statisticsColumn(debriefing.statistics, 0),
            (std::vector<std::string>{"DEBRIEFING_BULLETS_FIRED", "DEBRIEFING_BULLETS_HIT", "DEBRIEFING_HIT_RATIO", "",
                                      "DEBRIEFING_OVERALL_VEHICLES_DESTROYED", "DEBRIEFING_TANKS_DESTROYED",
                                      "DEBRIEFING_AIRPLANES_DESTROYED", "DEBRIEFING_SUPPORT_VEHICLES_DESTROYED",
                                      "DEBRIEFING_STATIONARY_WEAPONS_DESTROYED", "DEBRIEFING_CARRIERS_DESTROYED",
                                      "DEBRIEFING_DESTROYERS_DESTROYED"}));
  // Knives count nowhere, the armoured car and the unknown template neither; type 15 is stationary.
  EXPECT_EQ(statisticsColumn(debriefing.statistics, 1),
            (std::vector<std::string>{"8", "3", "37%", "", "10", "2", "1", "1", "4", "1", "1"}));

  EXPECT_EQ(debriefing.players.getColumnCount(), 1);
  EXPECT_EQ(debriefing.players.getCellText(2, 0), "Ann");
  EXPECT_EQ(debriefing.players.getCellText(3, 0), "40");
  EXPECT_EQ(debriefing.players.getCellText(4, 0), "7");
  EXPECT_EQ(debriefing.players.getCellText(5, 0), "2");
  EXPECT_TRUE(debriefing.players.cell(1, 0)->isPicture);

  // Battleships and submarines add their rows only above 0; a refill starts afresh.
  totals.vehiclesDestroyed = {{"BattleshipA", 1}, {"SubA", 2}};
  server.kinds = {{"BattleshipA", {11, 1}}, {"SubA", {13, 1}}};
  page.fillDebriefingStatistics();
  const std::vector<std::string> labels = statisticsColumn(debriefing.statistics, 0);
  ASSERT_EQ(labels.size(), 13u);
  EXPECT_EQ(labels[11], "DEBRIEFING_BATTLESHIPS_DESTROYED");
  EXPECT_EQ(labels[12], "DEBRIEFING_SUBMARINES_DESTROYED");
  EXPECT_EQ(statisticsColumn(debriefing.statistics, 1)[4], "3");
  EXPECT_EQ(debriefing.players.getColumnCount(), 1);

  // Without a local player both lists are emptied, not left from the last round.
  server.hasPlayer = false;
  page.fillDebriefingStatistics();
  EXPECT_EQ(debriefing.statistics.getColumnCount(), 0);
  EXPECT_EQ(debriefing.players.getColumnCount(), 0);
}

// Counts come from files: sums beyond 32 bits are shown whole, the ratio at the 32-bit limit.
TEST_F(CampaignPageTest, StatisticsFromCorruptCountsNeitherWrapNorOverflow) {
  constexpr int32_t big = 2000000000;
  CampaignTotals& totals = server.totals;
  totals.bulletsFired = {{"Rifle", 1}};
  totals.bulletsGivingDamage = {{"Rifle", big}, {"Mg", big}};
  totals.vehiclesDestroyed = {{"TankA", big}, {"TankB", big}};
  server.kinds = {{"TankA", {0, 0}}, {"TankB", {1, 0}}};
  page.fillDebriefingStatistics();
  const std::vector<std::string> values = statisticsColumn(debriefing.statistics, 1);
  ASSERT_GE(values.size(), 6u);
  EXPECT_EQ(values[1], "4000000000");
  EXPECT_EQ(values[2], "2147483647%");
  EXPECT_EQ(values[4], "4000000000");
  EXPECT_EQ(values[5], "4000000000");

  // A played level's file the same way.
  std::filesystem::create_directories(slotFile(""));
  std::ofstream(slotFile("campaign.con")) << "game.setCurrentLevel \"L2\"\n";
  std::ofstream(slotFile("Old_Port.con")) << "playerStats.setBulletsFired Rifle 1\n"
                                          << "playerStats.setBulletsGivingDamage Rifle " << big << "\n"
                                          << "playerStats.setBulletsGivingDamage Mg " << big << "\n";
  ASSERT_TRUE(page.initCampaign());
  levelsList().setSelected(0);
  ASSERT_TRUE(page.selectCampaignLevel());
  const std::vector<std::string> level = statisticsColumn(*page.getStatisticsList(), 1);
  ASSERT_EQ(level.size(), 8u);
  EXPECT_EQ(level[5], "4000000000");
  EXPECT_EQ(level[6], "2147483647%");
}

TEST_F(CampaignPageTest, DoneCampaignSavesUnlessAShownDefeat) {
  ASSERT_TRUE(page.initCampaign());
  page.setCampaignVictory(9);
  debriefing.state = 2;
  ASSERT_TRUE(call("DoneCampaign"));  // shows the defeat
  ASSERT_TRUE(call("DoneCampaign"));
  EXPECT_TRUE(server.saves.empty());
  ASSERT_EQ(startUp.restarts.size(), 1u);
  EXPECT_EQ(startUp.restarts[0], "+goToInterface 1");

  // Left before its result was shown, the same defeat is saved.
  debriefing.state = 0;
  ASSERT_TRUE(call("DoneCampaign"));
  EXPECT_EQ(server.saves, (std::vector<std::string>{"Custom"}));

  // A shown victory is saved; a client game saves nothing but still restarts.
  page.setCampaignVictory(2);
  debriefing.state = 3;
  ASSERT_TRUE(call("DoneCampaign"));
  EXPECT_EQ(server.saves.size(), 2u);
  server.server = false;
  debriefing.state = 0;
  ASSERT_TRUE(call("DoneCampaign"));
  EXPECT_EQ(server.saves.size(), 2u);
  EXPECT_EQ(startUp.restarts.size(), 4u);
}

TEST_F(CampaignPageTest, NextCampaignAfterTheShownResultReturnsToTheFrontEndWithoutARestart) {
  std::filesystem::create_directories(slotFile(""));
  std::ofstream(slotFile("campaign.con")) << "game.setCurrentLevel \"L2\"\n";
  ASSERT_TRUE(page.initCampaign());
  menu.sessionKind = 1;
  menu.mode = 1;
  debriefing.state = 3;
  ASSERT_TRUE(call("NextCampaign"));
  EXPECT_TRUE(startUp.restarts.empty());
  EXPECT_TRUE(server.saves.empty());
  EXPECT_EQ(menu.mode, 0);
  EXPECT_EQ(menu.sessionKind, -1);
  EXPECT_TRUE(page.isBackToFrontEnd());
  EXPECT_EQ(menu.music, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(startUp.pauses, (std::vector<bool>{false}));
  EXPECT_TRUE(startUp.returnToMenu);
  // The save is read again and names the level.
  EXPECT_EQ(startUp.currentLevel, "L2");
  EXPECT_EQ(levelsList().getColumnCount(), 2);
}

TEST_F(CampaignPageTest, ReplayClearsTheDebriefingAndRestartsTheMap) {
  debriefing.state = 3;
  ASSERT_TRUE(call("ReplayCampaign"));
  EXPECT_EQ(debriefing.state, 0);
  EXPECT_EQ(server.mapRestarts, 1);
  EXPECT_EQ(menu.messageClears, 1);
  EXPECT_TRUE(changeTeam.active);
}

}  // namespace
}  // namespace orka::menus::testing
