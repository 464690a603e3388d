#include "ai/bot/core/SampledCurve.h"

#include <cmath>
#include <limits>
#include <utility>

namespace orka::ks::ai {

void SampledCurve::init(Function function, float min, float max, float step) {
  m_function = std::move(function);
  m_min = min;
  m_max = max;
  m_step = step;
  m_table.clear();
  m_count = 0;
  if (!m_function) return;
  const double steps = (double(max) - double(min)) / double(step);
  m_count =
      std::isfinite(steps) && steps >= 1.0 && steps < double(std::numeric_limits<int32_t>::max()) ? int32_t(steps) : 1;
  m_table.resize(size_t(m_count) + 1);
  const double width = (double(max) - double(min)) / m_count;
  for (int32_t i = 0; i <= m_count; ++i) m_table[size_t(i)] = m_function(float(double(min) + i * width));
  m_table.front() = m_function(min);
  m_table.back() = m_function(max);
}

float SampledCurve::evaluate(float x, bool interpolate) const {
  if (m_table.empty() || !(x >= m_min && x <= m_max)) return 0.0f;
  const float d = (m_max - m_min) / float(m_count);
  const float u = x - m_min;
  // Rounding may put x at max a hair past the last entry.
  int32_t i = d > 0.0f ? int32_t(u / d) : 0;
  if (i > m_count) i = m_count;
  if (!interpolate || i == m_count) return m_table[size_t(i)];
  return m_table[size_t(i)] + (u - d * float(i)) / d * (m_table[size_t(i) + 1] - m_table[size_t(i)]);
}

}  // namespace orka::ks::ai
