// Fixed-block pools against the C heap for the same pattern of requests:
// a batch of small blocks taken, then released in reverse order.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Allocator.h"
#include "engine/core/StandardMemoryPool.h"

using namespace orka::tes2;

namespace {

constexpr int c_batch = 1024;

void BM_StandardPool(benchmark::State& state) {
  const auto size = static_cast<uint32_t>(state.range(0));
  auto* pool = new StandardMemoryPool();
  pool->init(size, size * c_batch, false);
  std::vector<void*> blocks(c_batch);
  for (auto _ : state) {
    for (auto& b : blocks) b = pool->allocate(size);
    benchmark::DoNotOptimize(blocks.data());
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) pool->free(*it);
  }
  state.SetItemsProcessed(state.iterations() * c_batch);
  pool->release();
}

void BM_EngineAllocator(benchmark::State& state) {
  setupSmallPools();  // this thread becomes the main thread
  const auto size = static_cast<size_t>(state.range(0));
  std::vector<void*> blocks(c_batch);
  for (auto _ : state) {
    for (auto& b : blocks) b = engineAllocate(size);
    benchmark::DoNotOptimize(blocks.data());
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) engineFree(*it);
  }
  state.SetItemsProcessed(state.iterations() * c_batch);
}

void BM_Malloc(benchmark::State& state) {
  const auto size = static_cast<size_t>(state.range(0));
  std::vector<void*> blocks(c_batch);
  for (auto _ : state) {
    for (auto& b : blocks) b = std::malloc(size);
    benchmark::DoNotOptimize(blocks.data());
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
  }
  state.SetItemsProcessed(state.iterations() * c_batch);
}

BENCHMARK(BM_StandardPool)->Arg(12)->Arg(32)->Arg(256);
BENCHMARK(BM_EngineAllocator)->Arg(12)->Arg(32)->Arg(256);
BENCHMARK(BM_Malloc)->Arg(12)->Arg(32)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
