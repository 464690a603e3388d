// A frame of 5,000 sprites of eight materials through the translucency sorter
// on the headless device (add, sort, batch, fill, draw), against the same work
// done plainly: sorting the sprites by distance and writing their vertices
// with the same writer into one buffer. Prints both frame rates and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/rend/RenderStateCache.h"
#include "engine/rend/RenderView.h"
#include "engine/rend/SpriteBatch.h"
#include "engine/rend_dx8/PCDX8Renderer.h"
#include "platform/d3d8/HeadlessD3D8.h"

namespace {

using namespace orka::tes2;

constexpr size_t c_sprites = 5000;
constexpr size_t c_materials = 8;

struct Setup {
  Setup() : sprites(c_sprites), materials(c_materials), buffer(c_sprites * 176) {
    control = orka::d3d8::installHeadlessDirect3D();
    control->recording = false;
    renderer = new PCDX8Renderer();
    if (!renderer->init(DisplayMode{800, 600, 32, 0, 1}, nullptr)) std::fprintf(stderr, "no device\n");
    RenderStateCache::init();
    uint32_t seed = 12345;
    for (size_t i = 0; i < c_sprites; ++i) {
      seed = seed * 1664525u + 1013904223u;
      sprites[i].material = &materials[(seed >> 8) % c_materials];
      sprites[i].position = Vec3(float(i % 100), 1.0f, float(i / 100));
      sprites[i].width = sprites[i].height = 0.5f;
      distances.push_back(float((seed >> 12) % 10000) * 0.01f);
    }
  }
  ~Setup() { renderer->release(); }
  std::shared_ptr<orka::d3d8::HeadlessControl> control;
  PCDX8Renderer* renderer;
  std::vector<SpriteElement> sprites;
  std::vector<SpriteMaterial> materials;
  std::vector<float> distances;
  std::vector<uint8_t> buffer;
  RenderView view;
};

Setup& setup() {
  static Setup s;
  return s;
}

void BM_Sorter(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    s.renderer->beginScene();
    for (size_t i = 0; i < c_sprites; ++i) {
      s.sprites[i].sortKey = s.distances[i];
      s.renderer->addTranslucent(&s.sprites[i], 100.0f, -1.0f);
    }
    s.renderer->drawTranslucent(&s.view);
    s.renderer->endScene();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c_sprites));
}
BENCHMARK(BM_Sorter)->Unit(benchmark::kMicrosecond);

void BM_PlainSortAndWrite(benchmark::State& state) {
  Setup& s = setup();
  std::vector<size_t> order(c_sprites);
  for (auto _ : state) {
    for (size_t i = 0; i < c_sprites; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return s.distances[a] > s.distances[b]; });
    for (size_t i = 0; i < c_sprites; ++i) writeSpriteVertices(s.sprites[order[i]], 1, s.buffer.data() + i * 176);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c_sprites));
}
BENCHMARK(BM_PlainSortAndWrite)->Unit(benchmark::kMicrosecond);

class RateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      auto found = run.counters.find("items_per_second");
      if (found != run.counters.end()) rates[run.benchmark_name()] = found->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double sorter = reporter.rates["BM_Sorter"], plain = reporter.rates["BM_PlainSortAndWrite"];
  if (sorter > 0 && plain > 0) {
    std::printf("sorter: %.0f frames/s, plain sort and write: %.0f frames/s, ratio %.2f\n", sorter / c_sprites,
                plain / c_sprites, sorter / plain);
  }
  benchmark::Shutdown();
  return 0;
}
