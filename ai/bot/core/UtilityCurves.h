#pragma once
// The curves that turn a measured quantity into a behaviour's utility.
namespace orka::ks::ai {

class UtilityCurve {
 public:
  virtual ~UtilityCurve() = default;
  virtual float evaluate(float x) const = 0;
};

// c everywhere.
class UCConstant final : public UtilityCurve {
 public:
  explicit UCConstant(float c) : m_c(c) {}
  float evaluate(float) const override { return m_c; }

 private:
  float m_c;
};

// max(0, slope * x + offset).
class UCLinear final : public UtilityCurve {
 public:
  UCLinear(float slope, float offset) : m_slope(slope), m_offset(offset) {}
  float evaluate(float x) const override;

 private:
  float m_slope, m_offset;
};

// max(0, a / (c * x + b) + d); 0 where c * x + b is 0.
class UCXInverse final : public UtilityCurve {
 public:
  UCXInverse(float a, float b, float c, float d) : m_a(a), m_b(b), m_c(c), m_d(d) {}
  float evaluate(float x) const override;

 private:
  float m_a, m_b, m_c, m_d;
};

}  // namespace orka::ks::ai
