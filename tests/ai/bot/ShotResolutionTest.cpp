// The AI's own resolution of shots at bots below full detail, drawn from a
// seeded generator.
#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
