#include <gtest/gtest.h>

#include <cmath>

#include "engine/rend/RenderView.h"

namespace orka::tes2 {
namespace {

class RenderViewTest : public ::testing::Test {
 protected:
  void SetUp() override { resetReferenceFov(); }
};

TEST_F(RenderViewTest, ANewViewHasTheDefaultPerspective) {
  RenderView view;
  EXPECT_FLOAT_EQ(view.getFov(), 60.0f * c_degToRad);
  EXPECT_FLOAT_EQ(view.getZoom(), 1.0f);
  EXPECT_FLOAT_EQ(view.getFar(), 1000.0f);
  const Mat4& p = view.getProjectionMatrix();
  EXPECT_NEAR(p.at(0, 0), 1.2990381f, 1e-6);
  EXPECT_NEAR(p.at(1, 1), 1.7320508f, 1e-6);
  EXPECT_NEAR(p.at(2, 2), 1.0001f, 1e-6);
  EXPECT_FLOAT_EQ(p.at(2, 3), 1.0f);
  EXPECT_NEAR(p.at(3, 2), -0.10001f, 1e-7);
  EXPECT_FLOAT_EQ(p.at(3, 3), 0.0f);
  EXPECT_FLOAT_EQ(view.getTransposedProjectionMatrix().at(2, 3), p.at(3, 2));
  // The far plane lies at near + far.
  EXPECT_FLOAT_EQ(view.getFrustum().getFar(), 1000.1f);
}

TEST_F(RenderViewTest, ZoomFollowsTheFirstFieldOfViewOfTheProcess) {
  RenderView view;
  const float reference = 60.0f * c_degToRad;
  view.setFov(reference);  // equal to its own: nothing else happens
  EXPECT_FLOAT_EQ(view.getReferenceFov(), reference);
  view.setFov(reference / 2);
  EXPECT_NEAR(view.getZoom(), 2.1547005f, 1e-6);
  EXPECT_NEAR(view.getInverseZoom(), 1.0f / 2.1547005f, 1e-6);
  RenderView other;
  other.setFov(reference * 1.5f);
  EXPECT_FLOAT_EQ(other.getReferenceFov(), reference);
  EXPECT_LT(other.getZoom(), 1.0f);
  IRenderView* copy = view.clone();
  EXPECT_FLOAT_EQ(copy->getFov(), reference / 2);
  EXPECT_FLOAT_EQ(copy->getZoom(), 1.0f);  // until its field of view is set
  copy->release();
}

TEST_F(RenderViewTest, AspectIsAlwaysThreeQuarters) {
  RenderView view;
  view.setAspect(1.333f);
  EXPECT_FLOAT_EQ(view.getAspect(), 0.75f);
  view.setAspect(0.75f);
  EXPECT_FLOAT_EQ(view.getAspect(), 0.75f);
}

TEST_F(RenderViewTest, ViewMatrixInvertsARigidCamera) {
  RenderView view;
  Mat4 camera;
  camera.makeAxisRotation(Vec3(0.3f, 1.0f, -0.2f), 37.0f);
  camera.setRow(3, Vec3(4, -2, 9), 1.0f);
  view.setCameraMatrix(camera);
  Mat4 product;
  product.multiplyFull(view.getViewMatrix(), camera);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(product.at(r, c), r == c ? 1.0f : 0.0f, 1e-5) << r << c;
  }
}

TEST_F(RenderViewTest, FrustumPlanesFaceOutwardInWorldSpace) {
  RenderView view;
  Mat4 camera;
  camera.setRow(3, Vec3(0, 0, 100), 1.0f);
  view.setCameraMatrix(camera);
  const Frustum& f = view.getFrustum();
  const Vec3 inside(0, 0, 150), behind(0, 0, 99), beyond(0, 0, 1200), left(-1000, 0, 101);
  for (int i = 0; i < Frustum::PlaneCount; ++i) EXPECT_LT(f.worldPlane(i).distance(inside), 0.0f) << i;
  EXPECT_GT(f.worldPlane(Frustum::Near).distance(behind), 0.0f);
  EXPECT_GT(f.worldPlane(Frustum::Far).distance(beyond), 0.0f);
  EXPECT_GT(f.worldPlane(Frustum::Left).distance(left), 0.0f);
}

TEST_F(RenderViewTest, OrthographicViewAndFrustum) {
  RenderView view;
  view.setProjectionType(1);
  view.setOrthoWidth(20.0f);
  view.setOrthoHeight(10.0f);
  view.setNear(1.0f);
  view.setFar(9.0f);
  const Mat4& p = view.getProjectionMatrix();
  EXPECT_FLOAT_EQ(p.at(0, 0), 0.1f);
  EXPECT_FLOAT_EQ(p.at(1, 1), 0.2f);
  EXPECT_FLOAT_EQ(p.at(2, 2), 1.0f / 9.0f);
  Frustum f = view.getFrustum();
  Vec3 centre;
  float radius = 0;
  f.getBoundingSphere(centre, radius);
  EXPECT_NEAR(centre.z, 5.5f, 1e-5);
  EXPECT_NEAR(radius, std::sqrt(10.0f * 10.0f + 5.0f * 5.0f + 4.5f * 4.5f), 1e-4);
}

TEST_F(RenderViewTest, FrustumIgnoresNonPositiveNearAndFar) {
  Frustum f;
  f.setPerspective(1.0f, 0.75f, 0.5f, 100.0f);
  for (float bad : {0.0f, -1.0f, NAN}) {
    f.setNear(bad);
    f.setFar(bad);
  }
  EXPECT_FLOAT_EQ(f.getNear(), 0.5f);
  EXPECT_FLOAT_EQ(f.cameraPlane(Frustum::Near).d, 0.5f);
  EXPECT_FLOAT_EQ(f.getFar(), 100.0f);
  f.setNear(2.0f);
  EXPECT_FLOAT_EQ(f.cameraPlane(Frustum::Near).d, 2.0f);
  const Plane p = Plane::fromNormalAndPoint(Vec3(0, 1, 0), Vec3(3, 4, 5));
  EXPECT_FLOAT_EQ(p.d, -4.0f);
}

}  // namespace
}  // namespace orka::tes2
