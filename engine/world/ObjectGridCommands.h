#pragma once
// What the ObjectGrid console commands answer, over the object manager's
// gridded collision objects.
#include <cstdint>
#include <string>

#include "engine/core/Vec.h"

namespace orka::tes2::world::objectGrid {

// "min max" of the saveable objects' positions; the start box when there are none.
std::string getMinMaxObject();
// The "track" object's geometry box in the world, or "No Track" (also when it has no geometry).
std::string getMinMaxTrack();
// Each object outside the box, a line each; a point on a face is inside.
std::string listObjectsOutsideMinMax(const Vec3& min, const Vec3& max);

struct GridArguments {
  Vec2 min;
  Vec2 max;
  int32_t levels = 5;
  Vec3 heights;
};
// The grid over the saveable objects and the track.
GridArguments autoInitArguments(int32_t levels);

}  // namespace orka::tes2::world::objectGrid
