// Draws against an independent model of the generator, and the text forms
// as scripts and writers use them.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/Distributions.h"
#include "engine/core/Random.h"

namespace orka::tes2::effects::test {
namespace {

#include "UnitNumbers.inc"

constexpr int32_t c_seed = 1973272912;

float unit(int i) { return static_cast<float>(c_unitNumerators[i] / 16777216.0); }

TEST(EffectRandom, UnitNumbersMatchTheModel) {
  Random random(c_seed);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(unitRandom(random), unit(i)) << i;
}

// The generator's order: the sign's unit number first, then the value's; the
// normal draw takes pairs until they fall in the unit circle and keeps the spare.
struct Model {
  int next = 0;
  bool hasSpare = false;
  float spare = 0.0f;

  float sign() { return unit(next++) > 0.5f ? 1.0f : -1.0f; }
  float normal() {
    if (hasSpare) {
      hasSpare = false;
      return spare;
    }
    float a, b;
    double s;
    do {
      a = 2.0f * unit(next++) - 1.0f;
      b = 2.0f * unit(next++) - 1.0f;
      s = double(a) * a + double(b) * b;
    } while (s > 1.0);
    const double m = std::sqrt(-2.0 * std::log(s) / s);
    spare = static_cast<float>(b * m);
    hasSpare = true;
    return static_cast<float>(a * m);
  }
  float draw(const RandomDistribution& d) {
    const float sg = d.randomSign ? sign() : 1.0f;
    switch (d.kind) {
      case CRD_UNIFORM: return sg * (d.first + unit(next++) * (d.second - d.first));
      case CRD_EXPONENTIAL: return sg * (-d.first * std::log(unit(next++)));
      case CRD_NORMAL: return sg * (d.first + d.second * normal());
      case CRD_NONE: return sg * d.first;
      default: return 0.0f;
    }
  }
};

TEST(EffectRandom, DrawsFollowTheModelWithAndWithoutSign) {
  const RandomDistribution cases[] = {
      {CRD_UNIFORM, 2.0f, 5.0f, false},    {CRD_UNIFORM, 2.0f, 5.0f, true},   {CRD_EXPONENTIAL, 3.0f, 0.0f, false},
      {CRD_EXPONENTIAL, 3.0f, 0.0f, true}, {CRD_NORMAL, 1.0f, 2.0f, false},   {CRD_NORMAL, 1.0f, 2.0f, true},
      {CRD_NONE, 4.0f, 0.0f, true},        {7, 2.0f, 3.0f, true},
  };
  for (const RandomDistribution& d : cases) {
    clearNormalSpare();
    Random random(c_seed);
    Model model;
    // Six draws in a row: the normal spare serves every second one.
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(d.draw(random), model.draw(d)) << d.kind << " draw " << i;
    Random counted(c_seed);
    for (int i = 0; i < model.next; ++i) counted.next();
    EXPECT_EQ(random.state(), counted.state()) << d.kind;  // exactly the unit numbers the model took
  }
}

TEST(EffectRandom, UnknownKindDrawsNothingAndWritesAsNone) {
  Random random(c_seed);
  const RandomDistribution d(7, 2.0f, 3.0f, false);
  EXPECT_EQ(d.draw(random), 0.0f);
  EXPECT_EQ(random.state(), c_seed);
  std::ostringstream out;
  d.write(out);
  EXPECT_EQ(out.str(), "CRD_NONE/2/3/0");
}

OverTimeDistribution curve(const std::string& text) {
  OverTimeDistribution c;
  std::istringstream in(text);
  c.read(in);
  return c;
}

TEST(EffectCurves, TextFormsAndTables) {
  const OverTimeDistribution down = curve("100/0|0/1");
  const OverTimeDistribution same = curve("0/1|100/0");
  for (int i = 0; i <= 100; ++i) ASSERT_EQ(down.at(i), same.at(i)) << i;
  EXPECT_EQ(down.valueAt(99.5f), 0.5f * down.at(99));  // entry 99 = 0.01, entry 100 = 0
  OverTimeDistribution edge;
  edge.set(99, 1.0f);
  edge.set(100, 0.0f);
  EXPECT_EQ(edge.valueAt(99.5f), 0.5f);

  const OverTimeDistribution rise = curve("50/2");
  EXPECT_EQ(rise.at(0), 1.0f);
  EXPECT_FLOAT_EQ(rise.at(25), 1.5f);
  for (int i = 50; i <= 100; ++i) EXPECT_EQ(rise.at(i), 2.0f) << i;

  // A life of 0 or below reads the last entry; the age never leaves the table.
  EXPECT_EQ(down.valueAtAge(1.0f, 0.0f), 0.0f);
  EXPECT_EQ(down.valueAtAge(5.0f, -2.0f), 0.0f);
  EXPECT_EQ(down.valueAtAge(0.0f, 4.0f), 1.0f);

  // An index off the table ends the reading; what came before stays.
  const OverTimeDistribution cut = curve("10/3|101/5|20/4");
  EXPECT_TRUE(cut.isGiven(10));
  EXPECT_FALSE(cut.isGiven(20));
  EXPECT_FALSE(curve("-1/2").isGiven(0));
  std::ostringstream out;
  cut.write(out);
  EXPECT_EQ(out.str(), "10/3");
}

TEST(EffectCurves, Vec4ChannelsWithDifferentIndexesSurviveWriteAndRead) {
  OverTimeVec4Distribution colour;
  colour.x.set(0, 0.25f);
  colour.y.set(30, 2.0f);
  colour.z.set(100, 0.0f);
  colour.w.set(0, 1.0f);
  colour.w.set(60, 0.5f);
  std::ostringstream out;
  colour.write(out);
  OverTimeVec4Distribution back;
  std::istringstream in(out.str());
  back.read(in);
  for (int i = 0; i <= 100; ++i) {
    const Vec4 a = colour.get(i), b = back.get(i);
    EXPECT_FLOAT_EQ(a.x, b.x) << i;
    EXPECT_FLOAT_EQ(a.y, b.y) << i;
    EXPECT_FLOAT_EQ(a.z, b.z) << i;
    EXPECT_FLOAT_EQ(a.w, b.w) << i;
  }
  for (int i : {0, 30, 60, 100}) EXPECT_TRUE(back.x.isGiven(i) && back.y.isGiven(i) && back.z.isGiven(i));
}

}  // namespace
}  // namespace orka::tes2::effects::test
