// The object and aiming conditions, the look and aim actions and the turret
// entries on a soldier bot whose objects, memory and weapon the test sets.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ai/actionplan/BAPAimActions.h"
#include "ai/actionplan/BAPAimConditions.h"
#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPLookActions.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/actionplan/BAPObjectConditions.h"
#include "ai/planinterpreter/PlanDataObject.h"
#include "ai/bot/core/AIClock.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/entries/ControlEntries.h"
#include "engine/io/InputMaps.h"
#include "tests/ai/actionplan/SoldierDoubles.h"

namespace orka::ks::ai::test {
namespace {

using tes2::Vec3;
namespace io = tes2::io;

constexpr float c_pi = 3.1415927f;
constexpr AIObjectHandle c_target = 5;
constexpr AIObjectHandle c_gone = 99;

ObjectPlace at(const Vec3& position, const Vec3& forward = {0.0f, 0.0f, 1.0f}) {
  ObjectPlace place;
  place.position = position;
  place.predicted = position;
  place.forward = forward;
  return place;
}

// --- object conditions ---

TEST(ObjectConditions, DistancesAndWhereTheObjectIs) {
  SoldierBot bot;
  bot.places[c_target] = at({10.0f, 0.0f, 0.0f});
  BAPConObjectDistance within10(c_target, 10.0f, false, false);
  EXPECT_TRUE(within10.evaluate(bot));
  bot.places[c_target] = at({10.01f, 0.0f, 0.0f});
  EXPECT_FALSE(within10.evaluate(bot));
  BAPConObjectDistance band(c_target, 10.005f, 11.0f, false, false);
  EXPECT_TRUE(band.evaluate(bot));
  BAPConObjectDistance gone(c_gone, 1.0f, false, false);
  EXPECT_TRUE(gone.evaluate(bot)) << "a gone object counts as within";

  bot.places[c_target] = at({3.0f, 50.0f, 0.0f});
  EXPECT_TRUE(BAPConObjectDistance(c_target, 5.0f, false, true).evaluate(bot)) << "2-D ignores height";
  EXPECT_FALSE(BAPConObjectDistance(c_target, 5.0f, false, false).evaluate(bot));

  // Prediction only for an object that moves.
  ObjectPlace runner = at({3.0f, 0.0f, 0.0f});
  runner.predicted = {30.0f, 0.0f, 0.0f};
  bot.places[c_target] = runner;
  EXPECT_TRUE(BAPConObjectDistance(c_target, 5.0f, true, false).evaluate(bot));
  bot.places[c_target].mobile = true;
  EXPECT_FALSE(BAPConObjectDistance(c_target, 5.0f, true, false).evaluate(bot));
  EXPECT_TRUE(BAPConObjectDistanceToPoint({30.0f, 0.0f, 1.0f}, c_target, 1.0f, true, false).evaluate(bot));

  // Behind with threshold 0: the side counts; in front of the target does not.
  bot.places[c_target] = at({0.0f, 0.0f, 0.0f});
  bot.x = 5.0f;
  BAPConObjectBehind behind(c_target, 0.0f, false);
  EXPECT_TRUE(behind.evaluate(bot));
  bot.x = 0.0f;
  bot.z = 5.0f;
  EXPECT_FALSE(behind.evaluate(bot));
  bot.places[c_target] = at({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
  EXPECT_TRUE(behind.evaluate(bot)) << "a target looking straight up has no forward on the ground";
  EXPECT_TRUE(BAPConObjectBehind(c_gone, -1.0f, false).evaluate(bot));

  // In front at distance 0: beside is not, ahead is.
  bot.z = 0.0f;
  bot.places[c_target] = at({5.0f, 0.0f, 0.0f});
  BAPConObjectInFront inFront(c_target, 0.0f);
  EXPECT_FALSE(inFront.evaluate(bot));
  bot.places[c_target] = at({0.0f, 0.0f, 5.0f});
  EXPECT_TRUE(inFront.evaluate(bot));
  EXPECT_FALSE(BAPConObjectInFront(c_target, 6.0f).evaluate(bot));

  BAPConPosition circle(tes2::Vec2{3.0f, 4.0f}, 5.0f);
  EXPECT_TRUE(circle.evaluate(bot));
  BAPConPosition sphere(Vec3{3.0f, 4.0f, 0.01f}, 5.0f);
  EXPECT_FALSE(sphere.evaluate(bot));
}

TEST(ObjectConditions, MovementSpeedAndState) {
  SoldierBot bot;
  ObjectPlace car = at({});
  car.mobile = true;
  car.speed = 3.0f;
  bot.places[c_target] = car;
  EXPECT_FALSE(BAPConObjectSpeed(c_target, 3.0f).evaluate(bot)) << "exactly at the threshold";
  EXPECT_TRUE(BAPConObjectSpeed(c_target, 3.01f).evaluate(bot));
  bot.places[c_target].mobile = false;
  EXPECT_TRUE(BAPConObjectSpeed(c_target, 0.0f).evaluate(bot)) << "what cannot move is slow";
  EXPECT_FALSE(BAPConObjectSpeed(c_gone, 10.0f).evaluate(bot));

  // Moved: from where it was at construction (the origin when it did not
  // resolve then), true past squared 25, then counting from there.
  BAPConObjectMoved moved(c_target, 5.0f);
  std::vector<bool> answers;
  for (const float x : {1.0f, 5.0f, 5.01f, 9.0f, 10.02f}) {
    bot.places[c_target] = at({x, 0.0f, 0.0f});
    answers.push_back(moved.evaluate(bot));
  }
  EXPECT_EQ(answers, (std::vector<bool>{false, false, true, false, true}));
  EXPECT_FALSE(BAPConObjectMoved(c_gone, 1.0f).evaluate(bot));

  ObjectPlace tank = at({});
  tank.hasCover = true;
  tank.health = 0.5f;
  bot.places[c_target] = tank;
  EXPECT_TRUE(BAPConObjectHealth(c_target, 0.5f).evaluate(bot)) << "at the threshold";
  EXPECT_FALSE(BAPConObjectHealth(c_target, 0.49f).evaluate(bot));
  EXPECT_FALSE(BAPConObjectHealth(c_gone, 1.0f).evaluate(bot));
  EXPECT_TRUE(BAPConObjectExists(c_target).evaluate(bot));
  EXPECT_FALSE(BAPConObjectExists(c_gone).evaluate(bot));

  // Occupancy: a player at the controls; an enemy one needs an occupant of
  // the bot's side's view and another side.
  EXPECT_FALSE(BAPConObjectOccupied(c_target).evaluate(bot)) << "no occupancy part";
  bot.places[c_target].hasOccupancy = true;
  bot.places[c_target].playerControlled = true;
  EXPECT_TRUE(BAPConObjectOccupied(c_target).evaluate(bot));
  bot.places[c_target].side = 1;
  EXPECT_FALSE(BAPConObjectEnemyOccupied(c_target).evaluate(bot));
  bot.occupiedByOwnSide.insert(c_target);
  EXPECT_TRUE(BAPConObjectEnemyOccupied(c_target).evaluate(bot));
  bot.places[c_target].side = 0;
  EXPECT_FALSE(BAPConObjectEnemyOccupied(c_target).evaluate(bot));
}

TEST(ObjectConditions, ViewMemoryAndTheWorld) {
  SoldierBot bot;
  // 50 degrees right of the view at 10: inside a 120 degree frustum, not a 90 degree one.
  const float a = 50.0f * c_pi / 180.0f;
  bot.places[c_target] = at({10.0f * std::sin(a), 0.0f, 10.0f * std::cos(a)});
  EXPECT_TRUE(BAPConObjectInsideFrustum(c_target, 0).evaluate(bot));
  EXPECT_FALSE(BAPConObjectInsideFrustum(c_target, 1).evaluate(bot)) << "only mode 0 looks";
  ObjectPlace own = at({});
  own.types = 1u << ITObstructedView;
  bot.places[bot.own] = own;
  BAPConObjectInsideFrustum obstructed(c_target, 0);
  EXPECT_FALSE(obstructed.evaluate(bot));
  bot.places[c_target].adapterRadius = 3.0f;
  EXPECT_TRUE(obstructed.evaluate(bot)) << "the object's sphere touches the view";
  bot.places[c_target] = at({0.0f, 0.0f, 101.0f});
  EXPECT_FALSE(obstructed.evaluate(bot)) << "beyond the view distance";
  bot.places.erase(bot.own);

  EXPECT_FALSE(BAPConObjectVisible(c_target).evaluate(bot));
  EXPECT_FALSE(BAPConObjectLineOfFire(c_target, true).evaluate(bot));
  bot.memory[c_target] = MemoryPoint{{}, true};
  EXPECT_TRUE(BAPConObjectVisible(c_target).evaluate(bot));
  EXPECT_FALSE(BAPConObjectLineOfFire(c_target, true).evaluate(bot)) << "its point may not be aimed at";
  bot.memory[c_target].unusable = false;
  EXPECT_TRUE(BAPConObjectLineOfFire(c_target, false, 3).evaluate(bot));

  BAPConInsideWorld inside(10.0f);
  bot.z = 500.0f;
  for (const auto& [x, expected] : {std::pair{10.0f, true}, {9.99f, false}, {1013.9f, true}, {1014.0f, false}}) {
    bot.x = x;
    EXPECT_EQ(inside.evaluate(bot), expected) << x;
  }

  BAPConPositionVisible eye({0.0f, 0.0f, 10.0f}, false);
  EXPECT_TRUE(eye.evaluate(bot));
  bot.lineClear = false;
  EXPECT_FALSE(eye.evaluate(bot));
  EXPECT_FALSE(BAPConPositionVisible({}, false, 2).evaluate(bot)) << "no eye point of the pose";
}

// --- look actions and the look deviation ---

TEST(LookActions, DirectionsAndTheDeviationCondition) {
  SoldierBot bot;
  BAPALook fixed({0.0f, 0.0f, 0.0f}, 0, nullptr, 0, 0, 0);
  Vec3 d{9, 9, 9};
  bool valid = false;
  fixed.getLookTarget(d, valid);
  EXPECT_TRUE(valid);
  EXPECT_EQ(d, Vec3());
  EXPECT_EQ(fixed.getLookDeviation(), 0.0f);

  BAPALookAtObject atObject(&bot, c_gone, 0, nullptr, 0, 0, 0);
  atObject.getLookTarget(d, valid);
  EXPECT_FALSE(valid);
  EXPECT_EQ(d, Vec3(1.0f, 0.0f, 0.0f));
  bot.places[c_target] = at({0.0f, 0.0f, 0.0f});
  BAPALookAtObject onTop(&bot, c_target, 0, nullptr, 0, 0, 0);
  onTop.getLookTarget(d, valid);
  EXPECT_TRUE(valid);
  EXPECT_EQ(d, Vec3());
  BAPATurnTowardsObject turn(&bot, c_target, 0.1f, nullptr, 0, 0, 0);
  bot.places[c_target] = at({3.0f, 1.0f, 4.0f});
  turn.getTurnTarget(d, valid);
  EXPECT_EQ(d, Vec3(3.0f, 1.0f, 4.0f));

  // Ahead keeps following the object it had when built.
  bot.places[bot.own] = at({}, {1.0f, 0.0f, 0.0f});
  BAPALookAhead ahead(&bot, 0, nullptr, 0, 0, 0);
  bot.own = 7;
  ahead.getLookTarget(d, valid);
  EXPECT_TRUE(valid);
  EXPECT_EQ(d, Vec3(1.0f, 0.0f, 0.0f));
  bot.own = 1;
  bot.places.erase(bot.own);

  // The view looks along +z.
  BAPALook straight({0.0f, 0.0f, 1.0f}, 0, nullptr, 0, 0, 0);
  BAPALook slightlyOff({0.01f, 0.0f, 1.0f}, 0, nullptr, 0, 0, 0);
  BAPALook behindLook({0.0f, 0.0f, -1.0f}, 0, nullptr, 0, 0, 0);
  BAPALook down({0.0f, -5.67f, 1.0f}, 0, nullptr, 0, 0, 0);  // 80 degrees down
  BAPALook none({0.0f, 0.0f, 0.0f}, 0, nullptr, 0, 0, 0);
  EXPECT_EQ(BAPCConLookDeviation(&straight, -1.0f, false).getCosineLimit(), 1.0f);
  EXPECT_TRUE(BAPCConLookDeviation(&straight, -1.0f, false).evaluate(bot));
  EXPECT_FALSE(BAPCConLookDeviation(&slightlyOff, -1.0f, false).evaluate(bot));
  EXPECT_TRUE(BAPCConLookDeviation(&behindLook, 4.0f, false).evaluate(bot)) << "pi passes every look";
  EXPECT_TRUE(BAPCConLookDeviation(&down, -1.0f, true).evaluate(bot)) << "2-D ignores pitch";
  EXPECT_FALSE(BAPCConLookDeviation(&down, 0.5f, false).evaluate(bot));
  EXPECT_FALSE(BAPCConLookDeviation(&none, 4.0f, false).evaluate(bot)) << "no direction";
}

// --- precision ---

// An aim whose solution the test writes: the shot flies along +x at 1 per
// second from the origin, the aim point sits off that line by the miss.
class SetAim final : public BAPAAimAt {
 public:
  SetAim() : BAPAAimAt({}, nullptr, 0, 0, 0, nullptr, nullptr) {
    m_aimer.setProjectileSpeed(1.0f);
    m_aimData.fromAxesAndPosition({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {});
    m_hasSolution = true;
    m_aimDirection = {1.0f, 0.0f, 0.0f};
    m_impactTime = 10.0f;
  }
  void miss(float squared) { m_predictedTarget = {10.0f, 0.0f, std::sqrt(squared)}; }
  bool aimsAtObject() const override { return true; }
  bool solveAim(const AimWeapon&, float, IBot&, Vec3&) override { return m_hasSolution; }
  bool getTargetVector(const Vec3&, Vec3&) override { return true; }
  using AimSolution::m_hasSolution;
};

TEST(Precision, ClosestApproachReportsWhenTheMissStopsShrinking) {
  SteppedClock clock;
  SoldierBot bot;
  bot.places[c_target] = at({10.0f, 0.0f, 0.0f});
  SetAim aim;
  BAPCConPrecision precision(c_target, &aim, std::sqrt(1.5f), true);
  std::vector<bool> answers;
  std::vector<size_t> reports;
  for (const float m : {9.0f, 4.0f, 1.0f, 2.0f}) {
    aim.miss(m);
    answers.push_back(precision.evaluate(bot));
    reports.push_back(bot.onTargetTimes.size());
  }
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false, true}));
  // The best miss within tolerance is reported when it is taken and again
  // when the miss grows past it.
  EXPECT_EQ(reports, (std::vector<size_t>{0, 0, 1, 2}));
  EXPECT_EQ(precision.getBest(), BAPCCondition::c_noMiss);
  aim.miss(2.0f);
  EXPECT_FALSE(precision.evaluate(bot)) << "tracking starts again";
  EXPECT_FLOAT_EQ(precision.getBest(), 2.0f);

  BAPCConPrecision close(c_target, &aim, 1.0f, true);
  aim.miss(0.005f);
  EXPECT_FALSE(close.evaluate(bot));
  aim.miss(0.004f);
  EXPECT_TRUE(close.evaluate(bot)) << "a best miss at or below 0.01 reports at once";

  EXPECT_EQ(BAPCConPrecision(c_target, &aim, 0.05f, false).getSquaredTolerance(), 0.01f);
  aim.m_hasSolution = false;
  EXPECT_FALSE(BAPCConPrecision(c_target, &aim, 100.0f, false).evaluate(bot));
  aim.m_hasSolution = true;
  EXPECT_FALSE(BAPCConPrecision(c_gone, &aim, 100.0f, false).evaluate(bot));
}

// An aim that settles (no sway, as at light detail) keeps one miss from step
// to step: it has stopped shrinking, so a settled miss within tolerance fires
// at its second step; one outside never does.
TEST(Precision, ASettledMissWithinToleranceFiresAtOnce) {
  SteppedClock clock;
  SoldierBot bot;
  bot.places[c_target] = at({10.0f, 0.0f, 0.0f});
  SetAim aim;
  const struct {
    std::vector<float> misses;
    std::vector<bool> answers;
  } cases[] = {
      {{4.0f, 0.5f, 0.5f}, {false, false, true}},
      {{4.0f, 0.5f, 0.5f, 0.5f}, {false, false, true, false}},
      {{4.0f, 3.0f, 3.0f, 3.0f}, {false, false, false, false}},
  };
  for (const auto& c : cases) {
    BAPCConPrecision precision(c_target, &aim, 1.0f, true);
    std::vector<bool> answers;
    for (const float m : c.misses) {
      aim.miss(m);
      answers.push_back(precision.evaluate(bot));
    }
    EXPECT_EQ(answers, c.answers) << c.misses.size() << " misses ending at " << c.misses.back();
  }
}

// The same for the plane's aim (on the stack only: its pool is for the plane class).
class SetAim3d final : public BAPAAimAt3dObject {
 public:
  SetAim3d() : BAPAAimAt3dObject(nullptr, c_target, {}, nullptr, 0, 0, 0, 0.0f, 0) {
    m_aimer.setProjectileSpeed(1.0f);
    m_aimData.fromAxesAndPosition({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {});
    m_hasSolution = true;
    m_impactTime = 10.0f;
  }
  void miss(float squared) { m_predictedTarget = {10.0f, 0.0f, std::sqrt(squared)}; }
  // The resting target beside the shot's line: the closest approach misses by this.
  void approachMiss(float squared) {
    m_aimer.reset();
    m_aimer.addSample({10.0f, 0.0f, std::sqrt(squared)}, {}, AIClock::nowOrZero());
  }
};

TEST(Precision, TheImpactTestReportsOnlyWhileTheApproachIsNotWithinTolerance) {
  SteppedClock clock;
  SoldierBot bot;
  SetAim3d aim;
  BAPCConPrecisionImpact impact(&aim, 1.0f, true);
  aim.miss(0.5f);
  aim.approachMiss(4.0f);
  EXPECT_FALSE(impact.evaluate(bot));
  aim.miss(0.8f);
  EXPECT_TRUE(impact.evaluate(bot)) << "the impact miss grew after a best within tolerance";

  BAPCConPrecisionImpact both(&aim, 1.0f, true);
  std::vector<bool> answers;
  for (const auto& [m1, m2] : {std::pair{0.5f, 0.25f}, {0.8f, 0.25f}, {0.8f, 0.3f}}) {
    aim.miss(m1);
    aim.approachMiss(m2);
    answers.push_back(both.evaluate(bot));
  }
  EXPECT_EQ(answers, (std::vector<bool>{false, false, true})) << "the approach test reports instead";
}

TEST(Precision, AMissEqualToTheToleranceIsOutsideIn2dAndInsideIn3d) {
  SteppedClock clock;
  SoldierBot bot;
  bot.places[c_target] = at({0.0f, 0.0f, 50.0f});
  SetAim aim;
  aim.miss(4.0f);
  BAPCConPrecision flat(c_target, &aim, 2.0f, false);
  EXPECT_FALSE(flat.evaluate(bot));
  aim.miss(3.9f);
  EXPECT_TRUE(flat.evaluate(bot));
  SetAim3d aim3d;
  aim3d.miss(4.0f);
  BAPCConPrecision3d solid(c_target, &aim3d, 2.0f, false);
  EXPECT_TRUE(solid.evaluate(bot));
  aim3d.miss(4.1f);
  EXPECT_FALSE(solid.evaluate(bot));

  // A real 3-D aim at a resting target with no gravity: the shot along the
  // muzzle's forward axis passes the target, so the miss is what the aim
  // offset puts between them.
  bot.hasWeapon = true;
  bot.weapon.muzzle.fromAxesAndPosition({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {});
  bot.weapon.exitSpeed = 100.0f;
  bot.gravity = 0.0f;
  BAPAAimAt3dObject plane(&bot, c_target, {0.0f, 0.0f, 0.0f}, nullptr, 0, 0, 0, 50.0f, 0);
  Vec3 direction;
  ASSERT_TRUE(plane.solveAim(bot.weapon, 2.0f, false, direction));
  Vec3 point;
  ASSERT_TRUE(plane.getAimPoint(point));
  float impact = 0.0f;
  plane.getImpactTime(impact);
  const float miss = (point - plane.getProjectilePosition(impact)).lengthSquared();
  BAPCConPrecision3d exact(c_target, &plane, std::sqrt(std::max(miss, 0.01f)), false);
  EXPECT_TRUE(exact.evaluate(bot));
  Vec3 closest;
  float when = 0.0f;
  ASSERT_TRUE(plane.getClosestApproach(closest, when));
  EXPECT_NEAR(when, 0.5f, 0.01f);
  EXPECT_LT((closest - Vec3(0.0f, 0.0f, 50.0f)).lengthSquared(), 0.01f);
  BAPCConPrecisionImpact impactTest(&plane, 0.5f, false);
  EXPECT_TRUE(impactTest.evaluate(bot));
}

// --- reachability ---

TEST(Reachability, PublishedSolutionsAndTheGunsLimits) {
  SteppedClock clock;
  SoldierBot bot;
  bot.hasGun = true;
  bot.gunFrame.fromAxesAndPosition({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {});
  PlanDataObject flag, point;
  flag.flag = true;
  point.point = {1.0f, 0.0f, 0.0f};
  // Both records: the target is never looked at.
  BAPConAimReachable published(c_gone, &flag, &point);
  EXPECT_TRUE(published.evaluate(bot));
  bot.gunMinimum = {-1.0f, -c_pi, 0.0f};
  bot.gunMaximum = {1.0f, c_pi, 0.0f};
  EXPECT_FALSE(published.evaluate(bot)) << "90 degrees right is beyond a 1 rad yaw limit";
  EXPECT_TRUE(BAPConAimPitchReachable(c_gone, c_noAIObjectHandle, &flag, &point).evaluate(bot));
  flag.flag = false;
  EXPECT_FALSE(BAPConAimYawReachable(c_gone, &flag, &point).evaluate(bot));
  EXPECT_EQ(published.getConditionId(), 27);

  // Solved here: a target 100 ahead with a weapon of the bot.
  BAPConAimReachable solved(c_target, nullptr, nullptr);
  bot.places[c_target] = at({0.0f, 0.0f, 100.0f});
  EXPECT_FALSE(solved.evaluate(bot)) << "no weapon";
  bot.hasWeapon = true;
  bot.weapon.exitSpeed = 300.0f;
  bot.weapon.muzzle.fromAxesAndPosition({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {});
  EXPECT_TRUE(solved.evaluate(bot));
  bot.places[c_target] = at({100.0f, 0.0f, 0.0f});
  clock.advance();
  EXPECT_FALSE(solved.evaluate(bot));
  EXPECT_FALSE(BAPConAimReachable(c_gone, nullptr, nullptr).evaluate(bot));
}

// --- aim actions ---

// A gun that turns 60 degrees either way and 30 up or down, the direction to
// its target given as the line from its eye: a long line only slightly below
// is within the pitch limits, as the short one is.
TEST(Reachability, TheLimitsTestTheDirectionNotTheLineToTheTarget) {
  tes2::Mat4 frame;
  frame.fromAxesAndPosition({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {10.0f, 2.0f, 10.0f});
  const float rad = c_pi / 180.0f;
  const Vec3 minimum{-60.0f * rad, -30.0f * rad, 0.0f}, maximum{60.0f * rad, 30.0f * rad, 0.0f};
  struct Case {
    Vec3 direction;
    bool inside;
  } cases[] = {
      {{0.0f, -1.0f, 100.0f}, true},     // 0.6 degrees down, 100 away
      {{0.0f, -0.01f, 1.0f}, true},      // the same direction, short
      {{0.0f, 1.0f, 140.0f}, true},      // a little up
      {{0.0f, -80.0f, 100.0f}, false},   // 39 degrees down
      {{0.0f, 70.0f, 100.0f}, false},    // 35 degrees up
      {{150.0f, -1.0f, 100.0f}, true},   // 56 degrees right
      {{-190.0f, -1.0f, 100.0f}, false}, // 62 degrees left
      {{0.0f, 0.0f, 0.0f}, true},        // no direction at all: straight ahead
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isDirectionWithinLimits(frame, minimum, maximum, c.direction, true, true), c.inside)
        << c.direction.x << "/" << c.direction.y << "/" << c.direction.z;
  }
  // The yaw alone ignores the pitch.
  EXPECT_TRUE(isDirectionWithinLimits(frame, minimum, maximum, {0.0f, -80.0f, 100.0f}, true, false));
}

TEST(AimActions, MuzzlePointCorrectionAndPublishedSolutions) {
  SteppedClock clock;
  SoldierBot bot;
  bot.places[c_target] = at({100.0f, 0.0f, 0.0f});
  bot.hasWeapon = true;
  AimWeapon& weapon = bot.weapon;
  weapon.exitSpeed = 300.0f;
  weapon.muzzleOffset = {0.0f, 1.0f, 0.0f};
  weapon.muzzle.fromAxesAndPosition({0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {5.0f, 0.0f, 0.0f});
  BAPAAimAtObject aim(&bot, c_target, {}, nullptr, 0, 0, 0, true, nullptr, nullptr);
  Vec3 direction;
  for (int call = 0; call < 3; ++call) {
    clock.advance();
    aim.solveAim(weapon, 0.5f, bot, direction);
    EXPECT_EQ(aim.getAimTransform().row(3), Vec3(5.0f, 0.0f, 1.0f)) << call;
  }
  EXPECT_TRUE(aim.hasAimSolution());

  // Only at the memory point when position aim is not allowed.
  BAPAAimAtObject memoryOnly(&bot, c_target, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
  EXPECT_FALSE(memoryOnly.solveAim(weapon, 0.5f, bot, direction));
  bot.memory[c_target] = MemoryPoint{{100.0f, 2.0f, 0.0f}, false};
  EXPECT_TRUE(memoryOnly.solveAim(weapon, 0.5f, bot, direction));
  Vec3 point;
  memoryOnly.getAimPoint(point);
  EXPECT_NEAR(point.y, 2.0f, 0.01f);
  EXPECT_FALSE(BAPAAimAtObject(&bot, c_gone, {}, nullptr, 0, 0, 0, true, nullptr, nullptr)
                   .solveAim(weapon, 0.5f, bot, direction));

  // Bound to a wrapper's records it never samples its own aimer.
  PlanDataObject flag, published;
  flag.flag = true;
  published.point = {0.0f, 1.0f, 0.0f};
  BAPAAimAtObject bound(&bot, c_target, {}, nullptr, 0, 0, 0, true, &flag, &published);
  EXPECT_TRUE(bound.solveAim(weapon, 0.5f, bot, direction));
  EXPECT_EQ(direction, Vec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(bound.getAimer().getSampleCount(), 0);

  // The wrapper publishes what it solved, once or on every step.
  PlanDataObject wrapperFlag, wrapperPoint;
  BAPAimingWrapper once(&wrapperPoint, &wrapperFlag, bot.own, c_target, false);
  bool ok = false, finished = false;
  once.execute(bot, ok, finished);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(finished);
  EXPECT_TRUE(wrapperFlag.flag);
  EXPECT_NEAR(wrapperPoint.point.x, 1.0f, 0.01f);
  BAPAimingWrapper lost(&wrapperPoint, &wrapperFlag, bot.own, c_gone, true);
  lost.execute(bot, ok, finished);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(finished);
}

TEST(AimActions, TheCorrectionFollowsObservedShotsAndFadesPerCall) {
  AimCorrection record;
  record.correction = {1.0f, 0.0f, 0.0f};
  record.time = 0.0f;
  EXPECT_EQ(stepAimCorrection(record, 10.0f), Vec3(1.0f, 0.0f, 0.0f)) << "not yet 10 s";
  for (int call = 0; call < 3; ++call) stepAimCorrection(record, 10.5f);
  EXPECT_FLOAT_EQ(record.correction.x, 0.99f * 0.99f * 0.99f) << "per call, not per second";

  // A shot that came down short along the line: the correction moves the
  // aim by 0.8 of the miss.
  AimCorrection shortShot;
  shortShot.newObservation = true;
  shortShot.groundImpact = true;
  shortShot.shooter = {0.0f, 0.0f, 0.0f};
  shortShot.impact = {80.0f, 0.0f, 0.0f};
  shortShot.target = {100.0f, 0.0f, 0.0f};
  stepAimCorrection(shortShot, 1.0f);
  EXPECT_FALSE(shortShot.newObservation);
  EXPECT_NEAR(shortShot.correction.x, 0.0f, 1e-4f) << "on the line the miss is nil";
  AimCorrection wide = shortShot;
  wide.newObservation = true;
  wide.correction = {};
  wide.impact = {80.0f, 0.0f, 8.0f};
  stepAimCorrection(wide, 1.0f);
  EXPECT_NEAR(wide.correction.z, -0.8f * 10.0f, 1e-3f);
  AimCorrection over = shortShot;
  over.newObservation = true;
  over.groundImpact = false;
  over.correction = {};
  over.passPoint = {100.0f, 5.0f, 0.0f};
  stepAimCorrection(over, 1.0f);
  EXPECT_FLOAT_EQ(over.correction.y, 0.5f);
  AimCorrection backwards = shortShot;
  backwards.newObservation = true;
  backwards.impact = {-5.0f, 0.0f, 0.0f};
  backwards.correction = {};
  EXPECT_EQ(stepAimCorrection(backwards, 1.0f), Vec3()) << "a shot behind the shooter says nothing";

  // The aim action applies it on every call.
  SteppedClock clock;
  clock.set(10.5f);
  SoldierBot bot;
  bot.places[c_target] = at({100.0f, 0.0f, 0.0f});
  bot.weapon.exitSpeed = 300.0f;
  bot.correction.correction = {1.0f, 0.0f, 0.0f};
  BAPAAimAtObject aim(&bot, c_target, {}, nullptr, 0, 0, 0, true, nullptr, nullptr);
  Vec3 direction;
  aim.solveAim(bot.weapon, 0.5f, bot, direction);
  aim.solveAim(bot.weapon, 0.5f, bot, direction);
  EXPECT_FLOAT_EQ(bot.correction.correction.x, 0.99f * 0.99f);
}

// --- turrets on the bench ---

// A gun whose yaw and pitch the two aim inputs turn, at 30 Hz.
struct KeyTurret {
  float yaw = 0.0f, pitch = 0.0f;
  float rate = 2.0f;  // radians per second at full input
  tes2::Mat4 frame() const {
    const Vec3 forward{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    const Vec3 right{std::cos(yaw), 0.0f, -std::sin(yaw)};
    const Vec3 up{-std::sin(yaw) * std::sin(pitch), std::cos(pitch), -std::cos(yaw) * std::sin(pitch)};
    tes2::Mat4 m;
    m.fromAxesAndPosition(right, up, forward, {});
    return m;
  }
  void step(const io::PlayerInputState& input, float dt = 1.0f / 30.0f) {
    yaw += input.values[io::c_PIYaw] * rate * dt;
    pitch += input.values[io::c_PIPitch] * rate * dt;
  }
};

void keyTurretSettings(SoldierBot& bot) {
  using V = AIControlInfoPlugInBase;
  bot.info.aimVerticalControl = io::c_PIPitch;
  bot.info.aimHorizontalControl = io::c_PIYaw;
  bot.info.values[V::c_pitchSensitivity] = 0.1f;
  bot.info.values[V::c_rollSensitivity] = 0.1f;
  bot.info.values[V::c_pitchLookAhead] = 0.3f;
  bot.info.values[V::c_rollLookAhead] = 0.3f;
  bot.info.values[V::c_pitchScale] = 1.0f;
  bot.info.values[V::c_rollScale] = 1.0f;
}

TEST(TurretBench, AKeyTurretSettlesOnItsTarget) {
  SteppedClock clock;
  SoldierBot bot;
  keyTurretSettings(bot);
  bot.places[c_target] = at({60.0f, 20.0f, 100.0f});
  bot.hasWeapon = true;
  bot.weapon.exitSpeed = 800.0f;
  bot.gravity = 0.0f;
  KeyTurret turret;
  BAPAAimAtObject aim(&bot, c_target, {}, nullptr, 0, 0, 0, true, nullptr, nullptr);
  EntryKeyTurretAimAt entry;
  const Vec3 wanted = unitVector(bot.places[c_target].position);
  int steps = 0;
  float off = c_pi;
  for (; steps < 90; ++steps) {
    bot.weapon.muzzle = turret.frame();
    off = std::acos(std::clamp(tes2::dot(wanted, turret.frame().row(2)), -1.0f, 1.0f));
    if (off < c_pi / 180.0f && std::fabs(bot.input.values[io::c_PIYaw]) < 0.05f) break;
    clock.advance();
    bool ok = false, finished = true;
    ASSERT_TRUE(entry.execute(aim, bot, ok, finished));
    ASSERT_TRUE(ok);
    ASSERT_FALSE(finished);
    for (const int input : {io::c_PIYaw, io::c_PIPitch}) ASSERT_LE(std::fabs(bot.input.values[input]), 1.0f);
    turret.step(bot.input);
  }
  EXPECT_LT(off, c_pi / 180.0f) << "after " << steps << " steps";
  EXPECT_LT(steps, 90);
}

TEST(TurretBench, KeyErrorsAheadAndBehindAndUnsetInputs) {
  SteppedClock clock;
  SoldierBot bot;
  keyTurretSettings(bot);
  bot.hasWeapon = true;
  bot.weapon.muzzle.fromAxesAndPosition({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {});
  // Without memory or position aim the gun points straight at the target.
  BAPAAimAtObject aim(&bot, c_target, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
  EntryKeyTurretAimAt entry;
  bool ok = false, finished = false;
  bot.places[c_target] = at({0.0f, 0.0f, 500.0f});
  clock.advance();
  entry.execute(aim, bot, ok, finished);
  EXPECT_EQ(aim.getAimErrorVertical(), 0.0f);
  EXPECT_EQ(aim.getAimErrorHorizontal(), 0.0f);
  bot.places[c_target] = at({0.0f, 0.0f, -5.0f});
  clock.advance();
  entry.execute(aim, bot, ok, finished);
  EXPECT_EQ(aim.getAimErrorVertical(), 0.0f);
  EXPECT_EQ(aim.getAimErrorHorizontal(), c_pi);

  // Target gone: the step fails and ends with the error at pi.
  BAPAAimAtObject lost(&bot, c_gone, {}, nullptr, 0, 0, 0, true, nullptr, nullptr);
  entry.execute(lost, bot, ok, finished);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(finished);
  EXPECT_EQ(lost.getAimErrorHorizontal(), c_pi);

  // The end condition: done, and the error at pi for the next regulation.
  BAPAAimAtObject ended(&bot, c_target, {}, std::make_unique<BAPConTrue>(), 0, 0, 0, false, nullptr, nullptr);
  entry.execute(ended, bot, ok, finished);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(finished);
  EXPECT_EQ(ended.getAimErrorHorizontal(), c_pi);

  bot.info.aimVerticalControl = c_noPlayerInput;
  bot.info.aimHorizontalControl = c_noPlayerInput;
  RecordedLog log;
  for (int step = 0; step < 2; ++step) {
    clock.advance();
    entry.execute(aim, bot, ok, finished);
  }
  EXPECT_EQ(RecordedLog::texts(), std::vector<std::string>(4, "1 setInput out of range: 52. Max is: 52"));
}

TEST(TurretBench, MouseTurretsLookAndAimThroughTheLookInputs) {
  SteppedClock clock;
  SoldierBot bot;
  bot.places[c_target] = at({10.0f, 0.0f, 10.0f});  // 45 degrees right of the view
  EntryMouseTurretLookAt lookEntry;
  BAPALookAtObject look(&bot, c_target, 0, nullptr, 0, 0, 0);
  bool ok = false, finished = true;
  clock.advance();
  ASSERT_TRUE(lookEntry.execute(look, bot, ok, finished));
  EXPECT_TRUE(ok);
  EXPECT_FALSE(finished);
  EXPECT_LT(look.getLookDeviation(), -0.5f);
  EXPECT_GT(bot.input.values[io::c_PIMouseLookX], 0.0f) << "turns right";
  EXPECT_EQ(look.getViewDirection(), Vec3(0.0f, 0.0f, 1.0f));
  BAPALookAtObject lost(&bot, c_gone, 0, nullptr, 0, 0, 0);
  lookEntry.execute(lost, bot, ok, finished);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(finished) << "tries again next step";
  EXPECT_EQ(lost.getLookDeviation(), c_pi);

  EntryMouseTurretAimAt aimEntry;
  bot.hasWeapon = true;
  bot.weapon.exitSpeed = 500.0f;
  bot.weapon.muzzle.fromAxesAndPosition({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {});
  BAPAAimAtObject aim(&bot, c_target, {}, nullptr, 0, 0, 0, true, nullptr, nullptr);
  bot.input.values[io::c_PIMouseLookX] = 0.0f;
  clock.advance();
  aimEntry.execute(aim, bot, ok, finished);
  EXPECT_TRUE(ok);
  EXPECT_LT(aim.getAimErrorHorizontal(), -0.5f);
  EXPECT_GT(bot.input.values[io::c_PIMouseLookX], 0.0f);
}

// --- 3-D moves ---

TEST(Moves3d, RecordsOfThePlaneAndItsTarget) {
  SteppedClock clock;
  SoldierBot bot;
  ObjectPlace plane = at({0.0f, 100.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  plane.clearance = 80.0f;
  plane.up = {0.0f, 1.0f, 0.0f};
  plane.right = {0.0f, 0.0f, -1.0f};
  bot.places[bot.own] = plane;
  BAPAMoveTo3d move(&bot, {500.0f, 200.0f, 0.0f}, nullptr, 50.0f, 60.0f, std::make_unique<BAPConFalse>(), 0, 0, 30.0f,
                    0);
  EXPECT_EQ(move.getClearance(), 80.0f);
  EXPECT_EQ(move.planeState().forward, Vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(move.getType(), BAPSTMoveTo);
  bool ok = true, finished = false;
  move.execute(bot, ok, finished);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(finished);

  ObjectPlace target = at({300.0f, 50.0f, 0.0f});
  target.mobile = true;
  target.predicted = {310.0f, 50.0f, 0.0f};
  bot.places[c_target] = target;
  BAPAMoveTo3dObject follow(&bot, c_target, 100.0f, 40.0f, 40.0f, 30.0f, std::make_unique<BAPConFalse>(), 0, 0, 0);
  EXPECT_TRUE(follow.isTargetMobile());
  EXPECT_EQ(follow.getTargetPosition(), Vec3(310.0f, 50.0f, 0.0f)) << "a mobile target's predicted place";
  bot.places.erase(c_target);
  EXPECT_EQ(follow.getTargetPosition(), Vec3(310.0f, 50.0f, 0.0f)) << "kept once the target is gone";
  EXPECT_EQ(follow.planeState().up, Vec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(follow.getType(), BAPSTMoveToObject);
}

}  // namespace
}  // namespace orka::ks::ai::test
