// A strategic grid file and its area map file from the fuzzer's bytes, read
// into a built grid of a 128 x 128 level. A refused read must leave the grid
// as it was; a read one answers area queries and is written again.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ai/bot/navigation/SearchMap.h"
#include "ai/bot/navigation/SearchTypeContext.h"
#include "ai/bot/navigation/StrategicGrid.h"
#include "fuzz/common/FuzzSupport.h"

using orka::ks::ai::MapPos;
using orka::ks::ai::SearchMap;
using orka::ks::ai::SearchTypeContext;
using orka::ks::ai::StrategicGrid;

namespace {

constexpr int32_t c_bits = 7;

std::vector<uint8_t> snapshot(StrategicGrid& grid) {
  std::vector<uint8_t> bytes;
  for (int32_t z = 0; z < 128; z += 64)
    for (int32_t x = 0; x < 128; x += 64) {
      const auto& cell = grid.cellAt(MapPos{x, 0, z}).bytes;
      bytes.insert(bytes.end(), cell.begin(), cell.end());
    }
  for (int32_t z = 0; z < 128; z += 2)
    for (int32_t x = 0; x < 128; x += 2) bytes.push_back(uint8_t(grid.getAreaMap().getValue(MapPos{x, 0, z})));
  return bytes;
}

void exercise(const std::string& gridFile, const std::string& infoFile) {
  orka::fuzz::MemoryFiles files;
  SearchMap map("Fuzz", nullptr, false, 1.0f, 30.0f, 0, 2, c_bits, c_bits);
  for (int32_t level = 0; level <= 2; ++level) map.getLevel(level)->makeUnique({}, {});
  for (int32_t z = 0; z < 128; ++z)
    for (int32_t level = 0; level <= 2; ++level) map.getLevel(level)->setValue(MapPos{40, 0, z}, 1);
  SearchTypeContext context(map, 0, 0);
  StrategicGrid grid("Fuzz", context, c_bits, c_bits);
  context.setGrid(&grid);
  grid.buildAll();
  const std::vector<uint8_t> before = snapshot(grid);
  files.add("Fuzz.raw", gridFile);
  files.add("FuzzInfo.raw", infoFile);
  if (!grid.read("")) {
    if (snapshot(grid) != before) std::abort();
    return;
  }
  for (int32_t z = 0; z < 128; z += 9)
    for (int32_t x = 0; x < 128; x += 7) {
      const int32_t area = grid.areaAt(MapPos{x, 0, z});
      if (area < -1 || area > 3) std::abort();
    }
  std::vector<MapPos> out;
  grid.reachableAreas(MapPos{10, 0, 10}, 500, out);
  grid.write("");
}

}  // namespace

// The input is a 32-bit little-endian length, that many bytes of grid file,
// and the rest as the area map file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  if (size < 4) return 0;
  const uint32_t length =
      uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
  const size_t gridBytes = std::min<size_t>(length, size - 4);
  const std::string grid(reinterpret_cast<const char*>(data + 4), gridBytes);
  const std::string info(reinterpret_cast<const char*>(data + 4 + gridBytes), size - 4 - gridBytes);
  exercise(grid, info);
  return 0;
}
