// The aimer's pitch search against a shot flown step by step, and the root
// finder against polynomials built from known roots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "ai/actionplan/Aimer.h"
#include "tests/ai/FakeAIWorld.h"

namespace orka::ks::ai::test {
namespace {

using tes2::Vec3;

Aimer makeAimer(float speed, float gravity) {
  Aimer aimer;
  aimer.setProjectileSpeed(speed);
  aimer.setGravity(gravity);
  return aimer;
}

// Flies the shot with small steps (no drag) and returns where it is at time.
Vec3 flyShot(const Vec3& direction, float speed, float gravity, float time) {
  double x = 0, y = 0, z = 0;
  double vx = direction.x * speed, vy = direction.y * speed, vz = direction.z * speed;
  const double step = 1e-4;
  double t = 0;
  while (t + step <= time) {
    x += vx * step;
    y += (vy + 0.5 * gravity * step) * step;
    z += vz * step;
    vy += gravity * step;
    t += step;
  }
  const double rest = time - t;
  return Vec3(static_cast<float>(x + vx * rest), static_cast<float>(y + (vy + 0.5 * gravity * rest) * rest),
              static_cast<float>(z + vz * rest));
}

TEST(AimerTest, SolvedPitchMeetsACrossingTargetAtImpact) {
  for (const bool highArc : {false, true}) {
    SCOPED_TRACE(highArc);
    Aimer aimer = makeAimer(300.0f, -9.81f);
    const Vec3 start(0.0f, 0.0f, 300.0f);
    const Vec3 velocity(10.0f, 0.0f, 0.0f);
    ASSERT_TRUE(aimer.addSample(start, velocity, 2.0f));
    Vec3 direction, target;
    float impact = 0.0f;
    ASSERT_TRUE(aimer.solveElevation(2.0f, 2.0f, highArc, direction, target, &impact));
    EXPECT_GT(impact, 2.0f);
    EXPECT_NEAR(direction.lengthSquared(), 1.0f, 1e-4f);
    const Vec3 shot = flyShot(direction, 300.0f, -9.81f, impact - 2.0f);
    const Vec3 there = start + velocity * (impact - 2.0f);
    EXPECT_LT((shot - there).lengthSquared(), 0.25f) << shot.x << " " << shot.y << " " << shot.z;
    EXPECT_FLOAT_EQ(aimer.getFlightTime(), impact - 2.0f);
  }
}

TEST(AimerTest, UnreachableTargetsFail) {
  Vec3 direction, target;
  Aimer slow = makeAimer(50.0f, -9.81f);
  slow.addSample({0.0f, 0.0f, 300.0f}, {}, 0.0f);
  EXPECT_FALSE(slow.solveElevation(0.0f, 2.0f, false, direction, target, nullptr));
  Aimer above = makeAimer(300.0f, -9.81f);
  above.addSample({0.0f, 100.0f, 0.0f}, {}, 0.0f);
  EXPECT_FALSE(above.solveElevation(0.0f, 2.0f, false, direction, target, nullptr));
  Aimer coarse = makeAimer(300.0f, -9.81f);
  coarse.addSample({0.0f, 0.0f, 300.0f}, {}, 0.0f);
  EXPECT_FALSE(coarse.solveElevation(0.0f, -0.5f, false, direction, target, nullptr)) << "no refining steps";
}

TEST(AimerTest, ASampleAtTheSameTimeIsRefused) {
  Aimer aimer;
  EXPECT_TRUE(aimer.addSample({1, 2, 3}, {1, 0, 0}, 5.0f));
  EXPECT_FALSE(aimer.addSample({9, 9, 9}, {0, 0, 0}, 5.0f));
  EXPECT_FALSE(aimer.addSample({9, 9, 9}, {0, 0, 0}, 5.0005f));
  EXPECT_EQ(aimer.getSampleCount(), 1);
  const Vec3 predicted = aimer.predictTarget(7.0f);
  EXPECT_EQ(predicted, Vec3(3, 2, 3));
  EXPECT_TRUE(aimer.addSample({9, 9, 9}, {0, 0, 0}, 5.01f));
  aimer.reset();
  EXPECT_EQ(aimer.getSampleCount(), 0);
  EXPECT_EQ(aimer.getProjectileSpeed(), 1.0f);
}

TEST(AimerTest, ClosestApproachWithoutGravitySolvesTheLinearCase) {
  Aimer aimer = makeAimer(10.0f, 0.0f);
  aimer.addSample({100.0f, 5.0f, 0.0f}, {}, 0.0f);
  Vec3 position;
  float time = -1.0f;
  ASSERT_TRUE(aimer.closestApproach({1.0f, 0.0f, 0.0f}, position, time));
  EXPECT_FLOAT_EQ(time, 10.0f);
  EXPECT_EQ(position, Vec3(100.0f, 0.0f, 0.0f));
  EXPECT_FALSE(aimer.closestApproach({-1.0f, 0.0f, 0.0f}, position, time)) << "only a root in the past";
}

TEST(AimerTest, ClosestApproachWithGravityFindsTheSolvedShot) {
  Aimer aimer = makeAimer(300.0f, -9.81f);
  aimer.addSample({0.0f, 0.0f, 300.0f}, {10.0f, 0.0f, 0.0f}, 0.0f);
  Vec3 direction, target, position;
  float impact = 0.0f, time = 0.0f;
  ASSERT_TRUE(aimer.solveElevation(0.0f, 2.0f, false, direction, target, &impact));
  ASSERT_TRUE(aimer.closestApproach(direction, position, time));
  EXPECT_NEAR(time, impact, 0.01f);
  EXPECT_LT((position - aimer.predictTarget(time)).lengthSquared(), 0.25f);
}

// --- Polynom ---

Polynom fromRoots(float lead, const std::vector<double>& roots) {
  std::vector<double> c{lead};
  for (const double r : roots) {
    std::vector<double> next(c.size() + 1, 0.0);
    for (size_t i = 0; i < c.size(); ++i) {
      next[i + 1] += c[i];
      next[i] -= r * c[i];
    }
    c = next;
  }
  std::vector<float> f(c.begin(), c.end());
  return Polynom(f);
}

double largest(const std::vector<double>& values) {
  double m = 0;
  for (const double v : values) m = std::max(m, std::fabs(v));
  return m;
}

TEST(PolynomTest, FindsTheRealRootsOfSeededCubicsAndQuadratics) {
  std::mt19937 random(1);
  std::uniform_real_distribution<double> value(-100.0, 100.0);
  std::uniform_real_distribution<double> leading(0.5, 4.0);
  for (const size_t count : {size_t(2), size_t(3)}) {
    for (int done = 0; done < 1000;) {
      std::vector<double> roots(count);
      for (double& r : roots) r = value(random);
      const double scale = largest(roots);
      bool apart = true;
      for (size_t i = 0; i < count; ++i)
        for (size_t j = i + 1; j < count; ++j) apart = apart && std::fabs(roots[i] - roots[j]) >= 0.1 * scale;
      if (!apart) continue;
      ++done;
      std::vector<float> found;
      Polynom::findRoots(fromRoots(static_cast<float>(leading(random)), roots), found);
      ASSERT_EQ(found.size(), count);
      std::sort(roots.begin(), roots.end());
      std::sort(found.begin(), found.end());
      for (size_t i = 0; i < count; ++i)
        ASSERT_NEAR(found[i], roots[i], 1e-3 * scale) << "case " << done << " root " << i;
    }
  }
}

TEST(PolynomTest, FindsTheSingleRealRootBesideAComplexPair) {
  std::mt19937 random(2);
  std::uniform_real_distribution<double> magnitude(1.0, 100.0);
  std::uniform_real_distribution<double> angle(0.0, 2.0 * 3.14159265358979);
  std::bernoulli_distribution sign;
  for (int done = 0; done < 1000;) {
    const double real = magnitude(random) * (sign(random) ? 1.0 : -1.0);
    const double size = magnitude(random);
    const double phase = angle(random);
    const double alpha = size * std::cos(phase), beta = size * std::sin(phase);
    const double scale = std::max(std::fabs(real), size);
    if (std::fabs(beta) < 0.1 * scale) continue;
    ++done;
    // (x - real)(x^2 - 2 alpha x + alpha^2 + beta^2)
    const std::vector<double> q{alpha * alpha + beta * beta, -2.0 * alpha, 1.0};
    const std::vector<float> c{static_cast<float>(-real * q[0]), static_cast<float>(q[0] - real * q[1]),
                               static_cast<float>(q[1] - real), 1.0f};
    std::vector<float> found;
    Polynom::findRoots(Polynom(c), found);
    ASSERT_EQ(found.size(), 1u) << "case " << done;
    ASSERT_NEAR(found[0], real, 1e-3 * scale) << "case " << done;
  }
}

TEST(PolynomTest, DegenerateDegreesAndOperations) {
  std::vector<float> roots;
  Polynom::findRoots(Polynom({0.0f, 0.0f, 2.0f}), roots);
  EXPECT_EQ(roots, std::vector<float>{0.0f});
  roots.clear();
  Polynom::findRoots(Polynom({-6.0f, 2.0f, 0.0f, 0.0f}), roots);
  EXPECT_EQ(roots, std::vector<float>{3.0f});
  roots.clear();
  Polynom::findRoots(Polynom({5.0f, 0.0f, 0.0f}), roots);
  Polynom::findRoots(Polynom({1.0f, 0.0f, 1.0f}), roots);
  EXPECT_TRUE(roots.empty());
  EXPECT_EQ(Polynom({0.0f, 0.0f, 0.0f}).degree(), 0);

  const Polynom a({1.0f, 2.0f});
  const Polynom b({-1.0f, 0.0f, 3.0f});
  EXPECT_EQ((a * b).coefficients(), (std::vector<float>{-1.0f, -2.0f, 3.0f, 6.0f}));
  EXPECT_EQ((a + b).coefficients(), (std::vector<float>{0.0f, 2.0f, 3.0f}));
  EXPECT_EQ((a * 2.0f).coefficients(), (std::vector<float>{2.0f, 4.0f}));
  EXPECT_FLOAT_EQ(b.evaluate(2.0f), 11.0f);
}

TEST(PolynomTest, AboveDegreeThreeLogsAndAppendsNothing) {
  RecordedLog log;
  std::vector<float> roots;
  Polynom::findRoots(Polynom({1.0f, 0.0f, 0.0f, 0.0f, 1.0f}), roots);
  EXPECT_TRUE(roots.empty());
  ASSERT_EQ(RecordedLog::lines().size(), 1u);
  EXPECT_EQ(RecordedLog::lines()[0].level, tes2::DTError);
  EXPECT_EQ(RecordedLog::lines()[0].text, "Polynom::findRoots() unhandled polynom degree");
}

}  // namespace
}  // namespace orka::ks::ai::test
