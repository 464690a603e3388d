#include "engine/geom/SplineCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace orka::tes2;
using namespace orka::tes2::geom;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

const std::vector<Vec3> c_four = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 2}};
const std::vector<Vec3> c_six = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 2}, {6, -1, 2}, {7, 1, 0}};
// A right angle: legs of 3 and 4.
const std::vector<Vec3> c_corner = {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}};

TEST(SplineCurveTest, CubicBSplineOverFourPointsIsOneBezierSegment) {
  SplineCurve curve;
  ASSERT_TRUE(curve.buildBSpline(3, c_four, 10, false));
  EXPECT_EQ(curve.getSegmentCount(), 1);
  EXPECT_EQ(curve.getDegree(), 3);
  EXPECT_EQ(curve.getEndParameter(), 1.0f);
  EXPECT_EQ(curve.getSegment(1.0f), 0);
  expectNear(curve.getPoint(0.0f), c_four[0]);
  expectNear(curve.getPoint(1.0f), c_four[3]);
  // (P0 + 3 P1 + 3 P2 + P3) / 8
  expectNear(curve.getPoint(0.5f), (c_four[0] + c_four[1] * 3.0f + c_four[2] * 3.0f + c_four[3]) * 0.125f);
  expectNear(curve.getTangent(0.0f), (c_four[1] - c_four[0]) * 3.0f);
  EXPECT_EQ(curve.getPolynomial(0, 0).size(), 4u);
  EXPECT_TRUE(curve.getPolynomial(1, 0).empty());
  EXPECT_TRUE(curve.getPolynomial(0, 3).empty());
}

TEST(SplineCurveTest, CubicBSplineSegmentsJoinSmoothlyAndEndAtTheEndPoints) {
  SplineCurve curve;
  ASSERT_TRUE(curve.buildBSpline(3, c_six, 8, false));
  ASSERT_EQ(curve.getSegmentCount(), 3);
  expectNear(curve.getPoint(0.0f), c_six.front());
  expectNear(curve.getPoint(3.0f), c_six.back());
  expectNear(curve.getTangent(0.0f), (c_six[1] - c_six[0]) * 3.0f);
  expectNear(curve.getTangent(3.0f), (c_six[5] - c_six[4]) * 3.0f);
  for (int i = 0; i + 1 < 3; ++i) {
    // Segment i at u = 1 meets segment i + 1 at u = 0, in position and tangent.
    Vec3 endPoint, endTangent;
    for (int axis = 0; axis < 3; ++axis) {
      std::vector<float> poly = curve.getPolynomial(i, axis);
      float value = 0, slope = 0;
      for (size_t q = 0; q < poly.size(); ++q) {
        value += poly[q];
        slope += static_cast<float>(q) * poly[q];
      }
      (axis == 0 ? endPoint.x : axis == 1 ? endPoint.y : endPoint.z) = value;
      (axis == 0 ? endTangent.x : axis == 1 ? endTangent.y : endTangent.z) = slope;
    }
    expectNear(endPoint, curve.getPoint(static_cast<float>(i + 1)));
    expectNear(endTangent, curve.getTangent(static_cast<float>(i + 1)));
  }
}

TEST(SplineCurveTest, BSplineBasisSumsToOne) {
  // Equal control points give that point everywhere, at every degree.
  const std::vector<Vec3> same(7, Vec3(1, -2, 3));
  for (int degree = 0; degree <= 5; ++degree) {
    SplineCurve curve;
    ASSERT_TRUE(curve.buildBSpline(degree, same, 3, false)) << degree;
    EXPECT_EQ(curve.getSegmentCount(), 7 - degree);
    for (float t = 0.0f; t <= curve.getEndParameter(); t += 0.25f) {
      SCOPED_TRACE(degree);
      expectNear(curve.getPoint(t), same[0]);
    }
    EXPECT_NEAR(curve.getLength(), 0.0f, 1e-4f);
  }
}

TEST(SplineCurveTest, DegreeOneBSplineIsThePolyline) {
  SplineCurve bspline, polyline;
  ASSERT_TRUE(bspline.buildBSpline(1, c_corner, 4, false));
  ASSERT_TRUE(polyline.buildInterpolating(1, c_corner, 4, false));
  for (float t : {0.0f, 0.3f, 1.0f, 1.75f, 2.0f}) expectNear(bspline.getPoint(t), polyline.getPoint(t));
  EXPECT_NEAR(bspline.getLength(), 7.0f, 1e-4f);
}

TEST(SplineCurveTest, CubicInterpolationPassesThroughThePoints) {
  SplineCurve curve;
  ASSERT_TRUE(curve.buildInterpolating(3, c_six, 10, false));
  EXPECT_EQ(curve.getDegree(), 3);
  EXPECT_EQ(curve.getSegmentCount(), 5);
  for (size_t i = 0; i < c_six.size(); ++i) expectNear(curve.getPoint(static_cast<float>(i)), c_six[i]);
  expectNear(curve.getTangent(0.0f), c_six[1] - c_six[0]);
  expectNear(curve.getTangent(5.0f), c_six[5] - c_six[4]);
}

TEST(SplineCurveTest, RefusedBuildsLeaveTheCurveAsItWas) {
  SplineCurve curve;
  ASSERT_TRUE(curve.buildInterpolating(1, c_corner, 4, false));
  struct Case {
    const char* name;
    bool bspline;
    int degree;
    std::vector<Vec3> points;
    uint32_t samples;
  } cases[] = {
      {"kind 2", false, 2, c_six, 4},
      {"kind 0", false, 0, c_six, 4},
      {"one point", false, 1, {{1, 1, 1}}, 4},
      {"no samples", false, 3, c_six, 0},
      {"too many samples", false, 1, c_six, 0xFFFFFFFFu},
      {"degree as high as the points", true, 4, c_four, 4},
      {"negative degree", true, -1, c_four, 4},
      {"no points", true, 0, {}, 4},
  };
  for (const Case& c : cases) {
    bool built = c.bspline ? curve.buildBSpline(c.degree, c.points, c.samples, true)
                           : curve.buildInterpolating(c.degree, c.points, c.samples, true);
    EXPECT_FALSE(built) << c.name;
    EXPECT_EQ(curve.getSegmentCount(), 2) << c.name;
    EXPECT_NEAR(curve.getLength(), 7.0f, 1e-4f) << c.name;
  }
}

TEST(SplineCurveTest, DistanceAndParameterMapOntoEachOther) {
  SplineCurve corner;
  ASSERT_TRUE(corner.buildInterpolating(1, c_corner, 4, false));
  EXPECT_NEAR(corner.getLength(), 7.0f, 1e-5f);
  auto cursor = corner.createCursor();
  EXPECT_EQ(corner.getCursorParameter(*cursor), 0.0f);
  EXPECT_EQ(corner.getCursorDistance(*cursor), 0.0f);
  // Distance 5 is half way up the second leg; every kind of hint agrees.
  const SplineCursor nearStart{0.1f, 0.3f}, nearEnd{1.9f, 6.6f}, ahead{1.9f, 6.0f}, behind{0.5f, 1.5f},
      far{0.0f, 100.0f}, broken{NAN, NAN};
  for (const SplineCursor* hint : {static_cast<const SplineCursor*>(nullptr), &nearStart, &nearEnd, &ahead,
                                   &behind, &far, &broken}) {
    EXPECT_NEAR(corner.getParameterAtDistance(5.0f, hint), 1.5f, 1e-5f);
    Vec3 out;
    expectNear(corner.getPointAtDistance(out, 5.0f, hint), Vec3(3, 2, 0));
    expectNear(corner.getTangentAtDistance(out, 5.0f, hint), Vec3(0, 4, 0));
  }
  EXPECT_NEAR(corner.getDistanceAtParameter(1.5f), 5.0f, 1e-5f);

  // Round trips on a cubic.
  SplineCurve curve;
  ASSERT_TRUE(curve.buildBSpline(3, c_six, 10, false));
  float length = curve.getLength();
  for (float s = 0.0f; s <= length; s += length / 17.0f) {
    EXPECT_NEAR(curve.getDistanceAtParameter(curve.getParameterAtDistance(s, nullptr)), s, 1e-3f) << s;
    curve.setCursorToDistance(*cursor, s);
    EXPECT_NEAR(curve.getCursorDistance(*cursor), s, 1e-5f);
    EXPECT_NEAR(curve.getCursorParameter(*cursor), curve.getParameterAtDistance(s, nullptr), 1e-5f) << s;
  }
  curve.setCursorToParameter(*cursor, 1.25f);
  EXPECT_EQ(curve.getCursorParameter(*cursor), 1.25f);
  EXPECT_NEAR(curve.getCursorDistance(*cursor), curve.getDistanceAtParameter(1.25f), 1e-6f);
  curve.setCursorToEnd(*cursor, false);
  EXPECT_EQ(curve.getCursorParameter(*cursor), 3.0f);
  EXPECT_EQ(curve.getCursorDistance(*cursor), length);
  curve.setCursorToEnd(*cursor, true);
  EXPECT_EQ(curve.getCursorParameter(*cursor), 0.0f);
  EXPECT_EQ(curve.getCursorDistance(*cursor), 0.0f);
}

TEST(SplineCurveTest, OpenCurveClampsToItsEnds) {
  SplineCurve curve;
  ASSERT_TRUE(curve.buildBSpline(3, c_six, 10, false));
  float length = curve.getLength();
  float end = curve.getEndParameter();
  // Reading one entry past the arc table here shows under AddressSanitizer.
  EXPECT_EQ(curve.getDistanceAtParameter(end), length);
  EXPECT_EQ(curve.getDistanceAtParameter(end + 1.0f), length);
  EXPECT_EQ(curve.getDistanceAtParameter(-0.5f), 0.0f);
  EXPECT_EQ(curve.getDistanceAtParameter(1e30f), length);
  EXPECT_EQ(curve.getDistanceAtParameter(NAN), 0.0f);
  const SplineCursor hint{1.0f, 1.0f};
  for (const SplineCursor* h : {static_cast<const SplineCursor*>(nullptr), &hint}) {
    EXPECT_EQ(curve.getParameterAtDistance(-1.0f, h), 0.0f);
    EXPECT_EQ(curve.getParameterAtDistance(length + 1.0f, h), end);
    EXPECT_EQ(curve.getParameterAtDistance(length, h), end);
  }
  expectNear(curve.getPoint(end), c_six.back());
  SplineCursor cursor;
  curve.setCursorToDistance(cursor, length + 5.0f);
  EXPECT_EQ(cursor.distance, length);
  EXPECT_EQ(cursor.parameter, end);
}

TEST(SplineCurveTest, ClosedCurveWraps) {
  SplineCurve curve;
  ASSERT_TRUE(curve.buildBSpline(3, c_six, 10, true));
  float length = curve.getLength();
  float end = curve.getEndParameter();
  Vec3 out;
  expectNear(curve.getPointAtDistance(out, -1.0f, nullptr),
             curve.getPoint(curve.getParameterAtDistance(length - 1.0f, nullptr)));
  EXPECT_NEAR(curve.getParameterAtDistance(-1.0f, nullptr), curve.getParameterAtDistance(length - 1.0f, nullptr),
              1e-5f);
  expectNear(curve.getPoint(-0.5f), curve.getPoint(end - 0.5f));
  EXPECT_NEAR(curve.getDistanceAtParameter(-0.5f), curve.getDistanceAtParameter(end - 0.5f), 1e-4f);
  expectNear(curve.getPoint(end * 1000.0f + 0.25f), curve.getPoint(0.25f), 1e-2f);
  // A whole number of turns lands on the end, as stepping back by the range would.
  expectNear(curve.getPoint(2.0f * end), curve.getPoint(end));
  EXPECT_EQ(curve.getDistanceAtParameter(end), length);
  // Far values finish.
  curve.getPoint(1e30f);
  curve.getParameterAtDistance(-1e30f, nullptr);
  // A hint walking off the end continues at the start.
  SplineCursor lateHint{end - 0.05f, length - 0.1f};
  EXPECT_NEAR(curve.getParameterAtDistance(length + 0.2f, &lateHint),
              curve.getParameterAtDistance(0.2f, nullptr), 1e-5f);
}

TEST(SplineCurveTest, EmptyCurveAnswersZero) {
  SplineCurve curve;
  EXPECT_EQ(curve.getLength(), 0.0f);
  EXPECT_EQ(curve.getSegmentCount(), 0);
  EXPECT_EQ(curve.getPoint(0.5f), Vec3());
  EXPECT_EQ(curve.getTangent(0.5f), Vec3());
  EXPECT_EQ(curve.getParameterAtDistance(3.0f, nullptr), 0.0f);
  EXPECT_EQ(curve.getDistanceAtParameter(3.0f), 0.0f);
}

}  // namespace
