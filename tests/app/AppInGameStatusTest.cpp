// The program's answer to the in-game status step: a frame of the display's
// HUD pass over a local player with a soldier reaches the tool-tip page, the
// spawn screen, the view distance and the input hold-off through it.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/AppMenu.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/world/BlockPool.h"
#include "engine/world/Player.h"
#include "game/objects/KsSoldier.h"
#include "game/players/KsPlayer.h"
#include "game/templates/KsSoldierTemplate.h"
#include "menus/ChangeTeamPage.h"
#include "menus/GeneralOptionsPage.h"
#include "menus/PageManagers.h"
#include "menus/ToolTipPage.h"
#include "menus/VideoOptionsPage.h"
#include "tests/app/BlankMenuSystem.h"
#include "tests/engine/tool/FakeGame.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::ks {
namespace {

namespace world = tes2::world;

// A living local player whose soldier carries kit 3 while his own kit (the
// next spawn's) is 5, in a running game of the given play mode.
class AppInGameStatusFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    soldierPool().create();
    soldierTemplate = new KsSoldierTemplate();
    soldier = soldierObjectOf(soldierTemplate->createObject());
    ASSERT_NE(soldier, nullptr);
    soldier->kitType = 3;
    local = new KsPlayer();
    local->setId(3);
    local->setTeam(1);
    local->setAlive(true);
    local->setKit(5);
    local->setDefaultVehicle(soldier);
    players.addPlayer(local);
    players.setLocalPlayer(local);
    world::g_playerManager = &players;
    game = new tes2::tool::test::FakeGame();
    game->status = world::GSPlaying;
    world::g_game = game;
  }
  void TearDown() override {
    menu.reset();
    world::g_game = nullptr;
    game->release();
    world::g_playerManager = nullptr;
    local->setDefaultVehicle(nullptr);
    players.removePlayer(local);
    local->release();
    soldier->destroy();
    soldierTemplate->release();
    soldierPool().release();
  }
  // A fresh menu (the tool-tip page shows each tip once in its life) with the options set.
  void makeMenu(bool toolTips, bool radioToolTips) {
    menu.reset();
    menu.emplace(setup, [] { return new BlankMenuSystem; });
    menus::FrontEndManager* frontEnd = menu->host().getFrontEndManager();
    general = dynamic_cast<menus::GeneralOptionsPage*>(frontEnd->getGeneralOptionsPage());
    video = dynamic_cast<menus::VideoOptionsPage*>(frontEnd->getVideoOptionsPage());
    spawnScreen = dynamic_cast<ChangeTeamPage*>(menu->host().getInGameManager()->getChangeTeamPage());
    ASSERT_NE(general, nullptr);
    ASSERT_NE(video, nullptr);
    ASSERT_NE(spawnScreen, nullptr);
    ASSERT_NE(toolTipPage(), nullptr);
    general->toolTip = toolTips;
    general->radioToolTip = radioToolTips;
  }
  void frame() { menu->drawHud(0.1f, 1.0f, local, tes2::Vec3{0.0f, 0.0f, 1.0f}); }

  world::test::WorldEnvironment environment;
  KsSoldierTemplate* soldierTemplate = nullptr;
  KsSoldierImpl* soldier = nullptr;
  world::PlayerManager players;
  KsPlayer* local = nullptr;
  tes2::tool::test::FakeGame* game = nullptr;
  ks::Setup setup;
  std::optional<AppMenu> menu;
  menus::GeneralOptionsPage* general = nullptr;
  menus::VideoOptionsPage* video = nullptr;
  ChangeTeamPage* spawnScreen = nullptr;
};

TEST_F(AppInGameStatusFrame, TheFirstFrameShowsTheGameTipQueuesTheRestAndTakesTheKitFromTheSoldier) {
  struct Case {
    int32_t mode;
    bool toolTips, radioToolTips;
    int32_t shown;                 // the tip on screen; -1 none
    std::vector<int32_t> waiting;  // the queue's tip numbers
  };
  // With the radio tips on the spawn tips follow the respawn tip: the kit tip
  // is the soldier's kit 3 (tip 5), not the next spawn's kit 5 (tip 55).
  for (const Case& c : {Case{world::GPM_CONQUEST, true, false, 0, {30}},
                        Case{world::GPM_CONQUEST, true, true, 0, {30, 1, 5, 22}},
                        Case{world::GPM_TDM, true, false, -1, {30}},
                        Case{world::GPM_CONQUEST, false, false, -1, {}}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " tips " << c.toolTips << c.radioToolTips);
    makeMenu(c.toolTips, c.radioToolTips);
    game->playMode = c.mode;
    setup.mouseHoldSteps = 0;
    frame();

    ToolTipPage* tips = toolTipPage();
    const ToolTipInfo* current = tips->getCurrent();
    EXPECT_EQ(current ? current->index : -1, c.shown);
    if (current) {
      EXPECT_EQ(current->priority, 2);
      EXPECT_TRUE(current->once);
      EXPECT_FALSE(current->small);
    }
    std::vector<int32_t> waiting;
    for (const ToolTipInfo* info : tips->getPending()) waiting.push_back(info->index);
    EXPECT_EQ(waiting, c.waiting);
    EXPECT_EQ(spawnScreen->getGameKit(), 3);
    // The spawning frame holds the input off for a step.
    EXPECT_EQ(setup.mouseHoldSteps, 1);
  }
}

TEST_F(AppInGameStatusFrame, TheViewDistanceIsTheVideoOptionsShareOfTheLevelsMaximum) {
  makeMenu(false, false);
  ASSERT_NE(setup.display, nullptr);
  setup.display->viewDistance = 123.0f;
  frame();
  EXPECT_EQ(setup.getViewDistance(), 123.0f) << "no maximum yet: nothing set";
  video->baseViewDistance = 1000.0f;
  video->viewDistance = 40;
  frame();
  EXPECT_FLOAT_EQ(setup.getViewDistance(), 400.0f);
}

}  // namespace
}  // namespace orka::ks
