// Block map files from the fuzzer's bytes: read into a 1-bit and a 2-bit map
// that already hold values. A refused file must leave them as they were; a
// read one is walked cell by cell, written, changed and compacted.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ai/bot/navigation/BlockMap.h"
#include "fuzz/common/FuzzSupport.h"

using orka::ks::ai::BlockMap;
using orka::ks::ai::MapPos;

namespace {

uint64_t checksum(const BlockMap& map) {
  uint64_t sum = 0;
  for (int32_t z = 0; z < map.extentZ(); z += 1 << map.cellShift())
    for (int32_t x = 0; x < map.extentX(); x += 1 << map.cellShift())
      sum = sum * 31u + map.getValue(MapPos{x, 0, z});
  return sum;
}

void exercise(BlockMap& map, const std::string& bytes) {
  orka::fuzz::MemoryFiles files;
  files.add(map.getName() + ".raw", bytes);
  map.makeUnique({}, {});
  map.setValue(MapPos{3, 0, 5}, 1);
  const uint64_t before = checksum(map);
  const size_t uniqueBefore = map.uniqueBlockCount();
  if (!map.read("")) {
    if (checksum(map) != before || map.uniqueBlockCount() != uniqueBefore) std::abort();
    return;
  }
  checksum(map);
  map.write("");
  const MapPos far{map.levelX() - 1, 0, map.levelZ() - 1};
  map.makeUnique(MapPos{0, 0, 0}, far);
  map.setValue(far, 1);
  map.reshare({}, {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Without a class registry the maps take their blocks from the heap, where
  // the sanitizer sees every block.
  BlockMap level("Level", 0, 0, 6, 7, 7);
  exercise(level, bytes);
  BlockMap areas("Areas", 0, 1, 5, 6, 6);
  exercise(areas, bytes);
  return 0;
}
