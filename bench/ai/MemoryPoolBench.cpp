// Allocating and releasing an AI element through its pool against the global
// new and delete of the same size, in pairs, as the AI's short-lived records
// come and go.
#include <cstdint>
#include <new>

#include "ai/utils/MemoryPool.h"
#include "bench/common/RatioReport.h"

using orka::ks::ai::MemoryPool;

namespace {

constexpr int64_t c_pairs = 10'000'000;
constexpr uint32_t c_elementSize = 48;

void BM_MemoryPoolPairs(benchmark::State& state) {
  static MemoryPool pool(c_elementSize, 64);
  for (auto _ : state) {
    for (int64_t i = 0; i < c_pairs; ++i) {
      void* p = pool.allocate(c_elementSize);
      benchmark::DoNotOptimize(p);
      pool.deallocate(p, c_elementSize);
    }
  }
  state.SetItemsProcessed(state.iterations() * c_pairs);
}
BENCHMARK(BM_MemoryPoolPairs)->Unit(benchmark::kMillisecond);

void BM_GlobalNewDeletePairs(benchmark::State& state) {
  for (auto _ : state) {
    for (int64_t i = 0; i < c_pairs; ++i) {
      void* p = ::operator new(c_elementSize);
      benchmark::DoNotOptimize(p);
      ::operator delete(p);
    }
  }
  state.SetItemsProcessed(state.iterations() * c_pairs);
}
BENCHMARK(BM_GlobalNewDeletePairs)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "BM_MemoryPoolPairs", "MemoryPool", "BM_GlobalNewDeletePairs",
                                "global new/delete", orka::bench::itemsPerSecond("pairs/s"));
  return 0;
}
