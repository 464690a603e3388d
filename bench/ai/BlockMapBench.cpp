// Reading every cell of a 1024 x 1024 1-bit block map (a search map's level
// 0 with a tenth of its blocks mixed, the rest shared) against the same reads
// from a flat bit array of 64-bit words.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "ai/bot/navigation/BlockMap.h"
#include "bench/common/RatioReport.h"
#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"

using orka::ks::ai::BlockMap;
using orka::ks::ai::MapPos;

namespace {

constexpr int32_t c_side = 1024;
constexpr int64_t c_cells = int64_t(c_side) * c_side;

struct Maps {
  std::unique_ptr<BlockMap> blocks;
  std::vector<uint64_t> flat;

  Maps() : flat(size_t(c_cells / 64), 0) {
    // The blocks come from a standard pool, as in the program.
    orka::tes2::IModule* core = orka::tes2::createCoreModule();
    orka::tes2::g_classManager->registerModule(core);
    core->release();
    orka::tes2::g_classManager->setDefaultClass(orka::tes2::IID_IMemoryPool, orka::tes2::CLSID_StandardMemoryPool);
    blocks = std::make_unique<BlockMap>("Bench", 0, 0, 6, 10, 10);
    blocks->makeUnique({}, {});
    std::mt19937 random(131);
    for (int32_t bz = 0; bz < c_side; bz += 64)
      for (int32_t bx = 0; bx < c_side; bx += 64) {
        if (random() % 10 != 0) continue;
        for (int32_t z = bz; z < bz + 64; ++z)
          for (int32_t x = bx; x < bx + 64; ++x)
            if (random() % 3 == 0) {
              blocks->setValue({x, 0, z}, 1);
              const uint64_t bit = uint64_t(z) * c_side + uint64_t(x);
              flat[bit / 64] |= uint64_t(1) << (bit % 64);
            }
      }
    blocks->reshare({}, {});
  }
};

Maps& maps() {
  static Maps s_maps;
  return s_maps;
}

void BM_BlockMapGetValue(benchmark::State& state) {
  const BlockMap& map = *maps().blocks;
  for (auto _ : state) {
    uint32_t sum = 0;
    for (int32_t z = 0; z < c_side; ++z)
      for (int32_t x = 0; x < c_side; ++x) sum += map.getValue(MapPos{x, 0, z});
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * c_cells);
}
BENCHMARK(BM_BlockMapGetValue)->Unit(benchmark::kMillisecond);

void BM_FlatBitArrayRead(benchmark::State& state) {
  const std::vector<uint64_t>& flat = maps().flat;
  for (auto _ : state) {
    uint32_t sum = 0;
    for (int32_t z = 0; z < c_side; ++z)
      for (int32_t x = 0; x < c_side; ++x) {
        const uint64_t bit = uint64_t(z) * c_side + uint64_t(x);
        sum += uint32_t(flat[bit / 64] >> (bit % 64)) & 1u;
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * c_cells);
}
BENCHMARK(BM_FlatBitArrayRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "BM_BlockMapGetValue", "BlockMap::getValue", "BM_FlatBitArrayRead",
                                "flat bit array", orka::bench::itemsPerSecond("reads/s"));
  return 0;
}
