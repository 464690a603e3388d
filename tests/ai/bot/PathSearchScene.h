#pragma once
// A search map whose cells the path search tests block one by one: blocking
// a level-0 cell blocks the cell holding it at every level, as the builder's
// pyramid does. Without a terrain heights are 0 and the ground is level.
#include <memory>
#include <string>

#include "ai/bot/navigation/SearchMap.h"
#include "ai/bot/navigation/SearchTypeContext.h"
#include "tests/ai/bot/PathMapDoubles.h"

namespace orka::tes2::geom {
class ITerrain;
}

namespace orka::ks::ai::test {

class SearchScene {
 public:
  SearchScene(int32_t bits, int32_t maxLevel, int32_t baseLevel = 0, const std::string& name = "Tank",
              tes2::geom::ITerrain* terrain = nullptr)
      : map(name, terrain, false, 1.0f, 30.0f, 0, maxLevel, bits, bits), context(map, 0, baseLevel) {
    for (int32_t level = 0; level <= maxLevel; ++level) map.getLevel(level)->makeUnique({}, {});
  }
  void block(int32_t x, int32_t z) {
    for (int32_t level = 0; level <= map.getMaxLevel(); ++level) map.getLevel(level)->setValue({x, 0, z}, 1);
  }
  void blockRect(int32_t x0, int32_t z0, int32_t x1, int32_t z1) {  // inclusive
    for (int32_t z = z0; z <= z1; ++z)
      for (int32_t x = x0; x <= x1; ++x) block(x, z);
  }
  bool blocked(int32_t x, int32_t z) const { return map.getLevel(0)->getValue({x, 0, z}) != 0; }
  int32_t size() const { return map.sizeX(); }

  PoolRegistry pools;
  SearchMap map;
  SearchTypeContext context;
};

}  // namespace orka::ks::ai::test
