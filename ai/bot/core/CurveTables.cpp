#include "ai/bot/core/CurveTables.h"

#include <cmath>

namespace orka::ks::ai {

namespace {

float s_step[c_curveTableSize];
float s_power[c_curveTableSize];
float s_sCurve[c_curveTableSize];

// The S-curve is measured, not computed: its entries as the game has always used them.
constexpr float c_sCurve[c_curveTableSize] = {
    0.0f,       0.00224939f, 0.00338782f, 0.00463053f, 0.00598675f, 0.00746651f, 0.00908064f, 0.0108408f, 0.0127597f,
    0.0148509f, 0.0171289f,  0.0196096f,  0.0223098f,  0.0252474f,  0.0284416f,  0.0319131f,  0.0356835f, 0.0397757f,
    0.0442142f, 0.0490243f,  0.0542328f,  0.0598676f,  0.0659573f,  0.0725317f,  0.0796212f,  0.0872565f, 0.0954685f,
    0.104288f,  0.113745f,   0.123869f,   0.134688f,   0.146227f,   0.158509f,   0.171554f,   0.185376f,  0.199988f,
    0.215393f,  0.231592f,   0.248576f,   0.26633f,    0.284831f,   0.304048f,   0.323941f,   0.344461f,  0.365551f,
    0.387148f,  0.409179f,   0.431565f,   0.454224f,   0.477065f,   0.5f,        0.522934f,   0.545776f,  0.568435f,
    0.590821f,  0.612852f,   0.634449f,   0.655539f,   0.676059f,   0.695952f,   0.715168f,   0.73367f,   0.751424f,
    0.768408f,  0.784607f,   0.800012f,   0.814624f,   0.828446f,   0.841491f,   0.853773f,   0.865312f,  0.876131f,
    0.886255f,  0.895712f,   0.904532f,   0.912744f,   0.920379f,   0.927468f,   0.934043f,   0.940132f,  0.945767f,
    0.950976f,  0.955786f,   0.960224f,   0.964317f,   0.968087f,   0.971558f,   0.974753f,   0.97769f,   0.98039f,
    0.982871f,  0.985149f,   0.98724f,    0.989159f,   0.990919f,   0.992534f,   0.994013f,   0.995369f,  0.996612f,
    0.997751f,  1.0f};

// The saturating table keeps seven significant digits.
float roundToSignificant(double v, int digits) {
  if (v == 0.0) return 0.0f;
  const double scale = std::pow(10.0, digits - 1 - int(std::floor(std::log10(std::fabs(v)))));
  return float(std::round(v * scale) / scale);
}

// (1 - t) T[i] + t T[i + 1] at i = floor(100 x); x in [0, 1].
float interpolate(const float* table, float x) {
  const float scaled = 100.0f * x;
  const int i = int(std::floor(scaled));
  if (i >= c_curveTableSize - 1) return table[c_curveTableSize - 1];
  const float t = scaled - float(i);
  return (1.0f - t) * table[i] + t * table[i + 1];
}

}  // namespace

void buildCurveTables() {
  for (int i = 0; i < c_curveTableSize; ++i) {
    const double v = i <= 18 ? 0.5556 * i / 19.0 : (21.0 - 200.0 / i) / 19.0;
    s_step[i] = roundToSignificant(v, 7);
    s_power[i] = float(std::pow(i / 100.0, 6.0));
    s_sCurve[i] = c_sCurve[i];
  }
}

// Each test is written so that NaN falls to 0: no index is formed from it.
float curveLookupStep(float x) {
  if (x > 1.0f) return 1.0f;
  if (!(x >= 0.0f)) return 0.0f;
  return s_step[int(std::floor(100.0f * x))];
}

float curveLookupPower(float x) {
  if (x > 1.0f) return 1.0f + 0.01f * x;
  if (!(x >= 0.0f)) return 0.0f;
  return interpolate(s_power, x);
}

float curveLookupLinear(float x) {
  if (x >= 1.0f) return 1.0f;
  if (!(x >= 0.0f)) return 0.0f;
  return interpolate(s_sCurve, x);
}

const float* stepCurveTable() { return s_step; }
const float* powerCurveTable() { return s_power; }
const float* sCurveTable() { return s_sCurve; }

}  // namespace orka::ks::ai
