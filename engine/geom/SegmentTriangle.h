#pragma once
#include "engine/core/Vec.h"

namespace orka::tes2::geom {

// Tests the directed segment start -> end against the triangle p0 p1 p2 whose
// plane normal the caller gives (unit length expected, not normalised here).
// Only a segment that crosses the plane from the front (the side the normal
// points to) to the back can hit; a start on the plane never does, an end on it
// may. Inside or outside is decided in 2D, on the coordinate plane the normal
// faces most (fixed thresholds); a point on an edge is inside. On a hit writes
// the hit point, endDepth (the end's signed distance to the plane, <= 0) and
// hitDistance (minus the distance from the hit to the end); on a miss the
// outputs are untouched. twoSided is accepted for the callers' sake: a
// back-to-front segment never reaches the test it would relax.
bool intersectSegmentTriangle(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& normal,
                              const Vec3& start, const Vec3& end, Vec3& hit, float& endDepth,
                              float& hitDistance, bool twoSided);

}  // namespace orka::tes2::geom
