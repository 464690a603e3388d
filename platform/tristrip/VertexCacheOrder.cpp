#include "platform/tristrip/VertexCacheOrder.h"

#include <algorithm>
#include <deque>

namespace orka::tristrip {

namespace {

struct Fifo {
  std::deque<uint16_t> entries;
  bool contains(uint16_t v) const { return std::find(entries.begin(), entries.end(), v) != entries.end(); }
  // Answers whether v was a miss.
  bool touch(uint16_t v) {
    if (contains(v)) return false;
    entries.push_back(v);
    if (entries.size() > size_t(c_cacheSize)) entries.pop_front();
    return true;
  }
};

}  // namespace

std::vector<uint16_t> reorderForVertexCache(const std::vector<uint16_t>& indexes) {
  const size_t triangles = indexes.size() / 3;
  std::vector<uint16_t> out;
  out.reserve(triangles * 3);
  if (triangles == 0) return out;
  uint16_t maxVertex = *std::max_element(indexes.begin(), indexes.begin() + triangles * 3);
  // Triangles of each vertex, so candidates come from the cache's vertices.
  std::vector<std::vector<uint32_t>> uses(size_t(maxVertex) + 1);
  for (uint32_t t = 0; t < triangles; ++t)
    for (int k = 0; k < 3; ++k) uses[indexes[t * 3 + k]].push_back(t);
  std::vector<bool> emitted(triangles, false);
  Fifo cache;
  uint32_t nextUnused = 0;
  for (size_t done = 0; done < triangles; ++done) {
    // The pending triangle with the most vertices in the cache; ties go to
    // the earliest, which keeps the build deterministic.
    int bestHits = -1;
    uint32_t best = 0;
    for (uint16_t v : cache.entries) {
      for (uint32_t t : uses[v]) {
        if (emitted[t]) continue;
        int hits = 0;
        for (int k = 0; k < 3; ++k) hits += cache.contains(indexes[t * 3 + k]);
        if (hits > bestHits || (hits == bestHits && t < best)) bestHits = hits, best = t;
      }
    }
    if (bestHits < 0) {
      while (emitted[nextUnused]) ++nextUnused;
      best = nextUnused;
    }
    emitted[best] = true;
    for (int k = 0; k < 3; ++k) {
      uint16_t v = indexes[best * 3 + k];
      out.push_back(v);
      cache.touch(v);
    }
  }
  return out;
}

int countCacheMisses(const std::vector<uint16_t>& indexes) {
  Fifo cache;
  int misses = 0;
  for (size_t i = 0; i + 2 < indexes.size(); i += 3)
    for (int k = 0; k < 3; ++k) misses += cache.touch(indexes[i + k]);
  return misses;
}

}  // namespace orka::tristrip
