#pragma once
// The box arithmetic the node step and the node report share: sizes of the
// geometry's box, projections on the owner's axes, face areas and inertia.
#include <cmath>

#include "engine/core/BoundingBox.h"
#include "engine/core/Mat4.h"

namespace orka::tes2::world {

inline bool isFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline void zeroIfNotFinite(Vec3& v) {
  if (!isFinite(v)) v = Vec3();
}

// u projected on a; zero for an axis of no length.
inline Vec3 project(const Vec3& u, const Vec3& a) {
  float aa = a.lengthSquared();
  return aa == 0.0f ? Vec3() : a * (dot(u, a) / aa);
}

struct BoxShape {
  BoxShape(const BoundingBox& box, const Mat4& transform)
      : size(box.max - box.min), axis{transform.row(0), transform.row(1), transform.row(2)} {
    // The ellipse that fits each face.
    area = Vec3(size.y * size.z * 0.785f, size.z * size.x * 0.785f, size.y * size.x * 0.785f);
  }

  // Box inertia from the sizes alone; no mass enters.
  Vec3 inertia() const {
    return {(size.y * size.y + size.z * size.z) / 3.0f, (size.z * size.z + size.x * size.x) / 3.0f,
            (size.x * size.x + size.y * size.y) / 3.0f};
  }
  // Each axis part of v weighted by the face across it.
  Vec3 faceWeighted(const Vec3& v) const {
    return project(v, axis[0]) * area.x + project(v, axis[1]) * area.y + project(v, axis[2]) * area.z;
  }
  // Each axis part of a rotation weighted by the two faces that sweep around it.
  Vec3 sweepWeighted(const Vec3& w) const {
    return project(w, axis[0]) * (area.y + area.z) + project(w, axis[1]) * (area.x + area.z) +
           project(w, axis[2]) * (area.x + area.y);
  }
  Vec3 angularChange(const Vec3& torque, const Vec3& modifier, float dt) const {
    Vec3 i = inertia();
    return project(torque, axis[2]) * (dt / (i.z * modifier.z)) + project(torque, axis[1]) * (dt / (i.y * modifier.y)) +
           project(torque, axis[0]) * (dt / (i.x * modifier.x));
  }

  Vec3 size;
  Vec3 axis[3];
  Vec3 area;
};

}  // namespace orka::tes2::world
