#include "engine/core/BoxCorners.h"

namespace orka::tes2 {

void getCorners(const Vec3& boxMin, const Vec3& boxMax, Vec3 corners[8]) {
  for (int i = 0; i < 8; ++i) {
    corners[i] = Vec3((i & 4) ? boxMax.x : boxMin.x, (i & 2) ? boxMax.y : boxMin.y,
                      (i & 1) ? boxMax.z : boxMin.z);
  }
}

Vec3 maxOf8(const Vec3 points[8]) {
  Vec3 r = points[0];
  for (int i = 1; i < 8; ++i) {
    if (points[i].x > r.x) r.x = points[i].x;
    if (points[i].y > r.y) r.y = points[i].y;
    if (points[i].z > r.z) r.z = points[i].z;
  }
  return r;
}

Vec3 minOf8(const Vec3 points[8]) {
  Vec3 r = points[0];
  for (int i = 1; i < 8; ++i) {
    if (points[i].x < r.x) r.x = points[i].x;
    if (points[i].y < r.y) r.y = points[i].y;
    if (points[i].z < r.z) r.z = points[i].z;
  }
  return r;
}

bool cornersMayBeVisible(const Vec3 points[8], const Vec4 planes[6]) {
  for (int p = 0; p < 6; ++p) {
    const Vec4& pl = planes[p];
    int outside = 0;
    for (int i = 0; i < 8; ++i)
      if (pl.x * points[i].x + pl.y * points[i].y + pl.z * points[i].z + pl.w > 0.0f) ++outside;
    if (outside == 8) return false;
  }
  return true;
}

}  // namespace orka::tes2
