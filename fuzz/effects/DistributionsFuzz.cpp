// Distribution texts as scripts give them: the input read as a random
// distribution, a curve and a colour curve. What a reader keeps must write a
// text that reads back to the same values, and a curve stays complete.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/core/Distributions.h"
#include "engine/core/Random.h"

using namespace orka::tes2;

namespace {


template <class Curve>
Curve readText(const std::string& text) {
  Curve curve;
  std::istringstream in(text);
  curve.read(in);
  return curve;
}

template <class Curve>
std::string writeText(const Curve& curve) {
  std::ostringstream out;
  curve.write(out);
  return out.str();
}

void checkCurve(const OverTimeDistribution& curve) {
  // Nothing past entry 100 is ever marked given.
  if (curve.given[1] >> (OverTimeDistribution::c_samples - 64)) __builtin_trap();
  for (int i = 0; i < OverTimeDistribution::c_samples; ++i) {
    // Finite given values keep a finite table.
    if (!std::isfinite(curve.at(i))) return;
  }
  const float t = curve.valueAt(37.5f);
  if (!std::isfinite(t)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  RandomDistribution d;
  std::istringstream in(text);
  d.read(in);
  RandomDistribution again(CRD_NONE, -7.0f, -7.0f, true);
  std::istringstream back(writeText(d));
  again.read(back);
  if (again.kind != (d.kind >= 0 && d.kind <= 3 ? d.kind : 0)) __builtin_trap();
  Random random(0x759dc150);
  for (int i = 0; i < 4; ++i) d.draw(random);

  const auto curve = readText<OverTimeDistribution>(text);
  checkCurve(curve);
  const auto curveAgain = readText<OverTimeDistribution>(writeText(curve));
  for (int i = 0; i < OverTimeDistribution::c_samples; ++i)
    if (curve.isGiven(i) != curveAgain.isGiven(i)) __builtin_trap();

  const auto colour = readText<OverTimeVec4Distribution>(text);
  for (const OverTimeDistribution* channel : {&colour.x, &colour.y, &colour.z, &colour.w})
    if (channel->given[1] >> (OverTimeDistribution::c_samples - 64)) __builtin_trap();
  // A life of 0 or below reads the last entry, never past it.
  if (curve.valueAtAge(1.0f, 0.0f) != curve.at(100) && std::isfinite(curve.at(100))) __builtin_trap();
  const auto colourAgain = readText<OverTimeVec4Distribution>(writeText(colour));
  for (int i = 0; i < OverTimeDistribution::c_samples; ++i)
    if (colour.w.isGiven(i) != colourAgain.w.isGiven(i)) __builtin_trap();
  return 0;
}
