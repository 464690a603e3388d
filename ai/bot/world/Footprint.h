#pragma once
// The outline of an object on the ground: an ordered list of map-plane points
// (world x, world z), built from the object's box by the object that owns it.
#include <vector>

#include "engine/core/Vec.h"

namespace orka::tes2 {
class Mat4;
}

namespace orka::ks::ai {

class Footprint {
 public:
  Footprint() = default;

  // Appends the four corners of the box's lowest face, in the box's frame
  // (the corners with the matrix's translation taken off and its rotation
  // undone), as x and z, going round the face. The lowest face is the one
  // whose corners have the smallest summed height; the first of the faces
  // 0123, 0145, 0246, 1357, 2367, 4567 on a tie.
  void fromBox(const tes2::Vec3 corners[8], const tes2::Mat4& m);
  // Each point lifted to height 0, moved by m and laid back on the plane.
  Footprint transformed(const tes2::Mat4& m) const;
  void assign(const std::vector<tes2::Vec2>& points) { m_points = points; }
  void clear() { m_points.clear(); }
  const std::vector<tes2::Vec2>& points() const { return m_points; }

 private:
  std::vector<tes2::Vec2> m_points;
};

}  // namespace orka::ks::ai
