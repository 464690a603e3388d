#include "ai/bot/UtilityCurves.h"

namespace orka::ks::ai {

namespace {

// NaN (0 / 0 at a pole) counts as not above 0.
float atLeastZero(float value) { return value > 0.0f ? value : 0.0f; }

}  // namespace

float UCLinear::evaluate(float x) const { return atLeastZero(m_slope * x + m_offset); }

float UCXInverse::evaluate(float x) const { return atLeastZero(m_a / (m_c * x + m_b) + m_d); }

}  // namespace orka::ks::ai
