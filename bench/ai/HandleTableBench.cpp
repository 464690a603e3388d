// Resolving live handles against indexing a plain vector of the same objects:
// the price of the generation check.
#include <cstdint>
#include <vector>

#include "ai/bot/core/HandleTable.h"
#include "bench/common/RatioReport.h"

using namespace orka::ks::ai;

namespace {

constexpr int c_objects = 4096;
constexpr int64_t c_lookups = 10'000'000;

struct Objects {
  char storage[c_objects] = {};
  std::vector<AIObjectInformation*> pointers;
  std::vector<AIObjectHandle> handles;
  std::vector<uint32_t> order;  // a scattered visiting order, the same for both
  HandleTable table;

  Objects() {
    for (int i = 0; i < c_objects; ++i) {
      pointers.push_back(reinterpret_cast<AIObjectInformation*>(&storage[i]));
      handles.push_back(table.add(pointers.back()));
    }
    uint32_t x = 12345;
    for (int i = 0; i < c_objects; ++i) {
      x = x * 1664525u + 1013904223u;
      order.push_back(x % c_objects);
    }
  }
};

Objects& objects() {
  static Objects s_objects;
  return s_objects;
}

void BM_HandleTableGet(benchmark::State& state) {
  Objects& o = objects();
  for (auto _ : state) {
    uintptr_t sum = 0;
    for (int64_t i = 0; i < c_lookups; ++i)
      sum += reinterpret_cast<uintptr_t>(o.table.get(o.handles[o.order[i & (c_objects - 1)]]));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * c_lookups);
}
BENCHMARK(BM_HandleTableGet)->Unit(benchmark::kMillisecond);

void BM_PlainVectorIndex(benchmark::State& state) {
  Objects& o = objects();
  for (auto _ : state) {
    uintptr_t sum = 0;
    for (int64_t i = 0; i < c_lookups; ++i)
      sum += reinterpret_cast<uintptr_t>(o.pointers[o.order[i & (c_objects - 1)]]);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * c_lookups);
}
BENCHMARK(BM_PlainVectorIndex)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "BM_HandleTableGet", "HandleTable::get", "BM_PlainVectorIndex",
                                "vector index", orka::bench::itemsPerSecond("lookups/s"));
  return 0;
}
