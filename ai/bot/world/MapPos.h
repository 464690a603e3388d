#pragma once
// An integer position on the AI maps: x and z are pathfinding grid cells, y
// the number of a strategic area inside its block where one is meant, else 0.
#include <cstdint>

namespace orka::ks::ai {

struct MapPos {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  bool operator==(const MapPos&) const = default;
};

}  // namespace orka::ks::ai
