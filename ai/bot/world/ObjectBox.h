#pragma once
// The box queries of an object's physical information: its bounding box's
// centre, the points that stand for a long object, and the box turned with
// the object's transform.
#include <vector>

#include "engine/core/BoundingBox.h"
#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

// A box turned with its object: the centre in the world, the object's right,
// up and forward axes, and half the box's size along each.
struct OrientedBox {
  tes2::Vec3 centre;
  tes2::Vec3 axes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
  tes2::Vec3 halfSize;
};

// The mean of the box's minimum and maximum on each axis.
tes2::Vec3 boxCentre(const tes2::BoundingBox& box);

// Points along the longer horizontal side of the box when it is at least
// twice the shorter: floor(long / short) of them on the short side's centre
// line, the first half a short side in from the box's edge, one short side
// apart; answers long / (count + 1). Otherwise the box's centre alone, and
// answers the box's radius. The points are appended, in the box's frame.
float boxSamplePoints(const tes2::BoundingBox& box, std::vector<tes2::Vec3>& out);

// The box in the frame of the transform (rows right, up, forward, position).
OrientedBox orientBox(const tes2::BoundingBox& box, const tes2::Mat4& transform);

}  // namespace orka::ks::ai
