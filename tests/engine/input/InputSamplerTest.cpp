#include "engine/input/InputSampler.h"

#include <gtest/gtest.h>

#include "InputFixture.h"
#include "LogCapture.h"
#include "engine/input/InputDeviceIds.h"

namespace orka::tes2::io::test {
namespace {

class Sampler : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    ASSERT_TRUE(initDevices(3));
    IControlMap* game = maps->createControlMap("defaultGameControlMap");
    game->addKeyToTriggerMapping(c_GIMenu, IDFKeyboard, IDKey_Escape, c_CMPushAndHold, false);
    IControlMap* fire = maps->createControlMap("fireOnly");
    fire->addKeyToTriggerMapping(c_PIFire, IDFKeyboard, IDKey_Space, c_CMPushAndHold, false);
  }

  // Runs update at time t and consumes every pending sample; returns how many.
  int frame(InputSampler& sampler, double t) {
    g_fakeTime = t;
    int pending = sampler.update();
    sampler.skipPending();
    return pending;
  }
};

TEST_F(Sampler, SamplesPerUpdateFollowTheClock) {
  InputSampler sampler(30.0f, 1024);
  EXPECT_EQ(frame(sampler, 0.4), 1);  // the first call of the process
  EXPECT_EQ(sampler.getBatchStartTime(), 0.4);
  EXPECT_EQ(frame(sampler, 0.4 + 0.31), 9);
  double last = 0.4 + 9.0 / 30.0;
  EXPECT_EQ(frame(sampler, last + 0.5), 1);  // 15 steps: one sample, clock restarts
  double restart = last + 0.5;
  EXPECT_EQ(frame(sampler, restart + 1.0 / 30.0 - 1e-6), 0);
  EXPECT_EQ(frame(sampler, restart + 1.0 / 30.0 + 1e-9), 1);
  EXPECT_EQ(frame(sampler, restart + 10.0 / 30.0 + 1e-9), 9);
  EXPECT_EQ(frame(sampler, restart + 20.0 / 30.0 + 1e-9), 10);
  EXPECT_DOUBLE_EQ(sampler.getBatchStartTime(), restart + 11.0 / 30.0);
  EXPECT_EQ(frame(sampler, 1.0e7), 1);  // a long pause: one sample
  EXPECT_EQ(sampler.getBatchStartTime(), 1.0e7);
}

TEST_F(Sampler, SixtyFramesASecondGiveASampleEveryOtherFrame) {
  InputSampler sampler(30.0f, 1024);
  std::vector<int> counts;
  counts.push_back(frame(sampler, 1.0));
  for (int n = 1; n <= 5; ++n) counts.push_back(frame(sampler, 1.0 + n / 60.0 + 1e-9));
  EXPECT_EQ(counts, (std::vector<int>{1, 0, 1, 0, 1, 0}));
}

TEST_F(Sampler, PendingSamplesAreConsumedInOrder) {
  InputSampler sampler(30.0f, 1024);
  ASSERT_TRUE(sampler.setPlayerControlMap("fireOnly", 7));
  g_fakeTime = 1.0;
  EXPECT_EQ(sampler.update(), 1);
  input.pressKey(IDKey_Space);
  input.pressKey(IDKey_Escape);
  g_fakeTime = 1.0 + 3.0 / 30.0 + 1e-9;
  EXPECT_EQ(sampler.update(), 4);
  PlayerInputState player;
  GameInputState game;
  ASSERT_TRUE(sampler.getPlayerInput(player, 7));
  EXPECT_EQ(player.values[c_PIFire], 0.0f);
  EXPECT_EQ(player.inputMask, 0x100u);
  ASSERT_TRUE(sampler.getGameInput(game));
  EXPECT_FALSE(game.isPressed(c_GIMenu));
  int pressed = 0;
  while (sampler.nextSample()) {
    ASSERT_TRUE(sampler.getPlayerInput(player, 7));
    ASSERT_TRUE(sampler.getGameInput(game));
    pressed += player.isPressed(c_PIFire) && game.isPressed(c_GIMenu);
  }
  EXPECT_EQ(pressed, 3);
  EXPECT_FALSE(sampler.nextSample());
  EXPECT_EQ(sampler.getReadCount(), 4);
  EXPECT_FALSE(sampler.getPlayerInput(player, 8));
  EXPECT_TRUE(sampler.getPlayerInput(player, 7));
}

TEST_F(Sampler, BindingsAndGameMapChoice) {
  tes2::test::LogCapture log;
  InputSampler sampler(30.0f, 16);
  EXPECT_FALSE(sampler.setPlayerControlMap("missing", 1));
  EXPECT_EQ(log.texts(), std::vector<std::string>{"ZNQ: PlayerControlMap dont exist!"});
  ASSERT_TRUE(sampler.setPlayerControlMap("defaultGameControlMap", 1));
  ASSERT_TRUE(sampler.setPlayerControlMap("fireOnly", 1));  // replaces the map, keeps the ring
  // The bound map answers with its id (the second one made); an unbound player has none.
  ASSERT_EQ(sampler.getPlayerControlMap(1), maps->getControlMapByName("fireOnly"));
  EXPECT_EQ(sampler.getPlayerControlMap(1)->getId(), 1);
  EXPECT_EQ(sampler.getPlayerControlMap(2), nullptr);
  EXPECT_FALSE(sampler.setGameControlMap("noSuchMap"));  // the default map is used
  input.pressKey(IDKey_Space);
  input.pressKey(IDKey_Escape);
  frame(sampler, 1.0);
  g_fakeTime = 1.0 + 1.0 / 30.0 + 1e-9;
  ASSERT_EQ(sampler.update(), 1);
  PlayerInputState player;
  GameInputState game;
  ASSERT_TRUE(sampler.getPlayerInput(player, 1));
  ASSERT_TRUE(sampler.getGameInput(game));
  EXPECT_TRUE(player.isPressed(c_PIFire));
  EXPECT_TRUE(game.isPressed(c_GIMenu));
  EXPECT_EQ(game.inputMask, 1u);
}

// A dedicated server's sampler: the game map and the bound maps still sample
// (the console key reaches the game), a map nobody reads is left alone.
TEST_F(Sampler, UpdatingReadMapsOnlyLeavesTheOthersAlone) {
  for (const bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "read maps only" : "every map");
    IControlMap* drive = maps->createControlMap(readOnly ? "driveOnlyUnread" : "driveOnly");
    drive->addKeysToAxisMapping(c_PIThrottle, IDFKeyboard, IDKey_W, IDKey_S, false);
    InputSampler::resetClock();
    InputSampler sampler(30.0f, 16);
    sampler.setUpdateReadMapsOnly(readOnly);
    ASSERT_TRUE(sampler.setPlayerControlMap("fireOnly", 4));
    frame(sampler, 1.0);
    input.pressKey(IDKey_Escape);
    input.pressKey(IDKey_Space);
    input.pressKey(IDKey_W);
    g_fakeTime = 1.0 + 3.0 / 30.0 + 1e-9;
    ASSERT_EQ(sampler.update(), 3);
    GameInputState game;
    PlayerInputState player;
    ASSERT_TRUE(sampler.getGameInput(game));
    ASSERT_TRUE(sampler.getPlayerInput(player, 4));
    EXPECT_TRUE(game.isPressed(c_GIMenu));
    EXPECT_TRUE(player.isPressed(c_PIFire));
    // Three samples of a held key ramp the throttle up, when its map is updated.
    if (readOnly)
      EXPECT_EQ(drive->getAxisValue(c_PIThrottle), 0.0f);
    else
      EXPECT_GT(drive->getAxisValue(c_PIThrottle), 0.0f);
    for (int key : {IDKey_Escape, IDKey_Space, IDKey_W}) input.releaseKey(key);
  }
}

TEST_F(Sampler, FailedRingsLeaveNothingToSample) {
  tes2::test::LogCapture log;
  InputSampler sampler(30.0f, 0);
  EXPECT_EQ(log.texts(), std::vector<std::string>{"Unable to allocate memory to Input"});
  GameInputState game;
  EXPECT_FALSE(sampler.getGameInput(game));
  EXPECT_FALSE(sampler.setPlayerControlMap("fireOnly", 3));
  EXPECT_EQ(log.texts().back(), "ZNQ: Unable to allocate memory!");
  EXPECT_EQ(sampler.getPlayerControlMap(3), nullptr);
  EXPECT_FALSE(sampler.isUsable());
  g_fakeTime = 5.0;
  EXPECT_EQ(sampler.update(), 0);
  PlayerInputState player;
  EXPECT_FALSE(sampler.getPlayerInput(player, 3));
}

}  // namespace
}  // namespace orka::tes2::io::test
