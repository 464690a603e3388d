// A frame of 5,000 sprites of eight materials through the translucency sorter
// on the headless device (add, sort, batch, fill, draw), against the same work
// done plainly: sorting the sprites by distance and writing their vertices
// with the same writer into one buffer. Prints both sprite rates and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/common/RatioReport.h"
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

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "BM_Sorter", "sorter", "BM_PlainSortAndWrite", "plain sort and write",
                                orka::bench::itemsPerSecond("sprites/s"));
  return 0;
}
