// The menu host over compiled test menus: loading the menu files, switching
// the menu modes, the pointer and the typed characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/InputMaps.h"
#include "engine/io/InputState.h"
#include "glyx/EventRecord.h"
#include "glyx/PathNode.h"
#include "tests/menus/menuhost/KsMenuTestSupport.h"

namespace orka::menus::testing {
namespace {

using Strings = std::vector<std::string>;

TEST_F(MenuHostTest, LoadingTheMenuFilesPicksTheFirstMode) {
  build();
  host->loadMenuFiles(7);
  EXPECT_EQ(system->loads, 3);
  EXPECT_EQ(system->opened.front(), "Fraymark");
  EXPECT_EQ(host->loadedMenuFiles, 7);
  EXPECT_EQ(host->requestedMode, 0);
  EXPECT_FALSE(system->lazyPictureLoading);
  EXPECT_EQ(system->pictureGroup, 4);
  EXPECT_EQ(system->getRoot(), find("Fraymark"));
  // Without a renderer no server-information picture is asked for.
  EXPECT_TRUE(system->pictures.empty());
  host->paint();
  EXPECT_EQ(host->currentMode, 0);
  auto* path = dynamic_cast<glyx::PathNode*>(find("Path"));
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->getRequested(), find("FraymarkMenu"));
  EXPECT_TRUE(errors.lines().empty()) << ::testing::PrintToString(errors.lines());
}

TEST_F(MenuHostTest, ARestartedProgramStartsLoadingAndLoadsTheFrontEndAgain) {
  build();
  host->loadMenuFiles(6);
  EXPECT_EQ(host->requestedMode, 3);
  EXPECT_EQ(host->loadedMenuFiles, 6);
  host->paint();
  EXPECT_EQ(host->currentMode, 3);
  EXPECT_EQ(system->unloaded, std::vector<int32_t>{1});
  EXPECT_EQ(dynamic_cast<glyx::PathNode*>(find("Path"))->getRequested(), find("LoadMenu"));

  // "Fraymark" is in the registry since the start, so the load reads no file again.
  system->loads = 0;
  host->requestedMode = 0;
  host->paint();
  EXPECT_EQ(host->currentMode, 0);
  EXPECT_EQ(system->loads, 1);
  EXPECT_EQ(host->loadedMenuFiles, 7);
  EXPECT_EQ(system->pictureGroup, 1);

  system->loads = 0;
  host->requestedMode = 3;
  host->paint();
  host->requestedMode = 0;
  host->paint();
  EXPECT_EQ(system->loads, 0);
}

TEST_F(MenuHostTest, SwitchingModesUnloadsPictureGroupsAndMovesThePath) {
  build();
  host->loadMenuFiles(7);
  host->paint();
  auto* path = dynamic_cast<glyx::PathNode*>(find("Path"));
  ASSERT_NE(path, nullptr);
  struct Case {
    int32_t mode;
    std::vector<int32_t> unloaded;
    const char* node;
    int32_t pictureGroup;
  };
  const Case cases[] = {{1, {1, 4}, "InGame", 2}, {2, {}, "Map", 4}, {3, {1}, "LoadMenu", 4}, {0, {}, "FraymarkMenu", 1}};
  for (const Case& c : cases) {
    system->unloaded.clear();
    system->loads = 0;
    host->requestedMode = c.mode;
    host->paint();
    EXPECT_EQ(host->currentMode, c.mode);
    EXPECT_EQ(system->unloaded, c.unloaded) << c.mode;
    EXPECT_EQ(system->loads, 0) << c.mode;
    EXPECT_EQ(path->getRequested(), find(c.node)) << c.mode;
    EXPECT_EQ(system->pictureGroup, c.pictureGroup) << c.mode;
  }
  EXPECT_TRUE(errors.lines().empty()) << ::testing::PrintToString(errors.lines());
}

TEST_F(MenuHostTest, TheMapPathIsWiredToTheHudOnce) {
  build();
  host->loadMenuFiles(7);
  host->paint();
  host->paint();
  ASSERT_NE(hud, nullptr);
  ASSERT_EQ(hud->partners.size(), 1u);
  EXPECT_EQ(hud->partners[0], find("MapPath"));
  EXPECT_TRUE(host->mapPathWired);
}

TEST_F(MenuHostTest, AMissingPathNodeIsLoggedAndTheModeStillSwitches) {
  build(false);
  host->loadMenuFiles(7);
  host->paint();
  EXPECT_EQ(host->currentMode, 0);
  EXPECT_EQ(errors.lines(), (Strings{"Path::FraymarkMenu not found", "KsMenu::paint() path not found"}));
}

TEST_F(MenuHostTest, ThePointerStaysInsideTheDesignArea) {
  build();
  host->loadMenuFiles(7);
  host->initEffect = 2;
  host->paint();
  ASSERT_NE(host->getPointerNode(), nullptr);
  struct Move {
    float x, y;
    float atX, atY;
  };
  const Move moves[] = {{5, -2, 200, -80}, {20, -20, 400, -300}, {1, -1, 400, -300},
                        {-25, 20, -400, 300}, {-0.5f, 0.5f, -400, 300}, {10, -7.5f, 0, 0}};
  for (const Move& m : moves) {
    tes2::io::GameInputState input;
    input.setHasInput(tes2::io::c_GIMouseLookX, true);
    input.setHasInput(tes2::io::c_GIMouseLookY, true);
    input.setInput(tes2::io::c_GIMouseLookX, m.x);
    input.setInput(tes2::io::c_GIMouseLookY, m.y);
    host->movePointer(input);
    EXPECT_EQ(system->getPointerPosition().x, m.atX) << m.x;
    EXPECT_EQ(system->getPointerPosition().y, m.atY) << m.y;
  }
}

// In a window the pointer goes where the desktop's is; the mouse's motion of
// the same move, repeated by every step of a slow frame, must not carry it on.
TEST_F(MenuHostTest, InAWindowThePointerStaysWhereTheDesktopsIsThroughASlowFramesSteps) {
  build();
  host->loadMenuFiles(7);
  host->initEffect = 2;
  host->paint();
  ASSERT_NE(host->getPointerNode(), nullptr);
  app.windowPointer = true;
  app.windowPointerX = 571;
  app.windowPointerY = 284;
  tes2::io::GameInputState input;
  input.setHasInput(tes2::io::c_GIMouseLookX, true);
  input.setHasInput(tes2::io::c_GIMouseLookY, true);
  input.setInput(tes2::io::c_GIMouseLookX, 0.5f);
  input.setInput(tes2::io::c_GIMouseLookY, -0.25f);
  for (int step = 0; step < 4; ++step) {
    host->movePointer(input);
    EXPECT_EQ(system->getPointerPosition().x, 171.0f) << step;
    EXPECT_EQ(system->getPointerPosition().y, -16.0f) << step;
  }
  // Off the window the mouse's motion moves it again.
  app.windowPointer = false;
  host->movePointer(input);
  EXPECT_EQ(system->getPointerPosition().x, 191.0f);
  EXPECT_EQ(system->getPointerPosition().y, -26.0f);
}

TEST_F(MenuHostTest, ThePointerShowsOnlyOnceTheIntroEffectHasRun) {
  build();
  host->loadMenuFiles(7);
  host->paint();
  // The switch to the front end makes one; the next paint drops it while the
  // intro effect has not run.
  EXPECT_NE(host->getPointerNode(), nullptr);
  host->paint();
  EXPECT_EQ(host->getPointerNode(), nullptr);
  EXPECT_EQ(system->getPointer()->getCursorNode(), nullptr);
  host->initEffect = 2;
  host->paint();
  EXPECT_NE(host->getPointerNode(), nullptr);
  EXPECT_EQ(system->getPointer()->getCursorNode(), host->getPointerNode());
  // Splash running outside the main menu: no pointer.
  host->splashTime = 1.5f;
  host->isMainMenu = false;
  host->paint();
  EXPECT_EQ(host->getPointerNode(), nullptr);
  EXPECT_EQ(system->getPointer()->getCursorNode(), nullptr);
}

TEST_F(MenuHostTest, TypedCharactersWrapAroundTheRingAndStopAtZero) {
  build();
  MenuCharacterRing& ring = app.ring;
  ring.characters[255] = u'a';
  ring.characters[0] = u'b';
  ring.characters[1] = 0;
  ring.characters[2] = u'c';
  ring.readPosition = 255;
  ring.count = 4;
  host->menuStep(0.1f, 1.0f);
  EXPECT_EQ(pointerInputs(), (Strings{"char 97", "unchar 97", "char 98", "unchar 98"}));
  EXPECT_EQ(ring.readPosition, 2);
  EXPECT_EQ(ring.count, 1);

  pointerInputs().clear();
  ring.characters[3] = 8;
  ring.characters[4] = 9;
  ring.count = 3;
  host->menuStep(0.1f, 1.0f);
  EXPECT_EQ(pointerInputs(), (Strings{"char 99", "unchar 99", "press 15", "release 15", "press 16", "release 16"}));
  EXPECT_EQ(ring.count, 0);
}

// Home and End type no character: the window's keys reach the text fields as
// the GUI's Home and End buttons of the first player slot, in their order.
TEST_F(MenuHostTest, HomeAndEndPressedInTheWindowReachTheFieldsAsButtons) {
  build();
  app.editKeys = {false, true};
  host->menuStep(0.1f, 1.0f);
  EXPECT_EQ(pointerInputs(), (Strings{"press 10", "release 10", "press 9", "release 9"}));
  EXPECT_TRUE(app.editKeys.empty());
}

}  // namespace
}  // namespace orka::menus::testing
