// The map-plane routines: distances, rectangles, footprints and sampled curves.
#include <gtest/gtest.h>

#include <string>

#include "ai/bot/world/Footprint.h"
#include "ai/bot/world/MapPlane.h"
#include "ai/bot/core/SampledCurve.h"
#include "engine/core/Mat4.h"

namespace orka::ks::ai {
namespace {

void expectVec2(const Vec2& got, const Vec2& expected, const std::string& what) {
  EXPECT_NEAR(got.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(got.y, expected.y, 1e-5f) << what;
}

TEST(MapPlaneTest, VectorsLieOnTheGroundPlane) {
  EXPECT_FLOAT_EQ(vec2DistanceSquared(Vec3(0, 5, 0), Vec3(3, -2, 4)), 25.0f);
  EXPECT_FLOAT_EQ(vec2Distance(Vec3(0, 5, 0), Vec3(3, -2, 4)), 5.0f);
  expectVec2(vec3ToVec2(Vec3(1, 2, 3)), {1, 3}, "to plane");
  const Vec3 lifted = vec3ToVec2XZ(Vec2(1, 3));
  EXPECT_EQ(lifted, Vec3(1, 0, 3));
  expectVec2(vec2Perpendicular(Vec2(1, 2)), {2, -1}, "perpendicular");
  Vec3 moved(1, 7, 1);
  vec2AddXZ(Vec2(2, 3), moved);
  EXPECT_EQ(moved, Vec3(3, 7, 4));
  expectVec2(mapPosToVec2(MapPos{4, 2, -6}), {4, -6}, "map position");
  expectVec2(vec2Midpoint(Vec2(0, 0), Vec2(3, -4)), {1.5f, -2}, "midpoint");
}

TEST(MapPlaneTest, RectanglesIncludeTheirBounds) {
  EXPECT_TRUE(isInsideRect(Vec2(10, 0), Vec2(0, 0), Vec2(10, 10)));
  EXPECT_FALSE(isInsideRect(Vec2(10.01f, 0), Vec2(0, 0), Vec2(10, 10)));
  expectVec2(rectFarCorner(Vec2(0, 0), Vec2(2, 1)), {4, 2}, "far corner");
  EXPECT_TRUE(isInsideRectFromCentre(Vec2(4, 2), Vec2(0, 0), Vec2(2, 1)));
  EXPECT_FALSE(isInsideRectFromCentre(Vec2(4.01f, 2), Vec2(0, 0), Vec2(2, 1)));
}

TEST(MapPlaneTest, RectOverlapGivesTheCommonSpanOrASegment) {
  struct Case {
    const char* name;
    Vec2 bMin, bMax;
    bool overlaps;
    Vec2 first, second;
  } cases[] = {
      {"narrower on x: a segment on a's far y edge", {2, 2}, {5, 20}, true, {2, 10}, {5, 10}},
      {"apart on x", {20, 0}, {30, 10}, false, {}, {}},
      {"corner", {5, 5}, {10, 10}, true, {5, 5}, {10, 10}},
      {"touching edge", {10, 0}, {20, 10}, true, {10, 0}, {10, 10}},
      {"shifted", {-5, 5}, {5, 15}, true, {0, 5}, {5, 10}},
      {"narrower on y: x replaced by a's near x edge", {-5, 2}, {10, 5}, true, {0, 2}, {0, 5}},
      {"apart on y", {0, 11}, {10, 20}, false, {}, {}},
  };
  for (const Case& c : cases) {
    Vec2 first(-1, -1), second(-1, -1);
    EXPECT_EQ(rectOverlap(Vec2(0, 0), Vec2(10, 10), c.bMin, c.bMax, first, second), c.overlaps) << c.name;
    if (!c.overlaps) continue;
    expectVec2(first, c.first, c.name);
    expectVec2(second, c.second, c.name);
  }
}

TEST(MapPlaneTest, LineExitFromRectMeetsTheEdgeItHeadsFor) {
  struct Case {
    const char* name;
    Vec2 a, b, d, p;
    Vec2 expected;
  } cases[] = {
      {"up", {0, 0}, {10, 10}, {0, 1}, {5, 5}, {5, 10}},
      {"down", {0, 0}, {10, 10}, {0, -1}, {3, 5}, {3, 0}},
      {"right", {0, 0}, {10, 10}, {1, 0}, {5, 4}, {10, 4}},
      {"left", {0, 0}, {10, 10}, {-1, 0}, {5, 4}, {0, 4}},
      {"diagonal leaves through the top", {0, 0}, {10, 10}, {1, 2}, {5, 5}, {7.5f, 10}},
      {"a flat rectangle gives the point", {0, 0}, {10, 0}, {0, 1}, {5, 5}, {5, 5}},
      {"no edge met leaves the output", {0, 0}, {10, 10}, {0, 1}, {20, 5}, {-7, -7}},
  };
  for (const Case& c : cases) {
    Vec2 exit(-7, -7);
    lineExitFromRect(c.a, c.b, c.d, c.p, exit);
    expectVec2(exit, c.expected, c.name);
  }
}

TEST(MapPlaneTest, FootprintTakesTheLowestFaceInTheBoxFrame) {
  // Corner bit 0 is x, bit 1 is z, bit 2 is y: the face 0123 lies lowest.
  Vec3 corners[8];
  for (int i = 0; i < 8; ++i) corners[i] = Vec3(i & 1 ? 2.0f : 0.0f, i & 4 ? 1.0f : 0.0f, i & 2 ? 3.0f : 0.0f);
  Footprint plain;
  plain.fromBox(corners, tes2::Mat4::identity());
  ASSERT_EQ(plain.points().size(), 4u);
  const Vec2 walk[4] = {{0, 3}, {2, 3}, {2, 0}, {0, 0}};  // corners 2, 3, 1, 0
  for (int i = 0; i < 4; ++i) expectVec2(plain.points()[size_t(i)], walk[i], "identity " + std::to_string(i));

  // The same box seen from a frame at (10, 0, 20): translation taken off first.
  tes2::Mat4 frame;
  frame.setRow(3, Vec3(10, 0, 20), 1.0f);
  Vec3 moved[8];
  for (int i = 0; i < 8; ++i) moved[i] = corners[i] + Vec3(10, 0, 20);
  Footprint local;
  local.fromBox(moved, frame);
  for (int i = 0; i < 4; ++i) expectVec2(local.points()[size_t(i)], walk[i], "moved " + std::to_string(i));

  // Upside down (y bit flipped): the face 4567 is lowest now.
  for (int i = 0; i < 8; ++i) corners[i].y = 1.0f - corners[i].y;
  Footprint flipped;
  flipped.fromBox(corners, tes2::Mat4::identity());
  const Vec2 walkTop[4] = {{0, 0}, {2, 0}, {2, 3}, {0, 3}};  // corners 4, 5, 7, 6
  for (int i = 0; i < 4; ++i) expectVec2(flipped.points()[size_t(i)], walkTop[i], "flipped " + std::to_string(i));

  const Footprint shifted = plain.transformed(frame);
  ASSERT_EQ(shifted.points().size(), 4u);
  expectVec2(shifted.points()[0], {10, 23}, "transformed");
  plain.assign({{1, 1}});
  EXPECT_EQ(plain.points().size(), 1u);
  plain.clear();
  EXPECT_TRUE(plain.points().empty());
}

TEST(MapPlaneTest, SampledCurveSamplesTheRangeAndAnswersZeroOutside) {
  SampledCurve curve;
  curve.init([](float x) { return x; }, 0.0f, 1.0f, 0.25f);
  EXPECT_EQ(curve.getEntryCount(), 5u);
  EXPECT_NEAR(curve.evaluate(0.3f, true), 0.3f, 1e-6f);
  EXPECT_FLOAT_EQ(curve.evaluate(0.3f, false), 0.25f);
  EXPECT_FLOAT_EQ(curve.evaluate(1.0f, true), 1.0f);
  EXPECT_FLOAT_EQ(curve.evaluate(0.0f, true), 0.0f);
  EXPECT_EQ(curve.evaluate(1.1f, true), 0.0f);
  EXPECT_EQ(curve.evaluate(1.1f, false), 0.0f);
  EXPECT_EQ(curve.evaluate(-0.1f, true), 0.0f);

  // A new init replaces the table; a step wider than the range samples the ends.
  curve.init([](float x) { return 2.0f * x; }, 0.0f, 1.0f, 5.0f);
  EXPECT_EQ(curve.getEntryCount(), 2u);
  EXPECT_NEAR(curve.evaluate(0.5f, true), 1.0f, 1e-6f);
  curve.init([](float x) { return x; }, 0.0f, 1.0f, 0.0f);
  EXPECT_EQ(curve.getEntryCount(), 2u);
}

}  // namespace
}  // namespace orka::ks::ai
