#include "ai/bot/world/ObjectBox.h"

#include <cmath>

namespace orka::ks::ai {

using tes2::Vec3;

Vec3 boxCentre(const tes2::BoundingBox& box) { return (box.min + box.max) * 0.5f; }

float boxSamplePoints(const tes2::BoundingBox& box, std::vector<Vec3>& out) {
  const Vec3 size = box.max - box.min;
  const bool alongX = size.x >= size.z;
  const float longSide = alongX ? size.x : size.z;
  const float shortSide = alongX ? size.z : size.x;
  const Vec3 centre = boxCentre(box);
  if (shortSide <= 0.0f || longSide < 2.0f * shortSide) {
    out.push_back(centre);
    tes2::BoundingBox sized = box;
    sized.updateRadii();
    return sized.radius;
  }
  const int count = int(std::floor(longSide / shortSide));
  for (int i = 0; i < count; ++i) {
    const float along = shortSide * (0.5f + float(i));
    out.push_back(alongX ? Vec3(box.min.x + along, centre.y, centre.z) : Vec3(centre.x, centre.y, box.min.z + along));
  }
  return longSide / float(count + 1);
}

OrientedBox orientBox(const tes2::BoundingBox& box, const tes2::Mat4& transform) {
  OrientedBox oriented;
  oriented.centre = transform.transformPoint(boxCentre(box));
  for (int r = 0; r < 3; ++r) {
    const Vec3 axis = transform.row(r);
    const float length = std::sqrt(axis.lengthSquared());
    oriented.axes[r] = length > 0.0f ? axis * (1.0f / length) : oriented.axes[r];
  }
  const Vec3 half = (box.max - box.min) * 0.5f;
  // A scaled transform scales the box with it.
  oriented.halfSize = Vec3(half.x * std::sqrt(transform.row(0).lengthSquared()),
                           half.y * std::sqrt(transform.row(1).lengthSquared()),
                           half.z * std::sqrt(transform.row(2).lengthSquared()));
  return oriented;
}

}  // namespace orka::ks::ai
