// The AI's own resolution of shots at bots below full detail, drawn from a
// seeded generator.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ai/planinterpreter/ShotResolution.h"
#include "engine/core/Random.h"

using namespace orka::ks::ai;
namespace tes2 = orka::tes2;

namespace {

TEST(ShotResolution, SkillDamageAndHitBaseSetTheChanceWithOneLuckyShotInTen) {
  tes2::Random random(12345);
  int hits = 0;
  constexpr int c_shots = 100000;
  for (int i = 0; i < c_shots; ++i) hits += drawShot(0.75f, 1.0f, 1.0f, shotUnit(random)).hit;
  EXPECT_NEAR(double(hits) / c_shots, 0.1875, 0.005) << "0.0875 + 0.1";
  for (int i = 0; i < 1000; ++i) EXPECT_TRUE(drawShot(0.75f, 10.0f, 0.5f, shotUnit(random)).hit) << "q 1.75";

  // A lucky hit (u above 0.9 and above q) books nothing; a naval target at least 1.
  const ShotDraw lucky = drawShot(0.75f, 1.0f, 1.0f, 0.95f);
  ASSERT_TRUE(lucky.hit);
  EXPECT_LT(lucky.margin, 0.0f);
  EXPECT_EQ(hitValue(2.0f, lucky.margin, false), 0.0f);
  EXPECT_EQ(hitValue(2.0f, lucky.margin, true), 1.0f);
  EXPECT_FLOAT_EQ(hitValue(2.0f, 0.5f, false), 2.0f);
}

TEST(ShotResolution, OnlyShotsAtBotsBelowFullDetailFromTheGroundAreResolved) {
  struct Case {
    bool bot, full, air, indirect, resolved;
    const char* what;
  };
  for (const Case& c : {Case{true, false, false, false, true, "a Medium bot"},
                        Case{false, false, false, false, false, "a human target"},
                        Case{true, true, false, false, false, "a Full target"},
                        Case{true, false, true, false, false, "an air shooter"},
                        Case{true, false, false, true, false, "an indirect weapon"}})
    EXPECT_EQ(resolvesShotsByAI(c.bot, c.full, c.air, c.indirect), c.resolved) << c.what;

  const float table[6] = {0.0f, 0.8f, 1.0f, 1.0f, 1.0f, 1.0f};
  const int32_t strengths[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(hitBaseOf(table, 1), 0.8f);
  EXPECT_EQ(hitBaseOf(table, 0), 0.5f) << "a 0 in the table";
  EXPECT_EQ(hitBaseOf(table, 6), 0.5f) << "an unknown word";
  EXPECT_EQ(damageOf(strengths, 6), 0.0f);
  EXPECT_EQ(damageOf(strengths, 5), 6.0f);
  EXPECT_FALSE(booksWeaponDamage(8));
  EXPECT_FALSE(booksWeaponDamage(-1));
  EXPECT_TRUE(booksWeaponDamage(7));
}

TEST(ShotResolution, MissesLandWithinFourOnTheShootersSideAndNotUnderAHighTarget) {
  tes2::Random random(7);
  const tes2::Vec3 shooter{100, 0, 0}, target{0, 2, 0};
  for (int i = 0; i < 2000; ++i) {
    const tes2::Vec3 p = missPoint(shooter, target, shotUnit(random), shotUnit(random));
    EXPECT_LE(std::hypot(p.x - target.x, p.z - target.z), 4.0f + 1e-5f);
    EXPECT_GE(p.x, -1e-4f) << "the shooter's half";
    EXPECT_EQ(p.y, target.y);
  }
  EXPECT_TRUE(missLeavesImpact(0.0f, 2.9f));
  EXPECT_FALSE(missLeavesImpact(0.0f, 3.0f)) << "3 above the ground: no impact";
}

// What a resolved shot left, in order.
class RecordingOutcome final : public IShotOutcome {
 public:
  void setResolvedByAI(bool on) override { log += on ? "ai " : "real "; }
  bool bookShot(int32_t, float) override {
    log += "shot ";
    return remembers;
  }
  void bookHit(float value, int32_t, float) override {
    log += "hit ";
    booked = value;
  }
  float groundHeight(float, float) override { return ground; }
  void impact(const tes2::Vec3& at, bool onTarget) override {
    log += onTarget ? "onTarget " : "onGround ";
    impacts.push_back(at);
  }
  void reportShot() override { log += "report"; }

  bool remembers = true;
  float ground = 0.0f;
  std::string log;
  float booked = -1.0f;
  std::vector<tes2::Vec3> impacts;
};

ShotSituation shotAtAMediumBot() {
  ShotSituation shot;
  shot.targetIsBot = true;
  shot.targetAtFullDetail = false;
  shot.firing = true;
  shot.weaponIndex = 1;
  shot.damage = 10.0f;
  shot.hitBase = 0.5f;
  shot.hitScale = 3.0f;
  shot.hitRadius = 0.5f;
  shot.shooter = {10, 0, 0};
  shot.target = {0, 0, 0};
  return shot;
}

TEST(ShotResolution, AFiredShotAtAMediumBotIsBookedMarkedAndReported) {
  tes2::Random random(3);
  RecordingOutcome sure;
  ASSERT_TRUE(resolveShot(shotAtAMediumBot(), random, sure));
  EXPECT_EQ(sure.log, "ai shot hit onTarget report") << "q 1.75 always hits";
  EXPECT_GT(sure.booked, 0.0f);
  ASSERT_EQ(sure.impacts.size(), 1u);
  EXPECT_EQ(sure.impacts[0], tes2::Vec3(0.5f, 0, 0)) << "on the target's radius, towards the shooter";

  // Without a memory of the target every shot misses, on the ground near it.
  RecordingOutcome forgotten;
  forgotten.remembers = false;
  ASSERT_TRUE(resolveShot(shotAtAMediumBot(), random, forgotten));
  EXPECT_EQ(forgotten.log, "ai shot onGround report");
  ASSERT_EQ(forgotten.impacts.size(), 1u);
  EXPECT_LE(std::hypot(forgotten.impacts[0].x, forgotten.impacts[0].z), 4.0f + 1e-5f);

  // A target 3 above the ground there leaves no mark; nor does a step without a shot.
  RecordingOutcome high;
  high.remembers = false;
  high.ground = -3.0f;
  ASSERT_TRUE(resolveShot(shotAtAMediumBot(), random, high));
  EXPECT_EQ(high.log, "ai shot report");
  ShotSituation quiet = shotAtAMediumBot();
  quiet.firing = false;
  RecordingOutcome idle;
  EXPECT_FALSE(resolveShot(quiet, random, idle));
  EXPECT_EQ(idle.log, "ai ");
}

TEST(ShotResolution, AFullDetailTargetLeavesTheShotToTheRealWeapon) {
  tes2::Random random(3);
  ShotSituation shot = shotAtAMediumBot();
  shot.targetAtFullDetail = true;
  RecordingOutcome outcome;
  EXPECT_FALSE(resolveShot(shot, random, outcome));
  EXPECT_EQ(outcome.log, "real ");
}

}  // namespace
