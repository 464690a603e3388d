#pragma once
// The last eight steps the AI began, for a post-mortem look in a debugger:
// nothing reads the ring back. Writers share one index and the mask.
#include <array>
#include <cstdint>

namespace orka::ks::ai {

struct AIBreadcrumb {
  const char* label = nullptr;  // static text
  int32_t number = 0;
};

class AIBreadcrumbs {
 public:
  static constexpr uint32_t c_size = 8;

  // Advances the index first, then stores.
  static void write(const char* label, int32_t number = 0) {
    s_index = (s_index + 1) & s_mask;
    s_ring[s_index] = {label, number};
  }
  static uint32_t index() { return s_index; }
  static const AIBreadcrumb& at(uint32_t slot) { return s_ring[slot & (c_size - 1)]; }

 private:
  static inline std::array<AIBreadcrumb, c_size> s_ring{};
  static inline uint32_t s_index = 0;
  static inline uint32_t s_mask = c_size - 1;
};

}  // namespace orka::ks::ai
