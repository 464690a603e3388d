#pragma once
// Corners of axis-aligned boxes and the quick frustum test on them.
#include "engine/core/Vec.h"

namespace orka::tes2 {

// Corner i takes x from the maximum when i has bit 4, y with bit 2, z with bit 1.
void getCorners(const Vec3& boxMin, const Vec3& boxMax, Vec3 corners[8]);
Vec3 maxOf8(const Vec3 points[8]);
Vec3 minOf8(const Vec3 points[8]);
// Planes are (a, b, c, d); a point is outside when a x + b y + c z + d > 0.
// False only when all eight points lie outside one and the same plane.
bool cornersMayBeVisible(const Vec3 points[8], const Vec4 planes[6]);

}  // namespace orka::tes2
