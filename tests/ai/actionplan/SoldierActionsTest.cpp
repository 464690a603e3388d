// The pose choice, the control actions, the trigger entries and the approach
// points of the move actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "ai/actionplan/BAPATrigger.h"
#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPControlActions.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/bot/entries/ControlEntries.h"
#include "ai/planinterpreter/ControlFunctions.h"
#include "engine/io/InputMaps.h"
#include "tests/ai/actionplan/SoldierDoubles.h"

namespace orka::ks::ai::test {
namespace {

namespace io = tes2::io;

std::unique_ptr<BAPCondition> yes() { return std::make_unique<BAPConTrue>(); }
std::unique_ptr<BAPCondition> no() { return std::make_unique<BAPConFalse>(); }

// A condition whose answer the test sets.
class Switch final : public BAPCondition {
 public:
  explicit Switch(bool* value) : m_value(value) {}
  bool evaluate(IBot&) override { return *m_value; }
  int32_t getConditionId() const override { return 999; }

 private:
  bool* m_value;
};

// Plan draws from a generator seeded 1; the water the test sets.
struct SeededPlans : ::testing::Test {
  SeededPlans() {
    setPlanRandom(&random);
    setWaterDepthSource(&depthAt);
    s_depth = 0.0f;
  }
  ~SeededPlans() override {
    setPlanRandom(nullptr);
    setWaterDepthSource(nullptr);
  }
  static float depthAt(float, float) { return s_depth; }
  static inline float s_depth = 0.0f;
  tes2::Random random{1};
  SoldierBot soldier;
};

TEST_F(SeededPlans, PoseSelectorThresholdsComeFromTheDraws) {
  BAPASoldierPose pose(3, yes(), 0);
  EXPECT_NEAR(pose.getPoseSelector().getDangerThreshold(), 2.0f * (1.0f + 5.0f * 2462344.0f / 8388608.0f), 1e-5f);
  EXPECT_NEAR(pose.getPoseSelector().getDangerThreshold(), 4.935343f, 1e-5f);
  EXPECT_EQ(pose.getMask(), (uint64_t(1) << 28) | (uint64_t(1) << 29));

  random.setSeed(1);
  BAPAMoveToDirect move(nullptr, {}, 0, 0, no(), 0, 0, 0, false);
  EXPECT_NEAR(move.getPoseSelector().getDangerThreshold(), 23.53748f, 1e-4f);
  EXPECT_EQ(move.getTolerance(), 0.1f);
}

TEST_F(SeededPlans, PoseSelectorChoice) {
  PoseSelector selector(1, 3, 1.0f, 2, -3.0f, 10.0f);
  EXPECT_EQ(selector.getAreaThreshold(), -1.0f) << "clamped";
  const float threshold = selector.getDangerThreshold();
  EXPECT_EQ(selector.choose(threshold, 0.0f, 100.0f, {}), 1) << "equal danger does not select";
  EXPECT_EQ(selector.choose(threshold + 1.0f, 0.0f, 109.9f, {}), 1) << "within 10 s nothing is re-evaluated";
  EXPECT_EQ(selector.choose(threshold + 1.0f, 0.0f, 110.0f, {}), 3);
  EXPECT_EQ(selector.choose(0.0f, -1.0f, 120.0f, {}), 1) << "area equal to the threshold does not select";
  EXPECT_EQ(selector.choose(0.0f, -1.5f, 130.0f, {}), 2);

  s_depth = 0.5f;
  EXPECT_EQ(selector.choose(threshold + 1.0f, 0.0f, 140.0f, {}), 1) << "deep water stands the soldier up";
  s_depth = 0.2f;
  EXPECT_EQ(selector.choose(threshold + 1.0f, 0.0f, 150.0f, {}), 2) << "a chosen 3 becomes 2";
  EXPECT_EQ(selector.choose(0.0f, 0.0f, 160.0f, {}), 1);
  selector.setAreaThreshold(5.0f);
  EXPECT_EQ(selector.getAreaThreshold(), 5.0f);
  EXPECT_EQ(selector.choose(0.0f, 4.9f, 170.0f, {}), 2);
}

TEST_F(SeededPlans, ResetControlsMasks) {
  struct Case {
    int32_t input;
    uint64_t mask;
  };
  for (const Case& c : {Case{24, uint64_t(1) << 24}, Case{40, uint64_t(1) << 40}, Case{52, 0}, Case{-1, 0}}) {
    BAPAResetControls reset(c.input, 0);
    EXPECT_EQ(reset.getMask(), c.mask) << c.input;
    EXPECT_EQ(reset.isSingleInput(), c.mask != 0);
  }
  BAPAResetControls groups(true, false, true, 0);
  EXPECT_EQ(groups.getMask(), 0u);
  EXPECT_FALSE(groups.isSingleInput());

  // The entry: a single input releases only that input; an unknown one releases nothing.
  EntryInfanteryResetControls entry;
  for (float& v : soldier.input.values) v = 1.0f;
  BAPAResetControls unknown(-1, 0);
  bool ok = false, finished = false;
  entry.execute(unknown, soldier, ok, finished);
  EXPECT_TRUE(ok && finished);
  for (float v : soldier.input.values) EXPECT_EQ(v, 1.0f);
  BAPAResetControls single(24, 0);
  entry.execute(single, soldier, ok, finished);
  EXPECT_EQ(soldier.input.values[24], 0.0f);
  EXPECT_EQ(soldier.input.values[23], 1.0f);
  entry.execute(groups, soldier, ok, finished);
  EXPECT_EQ(soldier.input.values[io::c_PIThrottle], 0.0f);
  EXPECT_EQ(soldier.input.values[io::c_PIFire], 0.0f);
  ok = false;
  EXPECT_TRUE(groups.execute(soldier, ok, finished));
  EXPECT_TRUE(ok && finished);
}

TEST_F(SeededPlans, ChangeWeaponSelectsReloadsAndEndsWhenReady) {
  FakeWeaponSlot rifle;
  rifle.magazines = {0, 3};
  soldier.weapons[1] = &rifle;
  soldier.currentWeapon = 0;
  BAPAChangeWeapon change(&soldier, 1, 0);
  EXPECT_EQ(change.getMask(), uint64_t(1) << io::c_PIMenuSelect2);
  bool ok = false, finished = true;
  for (int step = 0; step < 3; ++step) {
    soldier.input.values[io::c_PIFire] = 1.0f;
    change.execute(soldier, ok, finished);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(finished);
    EXPECT_EQ(soldier.input.values[io::c_PIMenuSelect2], 1.0f) << "held until the part switches";
    EXPECT_EQ(soldier.input.values[io::c_PIFire], 0.0f);
  }
  soldier.currentWeapon = 1;
  change.execute(soldier, ok, finished);
  EXPECT_FALSE(finished);
  EXPECT_EQ(soldier.input.values[io::c_PIMenuSelect2], 0.0f);
  EXPECT_EQ(soldier.input.values[io::c_PIReload], 1.0f) << "the empty magazine is reloaded";
  rifle.ready = true;
  change.execute(soldier, ok, finished);
  EXPECT_TRUE(ok && finished);
  EXPECT_EQ(soldier.input.values[io::c_PIReload], 0.0f);
}

TEST_F(SeededPlans, ChangeWeaponOutOfRangeInputLogsEveryStep) {
  FakeWeaponSlot odd;
  odd.selection = 60;
  soldier.weapons[2] = &odd;
  BAPAChangeWeapon change(&soldier, 2, 0);
  EXPECT_EQ(change.getMask(), 0u);
  RecordedLog log;
  bool ok = false, finished = true;
  change.execute(soldier, ok, finished);
  change.execute(soldier, ok, finished);
  EXPECT_FALSE(finished);
  EXPECT_EQ(RecordedLog::texts(), (std::vector<std::string>{"1 setInput out of range: 60. Max is: 52",
                                                            "1 setInput out of range: 60. Max is: 52"}));
}

TEST_F(SeededPlans, ChangeWeaponWithoutItsWeaponFailsItsFirstStep) {
  BAPAChangeWeapon missing(&soldier, 7, 0);  // no weapon at 7
  EXPECT_EQ(missing.getMask(), 0u);
  bool ok = true, finished = false;
  missing.execute(soldier, ok, finished);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(finished);
  BAPAChangeWeapon noBot(nullptr, 0, 0);
  noBot.execute(soldier, ok, finished);
  EXPECT_FALSE(ok);
}

TEST_F(SeededPlans, TriggerPressesOnceAndLogsBadInputs) {
  EntryTrigger entry;
  BAPATrigger trigger(io::c_PIUse, yes(), no(), 1u << 10, 0, 0);
  bool ok = false, finished = true;
  entry.execute(trigger, soldier, ok, finished);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(finished);
  EXPECT_EQ(soldier.input.values[io::c_PIUse], 1.0f);
  entry.execute(trigger, soldier, ok, finished);
  EXPECT_TRUE(finished);
  EXPECT_EQ(soldier.input.values[io::c_PIUse], 0.0f) << "a press lasts one step";
  std::string text = "old";
  trigger.getDebugText(0, text);
  EXPECT_EQ(text, "old");
  trigger.getDebugText(1, text);
  EXPECT_EQ(text, "Pushed button with id '10'");

  RecordedLog log;
  BAPATrigger bad(52, yes(), no(), 0, 0, 0);
  entry.execute(bad, soldier, ok, finished);
  BAPATriggerContinously badHeld(52, yes(), nullptr, no(), 0, 0, 0);
  EntryTriggerContinously held;
  held.execute(badHeld, soldier, ok, finished);
  EXPECT_EQ(RecordedLog::texts(), (std::vector<std::string>{"1 setInput out of range: 52. Max is: 52",
                                                            "2 setInput out of range: 52. Max is: 52"}));
}

TEST_F(SeededPlans, TriggerContinouslyLeavesTheButtonDownWhenItStops) {
  bool press = true, release = false, stop = false;
  BAPATriggerContinously trigger(io::c_PIFire, std::make_unique<Switch>(&press), std::make_unique<Switch>(&release),
                                 std::make_unique<Switch>(&stop), 1u << 8, 0, 0);
  EntryTriggerContinously entry;
  bool ok = false, finished = true;
  entry.execute(trigger, soldier, ok, finished);
  EXPECT_EQ(soldier.input.values[io::c_PIFire], 1.0f);
  press = false;
  entry.execute(trigger, soldier, ok, finished);
  EXPECT_EQ(soldier.input.values[io::c_PIFire], 1.0f) << "held until the release condition";
  stop = true;
  entry.execute(trigger, soldier, ok, finished);
  EXPECT_TRUE(ok && finished);
  EXPECT_EQ(soldier.input.values[io::c_PIFire], 1.0f) << "stopping leaves it down";
  stop = false;
  release = true;
  entry.execute(trigger, soldier, ok, finished);
  EXPECT_EQ(soldier.input.values[io::c_PIFire], 0.0f);
}

TEST_F(SeededPlans, ExtraAimErrorAgainstAnAirTarget) {
  struct Case {
    bool shooterAir, secondary, naval, targetAir;
    float extra;
  };
  EntryTrigger entry;
  for (const Case& c : {Case{false, true, false, true, 3.0f}, Case{false, false, false, true, 1.0f},
                        Case{false, true, true, true, 1.0f}, Case{true, true, false, true, 0.0f},
                        Case{false, true, false, false, 0.0f}}) {
    soldier.aimErrors.clear();
    soldier.refresh = {AimErrorRefresh::c_refresh, c.shooterAir, c.secondary, c.naval, c.targetAir};
    BAPATrigger fire(io::c_PIFire, no(), no(), 1u << 8, 0, 0);
    bool ok = false, finished = false;
    entry.execute(fire, soldier, ok, finished);
    ASSERT_EQ(soldier.aimErrors.size(), 1u);
    EXPECT_EQ(soldier.aimErrors[0], c.extra);
  }
  soldier.refresh.kind = AimErrorRefresh::c_fail;
  soldier.input.values[io::c_PIFire] = 0.25f;
  BAPATrigger fire(io::c_PIFire, yes(), no(), 1u << 8, 0, 0);
  bool ok = true, finished = false;
  entry.execute(fire, soldier, ok, finished);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(finished);
  EXPECT_EQ(soldier.input.values[io::c_PIFire], 0.25f) << "no input touched";
  soldier.aimErrors.clear();
  soldier.refresh.kind = AimErrorRefresh::c_refresh;
  BAPATrigger use(io::c_PIUse, no(), no(), 0, 0, 0);
  entry.execute(use, soldier, ok, finished);
  EXPECT_TRUE(soldier.aimErrors.empty()) << "other buttons never touch the weapon";
}

// --- approach points ---

struct Approach : SeededPlans {
  static constexpr AIObjectHandle c_target = 5;
  void place(const tes2::Vec3& at) {
    ObjectPlace p;
    p.position = at;
    soldier.places[c_target] = p;
  }
  std::unique_ptr<BAPAMoveToObjectFinding> make(float maxApproach, float approach) {
    soldier.path = {{0, 0, 0}};
    return std::make_unique<BAPAMoveToObjectFinding>(&soldier, c_target, maxApproach, 0.0f, 0.0f, no(), 0, 0, 0, true,
                                                     nullptr, approach);
  }
};

TEST_F(Approach, DistanceKeptAtMostTheMaximum) {
  place({50, 0, 0});
  EXPECT_EQ(make(20.0f, 30.0f)->getApproachDistance(), 20.0f);
}

TEST_F(Approach, FarBotGoesToTheTargetOrTheFirstFreePointTowardsItself) {
  soldier.x = 0;
  soldier.z = 0;
  place({50, 0, 0});
  auto move = make(20.0f, 10.0f);
  EXPECT_TRUE(move->isPathValid());
  EXPECT_EQ(move->getApproachPoint(), (tes2::Vec3{50, 0, 0}));
  EXPECT_EQ(soldier.searchTypes.back(), 2);
  for (int x = 47; x <= 50; ++x) soldier.grid.blocked.insert({x, 0});
  auto blocked = make(20.0f, 10.0f);
  EXPECT_NEAR(blocked->getApproachPoint().x, 46.5f, 0.6f);
  EXPECT_EQ(blocked->getApproachPoint().y, 0.0f);
}

// A bot standing on a blocked cell (pushed into a house's band) sets out from
// the nearest free cell: with no anchor point every approach failed, and he
// stood in his change for good. With no free cell near, it still fails.
TEST_F(Approach, ABotOnABlockedCellSetsOutFromTheNearestFreeCell) {
  soldier.x = 0.5f;
  soldier.z = 0.5f;
  soldier.grid.blocked.insert({0, 0});
  place({50, 0, 0});
  EXPECT_FALSE(make(20.0f, 10.0f)->isPathValid()) << "no free cell near";
  soldier.grid.nearest = {{2, 0, 0}};
  auto move = make(20.0f, 10.0f);
  EXPECT_TRUE(move->isPathValid());
  EXPECT_EQ(move->getApproachPoint(), (tes2::Vec3{50, 0, 0}));
  // Close by, he backs off from that cell, not from where he stands.
  place({4, 0, 0});
  soldier.yaw = 0;
  auto close = make(20.0f, 10.0f);
  ASSERT_TRUE(close->isPathValid());
  EXPECT_NEAR(close->getApproachPoint().x, 2.0f, 1e-4f);
  EXPECT_NEAR(close->getApproachPoint().z, -20.0f, 1e-4f);
}

// At Medium detail a move to an object that has arrived follows its target
// until its end condition holds; the condition ends it there as at any other
// level of detail, or the bot stands until its next decision.
TEST_F(Approach, MediumMoveToAnObjectEndsWhenItsEndConditionHolds) {
  soldier.x = 0;
  soldier.z = 0;
  place({3, 0, 0});
  soldier.path = {{0, 0, 0}};
  EntryMoveToObjectMediumSoldier soldierEntry;
  EntryMoveToObjectMedium vehicleEntry;
  for (BAPControlEntry* entry : std::initializer_list<BAPControlEntry*>{&soldierEntry, &vehicleEntry}) {
    for (const bool ends : {false, true}) {
      std::unique_ptr<BAPCondition> end = ends ? std::unique_ptr<BAPCondition>(std::make_unique<BAPConTrue>()) : no();
      BAPAMoveToObjectFinding move(&soldier, c_target, 20.0f, 0.0f, 0.0f, std::move(end), 0, 0, 0, true, nullptr, 10.0f);
      bool ok = false, finished = true;
      ASSERT_TRUE(entry->execute(move, soldier, ok, finished));
      EXPECT_EQ(finished, ends) << (ends ? "the end condition holds" : "arrived, it keeps following");
      if (ends) {
        EXPECT_TRUE(ok);
      }
    }
  }
}

TEST_F(Approach, TooCloseBotBacksOffBehindItself) {
  soldier.x = 0;
  soldier.z = 0;
  soldier.yaw = 0;  // facing +z, towards the target
  place({0, 0, 3});
  auto move = make(20.0f, 10.0f);
  ASSERT_TRUE(move->isPathValid());
  EXPECT_NEAR(move->getApproachPoint().x, 0.0f, 1e-4f);
  EXPECT_NEAR(move->getApproachPoint().z, -20.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(move->getApproachPoint().z - 3.0f), 23.0f, 1e-4f);
}

TEST_F(Approach, TargetOnTheBotFails) {
  soldier.x = 0;
  soldier.z = 0;
  // Nothing free behind: the cell search runs, and the target on the bot fails it.
  for (int z = -25; z <= -1; ++z) soldier.grid.blocked.insert({0, z});
  soldier.grid.blocked.insert({-1, -1});
  soldier.grid.freeCells = {{15, 0, 0}};
  place({0.0f, 0, 0.0f});
  auto move = make(20.0f, 10.0f);
  EXPECT_FALSE(move->isPathValid());
  bool has = true;
  move->getTarget(&has);
  EXPECT_FALSE(has);
  place({0.0f, 0, 1.0f});
  auto side = make(20.0f, 10.0f);
  EXPECT_TRUE(side->isPathValid()) << "a free cell to the side wins";
  EXPECT_EQ(side->getApproachPoint(), (tes2::Vec3{15, 0, 0}));
}

TEST_F(SeededPlans, FindingMoveSearchesWithTheSignedTolerance) {
  soldier.path = {{1, 0, 1}, {2, 0, 2}};
  BAPAMoveToFinding move(&soldier, {2, 0, 2}, 0, 0, no(), 0, 0, 0, true, -2.5f);
  ASSERT_EQ(soldier.searches.size(), 1u);
  EXPECT_EQ(soldier.searches[0].second, -2.5f);
  EXPECT_EQ(soldier.searchTypes[0], 0);
  EXPECT_EQ(move.getArrivalValue(), 2.5f);
  bool has = false;
  EXPECT_EQ(move.getTarget(&has), (tes2::Vec2{1, 1}));
  EXPECT_TRUE(has);
  soldier.searchStarts = false;
  BAPAMoveToFinding failed(&soldier, {2, 0, 2}, 0, 0, no(), 0, 0, 0, false, 1.0f);
  failed.getTarget(&has);
  EXPECT_FALSE(has);
  EXPECT_EQ(soldier.searchTypes.back(), 1);
  bool ok = true, finished = false;
  EXPECT_FALSE(failed.execute(soldier, ok, finished));
  EXPECT_FALSE(ok);
  EXPECT_TRUE(finished);
}

// A bot with no player near moves at Light detail: the entry itself moves the
// path on, or the bot would head for the cell it started in for ever. At the
// last point of the complete path the move ends with it, as a Medium move's
// does, though its end condition never holds (that path's last cell lay some
// units short of the goal, and a jeep stepped about it for minutes).
TEST_F(SeededPlans, LightMoveWalksThePathPastItsFirstPointAndEndsAtItsLast) {
  EntryMoveToLightSoldier soldierEntry;
  EntryMoveToLight vehicleEntry;
  for (BAPControlEntry* entry : std::initializer_list<BAPControlEntry*>{&soldierEntry, &vehicleEntry}) {
    soldier.x = soldier.z = 0.0f;
    soldier.path = {{0, 0, 0}, {0, 0, 5}, {5, 0, 5}};
    soldier.arrivalRadius = 0.5f;
    BAPAMoveToFinding move(&soldier, {8, 0, 8}, 0, 0, no(), 0, 0, 0, true, 1.0f);
    int steps = 0;
    bool finished = false;
    for (; steps < 300 && !finished; ++steps) {
      bool ok = false;
      ASSERT_TRUE(entry->execute(move, soldier, ok, finished));
      if (finished) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(soldier.next, 2u) << "it ends only at the last point";
      }
    }
    EXPECT_TRUE(finished) << "at the last point of its complete path";
    EXPECT_EQ(soldier.followCalls, steps);
    EXPECT_NEAR(soldier.x, 5.0f, 0.5f);
    EXPECT_NEAR(soldier.z, 5.0f, 0.5f);
  }
  // A move to an object follows on at the end of its path, as at Medium detail.
  BAPAMoveToObjectFinding follow(&soldier, c_noAIObjectHandle, 20.0f, 0.0f, 0.0f, no(), 0, 0, 0, true, nullptr, 10.0f);
  for (BAPControlEntry* entry : std::initializer_list<BAPControlEntry*>{&soldierEntry, &vehicleEntry}) {
    soldier.path = {{0, 0, 0}, {5, 0, 5}};
    soldier.next = 1;
    soldier.followCalls = 100;
    soldier.x = soldier.z = 5.0f;
    ASSERT_TRUE(soldier.isPathFinished());
    bool ok = false, finished = true;
    entry->execute(follow, soldier, ok, finished);
    EXPECT_FALSE(finished) << "a move to an object at its path's last point";
  }
  // A path still searched is not finished at its last point yet: the move goes on.
  soldier.completeAfter = 1000;
  BAPAMoveToFinding searching(&soldier, {8, 0, 8}, 0, 0, no(), 0, 0, 0, true, 1.0f);
  for (int step = 0; step < 50; ++step) {
    bool ok = false, finished = true;
    ASSERT_TRUE(soldierEntry.execute(searching, soldier, ok, finished));
    ASSERT_FALSE(finished);
  }
}

// The world puts a placed object back where it meets another body: a Light
// move that stepped straight on stood there for good (two soldiers met
// head-on and froze until one died). Held a few steps, it turns aside, to
// its right first, to its left when that way is held too, and gets past.
TEST_F(SeededPlans, LightMoveHeldByABodyOnItsWayTurnsAsideAndGetsPast) {
  EntryMoveToLightSoldier soldierEntry;
  EntryMoveToLight vehicleEntry;
  struct Case {
    const char* what;
    float wallX;  // beyond it to the right nothing may stand (0: no wall)
    bool toTheRight;
  };
  for (const Case& c : {Case{"free to its right", 0.0f, true}, Case{"a wall to its right", 0.6f, false}})
    for (BAPControlEntry* entry : std::initializer_list<BAPControlEntry*>{&soldierEntry, &vehicleEntry}) {
      soldier.headway = LightHeadway{};
      soldier.x = soldier.z = 0.0f;
      soldier.next = 0;
      soldier.path = {{0, 0, 0}, {0, 0, 20}};
      soldier.arrivalRadius = 0.5f;
      soldier.bodyX = 0.0f;
      soldier.bodyZ = 6.0f;
      soldier.bodyRadius = 1.0f;
      BAPAMoveToFinding move(&soldier, {0, 0, 20}, 0, 0, no(), 0, 0, 0, true, 1.0f);
      float leftMost = 0.0f, rightMost = 0.0f;
      bool finished = false;
      for (int step = 0; step < 600 && !finished; ++step) {
        bool ok = false;
        ASSERT_TRUE(entry->execute(move, soldier, ok, finished));
        // The right of +z is +x.
        if (c.wallX > 0.0f) soldier.x = std::min(soldier.x, c.wallX);
        rightMost = std::max(rightMost, soldier.x);
        leftMost = std::min(leftMost, soldier.x);
      }
      EXPECT_TRUE(finished) << c.what << ": it stood at " << soldier.x << "/" << soldier.z;
      EXPECT_NEAR(soldier.z, 20.0f, 1.0f) << c.what;
      if (c.toTheRight) {
        EXPECT_GT(rightMost, 0.9f) << c.what << ": it passes on its right";
        EXPECT_NEAR(leftMost, 0.0f, 1e-3f) << c.what;
      } else {
        EXPECT_LT(leftMost, -0.9f) << c.what << ": it passes on its left";
      }
    }
  // Two soldiers that meet head-on, each the other's body: both turn to their
  // right and pass.
  SoldierBot other;
  other.z = 12.0f;
  other.path = {{0, 0, 12}, {0, 0, -8}};
  other.arrivalRadius = 0.5f;
  soldier.headway = LightHeadway{};
  soldier.x = soldier.z = 0.0f;
  soldier.next = 0;
  BAPAMoveToFinding there(&soldier, {0, 0, 20}, 0, 0, no(), 0, 0, 0, true, 1.0f);
  BAPAMoveToFinding back(&other, {0, 0, -8}, 0, 0, no(), 0, 0, 0, true, 1.0f);
  bool done = false, otherDone = false;
  for (int step = 0; step < 900 && !(done && otherDone); ++step) {
    bool ok = false;
    soldier.bodyX = other.x, soldier.bodyZ = other.z, soldier.bodyRadius = 1.0f;
    if (!done) soldierEntry.execute(there, soldier, ok, done);
    other.bodyX = soldier.x, other.bodyZ = soldier.z, other.bodyRadius = 1.0f;
    if (!otherDone) soldierEntry.execute(back, other, ok, otherDone);
  }
  EXPECT_TRUE(done && otherDone) << "they stood at " << soldier.x << "/" << soldier.z << " and " << other.x << "/"
                                 << other.z;
  // Nothing in the way: the move keeps to its line, also where the world
  // shows each placement a step late.
  soldier.bodyRadius = 0.0f;
  for (bool lagged : {false, true}) {
    soldier.headway = LightHeadway{};
    soldier.x = soldier.z = soldier.pendingX = soldier.pendingZ = 0.0f;
    soldier.lagged = lagged;
    soldier.next = 0;
    BAPAMoveToFinding free(&soldier, {0, 0, 20}, 0, 0, no(), 0, 0, 0, true, 1.0f);
    bool finished = false;
    for (int step = 0; step < 600 && !finished; ++step) {
      bool ok = false;
      soldierEntry.execute(free, soldier, ok, finished);
      ASSERT_EQ(soldier.x, 0.0f) << "step " << step << (lagged ? ", lagged" : "");
    }
    EXPECT_TRUE(finished) << (lagged ? "lagged " : "") << soldier.x << "/" << soldier.z << " next " << soldier.next;
  }
  soldier.lagged = false;
}

// A path whose search failed has no point: the Light move stands and asks for
// its path again (the levels above end the move and plan anew), as long as
// one may come; when none will, it ends as they do.
TEST_F(SeededPlans, LightMoveWithNoPathPointAsksForItsPathAgain) {
  using Renewal = IControlledBot::PathRenewal;
  soldier.path.clear();
  BAPAMoveToFinding finding(&soldier, {30, 0, 40}, 0, 0, no(), 0, 0, 0, true, 1.0f);
  EntryMoveToLightSoldier soldierEntry;
  EntryMoveToLight vehicleEntry;
  const float x = soldier.x, z = soldier.z;
  for (Renewal renewal : {Renewal::Asked, Renewal::Later, Renewal::Standing, Renewal::None}) {
    soldier.renewal = renewal;
    soldier.renewals.clear();
    for (BAPControlEntry* entry : std::initializer_list<BAPControlEntry*>{&soldierEntry, &vehicleEntry}) {
      bool ok = renewal == Renewal::None, finished = renewal != Renewal::None;
      ASSERT_TRUE(entry->execute(finding, soldier, ok, finished));
      EXPECT_EQ(ok, renewal != Renewal::None) << int(renewal);
      EXPECT_EQ(finished, renewal == Renewal::None) << int(renewal);
    }
    EXPECT_EQ(soldier.renewals, (std::vector<tes2::Vec3>{{30, 0, 40}, {30, 0, 40}}));
    EXPECT_EQ(soldier.x, x);
    EXPECT_EQ(soldier.z, z);
  }
}

// A straight move searches no path: with none, or with the bot's path another
// move's (here walked to its end where the bot stands), the Light move steers
// at the move's own target and stops within its tolerance (a landing craft's
// run in to the beach stood at the landing zone's edge for good), asking for
// no path.
TEST_F(SeededPlans, LightStraightMoveWithNoPathLeftGoesForItsOwnTarget) {
  BAPAMoveToDirect direct(nullptr, {3, 0, 4}, 0, 0, no(), 0, 0, 0, false);
  EntryMoveToLightSoldier soldierEntry;
  EntryMoveToLight vehicleEntry;
  soldier.arrivalRadius = 0.5f;
  struct Case {
    const char* what;
    std::vector<MapPos> path;
  };
  for (const Case& c : {Case{"no path", {}}, Case{"a path walked to its end", {{0, 0, 0}}}, Case{"another way", {{0, 0, 0}, {-5, 0, 0}}}})
    for (BAPControlEntry* entry : std::initializer_list<BAPControlEntry*>{&soldierEntry, &vehicleEntry}) {
      soldier.path = c.path;
      soldier.next = 0;
      soldier.x = 0.0f;
      soldier.z = 0.0f;
      float closest = 5.0f;
      for (int step = 0; step < 100; ++step) {
        bool ok = true, finished = true;
        ASSERT_TRUE(entry->execute(direct, soldier, ok, finished));
        EXPECT_TRUE(ok) << c.what;
        ASSERT_FALSE(finished) << "a Light move ends only through its end condition";
        const float left = std::hypot(3.0f - soldier.x, 4.0f - soldier.z);
        EXPECT_LE(left, closest + 1e-4f) << c.what << ", step " << step << ": it heads away from its target";
        closest = std::min(closest, left);
      }
      EXPECT_LE(closest, direct.getTolerance()) << c.what << ": " << soldier.x << "/" << soldier.z;
      // Along the straight line from the start.
      EXPECT_NEAR(soldier.x * 4.0f, soldier.z * 3.0f, 1e-3f) << c.what;
    }
  EXPECT_TRUE(soldier.renewals.empty());
}

}  // namespace
}  // namespace orka::ks::ai::test

namespace orka::ks::ai::test {
namespace {

TEST(MoveTo3dDirection, GoalFromADistanceIsSetUpAtItsFirstRead) {
  SoldierBot plane;
  plane.x = 10.0f;
  plane.z = 20.0f;
  plane.yaw = 1.5707964f;  // facing +x
  BAPAMoveTo3dDirection ahead(100.0f, 0, 0, std::make_unique<BAPConFalse>(), 0, 0, 300.0f, 0);
  EXPECT_TRUE(ahead.isTargetPending());
  plane.x = 50.0f;  // it flies on before a plane entry first reads the goal
  const tes2::Vec3 goal = ahead.getGoal(plane);
  EXPECT_FALSE(ahead.isTargetPending());
  EXPECT_NEAR(goal.x, 150.0f, 1e-3f);
  EXPECT_NEAR(goal.z, 20.0f, 1e-3f);
  EXPECT_EQ(goal.y, 300.0f);
  EXPECT_NEAR(ahead.getDirection(plane).x, 1.0f, 1e-5f);
  plane.x = 0.0f;
  EXPECT_NEAR(ahead.getGoal(plane).x, 150.0f, 1e-3f) << "set up once";

  BAPAMoveTo3dDirection fixed({1, 2, 3}, 0, 0, {0, 0, 1}, std::make_unique<BAPConFalse>(), 0, 0, 50.0f, 0);
  EXPECT_FALSE(fixed.isTargetPending());
  EXPECT_EQ(fixed.getGoal(plane), (tes2::Vec3{1, 2, 3}));
}

}  // namespace
}  // namespace orka::ks::ai::test

namespace orka::ks::ai::test {
namespace {

// The program's bot answers the soldier entries: the fallback trigger it
// installs without equipment presses its menu button through the entry.
TEST(ProgramBot, TriggerAndResetEntriesDriveItsInputs) {
  Bot bot(0);
  bot.inputState().inputMask = (uint64_t(1) << tes2::io::c_playerInputCount) - 1;
  EntryTrigger trigger;
  BAPATrigger menu(tes2::io::c_PIMenuSelect1, std::make_unique<BAPConTrue>(), std::make_unique<BAPConFalse>(),
                   16384u, 0u, -1);
  bool ok = false, finished = true;
  trigger.execute(menu, bot, ok, finished);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(finished);
  EXPECT_EQ(bot.inputState().values[tes2::io::c_PIMenuSelect1], 1.0f);
  EntryInfanteryResetControls reset;
  BAPAResetControls buttons(false, false, true, 0);
  reset.execute(buttons, bot, ok, finished);
  EXPECT_EQ(bot.inputState().values[tes2::io::c_PIMenuSelect1], 0.0f);
  // A move walks the bot's path (a bot on a level: ai_bot_tests'
  // RealBotOnTheLevel). Without a soldier no search starts, so the move has
  // no waypoint: it fails and ends.
  EntryInfanteryMoveTo move;
  BAPAMoveToFinding walk(&bot, {5, 0, 5}, 0, 0, std::make_unique<BAPConFalse>(), 0, 0, 0, true, 1.0f);
  bool hasTarget = true;
  walk.getTarget(&hasTarget);
  EXPECT_FALSE(hasTarget);
  MapPos cell;
  EXPECT_FALSE(static_cast<IControlledBot&>(bot).getNextWaypoint(finished, cell));
  EXPECT_FALSE(bot.isPathComplete());
  move.execute(walk, bot, ok, finished);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace orka::ks::ai::test
