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

  // One step: a unit number in (0, 1], ((state >> 8) * 2 + 2) / 2^24.
  float nextUnit() {
    const uint32_t r = static_cast<uint32_t>(next());
    return static_cast<float>(((r >> 8) * 2u + 2u) * (1.0 / 16777216.0));
  }

  // A normal draw (mean 0, deviation 1) by the polar method. Each round takes
  // two steps of this generator; the second value of a pair is kept for the
  // next call on any generator (one spare for the whole process, main thread only).
  float nextGaussian();
  // Forgets the spare (tests start clean with it).
  static void clearGaussianSpare();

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
