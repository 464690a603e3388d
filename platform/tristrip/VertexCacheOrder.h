#pragma once
// Reorders an indexed triangle list so that consecutive triangles reuse the
// vertices a small FIFO post-transform cache still holds. The result lists
// the same triangles, each with its own winding (its first vertex may rotate).
#include <cstdint>
#include <vector>

namespace orka::tristrip {

// Entries of the simulated cache; the classic hardware of the time held 16.
constexpr int c_cacheSize = 16;

// A triangle list (three indexes per triangle, a trailing partial triangle is
// dropped) reordered for the vertex cache.
std::vector<uint16_t> reorderForVertexCache(const std::vector<uint16_t>& indexes);

// Vertex fetches a FIFO cache of c_cacheSize entries misses over the list.
int countCacheMisses(const std::vector<uint16_t>& indexes);

}  // namespace orka::tristrip
