#pragma once
// A float function sampled at equal steps over [min, max] into a table, for
// curves that are costly to compute and read often.
#include <cstdint>
#include <functional>
#include <vector>

namespace orka::ks::ai {

class SampledCurve {
 public:
  using Function = std::function<float(float)>;

  // Samples function at count + 1 points, count = trunc((max - min) / step),
  // the first at min and the last at max. A step that gives no whole count
  // (not positive, not finite, or wider than the range) samples the two ends
  // only, so the table always spans the range.
  void init(Function function, float min, float max, float step);
  // 0 outside [min, max]; otherwise the entry at or below x, or the straight
  // line between it and the next when interpolating.
  float evaluate(float x, bool interpolate) const;

  int32_t getCount() const { return m_count; }
  size_t getEntryCount() const { return m_table.size(); }
  float getMin() const { return m_min; }
  float getMax() const { return m_max; }
  float getStep() const { return m_step; }

 private:
  Function m_function;
  std::vector<float> m_table;
  int32_t m_count = 0;
  float m_min = 0.0f, m_max = 0.0f, m_step = 0.0f;
};

}  // namespace orka::ks::ai
