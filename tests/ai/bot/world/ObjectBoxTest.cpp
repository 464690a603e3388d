// The box queries of an object's physical information: the box's centre, the
// points that stand for a long object and the box turned with its object.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ai/bot/world/ObjectBox.h"

namespace orka::ks::ai {
namespace {

using tes2::Vec3;

tes2::BoundingBox boxOf(const Vec3& min, const Vec3& max) {
  tes2::BoundingBox box;
  box.min = min;
  box.max = max;
  return box;
}

void expectNear(const Vec3& a, const Vec3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

TEST(ObjectBox, TheCentreIsTheMeanOfTheCorners) {
  expectNear(boxCentre(boxOf({-2, 0, -1}, {4, 3, 5})), {1, 1.5f, 2}, "centre");
}

struct SampleCase {
  const char* name;
  Vec3 min, max;
  float spacing;
  std::vector<Vec3> points;
};

TEST(ObjectBox, ALongBoxIsSpreadAlongItsLongerSideAndAShortOneIsItsCentre) {
  const SampleCase cases[] = {
      // 10 by 2: five points a short side apart, the first one in from the edge.
      {"long in x", {0, 0, 0}, {10, 2, 2}, 10.0f / 6.0f, {{1, 1, 1}, {3, 1, 1}, {5, 1, 1}, {7, 1, 1}, {9, 1, 1}}},
      // 3 by 7 along z: floor(7 / 3) = 2 points.
      {"long in z", {-1.5f, 0, 0}, {1.5f, 4, 7}, 7.0f / 3.0f, {{0, 2, 1.5f}, {0, 2, 4.5f}}},
      // Exactly twice: spread.
      {"twice", {0, 0, 0}, {4, 1, 2}, 4.0f / 3.0f, {{1, 0.5f, 1}, {3, 0.5f, 1}}},
  };
  for (const SampleCase& c : cases) {
    std::vector<Vec3> points = {{9, 9, 9}};  // appended to
    EXPECT_NEAR(boxSamplePoints(boxOf(c.min, c.max), points), c.spacing, 1e-5f) << c.name;
    ASSERT_EQ(points.size(), c.points.size() + 1) << c.name;
    for (size_t i = 0; i < c.points.size(); ++i) expectNear(points[i + 1], c.points[i], c.name);
  }
  // Under twice the shorter side: the centre alone, and the box's radius.
  std::vector<Vec3> points;
  tes2::BoundingBox square = boxOf({-1, 0, -1}, {1, 2, 1});
  EXPECT_NEAR(boxSamplePoints(square, points), std::sqrt(6.0f), 1e-5f);
  ASSERT_EQ(points.size(), 1u);
  expectNear(points[0], {0, 1, 0}, "square");
}

TEST(ObjectBox, TheOrientedBoxTurnsAndMovesWithItsObject) {
  // Turned a quarter about y (right along -z, forward along +x), placed at 100/5/200.
  tes2::Mat4 transform;
  transform.setRow(0, {0, 0, -1}, 0);
  transform.setRow(1, {0, 1, 0}, 0);
  transform.setRow(2, {1, 0, 0}, 0);
  transform.setRow(3, {100, 5, 200}, 1);
  const OrientedBox box = orientBox(boxOf({-1, 0, -3}, {1, 2, 3}), transform);
  expectNear(box.centre, {100, 6, 200}, "centre");
  expectNear(box.axes[0], {0, 0, -1}, "right");
  expectNear(box.axes[2], {1, 0, 0}, "forward");
  expectNear(box.halfSize, {1, 1, 3}, "half size");
  // A transform scaled by 2 doubles the box.
  transform.setRow(0, {0, 0, -2}, 0);
  transform.setRow(1, {0, 2, 0}, 0);
  transform.setRow(2, {2, 0, 0}, 0);
  const OrientedBox scaled = orientBox(boxOf({-1, 0, -3}, {1, 2, 3}), transform);
  expectNear(scaled.halfSize, {2, 2, 6}, "scaled half size");
  expectNear(scaled.axes[1], {0, 1, 0}, "unit up");
}

}  // namespace
}  // namespace orka::ks::ai
