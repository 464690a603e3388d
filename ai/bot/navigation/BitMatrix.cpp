#include "ai/bot/navigation/BitMatrix.h"

#include <cmath>

namespace orka::ks::ai {

BitMatrix BitMatrix::halved() const {
  BitMatrix out((m_width + 1) / 2, (m_height + 1) / 2);
  for (int32_t j = 0; j < m_height; ++j)
    for (int32_t i = 0; i < m_width; ++i)
      if (test(i, j)) out.set(i / 2, j / 2);
  return out;
}

BitMatrix BitMatrix::disk(float radius) {
  const float r = std::fabs(radius);
  const int32_t d = std::isfinite(r) && r < 4096.0f ? int32_t(r) : 0;
  BitMatrix out(2 * d + 1, 2 * d + 1);
  if (d == 0) {
    out.set(0, 0);
    return out;
  }
  const float r2 = r * r;
  for (int32_t j = 0; j <= 2 * d; ++j)
    for (int32_t i = 0; i <= 2 * d; ++i)
      if (float((i - d) * (i - d) + (j - d) * (j - d)) <= r2) out.set(i, j);
  return out;
}

}  // namespace orka::ks::ai
