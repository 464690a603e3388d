#pragma once
// An axis-aligned box with the two radii that culling and loaders read: about
// the origin and about the box's centre. The dirty flag says the radii are out
// of date with the corners.
#include <cmath>
#include <cstdint>

#include "engine/core/Vec.h"

namespace orka::tes2 {

class BoundingBox {
 public:
  // Corner i takes x from the maximum when i has bit 4, y with bit 2, z with bit 1.
  Vec3 getCorner(int i) const {
    return {(i & 4) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 1) ? max.z : min.z};
  }

  // Recomputes both radii from the eight corners and clears the dirty flag.
  void updateRadii() {
    Vec3 centre = (min + max) * 0.5f;
    float fromOrigin = 0.0f;
    float fromCentre = 0.0f;
    for (int i = 0; i < 8; ++i) {
      Vec3 corner = getCorner(i);
      fromOrigin = std::fmax(fromOrigin, corner.lengthSquared());
      fromCentre = std::fmax(fromCentre, (corner - centre).lengthSquared());
    }
    radius = std::sqrt(fromOrigin);
    centreRadius = std::sqrt(fromCentre);
    dirty = 0;
  }

  Vec3 min;
  Vec3 max;
  float radius = 0.0f;        // about the origin
  float centreRadius = 0.0f;  // about the box's centre
  uint8_t dirty = 1;
};

}  // namespace orka::tes2
