// The three curve tables and their lookups.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ai/bot/core/CurveTables.h"

namespace orka::ks::ai {
namespace {

class CurveTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { buildCurveTables(); }
};

TEST_F(CurveTablesTest, LookupsAnswerTheTableValues) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float (*lookup)(float);
    const char* name;
    float x;
    float expected;
  } cases[] = {
      {curveLookupStep, "step", 0.185f, 0.526358f},
      {curveLookupStep, "step", 0.195f, 0.551247f},
      {curveLookupStep, "step", 0.5f, 17.0f / 19.0f},
      {curveLookupStep, "step", 1.0f, 1.0f},
      {curveLookupStep, "step", 1.5f, 1.0f},
      {curveLookupStep, "step", -0.01f, 0.0f},
      {curveLookupStep, "step", nan, 0.0f},
      {curveLookupPower, "power", 0.5f, 0.015625f},
      {curveLookupPower, "power", 0.25f, 0.000244140625f},
      {curveLookupPower, "power", 0.9f, 0.531441f},
      {curveLookupPower, "power", 1.0f, 1.0f},
      {curveLookupPower, "power", 2.0f, 1.02f},
      {curveLookupPower, "power", -0.1f, 0.0f},
      {curveLookupPower, "power", nan, 0.0f},  // a full hit-point count of 0 gives such a ratio
      {curveLookupLinear, "linear", 0.5f, 0.5f},
      {curveLookupLinear, "linear", 1.0f, 1.0f},
      {curveLookupLinear, "linear", 0.999f, 0.1f * 0.997751f + 0.9f * 1.0f},
      {curveLookupLinear, "linear", 0.055f, 0.5f * 0.00746651f + 0.5f * 0.00908064f},
      {curveLookupLinear, "linear", -0.5f, 0.0f},
      {curveLookupLinear, "linear", nan, 0.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.lookup(c.x), c.expected, 1e-6f) << c.name << "(" << c.x << ")";
}

TEST_F(CurveTablesTest, TablesHoldTheirDefiningValues) {
  const float sCurve[c_curveTableSize] = {
      0,         0.00224939, 0.00338782, 0.00463053, 0.00598675, 0.00746651, 0.00908064, 0.0108408, 0.0127597,
      0.0148509, 0.0171289,  0.0196096,  0.0223098,  0.0252474,  0.0284416,  0.0319131,  0.0356835, 0.0397757,
      0.0442142, 0.0490243,  0.0542328,  0.0598676,  0.0659573,  0.0725317,  0.0796212,  0.0872565, 0.0954685,
      0.104288,  0.113745,   0.123869,   0.134688,   0.146227,   0.158509,   0.171554,   0.185376,  0.199988,
      0.215393,  0.231592,   0.248576,   0.26633,    0.284831,   0.304048,   0.323941,   0.344461,  0.365551,
      0.387148,  0.409179,   0.431565,   0.454224,   0.477065,   0.5,        0.522934,   0.545776,  0.568435,
      0.590821,  0.612852,   0.634449,   0.655539,   0.676059,   0.695952,   0.715168,   0.73367,   0.751424,
      0.768408,  0.784607,   0.800012,   0.814624,   0.828446,   0.841491,   0.853773,   0.865312,  0.876131,
      0.886255,  0.895712,   0.904532,   0.912744,   0.920379,   0.927468,   0.934043,   0.940132,  0.945767,
      0.950976,  0.955786,   0.960224,   0.964317,   0.968087,   0.971558,   0.974753,   0.97769,   0.98039,
      0.982871,  0.985149,   0.98724,    0.989159,   0.990919,   0.992534,   0.994013,   0.995369,  0.996612,
      0.997751,  1};
  for (int i = 0; i < c_curveTableSize; ++i) {
    EXPECT_FLOAT_EQ(sCurveTable()[i], sCurve[i]) << i;
    // Nearly symmetric: the measured entries agree to their last digit.
    EXPECT_NEAR(sCurveTable()[i] + sCurveTable()[100 - i], 1.0f, 2e-6f) << i;
    EXPECT_NEAR(powerCurveTable()[i], std::pow(i / 100.0, 6.0), 1e-7) << i;
  }
  // Linear up to 18, then saturating towards 1; kept to seven significant digits.
  EXPECT_FLOAT_EQ(stepCurveTable()[0], 0.0f);
  EXPECT_FLOAT_EQ(stepCurveTable()[18], 0.5263579f);
  EXPECT_FLOAT_EQ(stepCurveTable()[19], 0.5512465f);
  EXPECT_FLOAT_EQ(stepCurveTable()[50], 0.8947368f);
  EXPECT_FLOAT_EQ(stepCurveTable()[100], 1.0f);
}

}  // namespace
}  // namespace orka::ks::ai
