// 1,000 straight-line walks of up to 200 units on a 1024 x 1024 search map
// with random obstacle clumps: the pathfinding's supercover walk (every cell
// the segment touches, both cells beside a corner) against a plain Bresenham
// walk over the same map and segments.
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "ai/bot/navigation/AIGridUtils.h"
#include "ai/bot/navigation/BlockMap.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "ai/bot/navigation/SearchMap.h"
#include "bench/common/RatioReport.h"

using namespace orka::ks::ai;
using orka::tes2::Vec2;

namespace {

constexpr int32_t c_bits = 10;
constexpr int32_t c_side = 1 << c_bits;
constexpr int32_t c_segments = 1000;
constexpr int32_t c_reach = 100;

struct Scene {
  PathfindingMapManager manager;
  std::vector<std::pair<Vec2, Vec2>> segments;

  Scene() {
    setPathfindingGridShifts(c_bits, 32, c_bits);
    setPathfindingCellSizes(1.0f, 1.0f, 1.0f);
    manager.addSearchMap("Bench", false, 1.0f, 30.0f, 1.0f, 0.5f, 2.0f, false, 0, 0);
    manager.addSearchType("Walker", 0, 0);
    BlockMap& level = *manager.getSearchMapEntry(0)->localMap->getLevel(0);
    level.makeUnique({}, {});
    std::mt19937 random(2024);
    for (int clump = 0; clump < 3000; ++clump) {
      const int32_t cx = int32_t(random() % c_side), cz = int32_t(random() % c_side);
      const int32_t r = 1 + int32_t(random() % 4);
      for (int32_t z = cz - r; z <= cz + r; ++z)
        for (int32_t x = cx - r; x <= cx + r; ++x)
          if (x >= 0 && z >= 0 && x < c_side && z < c_side && (x - cx) * (x - cx) + (z - cz) * (z - cz) <= r * r)
            level.setValue({x, 0, z}, 1);
    }
    while (int32_t(segments.size()) < c_segments) {
      const int32_t ax = int32_t(random() % c_side), az = int32_t(random() % c_side);
      const int32_t bx = ax + int32_t(random() % (2 * c_reach + 1)) - c_reach;
      const int32_t bz = az + int32_t(random() % (2 * c_reach + 1)) - c_reach;
      if (bx < 0 || bz < 0 || bx >= c_side || bz >= c_side) continue;
      if (!manager.isPassable(0, Vec2(float(ax), float(az)))) continue;
      segments.emplace_back(Vec2(float(ax), float(az)), Vec2(float(bx), float(bz)));
    }
  }
};

Scene& scene() {
  static Scene s_scene;
  return s_scene;
}

void BM_WalkLineSupercover(benchmark::State& state) {
  Scene& s = scene();
  int64_t clear = 0;
  for (auto _ : state) {
    for (const auto& [a, b] : s.segments) {
      Vec2 last;
      clear += s.manager.walkLine(0, a, b, last) ? 1 : 0;
    }
  }
  state.counters["clear"] = double(clear) / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * c_segments);
}
BENCHMARK(BM_WalkLineSupercover);

void BM_WalkLinePlainBresenham(benchmark::State& state) {
  Scene& s = scene();
  int64_t clear = 0;
  for (auto _ : state) {
    for (const auto& [a, b] : s.segments) {
      LineProbe probe(s.manager, 0);
      Bresenham(probe).walkLine(int32_t(a.x), int32_t(a.y), int32_t(b.x), int32_t(b.y));
      clear += probe.passed ? 1 : 0;
    }
  }
  state.counters["clear"] = double(clear) / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * c_segments);
}
BENCHMARK(BM_WalkLinePlainBresenham);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "BM_WalkLineSupercover", "supercover walkLine", "BM_WalkLinePlainBresenham",
                                "plain Bresenham walk", orka::bench::itemsPerSecond("walks/s"));
  return 0;
}
