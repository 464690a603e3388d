#include "engine/geom/SegmentTriangle.h"

#include <gtest/gtest.h>

using namespace orka::tes2;
using namespace orka::tes2::geom;

namespace {

struct SegmentCase {
  const char* name;
  Vec3 p0, p1, p2, normal, start, end;
  bool twoSided;
  bool hits;
  Vec3 hit;
  float endDepth, hitDistance;
};

// Triangles: a floor (normal up), a wall facing z, a wall facing x, and for the
// slanted normal a triangle off its plane whose only projection holding the
// hit is x, y: the outcome shows the axes chosen.
const Vec3 c_up(0, 1, 0), c_alongZ(0, 0, 1), c_alongX(1, 0, 0), c_slant(0.6f, 0.64f, 0.48f);
const Vec3 f0(0, 0, 0), f1(0, 0, 10), f2(10, 0, 0);
const Vec3 z0(0, 0, 0), z1(10, 0, 0), z2(0, 10, 0);
const Vec3 x0(0, 0, 0), x1(0, 10, 0), x2(0, 0, 10);
const Vec3 s0(0, 0, 0), s1(10, 0, 20), s2(0, 10, 20);
// (2, 2) in x, y on the slanted plane through the origin.
const Vec3 c_slantHit(2, 2, -(0.6f * 2 + 0.64f * 2) / 0.48f);

const SegmentCase c_cases[] = {
    {"floor crossing", f0, f1, f2, c_up, {2, 5, 2}, {2, -5, 2}, false, true, {2, 0, 2}, -5, -5},
    {"end touching the plane", f0, f1, f2, c_up, {2, 5, 2}, {2, 0, 2}, false, true, {2, 0, 2}, 0, 0},
    {"end touching outside", f0, f1, f2, c_up, {8, 5, 8}, {8, 0, 8}, false, false, {}, 0, 0},
    {"start on the plane", f0, f1, f2, c_up, {2, 0, 2}, {2, -5, 2}, false, false, {}, 0, 0},
    {"start on the plane, two-sided", f0, f1, f2, c_up, {2, 0, 2}, {2, -5, 2}, true, false, {}, 0, 0},
    {"back to front", f0, f1, f2, c_up, {2, -5, 2}, {2, 5, 2}, false, false, {}, 0, 0},
    {"back to front, two-sided", f0, f1, f2, c_up, {2, -5, 2}, {2, 5, 2}, true, false, {}, 0, 0},
    {"end in front", f0, f1, f2, c_up, {2, 5, 2}, {2, 1, 2}, true, false, {}, 0, 0},
    {"two-sided front to back", f0, f1, f2, c_up, {2, 5, 2}, {2, -5, 2}, true, true, {2, 0, 2}, -5, -5},
    {"on an edge", f0, f1, f2, c_up, {0, 4, 5}, {0, -4, 5}, false, true, {0, 0, 5}, -4, -4},
    {"on the slanted edge", f0, f1, f2, c_up, {5, 4, 5}, {5, -4, 5}, false, true, {5, 0, 5}, -4, -4},
    {"on a corner", f0, f1, f2, c_up, {10, 1, 0}, {10, -1, 0}, false, true, {10, 0, 0}, -1, -1},
    {"on an edge's line past its end", f0, f1, f2, c_up, {0, 4, 15}, {0, -4, 15}, false, false, {}, 0, 0},
    {"outside", f0, f1, f2, c_up, {8, 5, 8}, {8, -5, 8}, false, false, {}, 0, 0},
    {"slanted segment", f0, f1, f2, c_up, {0, 4, 0}, {4, -4, 4}, false, true, {2, 0, 2}, -4,
     -0.5f * std::sqrt(16.0f + 64.0f + 16.0f)},
    {"wall facing z", z0, z1, z2, c_alongZ, {2, 3, 6}, {2, 3, -2}, false, true, {2, 3, 0}, -2, -2},
    {"wall facing x", x0, x1, x2, c_alongX, {6, 2, 3}, {-2, 2, 3}, false, true, {0, 2, 3}, -2, -2},
    {"slanted normal uses x and y", s0, s1, s2, c_slant, c_slantHit + c_slant * 5.0f,
     c_slantHit - c_slant * 5.0f, false, true, c_slantHit, -5, -5},
};

TEST(SegmentTriangleTest, Cases) {
  for (const SegmentCase& c : c_cases) {
    SCOPED_TRACE(c.name);
    Vec3 hit(-99, -99, -99);
    float endDepth = -99, hitDistance = -99;
    bool hits = intersectSegmentTriangle(c.p0, c.p1, c.p2, c.normal, c.start, c.end, hit, endDepth,
                                         hitDistance, c.twoSided);
    ASSERT_EQ(hits, c.hits);
    if (!hits) {
      // A miss leaves the outputs alone.
      EXPECT_EQ(hit, Vec3(-99, -99, -99));
      EXPECT_EQ(endDepth, -99);
      EXPECT_EQ(hitDistance, -99);
      continue;
    }
    EXPECT_NEAR(hit.x, c.hit.x, 1e-4f);
    EXPECT_NEAR(hit.y, c.hit.y, 1e-4f);
    EXPECT_NEAR(hit.z, c.hit.z, 1e-4f);
    EXPECT_NEAR(endDepth, c.endDepth, 1e-4f);
    EXPECT_NEAR(hitDistance, c.hitDistance, 1e-4f);
  }
}

TEST(SegmentTriangleTest, ZeroSegmentLeavesTheOutputsUntouched) {
  for (bool twoSided : {false, true}) {
    for (const Vec3& at : {Vec3(2, 0, 2), Vec3(2, 1, 2), Vec3(2, -1, 2)}) {
      Vec3 hit(-99, -99, -99);
      float endDepth = -99, hitDistance = -99;
      EXPECT_FALSE(intersectSegmentTriangle(f0, f1, f2, c_up, at, at, hit, endDepth, hitDistance, twoSided));
      EXPECT_EQ(hit, Vec3(-99, -99, -99));
      EXPECT_EQ(endDepth, -99);
      EXPECT_EQ(hitDistance, -99);
    }
  }
}

}  // namespace
