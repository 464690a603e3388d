// Segment tests against the capsules around a skeleton's collision bones.
#include <gtest/gtest.h>

#include "engine/core/IMemoryPool.h"
#include "engine/geom/BoneNames.h"
#include "engine/geom/MeshModule.h"
#include "engine/geom/Skeleton.h"
#include "engine/geom/SkeletonCollisionMesh.h"
#include "engine/io/MemoryStream.h"
#include "tools/content/SkeletonFile.h"
#include "tests/engine/geom/GeomRegistry.h"

using namespace orka::content;

namespace orka::tes2::geom::test {
namespace {

class SkeletonCollisionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry = std::make_unique<GeomRegistry>();
    g_skeletonCollisionGeometryPool =
        createMemoryPool(c_skeletonCollisionGeometryBlock, c_skeletonCollisionGeometryBlock * 4);
    Mat4 along;
    along.setRow(3, Vec3(1, 0, 0), 1.0f);
    Mat4 up;
    up.setRow(3, Vec3(0, 1, 0), 1.0f);
    auto* s = new io::MemoryStream();
    const std::string file =
        orka::content::writeSkeletonFile(2, {{"CollRoot", 0xFFFF}, {"CollA", 0, along}, {"CollB", 0, up}});
    s->write(file.data(), uint32_t(file.size()));
    s->seek(0, 0);
    bool ok = false;
    skeleton = std::make_unique<Skeleton>("coll.ske", ok, s);
    s->release();
    ASSERT_TRUE(ok);
    meshTemplate = new SkeletonCollisionMeshTemplate();
    geometry = static_cast<SkeletonCollisionGeometry*>(meshTemplate->createGeometry());
  }
  void TearDown() override {
    if (geometry) geometry->release();
    if (meshTemplate) meshTemplate->release();
    g_skeletonCollisionGeometryPool->release();
    g_skeletonCollisionGeometryPool = nullptr;
    registry.reset();
  }
  bool hits(const Vec3& start, const Vec3& displacement, Vec3& point, int32_t& material) {
    Vec3 normal;
    float slope = 0, depth = 0, distance = 0;
    return geometry->intersectLine(false, Mat4(), start, displacement, normal, point, slope, depth, distance,
                                   &material);
  }
  uint16_t id(const char* name) { return uint16_t(BoneNames::instance().find(name)); }

  std::unique_ptr<GeomRegistry> registry;
  std::unique_ptr<Skeleton> skeleton;
  SkeletonCollisionMeshTemplate* meshTemplate = nullptr;
  SkeletonCollisionGeometry* geometry = nullptr;
};

TEST_F(SkeletonCollisionTest, ASegmentHitsWhenItsSquaredDistanceIsBelowTheCollisionValue) {
  Vec3 point;
  int32_t material = 0;
  EXPECT_FALSE(hits(Vec3(0.5f, 0.2f, -1), Vec3(0, 0, 2), point, material));  // no skeleton yet
  geometry->setSkeleton(skeleton.get());
  // The segment passes 0.2 from the axis of CollA (root to (1, 0, 0)).
  skeleton->setCollisionBone(id("CollA"), 0.04f, 0.0f, 7);
  EXPECT_FALSE(hits(Vec3(0.5f, 0.2f, -1), Vec3(0, 0, 2), point, material));
  skeleton->setCollisionBone(id("CollA"), 0.0401f, 0.0f, 7);
  ASSERT_TRUE(hits(Vec3(0.5f, 0.2f, -1), Vec3(0, 0, 2), point, material));
  // Where it enters the capsule: half the chord, 0.01, before its nearest point to the axis.
  EXPECT_FLOAT_EQ(point.x, 0.5f);
  EXPECT_FLOAT_EQ(point.y, 0.2f);
  EXPECT_NEAR(point.z, -0.01f, 1e-4f);
  EXPECT_EQ(material, 7);
  int32_t bone = -1;
  const Vec3 displacement = geometry->getLastHit(bone);
  EXPECT_EQ(bone, 1);
  EXPECT_EQ(displacement.z, 2.0f);
}

TEST_F(SkeletonCollisionTest, TheFirstListedCollisionBoneWins) {
  geometry->setSkeleton(skeleton.get());
  skeleton->setCollisionBone(id("CollB"), 100.0f, 0.0f, 2);
  skeleton->setCollisionBone(id("CollA"), 100.0f, 0.0f, 1);
  Vec3 point;
  int32_t material = 0;
  ASSERT_TRUE(hits(Vec3(0.9f, 0.0f, -1), Vec3(0, 0, 2), point, material));
  EXPECT_EQ(material, 2);
}

// A soldier's spine: CollB stands from the root at the origin to (0, 1, 0),
// a capsule of radius 0.2, the owner placed at (10, 0, 20) and turned half
// round. A shot meets it where it enters the capsule, at the shot's own
// height, not at the bone's joint or the owner's origin.
TEST_F(SkeletonCollisionTest, TheHitPointIsWhereTheSegmentEntersTheCapsule) {
  geometry->setSkeleton(skeleton.get());
  skeleton->setCollisionBone(id("CollB"), 0.04f, 0.0f, 3);
  Mat4 placed;
  placed.setRow(0, Vec3(-1, 0, 0), 0.0f);
  placed.setRow(2, Vec3(0, 0, -1), 0.0f);
  placed.setRow(3, Vec3(10, 0, 20), 1.0f);
  struct Case {
    Vec3 start, displacement, point;
  };
  const Case cases[] = {
      {{10, 0.8f, 18}, {0, 0, 4}, {10, 0.8f, 19.8f}},      // at the chest, from the front
      {{10, 0.3f, 23}, {0, 0, -6}, {10, 0.3f, 20.2f}},     // low, from behind
      {{12, 0.5f, 20.1f}, {-4, 0, 0}, {10.1732f, 0.5f, 20.1f}},  // passing 0.1 off the axis
      {{10.05f, 0.6f, 20}, {0, 0, 3}, {10.05f, 0.6f, 20}},  // fired inside it: its start
  };
  for (const Case& c : cases) {
    Vec3 normal, point;
    float slope = 0, depth = 0, distance = 0;
    int32_t material = 0;
    ASSERT_TRUE(geometry->intersectLine(false, placed, c.start, c.displacement, normal, point, slope, depth, distance,
                                        &material));
    EXPECT_NEAR(point.x, c.point.x, 1e-3f) << c.start.x << " " << c.start.y << " " << c.start.z;
    EXPECT_NEAR(point.y, c.point.y, 1e-3f) << c.start.x << " " << c.start.y << " " << c.start.z;
    EXPECT_NEAR(point.z, c.point.z, 1e-3f) << c.start.x << " " << c.start.y << " " << c.start.z;
    EXPECT_EQ(material, 3);
  }
}

TEST_F(SkeletonCollisionTest, PointsFollowThePositionOnlyPastTheThreshold) {
  EXPECT_EQ(geometry->getVertexCount(), 17);
  EXPECT_EQ(geometry->getVertices()[0].position.y, -1.0f);
  EXPECT_EQ(geometry->getVertices()[0].word, 41u);
  geometry->setPosition(Vec3(0.3f, 0, 0));  // 0.09 < 0.1: stays
  EXPECT_EQ(geometry->getVertices()[0].position.x, 0.0f);
  geometry->setPosition(Vec3(0, 0, 5));
  EXPECT_EQ(geometry->getVertices()[0].position.z, 5.0f);
  EXPECT_EQ(geometry->getVertices()[16].position.x, -0.4f);
  EXPECT_FLOAT_EQ(meshTemplate->getRadius(), 1.0f);
  EXPECT_EQ(meshTemplate->getBoundingBox().min.y, -1.0f);
  EXPECT_FLOAT_EQ(meshTemplate->getBoundingBox().max.y, 0.8f);
}

}  // namespace
}  // namespace orka::tes2::geom::test
