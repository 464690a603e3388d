#pragma once
// The engine's random number generator: a multiplicative congruential sequence
// modulo 2^31 - 1, state * 24112 then * 26143, each product reduced on its own.
#include <cstdint>

namespace orka::tes2 {

class Random {
 public:
  static constexpr int32_t c_modulus = 2147483647;

  explicit Random(int32_t seed = 1) { setSeed(seed); }

  // Brings any seed into 0 .. 2^31 - 2; a state of 0 stays 0 for ever.
  void setSeed(int32_t seed) {
    int64_t s = static_cast<int64_t>(seed) % c_modulus;
    m_state = static_cast<int32_t>(s < 0 ? s + c_modulus : s);
  }
  int32_t state() const { return m_state; }

  int32_t next() {
    int64_t s = static_cast<int64_t>(m_state) * 24112 % c_modulus;
    s = s * 26143 % c_modulus;
    m_state = static_cast<int32_t>(s);
    return m_state;
  }

 private:
  int32_t m_state;
};

// The process-wide generator that effects, objects and the AI draw from.
// Main thread only.
inline Random& sharedRandom() {
  static Random random(1973272912);
  return random;
}

}  // namespace orka::tes2
