// Circle queries of the information grid against a brute-force scan of the
// same 10,000 circles: what the cells save.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/bot/world/InformationGrid.h"
#include "bench/common/RatioReport.h"
#include "tests/ai/bot/GridDots.h"

using namespace orka::ks::ai;
using orka::ks::ai::test::Dot;
using orka::ks::ai::test::DotRandom;
using orka::ks::ai::test::makeDots;
using orka::tes2::Vec3;

namespace {

constexpr float c_extent = 4096.0f;
constexpr int c_queries = 1000;

struct Scene {
  std::vector<std::unique_ptr<Dot>> dots;
  std::unique_ptr<InformationGrid> grid;
  std::vector<Vec3> centres;

  Scene() {
    makeHandleTable();
    dots = makeDots(10000, 0.0f, c_extent, 30.0f, 11);
    grid = std::make_unique<InformationGrid>(1, 32, 32, 0.0f, 0.0f, c_extent, c_extent);
    for (const auto& dot : dots) grid->add(dot->handle);
    DotRandom random(5);
    for (int i = 0; i < c_queries; ++i) centres.emplace_back(random.next(0, c_extent), 0.0f, random.next(0, c_extent));
  }
};

Scene& scene() {
  static Scene s_scene;
  return s_scene;
}

constexpr float c_radius = 150.0f;

void BM_GridQueryCircle(benchmark::State& state) {
  Scene& s = scene();
  InformationGrid::HandleList out;
  for (auto _ : state) {
    for (const Vec3& centre : s.centres) {
      out.clear();
      s.grid->queryCircle(centre, c_radius, out);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * c_queries);
}
BENCHMARK(BM_GridQueryCircle)->Unit(benchmark::kMillisecond);

// The same answer by testing every circle, resolving each handle found.
void BM_BruteForceCircle(benchmark::State& state) {
  Scene& s = scene();
  InformationGrid::HandleList out;
  for (auto _ : state) {
    for (const Vec3& centre : s.centres) {
      out.clear();
      for (const auto& dot : s.dots) {
        const float dx = dot->position.x - centre.x, dz = dot->position.z - centre.z;
        const float reach = c_radius + dot->radius;
        if (dx * dx + dz * dz < reach * reach && resolveAIObject(dot->handle)) out.push_back(dot->handle);
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * c_queries);
}
BENCHMARK(BM_BruteForceCircle)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "BM_GridQueryCircle", "InformationGrid::queryCircle",
                                "BM_BruteForceCircle", "brute-force scan", orka::bench::itemsPerSecond("queries/s"));
  return 0;
}
