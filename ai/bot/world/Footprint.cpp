#include "ai/bot/world/Footprint.h"

#include "ai/bot/world/MapPlane.h"
#include "engine/core/Mat4.h"

namespace orka::ks::ai {

namespace {

// The six faces of a box by corner index, each with the order its corners
// are walked round.
struct Face {
  int corners[4];
  int walk[4];
};
constexpr Face c_faces[6] = {
    {{0, 1, 2, 3}, {2, 3, 1, 0}}, {{0, 1, 4, 5}, {0, 4, 5, 1}}, {{0, 2, 4, 6}, {0, 4, 6, 2}},
    {{1, 3, 5, 7}, {7, 3, 1, 5}}, {{2, 3, 6, 7}, {7, 3, 2, 6}}, {{4, 5, 6, 7}, {4, 5, 7, 6}},
};

}  // namespace

void Footprint::fromBox(const Vec3 corners[8], const tes2::Mat4& m) {
  const Vec3 r0 = m.row(0), r1 = m.row(1), r2 = m.row(2), t = m.row(3);
  Vec3 local[8];
  for (int i = 0; i < 8; ++i) {
    const Vec3 c = corners[i] - t;
    local[i] = Vec3(dot(r0, c), dot(r1, c), dot(r2, c));
  }
  // The four lowest corners, when they make a face, also make the face of the
  // smallest summed height; a box tipped onto an edge still gets one.
  const Face* lowest = &c_faces[0];
  float lowestSum = 0.0f;
  for (const Face& face : c_faces) {
    float sum = 0.0f;
    for (int c : face.corners) sum += local[c].y;
    if (&face == &c_faces[0] || sum < lowestSum) {
      lowest = &face;
      lowestSum = sum;
    }
  }
  for (int c : lowest->walk) m_points.emplace_back(local[c].x, local[c].z);
}

Footprint Footprint::transformed(const tes2::Mat4& m) const {
  Footprint out;
  out.m_points.reserve(m_points.size());
  for (const Vec2& p : m_points) out.m_points.push_back(vec3ToVec2(m.transformPoint(vec3ToVec2XZ(p))));
  return out;
}

}  // namespace orka::ks::ai
