// The control actions that run in their own step.
#include <gtest/gtest.h>

#include <memory>

#include "ai/actionplan/BAPOwnActions.h"
#include "ai/planinterpreter/PlanDataObject.h"
#include "tests/ai/actionplan/PlanDoubles.h"
#include "tests/ai/actionplan/SoldierDoubles.h"

namespace orka::ks::ai::test {
namespace {

class TurnLockBot final : public PlanBot, public IControlledBot {
 public:
  tes2::io::PlayerInputState input;
  bool lock = false;
  int vehicleUpdates = 0;
  tes2::io::PlayerInputState& controls() override { return input; }
  bool startPathSearch(const tes2::Vec3&, int32_t, float) override { return false; }
  bool followPath() override { return false; }
  bool getNextWaypoint(bool&, MapPos&) override { return false; }
  tes2::Vec2 getPathEndPoint() const override { return {}; }
  float getArrivalRadius() const override { return 1.0f; }
  AIObjectHandle getObjectHandle() const override { return c_noAIObjectHandle; }
  bool getPlace(AIObjectHandle, ObjectPlace&) override { return false; }
  IApproachGrid* getApproachGrid(int32_t) override { return nullptr; }
  int32_t getCurrentWeaponIndex() override { return -1; }
  IWeaponSlot* getWeapon(int32_t) override { return nullptr; }
  void requestVehicleUpdate() override { ++vehicleUpdates; }
  void setTurnLock(bool on) override { lock = on; }
};

struct Counter final : PlanDataObject {
  int* updates;
  explicit Counter(int* u) : updates(u) {}
  void update() override { ++*updates; }
};

TEST(OwnActions, TurnLockVehicleUpdateAndEvaluateFinishInOneStep) {
  TurnLockBot bot;
  bool ok = false, finished = false;
  BAPICTurnLock(true).execute(bot, ok, finished);
  EXPECT_TRUE(bot.lock && ok && finished);
  BAPICTurnLock(false).execute(bot, ok, finished);
  EXPECT_FALSE(bot.lock) << "a later step clears the lock";
  BAPAUpdateVehicle(0).execute(bot, ok, finished);
  EXPECT_EQ(bot.vehicleUpdates, 1);
  int updates = 0;
  auto* evaluate = new BAPEvaluate(std::make_unique<Counter>(&updates));
  ok = false;
  evaluate->execute(bot, ok, finished);
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(ok && finished);
  delete evaluate;
  BAPARoll3d roll(1, 2, 3, std::make_unique<BAPConTrue>(), 0, 0, 0);
  EXPECT_FALSE(roll.execute(bot, ok, finished));
  EXPECT_FALSE(ok);
  EXPECT_TRUE(finished);
}

TEST(OwnActions, FinishedWrapperReplacesTheChildsFinishedFlag) {
  TurnLockBot bot;
  BAPInterpreter interpreter{31};
  interpreter.activateDefault(BAPSTSoldierPose, BLLFull);
  bot.interpreter = &interpreter;
  auto* child = new TestAction("long", BAPSTSoldierPose, 0, 5);
  child->fails = true;
  BAPFinishedWrapper ends(child, true);
  bool ok = true, finished = false;
  ends.execute(bot, ok, finished);
  EXPECT_FALSE(ok) << "the child's ok passes through";
  EXPECT_TRUE(finished);
  EXPECT_EQ(child->ran, 1);
  auto* quick = new TestAction("quick", BAPSTSoldierPose, 0, 1);
  BAPFinishedWrapper keeps(quick, false);
  for (int i = 0; i < 3; ++i) {
    keeps.execute(bot, ok, finished);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(finished);
  }
  EXPECT_EQ(quick->ran, 3);
}

}  // namespace
}  // namespace orka::ks::ai::test
