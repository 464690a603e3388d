// 1,000 local searches of up to 200 units on a 1024 x 1024 search map with
// random obstacle clumps, through the AI's A* engine (levels 0 to 2), against
// a plain A* over the level-0 cells (std::priority_queue, the engine's
// level-0 step cost and estimate) on the same map and pairs.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include "ai/bot/navigation/AStarEngine.h"
#include "ai/bot/navigation/AStarLocalSearch.h"
#include "ai/bot/navigation/SearchMap.h"
#include "ai/bot/navigation/SearchTypeContext.h"
#include "bench/common/RatioReport.h"

using namespace orka::ks::ai;

namespace {

constexpr int32_t c_bits = 10;
constexpr int32_t c_side = 1 << c_bits;
constexpr int32_t c_maxLevel = 2;
constexpr int32_t c_pairs = 1000;
constexpr int32_t c_reach = 100;  // per axis: at most 200 units apart
constexpr int32_t c_levelZeroStep = 16 * (1 + c_maxLevel);

struct Scene {
  SearchMap map{"Bench", nullptr, false, 1.0f, 30.0f, 0, c_maxLevel, c_bits, c_bits};
  SearchTypeContext context{map, 0, 0};
  std::vector<uint8_t> blocked = std::vector<uint8_t>(size_t(c_side) * c_side, 0);
  std::vector<std::pair<MapPos, MapPos>> pairs;

  Scene() {
    for (int32_t level = 0; level <= c_maxLevel; ++level) map.getLevel(level)->makeUnique({}, {});
    std::mt19937 random(2024);
    for (int clump = 0; clump < 6000; ++clump) {
      const int32_t cx = int32_t(random() % c_side), cz = int32_t(random() % c_side);
      const int32_t r = 1 + int32_t(random() % 6);
      for (int32_t z = cz - r; z <= cz + r; ++z)
        for (int32_t x = cx - r; x <= cx + r; ++x)
          if (x >= 0 && z >= 0 && x < c_side && z < c_side && (x - cx) * (x - cx) + (z - cz) * (z - cz) <= r * r)
            block(x, z);
    }
    while (int32_t(pairs.size()) < c_pairs) {
      const MapPos a{int32_t(random() % c_side), 0, int32_t(random() % c_side)};
      const MapPos b{a.x + int32_t(random() % (2 * c_reach + 1)) - c_reach, 0,
                     a.z + int32_t(random() % (2 * c_reach + 1)) - c_reach};
      if (b.x < 0 || b.z < 0 || b.x >= c_side || b.z >= c_side || isBlocked(a.x, a.z) || isBlocked(b.x, b.z)) continue;
      pairs.emplace_back(a, b);
    }
  }
  void block(int32_t x, int32_t z) {
    blocked[size_t(z) * c_side + size_t(x)] = 1;
    for (int32_t level = 0; level <= c_maxLevel; ++level) map.getLevel(level)->setValue({x, 0, z}, 1);
  }
  bool isBlocked(int32_t x, int32_t z) const { return blocked[size_t(z) * c_side + size_t(x)] != 0; }
};

Scene& scene() {
  static Scene s_scene;
  return s_scene;
}

// The baseline: g per cell, reset through the list of cells touched.
class PlainAStar {
 public:
  PlainAStar() : m_g(size_t(c_side) * c_side, -1) {}
  bool search(const Scene& s, const MapPos& a, const MapPos& b) {
    for (const size_t cell : m_touched) m_g[cell] = -1;
    m_touched.clear();
    using Entry = std::pair<int32_t, int32_t>;  // f, cell
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    auto estimate = [&](int32_t x, int32_t z) { return 16 * (std::abs(b.x - x) + std::abs(b.z - z)); };
    const int32_t start = a.z * c_side + a.x;
    const int32_t goal = b.z * c_side + b.x;
    m_g[size_t(start)] = 0;
    m_touched.push_back(size_t(start));
    open.emplace(estimate(a.x, a.z), start);
    static constexpr int32_t c_steps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    while (!open.empty()) {
      const auto [f, cell] = open.top();
      open.pop();
      const int32_t x = cell % c_side, z = cell / c_side;
      const int32_t g = m_g[size_t(cell)];
      if (f - estimate(x, z) > g) continue;  // a stale entry
      if (cell == goal) return true;
      for (const auto& step : c_steps) {
        const int32_t nx = x + step[0], nz = z + step[1];
        if (nx < 0 || nz < 0 || nx >= c_side || nz >= c_side || s.isBlocked(nx, nz)) continue;
        const size_t next = size_t(nz) * c_side + size_t(nx);
        const int32_t ng = g + c_levelZeroStep;
        if (m_g[next] >= 0 && m_g[next] <= ng) continue;
        if (m_g[next] < 0) m_touched.push_back(next);
        m_g[next] = ng;
        open.emplace(ng + estimate(nx, nz), int32_t(next));
      }
    }
    return false;
  }

 private:
  std::vector<int32_t> m_g;
  std::vector<size_t> m_touched;
};

void BM_PathSearchEngine(benchmark::State& state) {
  Scene& s = scene();
  AStarEngine engine;
  AStarLocalSearch search;
  int64_t found = 0;
  for (auto _ : state) {
    for (const auto& [a, b] : s.pairs) {
      search.setupPlain(s.context, a, b, 0.0f);
      found += engine.searchToEnd(search) ? 1 : 0;
      engine.reset();
    }
  }
  state.counters["found"] = double(found) / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * c_pairs);
}
BENCHMARK(BM_PathSearchEngine)->Unit(benchmark::kMillisecond);

void BM_PathSearchPlainAStar(benchmark::State& state) {
  Scene& s = scene();
  PlainAStar plain;
  int64_t found = 0;
  for (auto _ : state)
    for (const auto& [a, b] : s.pairs) found += plain.search(s, a, b) ? 1 : 0;
  state.counters["found"] = double(found) / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * c_pairs);
}
BENCHMARK(BM_PathSearchPlainAStar)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "BM_PathSearchEngine", "AStarEngine local search",
                                "BM_PathSearchPlainAStar", "plain A* on level 0",
                                orka::bench::itemsPerSecond("searches/s"));
  return 0;
}
