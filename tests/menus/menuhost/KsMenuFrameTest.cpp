// The menu host's frame: pending starts and connections, the menu step, the
// start stage and the interfaces the command line opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/KsMenu.h"
#include "menus/LevelList.h"
#include "tests/menus/menuhost/KsMenuTestSupport.h"

namespace orka::menus::testing {
namespace {

using Strings = std::vector<std::string>;

TEST_F(MenuHostTest, PendingSinglePlayerStartRunsTheLevelOnce) {
  struct Case {
    bool campaign;
    int32_t side;
    const char* start;
  };
  const Case cases[] = {{false, 0, "single Midway Ann 1,2,3,4"},
                        {false, 1, "single Midway Ann 2,1,3,4"},
                        {true, 1, "campaign Midway Midway Ann 2,1,3,4"}};
  build();
  for (const Case& c : cases) {
    app.calls.clear();
    singlePlayer.campaign = c.campaign;
    singlePlayer.side = c.side;
    host->loadingTextKey = "LOADING_MIDWAY";
    host->pendingSinglePlayerStart = true;
    host->update();
    EXPECT_EQ(app.calls, (Strings{c.start, "pause on"}));
    EXPECT_FALSE(host->pendingSinglePlayerStart);
    EXPECT_EQ(join.loadingText, u"LOADING_MIDWAY");  // no lexicon knows the key
    EXPECT_EQ(join.loadPhase, 5);
    EXPECT_EQ(join.loadState, 2);
    host->update();
    EXPECT_EQ(app.calls.size(), 2u);
  }
}

TEST_F(MenuHostTest, ASkippedUpdateLeavesThePendingStart) {
  build();
  host->skipNextUpdate = true;
  host->pendingSinglePlayerStart = true;
  host->update();
  EXPECT_TRUE(app.calls.empty());
  EXPECT_FALSE(host->skipNextUpdate);
  host->update();
  EXPECT_FALSE(host->pendingSinglePlayerStart);
}

TEST_F(MenuHostTest, PendingConnectionSetsTheConnectionType) {
  struct Case {
    bool internet;
    int32_t setting;
    bool succeeds;
    std::vector<int32_t> types;
  };
  const Case cases[] = {{false, 2, true, {5}}, {true, 1, true, {2}}, {true, 4, true, {5}},
                        {true, 0, true, {}},   {true, 5, true, {}},  {true, 2, false, {}}};
  build();
  for (const Case& c : cases) {
    game.connectionTypes.clear();
    app.calls.clear();
    app.menuActive = true;
    app.reconnectSucceeds = c.succeeds;
    info.briefings = 0;
    host->joinIsInternet = c.internet;
    generalOptions.setting = c.setting;
    join.pendingConnection = true;
    host->update();
    EXPECT_EQ(app.calls, Strings{"reconnect 10.0.0.7:14567 secret"});
    EXPECT_EQ(game.connectionTypes, c.types) << c.internet << " " << c.setting;
    EXPECT_EQ(info.briefings, c.succeeds ? 1 : 0);
    EXPECT_EQ(app.menuActive, !c.succeeds);
    EXPECT_FALSE(join.pendingConnection);
  }
}

TEST_F(MenuHostTest, MenuStepRunsTimersVolumesAndPages) {
  build();
  host->requestedMode = 1;
  host->sessionKind = 2;
  host->splashTime = 1.5f;
  host->isMainMenu = false;
  host->menuStep(0.1f, 3.0f);
  EXPECT_EQ(host->requestedMode, 0);  // nothing loads: back to the front end
  EXPECT_FLOAT_EQ(sound.masterVolume, 0.8f);
  EXPECT_FLOAT_EQ(sound.streamTime, 0.3f);
  EXPECT_FLOAT_EQ(soundOptions.musicTime, 0.3f);
  ASSERT_EQ(sound.groupVolumes.size(), 1u);  // joined a server: game sounds silent
  EXPECT_EQ(sound.groupVolumes[0], (std::pair<std::string, float>{"Default", 0.0f}));
  EXPECT_FLOAT_EQ(host->splashTime, 1.4f);
  EXPECT_FALSE(host->isMainMenu);
  EXPECT_EQ(host->initEffect, 0);
  EXPECT_EQ(singlePlayer.steps, 1);
  EXPECT_EQ(internetJoin.steps, 1);
  EXPECT_EQ(lanJoin.steps, 1);
  EXPECT_EQ(app.consoleRuns, 1);

  host->splashTime = 0.95f;
  soundOptions.soundOff = true;
  host->menuStep(0.1f, 1.0f);
  EXPECT_EQ(host->splashTime, 0.0f);
  EXPECT_TRUE(host->isMainMenu);
  EXPECT_EQ(sound.masterVolume, 0.0f);
}

TEST_F(MenuHostTest, MenuStepKeepsTheLoadingScreenWhileALevelLoads) {
  build();
  app.menuActive = false;
  host->requestedMode = 1;
  join.loadingActive = true;
  host->menuStep(0.1f, 1.0f);
  EXPECT_EQ(host->requestedMode, 1);
  host->requestedMode = 3;
  join.loadState = 1;
  app.menuActive = true;
  host->menuStep(0.1f, 1.0f);
  EXPECT_EQ(host->requestedMode, 3);
  EXPECT_FALSE(host->isMainMenu);
  // The menu key during a load without a prompt returns to the front end.
  join.loadState = 3;
  host->menuStep(0.1f, 1.0f);
  EXPECT_EQ(host->requestedMode, 0);
  EXPECT_EQ(singlePlayer.steps, 1);
}

TEST_F(MenuHostTest, AMovieHoldsTheIntroEffect) {
  build();
  app.moviePlaying = true;
  host->menuStep(0.1f, 1.0f);
  EXPECT_TRUE(host->movieRunning);
  EXPECT_EQ(host->initEffect, -1);
  app.moviePlaying = false;
  host->menuStep(0.1f, 1.0f);
  EXPECT_EQ(host->initEffect, 0);
}

TEST_F(MenuHostTest, GoToInterfaceOpensThePageAndStartsTheSplash) {
  build();
  for (int32_t id : {0, 1, 5, 6, 7}) {
    host->goToInterface(id);
    EXPECT_EQ(host->initEffect, 2);
    EXPECT_TRUE(host->showBackground);
    EXPECT_EQ(host->navigate, id);
    EXPECT_EQ(host->splashTime, 2.0f);
    host->initEffect = 0;
    host->splashTime = 0.0f;
  }
  EXPECT_EQ(skirmish.shows, 1);
  EXPECT_EQ(campaign.shows, 1);
  EXPECT_EQ(internetJoin.opens, 1);
  EXPECT_EQ(lanJoin.opens, 1);
}

TEST_F(MenuHostTest, StartSetsUpOnceAndLoadsTheProfileEveryTime) {
  struct Case {
    const char* language;
    int32_t spacing;
  };
  const Case cases[] = {{"Chinese", 3}, {"Japanese", 4}, {"Korean", 5}, {"German", 0}};
  for (const Case& c : cases) {
    app.language = c.language;
    campaign.spacings.clear();
    skirmish.spacings.clear();
    build();
    host->textOffsetChinese = 3.5f;
    host->textOffsetJapanese = 4.0f;
    host->textOffsetKorean = 5.9f;
    host->start();
    host->start();
    EXPECT_TRUE(host->started);
    EXPECT_EQ(campaign.spacings, std::vector<int32_t>{c.spacing}) << c.language;
    EXPECT_EQ(skirmish.spacings, std::vector<int32_t>{c.spacing}) << c.language;
    host.reset();
  }
  EXPECT_EQ(profile.loads, 8);
}

TEST_F(MenuHostTest, SessionQueriesFollowTheSessionKind) {
  build();
  struct Case {
    int32_t kind;
    bool skirmish, campaign, hosting, session, multiplayer, singlePlayer;
  };
  const Case cases[] = {{-1, false, false, false, false, false, false}, {0, true, false, false, true, false, true},
                        {1, false, true, false, true, false, true},      {2, false, false, false, true, true, false},
                        {3, false, false, true, true, true, false},      {4, false, true, false, true, false, true}};
  for (const Case& c : cases) {
    host->sessionKind = c.kind;
    EXPECT_EQ(host->isSkirmishSession(), c.skirmish) << c.kind;
    EXPECT_EQ(host->isCampaignSession(), c.campaign) << c.kind;
    EXPECT_EQ(host->isHosting(), c.hosting) << c.kind;
    EXPECT_EQ(host->hasSession(), c.session) << c.kind;
    EXPECT_EQ(host->isMultiplayer(), c.multiplayer) << c.kind;
    EXPECT_EQ(host->isSinglePlayer(), c.singlePlayer) << c.kind;
  }
  EXPECT_TRUE(host->toggleDebugMap());
  EXPECT_FALSE(host->toggleDebugMap());
  join.showPassword = true;
  EXPECT_TRUE(host->isMenuCapturingInput());
}

TEST_F(MenuHostTest, LevelsAreFoundByFolderNameIgnoringCase) {
  build();
  LevelList levels;
  levels.readLevel("Kestal/Levels/", "Midway");
  levels.setMapId("mid");
  levels.readLevel("Mods/Other/Levels/", "Iwo_Jima");
  levels.setMapId("iwo");
  levels.readLevel("Mods/Other/Levels/", "Midway");
  levels.setMapId("mid2");
  EXPECT_EQ(host->getLevelMapId("MIDWAY"), "mid");  // the first of two with that name
  EXPECT_EQ(host->getLevelMapId("mods/other/levels/iwo_jima/"), "iwo");
  EXPECT_EQ(host->getLevelMapId("Mods/Other/Levels/Midway/"), "mid2");
  EXPECT_EQ(host->getLevelMapId("Mods/Other/Levels/Iwo_Jima"), "");
  app.currentLevel = "iwo_JIMA";
  host->selectCurrentLevel();
  EXPECT_EQ(host->getCurrentLevelMapId(), "iwo");
  app.currentLevel = "Nowhere";
  host->selectCurrentLevel();
  EXPECT_EQ(levels.getCurrent(), nullptr);
  EXPECT_EQ(host->getCurrentLevelMapId(), "");
}

TEST(KsMenuText, ConversionsUseCodePage1252) {
  EXPECT_EQ(KsMenu::toWideString("Caf\xe9 \x80"), u"Caf\u00e9 \u20ac");
  EXPECT_EQ(KsMenu::toNarrowString(u"Caf\u00e9 \u20ac"), "Caf\xe9 \x80");
  EXPECT_EQ(KsMenu::toNarrowString(u"\u65e5"), "");  // not in the code page: the conversion fails
}

}  // namespace
}  // namespace orka::menus::testing
