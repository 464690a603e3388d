#pragma once
// The walkable ground that the move actions' approach search reads; the
// pathfinding's search maps answer it for the bot.
#include <cstdint>
#include <vector>

#include "ai/bot/world/MapPos.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

// Walkable ground of one search type on the map plane (x, z).
class IApproachGrid {
 public:
  virtual ~IApproachGrid() = default;
  virtual bool isFree(const tes2::Vec2& point) = 0;
  // Walks from towards to while the ground is free; the last free point.
  virtual bool walkToward(const tes2::Vec2& from, const tes2::Vec2& to, tes2::Vec2& last) = 0;
  // The first free point on the line from towards to.
  virtual bool firstFreeToward(const tes2::Vec2& from, const tes2::Vec2& to, tes2::Vec2& found) = 0;
  virtual bool nearestFreeCell(const MapPos& around, MapPos& cell) = 0;
  virtual void collectFreeCells(const MapPos& centre, int32_t radius, std::vector<MapPos>& cells) = 0;
};

}  // namespace orka::ks::ai
