// The normal draw of the engine's generator against a model of the polar method.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"

namespace orka::tes2::test {
namespace {

TEST(RandomGaussian, TwoGeneratorsShareOnePairAndTheSecondDoesNotStep) {
  Random::clearGaussianSpare();
  Random first(1973272912), second(12345);
  // The pair the polar method makes of first's draws.
  Random model(1973272912);
  double x = 0.0, s = 0.0;
  float yf = 0.0f;
  do {
    x = 2.0 * model.nextUnit() - 1.0;
    yf = static_cast<float>(2.0 * model.nextUnit() - 1.0);
    s = x * x + double(yf) * yf;
  } while (s > 1.0 || s == 0.0);
  const double f = std::sqrt(-2.0 * std::log(s) / s);

  EXPECT_EQ(first.nextGaussian(), static_cast<float>(x * f));
  EXPECT_EQ(first.state(), model.state());
  const int32_t before = second.state();
  EXPECT_EQ(second.nextGaussian(), static_cast<float>(yf * f));
  EXPECT_EQ(second.state(), before);
  // The spare is used up: the next call draws from its own generator.
  second.nextGaussian();
  EXPECT_NE(second.state(), before);
}

TEST(RandomGaussian, HundredThousandDrawsHaveMeanZeroAndDeviationOne) {
  Random::clearGaussianSpare();
  Random random(42);
  constexpr int c_draws = 100000;
  double sum = 0.0, squares = 0.0;
  for (int i = 0; i < c_draws; ++i) {
    const double v = random.nextGaussian();
    ASSERT_TRUE(std::isfinite(v)) << i;
    sum += v;
    squares += v * v;
  }
  const double mean = sum / c_draws;
  const double deviation = std::sqrt(squares / c_draws - mean * mean);
  EXPECT_NEAR(mean, 0.0, 0.01);
  EXPECT_NEAR(deviation, 1.0, 0.01);
}

}  // namespace
}  // namespace orka::tes2::test
