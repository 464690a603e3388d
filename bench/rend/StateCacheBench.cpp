// The render-state cache against the device: 1,000,000 recording sets of four
// states, nine in ten repeating the value the device already has, and the
// same calls made straight to the headless device. Prints both rates and
// their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/common/RatioReport.h"
#include "engine/core/Debug.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend_dx8/PCDX8Renderer.h"
#include "platform/d3d8/D3D8.h"
#include "platform/d3d8/HeadlessD3D8.h"

namespace {

using namespace orka::tes2;
using namespace orka::d3d8;

constexpr int c_sets = 1000000;

struct Device {
  Device() {
    control = installHeadlessDirect3D();
    control->recording = false;
    renderer = new PCDX8Renderer();
    if (!renderer->init(DisplayMode{800, 600, 32, 0, 1}, nullptr)) std::fprintf(stderr, "no device\n");
    RenderStateCache::init();
  }
  ~Device() { renderer->release(); }
  std::shared_ptr<HeadlessControl> control;
  PCDX8Renderer* renderer;
};

Device& device() {
  static Device d;
  return d;
}

// The value of call i: a change every tenth call, a repeat otherwise.
inline uint32_t valueOf(int i) { return static_cast<uint32_t>((i / 10) & 1); }

void BM_CacheSets(benchmark::State& state) {
  device();
  for (auto _ : state) {
    for (int i = 0; i < c_sets; i += 4) {
      const uint32_t v = valueOf(i);
      RenderStateCache::setAlphaBlendEnable(v != 0);
      RenderStateCache::setDepthFunc(D3DCMP_LESS + v);
      RenderStateCache::setCullMode(D3DCULL_CW + v);
      RenderStateCache::setTextureFactor(Color32{v});
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * c_sets);
}
BENCHMARK(BM_CacheSets)->Unit(benchmark::kMillisecond);

void BM_DeviceSets(benchmark::State& state) {
  IDirect3DDevice8* d = device().renderer->getDevice();
  for (auto _ : state) {
    for (int i = 0; i < c_sets; i += 4) {
      const uint32_t v = valueOf(i);
      d->SetRenderState(D3DRS_ALPHABLENDENABLE, v);
      d->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS + v);
      d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW + v);
      d->SetRenderState(D3DRS_TEXTUREFACTOR, v);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * c_sets);
}
BENCHMARK(BM_DeviceSets)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "BM_CacheSets", "state cache", "BM_DeviceSets", "device",
                                orka::bench::itemsPerSecond("sets/s"));
  return 0;
}
