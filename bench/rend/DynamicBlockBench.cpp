// Filling 100,000 sprites' worth of vertices (four position-colour-texture
// vertices each) a frame through dynamic vertex blocks on the headless device,
// and the same bytes copied with memcpy into one buffer. Prints both rates
// and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/rend/IBlocks.h"
#include "engine/rend_dx8/PCDX8Renderer.h"
#include "platform/d3d8/HeadlessD3D8.h"

namespace {

using namespace orka::tes2;

constexpr uint32_t c_sprites = 100000;
constexpr uint32_t c_spritesPerLock = 1000;
constexpr VertexFormat c_format = VFPosition | VFDiffuse | VFTex0Size2;
constexpr uint32_t c_spriteBytes = 4 * 24;
constexpr uint32_t c_frameBytes = c_sprites * c_spriteBytes;

struct Setup {
  Setup() : source(c_spritesPerLock * c_spriteBytes, 0x3C), target(c_frameBytes) {
    control = orka::d3d8::installHeadlessDirect3D();
    control->recording = false;
    renderer = new PCDX8Renderer();
    if (!renderer->init(DisplayMode{800, 600, 32, 0, 1}, nullptr)) std::fprintf(stderr, "no device\n");
    renderer->beginBlockCluster("Sprites", 0, 0, "");
    block = renderer->createVertexBlock(BUDynamic, c_format, c_spritesPerLock * 4);
    renderer->endBlockCluster();
    if (!block) std::fprintf(stderr, "no block\n");
  }
  ~Setup() {
    if (block) block->release();
    renderer->release();
  }
  std::shared_ptr<orka::d3d8::HeadlessControl> control;
  PCDX8Renderer* renderer;
  IVertexBlock* block = nullptr;
  std::vector<uint8_t> source;
  std::vector<uint8_t> target;
};

Setup& setup() {
  static Setup s;
  return s;
}

void BM_DynamicBlocks(benchmark::State& state) {
  Setup& s = setup();
  const uint32_t bytes = static_cast<uint32_t>(s.source.size());
  for (auto _ : state) {
    s.renderer->beginScene();
    for (uint32_t n = 0; n < c_sprites / c_spritesPerLock; ++n) {
      void* data = nullptr;
      if (!s.block->lock(&data, 0, bytes)) {
        state.SkipWithError("lock failed");
        return;
      }
      std::memcpy(data, s.source.data(), bytes);
      s.block->unlock(true);
    }
    s.renderer->endScene();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * c_frameBytes);
}
BENCHMARK(BM_DynamicBlocks)->Unit(benchmark::kMillisecond);

void BM_Memcpy(benchmark::State& state) {
  Setup& s = setup();
  const uint32_t bytes = static_cast<uint32_t>(s.source.size());
  for (auto _ : state) {
    for (uint32_t n = 0; n < c_sprites / c_spritesPerLock; ++n) {
      std::memcpy(s.target.data() + n * bytes, s.source.data(), bytes);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * c_frameBytes);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

class RateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      auto found = run.counters.find("bytes_per_second");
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
  const double blocks = reporter.rates["BM_DynamicBlocks"], copy = reporter.rates["BM_Memcpy"];
  if (blocks > 0 && copy > 0) {
    std::printf("dynamic blocks: %.0f MB/s (%.0f frames/s), memcpy: %.0f MB/s (%.0f frames/s), ratio %.2f\n",
                blocks / 1e6, blocks / c_frameBytes, copy / 1e6, copy / c_frameBytes, blocks / copy);
  }
  benchmark::Shutdown();
  return 0;
}
