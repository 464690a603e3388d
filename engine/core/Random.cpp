#include "engine/core/Random.h"

#include <cmath>

namespace orka::tes2 {

namespace {

bool s_hasSpare = false;
float s_spare = 0.0f;

}  // namespace

float Random::nextGaussian() {
  if (s_hasSpare) {
    s_hasSpare = false;
    return s_spare;
  }
  double x = 0.0, s = 0.0;
  float yf = 0.0f;
  // s = 0 (both draws exactly one half) has no factor: such a pair is drawn again.
  do {
    x = 2.0 * nextUnit() - 1.0;
    const double y = 2.0 * nextUnit() - 1.0;
    yf = static_cast<float>(y);
    s = x * x + y * yf;
  } while (s > 1.0 || s == 0.0);
  const double f = std::sqrt(-2.0 * std::log(s) / s);
  s_spare = static_cast<float>(yf * f);
  s_hasSpare = true;
  return static_cast<float>(x * f);
}

void Random::clearGaussianSpare() { s_hasSpare = false; }

}  // namespace orka::tes2
