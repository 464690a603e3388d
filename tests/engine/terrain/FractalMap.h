#pragma once
// A wrapping fractal height map (diamond-square on a torus) from a small
// linear congruential generator, for the ROAM tests and benchmark.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace orka::tes2::test {

// side x side samples (side a power of two), row-major, scaled to 0 .. top.
inline std::vector<uint16_t> fractalMap(int side, uint32_t seed, uint16_t top = 50000, float roughness = 0.55f) {
  std::vector<float> h(size_t(side) * size_t(side), 0.0f);
  const int mask = side - 1;
  auto at = [&](int x, int z) -> float& { return h[size_t(z & mask) * size_t(side) + size_t(x & mask)]; };
  uint32_t state = seed;
  auto random = [&]() {
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / float(1 << 24) * 2.0f - 1.0f;
  };
  float amplitude = 1.0f;
  for (int step = side; step > 1; step /= 2) {
    const int half = step / 2;
    for (int z = 0; z < side; z += step)
      for (int x = 0; x < side; x += step)
        at(x + half, z + half) =
            (at(x, z) + at(x + step, z) + at(x, z + step) + at(x + step, z + step)) * 0.25f + random() * amplitude;
    for (int z = 0; z < side; z += half)
      for (int x = (z / half) % 2 == 0 ? half : 0; x < side; x += step)
        at(x, z) = (at(x - half, z) + at(x + half, z) + at(x, z - half) + at(x, z + half)) * 0.25f +
                   random() * amplitude;
    amplitude *= roughness;
  }
  const auto [low, high] = std::minmax_element(h.begin(), h.end());
  const float lo = *low, span = std::max(*high - lo, 1e-6f);
  std::vector<uint16_t> out(h.size());
  for (size_t i = 0; i < h.size(); ++i) out[i] = uint16_t((h[i] - lo) / span * float(top));
  return out;
}

}  // namespace orka::tes2::test
