// The skirmish and single-player screens through their registered functions:
// the level list, selection, a start in place and through a restart, the
// launch after a restart, the end-of-game functions and the loading screen's.
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "glyx/ActionNodes.h"
#include "glyx/CompositeActions.h"
#include "glyx/EventFilters.h"
#include "glyx/MenuText.h"
#include "glyx/Node.h"
#include "glyx/NumberData.h"
#include "glyx/SliderNode.h"
#include "glyx/StringData.h"
#include "glyx/VariableActions.h"
#include "menus/KsButtonNodes.h"
#include "menus/KsListBoxNode.h"
#include "menus/KsPictureNodes.h"
#include "menus/KsTextNode.h"
#include "menus/HostPage.h"
#include "menus/KsListBoxData.h"
#include "menus/KsMenu.h"
#include "tests/menus/menuhost/KsMenuTestSupport.h"
#include "tests/menus/singleplayer/SinglePlayerWorld.h"
#include "tests/common/BuildPaths.h"

namespace orka::menus::testing {
namespace {

class SkirmishPageTest : public SinglePlayerWorld {
 protected:
  // Three levels, the middle one without single-player scripts; Harbour with an icon.
  LevelList& threeLevels() {
    addSinglePlayerLevel("Alamein");
    addLevel("Bocage", {"GameTypes/conquest.con", "Menu/thumbnail.dds"});
    addLevel("Harbour", {"SinglePlayerAxis.con", "Menu/thumbnail.dds"});
    writeDiskFile("Kestal/Levels/Harbour/Menu/init.con", "game.setServerInfoIcon Menu/harbour_icon.tga\n");
    return scanLevels();
  }
  std::string shownMap() { return getDataString(system, *page->skirmish()->mapData); }
  // Skirmish, bot ratio 2, lives 2, skill 2, the saved map Harbour.
  void standardSkirmish(int team) {
    SkirmishPage& skirmish = *page->skirmish();
    skirmish.aiSkill = skirmish.botRatio = skirmish.nrOfLives = 2;
    page->team = team;
  }
};

TEST_F(SkirmishPageTest, RegistrationPaths) {
  for (const char* name : {"Skirmish/SkirmishMap", "Skirmish/SkirmishAiSkill", "Skirmish/SkirmishBotRatio",
                           "Skirmish/SkirmishTicketRatio", "Skirmish/SkirmishNrOfLives",
                           "Skirmish/SkirmishOverallDifficulty", "Skirmish/SkirmishDifficultyLevel",
                           "Skirmish/SkirmishCustom", "Skirmish/ShowSkirmishDisconnectConfirm",
                           "Skirmish/SkirmishLevelsList", "Campaign/Team"})
    EXPECT_NE(dynamic_cast<glyx::Data*>(system.find(name)), nullptr) << name;
  for (const char* name : {"Skirmish/ScrollUpSkirmishLevelsList", "Skirmish/ScrollDownSkirmishLevelsList",
                           "Skirmish/InitSkirmish", "Skirmish/StartSkirmish", "Skirmish/SelectSkirmishLevel",
                           "ReplaySkirmish", "DoneSkirmish", "NextSkirmish", "LoadSinglePlayer",
                           "StartSinglePlayer", "CancelSinglePlayer"})
    EXPECT_NE(dynamic_cast<glyx::Function*>(system.find(name)), nullptr) << name;
  // The team under the campaign's path is the page's own.
  page->team = 1;
  EXPECT_EQ(getDataString(system, *dynamic_cast<glyx::Data*>(system.find("Campaign/Team"))), "1");
  // Columns 0 to 3.
  EXPECT_EQ(page->skirmish()->levelsList->rows.size(), 4u);
}

TEST_F(SkirmishPageTest, OnlyLevelsWithASinglePlayerSideAreListed) {
  LevelList& list = threeLevels();
  ASSERT_EQ(list.getLevelCount(), 3u);
  list.setSelected(nullptr);
  list.setCurrent(nullptr);
  EXPECT_TRUE(call("Skirmish/InitSkirmish"));
  glyx::KsListBoxData& rows = *page->skirmish()->levelsList;
  ASSERT_EQ(rows.getColumnCount(), 2);
  EXPECT_EQ(rows.getCellText(3, 0), "ALAMEIN");
  EXPECT_EQ(rows.getCellText(3, 1), "HARBOUR");
  EXPECT_EQ(rows.getWideCellText(1, 1), u"HARBOUR");
  // An icon becomes a picture cell; none leaves an empty text cell.
  EXPECT_FALSE(rows.cell(0, 0)->isPicture);
  EXPECT_EQ(rows.getCellText(0, 0), "");
  EXPECT_TRUE(rows.cell(0, 1)->isPicture);
  // The first listed level is selected and current; it has no thumbnail.
  EXPECT_EQ(list.getSelected(), list.findLevel("Alamein"));
  EXPECT_EQ(list.getCurrent(), list.findLevel("Alamein"));
  EXPECT_EQ(shownMap(), "");

  // Selection ignores case and shows the level's thumbnail.
  rows.setSelected(1);
  rows.cell(3, 1)->text = "harbour";
  EXPECT_TRUE(call("Skirmish/SelectSkirmishLevel"));
  EXPECT_EQ(list.getCurrent(), list.findLevel("Harbour"));
  EXPECT_EQ(list.getSelected(), list.findLevel("Harbour"));
  EXPECT_EQ(shownMap(), list.findLevel("Harbour")->thumbnail);
  EXPECT_NE(shownMap(), "");
  EXPECT_EQ(log.back(), "highlight sound");

  // A selected level that is not listed keeps its mark; row 0 is chosen.
  list.setSelected(list.findLevel("Bocage"));
  EXPECT_TRUE(call("Skirmish/InitSkirmish"));
  EXPECT_EQ(list.getSelected(), list.findLevel("Bocage"));
  EXPECT_EQ(list.getCurrent(), list.findLevel("Bocage"));
  EXPECT_EQ(rows.selected, 0);
}

TEST_F(SkirmishPageTest, AStartWithoutAGameRunsInPlaceWithTheTeamsRatioOrder) {
  LevelList& list = threeLevels();
  list.setCurrent(nullptr);
  EXPECT_FALSE(call("Skirmish/StartSkirmish"));
  EXPECT_TRUE(log.empty());

  starts.server = true;
  starts.serverValues = {1.5f, 30, 0.25f, 20, true};
  for (int team : {1, 2}) {
    log.clear();
    list.setCurrent(list.findLevel("Harbour"));
    standardSkirmish(team);
    EXPECT_TRUE(call("Skirmish/StartSkirmish"));
    const std::string levelPath = path("Kestal/Levels/") + "Harbour/";
    const std::string started = team == 1 ? "startSinglePlayer 1 1 3 4 5 0.5" : "startSinglePlayer 2 1 4 3 5 0.5";
    EXPECT_EQ(log, (CallLog{"saveGeneralOptions", "ok sound", "loadGeneralOptions", "levelPath " + levelPath,
                            "levelName HARBOUR", "mode 3", "session 0", "loadState 1", "loadingText Harbour",
                            "serverAddress Harbour", "loadingMode 2", "infoText LOADING_PRESS_ESCAPE_TO_CANCEL",
                            started, "infoValues 25 2 1", "resume", "updateBriefing", "returnToMenu 0"}));
    menu.sessionKind = -1;
    join.loadState = 0;
  }
  // The settings were saved with the started level as the saved map.
  EXPECT_NE(readDiskFile(settingsFile()).find("Game.setSavedSkirmishMap Harbour\n"), std::string::npos);
  HostPage& host = *frontEnd->getHostPage();
  EXPECT_EQ(host.tickets, 150);
  EXPECT_EQ(host.scoreLimit, 30);
  EXPECT_EQ(host.friendlyFire, 25);
  EXPECT_EQ(host.gameTime, 20);
}

TEST_F(SkirmishPageTest, WithAGameItAsksOnceThenRestarts) {
  LevelList& list = threeLevels();
  list.setCurrent(list.findLevel("Harbour"));
  standardSkirmish(1);
  game.exists = true;
  menu.sessionKind = 0;
  join.loadState = 3;
  EXPECT_TRUE(call("Skirmish/StartSkirmish"));
  EXPECT_EQ(page->skirmish()->showDisconnectConfirm, 1);
  EXPECT_EQ(log, (CallLog{"cancel sound"}));
  // The menu files set 2 once the player agrees and call again.
  page->skirmish()->showDisconnectConfirm = 2;
  EXPECT_TRUE(call("Skirmish/StartSkirmish"));
  EXPECT_EQ(page->skirmish()->showDisconnectConfirm, 0);
  EXPECT_EQ(callsStartingWith("restart"), (CallLog{"restart [+continueSkirmish 1] []"}));
  EXPECT_TRUE(callsStartingWith("startSinglePlayer").empty());

  // While the value is still 1 the start goes on too.
  log.clear();
  page->skirmish()->showDisconnectConfirm = 1;
  EXPECT_TRUE(call("Skirmish/StartSkirmish"));
  EXPECT_EQ(page->skirmish()->showDisconnectConfirm, 1);
  EXPECT_EQ(callsStartingWith("restart"), (CallLog{"restart [+continueSkirmish 1] []"}));
}

TEST_F(SkirmishPageTest, TheLaunchAfterARestartRebuildsTheListAndStartsTheSavedMap) {
  LevelList& list = threeLevels();
  standardSkirmish(2);
  writeDiskFile(settingsFile(), "Game.setSavedSkirmishMap Harbour\nGame.setSkirmishAiSkill 4\n");
  application.restarted = true;
  page->continueSkirmish();
  // The list was built (the settings file ran) before the launch.
  EXPECT_EQ(page->skirmish()->levelsList->getColumnCount(), 2);
  EXPECT_EQ(list.getCurrent(), list.findLevel("Harbour"));
  EXPECT_EQ(callsStartingWith("startSinglePlayer"), (CallLog{"startSinglePlayer 2 1 4 3 5 1"}));

  // The folder is compared with case: no level, no start.
  log.clear();
  page->skirmish()->savedMap = "harbour";
  application.restarted = false;
  page->continueSkirmish();
  EXPECT_EQ(log, (CallLog{"loadGeneralOptions"}));
}

TEST_F(SkirmishPageTest, DoneNextAndReplay) {
  EXPECT_TRUE(call("DoneSkirmish"));
  EXPECT_TRUE(call("NextSkirmish"));
  EXPECT_EQ(log, (CallLog{"restart [+goToInterface 0] []", "restart [+goToInterface 0] []"}));
  log.clear();
  EXPECT_TRUE(call("ReplaySkirmish"));
  EXPECT_EQ(log, (CallLog{"restartMap", "clearMessages", "changeTeam 1"}));
}

TEST_F(SkirmishPageTest, TheLoadingScreensFunctions) {
  LevelList& list = threeLevels();
  list.setCurrent(list.findLevel("Alamein"));
  menu.sessionKind = 0;
  EXPECT_TRUE(call("LoadSinglePlayer"));
  EXPECT_EQ(log, (CallLog{"loadState 1", "loadingText Alamein", "serverAddress Alamein"}));
  log.clear();
  menu.sessionKind = 4;
  EXPECT_TRUE(call("LoadSinglePlayer"));
  EXPECT_EQ(log.back(), "pendingCampaignStart");
  // Shown again over the game it loaded (the round's result): nothing starts.
  log.clear();
  game.exists = true;
  EXPECT_TRUE(call("LoadSinglePlayer"));
  EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
  game.exists = false;

  log.clear();
  starts.displayBusy = true;
  EXPECT_TRUE(call("StartSinglePlayer"));
  EXPECT_TRUE(log.empty());
  starts.displayBusy = false;
  EXPECT_TRUE(call("StartSinglePlayer"));
  EXPECT_EQ(log, (CallLog{"mode 1", "start sound", "returnToMenu 0", "changeTeam 1", "loadState 3", "resume",
                          "hidePause"}));
  log.clear();
  EXPECT_TRUE(call("CancelSinglePlayer"));
  EXPECT_EQ(log, (CallLog{"leaveGame", "session -1", "mode 0", "stopMusic", "music 1", "returnToMenu 1"}));

  menu.sessionKind = 1;
  std::string level;
  bool campaign = false;
  EXPECT_TRUE(page->getSelectedLevel(level, campaign));
  EXPECT_EQ(level, "Alamein");
  EXPECT_TRUE(campaign);
}

}  // namespace
}  // namespace orka::menus::testing

namespace orka::menus::testing {
namespace {

std::string readSource(const std::string& name) {
  std::ifstream file(std::string(ORKA_SOURCE_DIR) + "/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST_F(SkirmishPageTest, TheSkirmishScreenCompilesAndNamesOnlyWhatThePagesRegister) {
  // The classes the screen uses, linked in.
  [[maybe_unused]] const glyx::ClassInfo* classes[] = {
      &glyx::NameNode::staticClassInfo(),        &glyx::CullEventActionNode::staticClassInfo(),
      &glyx::TypeEvent::staticClassInfo(),
      &glyx::ButtonEvent::staticClassInfo(),     &glyx::CallFunctionAction::staticClassInfo(),
      &glyx::SplitAction::staticClassInfo(),     &glyx::SetVariableAction::staticClassInfo(),
      &glyx::ToggleVariableAction::staticClassInfo(), &glyx::FloatData::staticClassInfo(),
      &glyx::IntData::staticClassInfo(),         &glyx::SliderNode::staticClassInfo(),
      &glyx::KsButtonNode::staticClassInfo(),    &glyx::KsNewListBoxNode::staticClassInfo(),
      &glyx::KsTextNode::staticClassInfo(),      &glyx::KsVariablePictureNode::staticClassInfo(),
      &glyx::KsListBoxData::staticClassInfo()};
  const std::string text = readSource("mods/Kestal/MenuText/Skirmish.menu");
  ASSERT_FALSE(text.empty());
  // Compiled on a system of its own, as menubuild does; the names are then looked up among the pages'.
  glyx::testing::RecordingSystem scratch;
  scratch.init();
  glyx::MenuText menus(scratch);
  ASSERT_TRUE(menus.read(text, "Skirmish.menu") && menus.finish()) << menus.error();
  for (const char* screen : {"Menu/SinglePlayer/Skirmish", "Menu/SinglePlayer/Loading",
                             "Menu/SinglePlayer/SkirmishDebriefing"})
    EXPECT_NE(scratch.find(screen), nullptr) << screen;

  const std::regex externName(R"re(extern (\w+) "([^"]+)")re");
  for (std::sregex_iterator it(text.begin(), text.end(), externName), end; it != end; ++it) {
    const std::string cls = (*it)[1], name = (*it)[2];
    glyx::Object* object = system.find(name.c_str());
    ASSERT_NE(object, nullptr) << name;
    bool fits = dynamic_cast<glyx::Data*>(object) != nullptr;
    if (cls == "Function") fits = dynamic_cast<glyx::Function*>(object) != nullptr;
    if (cls == "KsListBoxData") fits = dynamic_cast<glyx::KsListBoxData*>(object) != nullptr;
    EXPECT_TRUE(fits) << cls << " " << name;
  }
}

// The screens compiled on a system of their own and their files handed to the
// pages' system, as the game loads a compiled menu.
class SkirmishScreenTest : public SkirmishPageTest {
 protected:
  bool loadScreen(const char* screen) {
    glyx::testing::RecordingSystem scratch;
    scratch.init();
    glyx::MenuText menus(scratch);
    if (!menus.read(readSource("mods/Kestal/MenuText/Skirmish.menu"), "Skirmish.menu") || !menus.finish() ||
        !menus.saveNamedObjects())
      return false;
    system.files = scratch.files;
    return system.load(screen);
  }
};

TEST_F(SkirmishScreenTest, TheLoadingScreenReadiesTheStartOnceAsItIsShown) {
  LevelList& list = threeLevels();
  list.setCurrent(list.findLevel("Alamein"));
  menu.sessionKind = 0;
  ASSERT_TRUE(loadScreen("Menu/SinglePlayer/Loading")) << system.logText();
  system.update(0.1f);
  system.update(0.1f);
  EXPECT_EQ(log, (CallLog{"loadState 1", "loadingText Alamein", "serverAddress Alamein"}));
}

TEST_F(SkirmishScreenTest, TheSkirmishScreensFramesLeaveTheListToTheMenu) {
  LevelList& list = threeLevels();
  list.setCurrent(list.findLevel("Harbour"));
  ASSERT_TRUE(loadScreen("Menu/SinglePlayer/Skirmish")) << system.logText();
  system.update(0.1f);
  system.update(0.1f);
  // The list is built when the menu goes to the screen, not by the screen's frames.
  EXPECT_EQ(page->skirmish()->levelsList->getColumnCount(), 0);
  EXPECT_EQ(list.getCurrent(), list.findLevel("Harbour"));
}

// The menu host's frame with the pending start, over its recording application.
TEST_F(SkirmishPageTest, ThePendingCampaignStartHandsEachTeamItsValues) {
  FakeApplication app;
  KsMenuLinks hostLinks;
  hostLinks.application = &app;
  hostLinks.createSystem = [] { return new TestSystem(); };
  KsMenu host(hostLinks);
  KsMenuPages pages;
  pages.singlePlayer = page;
  host.setPages(pages);
  // The level list after the host's own.
  LevelList& list = threeLevels();
  list.setCurrent(list.findLevel("Alamein"));
  menu.sessionKind = 1;
  struct Case {
    int team, botRatio, lives, aiSkill;
    std::string start;
  };
  const Case cases[] = {{1, 2, 2, 2, "campaign Alamein Alamein  3,4,5,50"},
                        {2, 2, 2, 2, "campaign Alamein Alamein  4,3,5,50"},
                        {1, 3, 4, 4, "campaign Alamein Alamein  1,2,20,100"},
                        {2, 4, 1, 1, "campaign Alamein Alamein  3,1,1,25"},
                        {1, 1, 3, 3, "campaign Alamein Alamein  1,1,10,75"}};
  for (const Case& c : cases) {
    page->team = c.team;
    page->campaign()->setBotRatio(c.botRatio);
    page->campaign()->setNrOfLives(c.lives);
    page->campaign()->setAiSkill(c.aiSkill);
    app.calls.clear();
    host.pendingSinglePlayerStart = true;
    host.update();
    EXPECT_EQ(app.calls, (std::vector<std::string>{c.start, "pause on"})) << c.team << " " << c.botRatio;
  }
}

TEST_F(SkirmishPageTest, TheSampleLevelIsListedWithItsTexts) {
  scanLevels(std::string(ORKA_SOURCE_DIR) + "/mods/Kestal/Levels/");
  LevelInfo* harbour = levels->findLevel("Harbour");
  ASSERT_NE(harbour, nullptr);
  EXPECT_TRUE(harbour->hasSinglePlayerAllied);
  EXPECT_TRUE(harbour->hasSinglePlayerAxis);
  EXPECT_FALSE(harbour->localized);
  EXPECT_EQ(harbour->mapId, "harbour");
  EXPECT_EQ(harbour->alliedTexts[LevelInfo::Hints], "The crates give cover on the way to the second flag.");
  EXPECT_EQ(harbour->axisDebriefing[LevelInfo::MinorDefeat], "The quay fell, but most of the convoy got away.");
  EXPECT_EQ(harbour->objectiveTexts[LevelInfo::AxisDefeat], "The harbour is lost to the allied attack.");
  EXPECT_TRUE(call("Skirmish/InitSkirmish"));
  EXPECT_EQ(page->skirmish()->levelsList->findCell(3, "HARBOUR"), 0);
}

}  // namespace
}  // namespace orka::menus::testing
