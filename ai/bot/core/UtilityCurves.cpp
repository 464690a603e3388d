#include "ai/bot/core/UtilityCurves.h"

namespace orka::ks::ai {

namespace {

// NaN (0 / 0 at a pole) counts as not above 0.
float atLeastZero(float value) { return value > 0.0f ? value : 0.0f; }

}  // namespace

float UCLinear::evaluate(float x) const { return atLeastZero(m_slope * x + m_offset); }

float UCXInverse::evaluate(float x) const {
  const float denominator = m_c * x + m_b;
  // At the pole the curve answers 0, not an infinity that would swamp every weight.
  if (denominator == 0.0f) return 0.0f;
  return atLeastZero(m_a / denominator + m_d);
}

}  // namespace orka::ks::ai
