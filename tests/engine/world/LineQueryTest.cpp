#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/world/IObjectFilter.h"

namespace orka::tes2::world::test {
namespace {

class LineQueryTest : public ::testing::Test {
 protected:
  LineQueryTest() { manager()->initGrid({-100, -100}, {100, 100}, 0, {}); }
  WorldEnvironment world;
  IObjectManager* manager() { return world.manager(); }
  FakeGeometry* geometryOf(IObject* o) {
    return static_cast<FakeGeometry*>(
        static_cast<geom::IGeometry*>(o->getComponent(CIGeometry, geom::IID_IGeometry)));
  }
};

TEST_F(LineQueryTest, NearestHitWinsWhenAFartherSphereComesFirstInKeyOrder) {
  // The small sphere's centre is nearer along the line (key 15), but the big
  // one's near side (z 5) is hit first.
  IObject* small = makeGriddedObject({0, 1, 15}, 2.0f);
  IObject* big = makeGriddedObject({0, 1, 20}, 15.0f);
  manager()->updateGrid();
  ObjectFlagFilter any(0);
  IObject* hit = nullptr;
  Vec3 point, normal;
  ASSERT_TRUE(manager()->findObjectOnLine(hit, point, normal, nullptr, {0, 1, 0}, {0, 0, 50}, &any));
  EXPECT_EQ(hit, big);
  EXPECT_NEAR(point.z, 5.0f, 1e-3f);
  EXPECT_NEAR(normal.z, -1.0f, 1e-3f);
  (void)small;

  // Candidates that the filter refuses: false, and the out object is cleared.
  ObjectFlagFilter none(OFDynamicShadow);
  IObject* untouched = reinterpret_cast<IObject*>(0x1);
  EXPECT_FALSE(manager()->findObjectOnLine(untouched, point, normal, nullptr, {0, 1, 0}, {0, 0, 50}, &none));
  EXPECT_EQ(untouched, nullptr);
  // Without a filter nothing is written.
  untouched = reinterpret_cast<IObject*>(0x1);
  EXPECT_FALSE(manager()->findObjectOnLine(untouched, point, normal, nullptr, {0, 1, 0}, {0, 0, 50}, nullptr));
  EXPECT_EQ(untouched, reinterpret_cast<IObject*>(0x1));
}

TEST_F(LineQueryTest, LineBlockedWithLevelOverrideTestsTheLastLevelAndRestores) {
  IObject* wall = new PlayerObject();
  auto* mesh = new FakeGeometry(3.0f, 3);
  wall->setComponent(CIGeometry, mesh->base());
  mesh->release();
  wall->setFlags(OFCollision | OFVisible, 0);
  wall->setPosition({0, 1, 10});
  wall->setFlags(OFInGrid, 0);
  manager()->updateGrid();
  mesh->setLod(1);

  const uint32_t override = 5;
  EXPECT_TRUE(manager()->isLineBlocked({0, 1, 0}, {0, 0, 20}, nullptr, nullptr, &override));
  EXPECT_EQ(mesh->lodsTested, std::vector<int32_t>{2});
  EXPECT_EQ(mesh->getLod(), 1);

  EXPECT_TRUE(manager()->isLineBlocked({0, 1, 0}, {0, 0, 20}, nullptr, nullptr, nullptr));
  EXPECT_EQ(mesh->lodsTested.back(), 1);
  EXPECT_FALSE(manager()->isLineBlocked({0, 1, 0}, {0, 0, 0}, nullptr, nullptr, nullptr));
  EXPECT_FALSE(manager()->isLineBlocked({20, 1, 0}, {0, 0, 20}, nullptr, nullptr, nullptr));
  // A prune filter that takes the object leaves nothing to block.
  ObjectFlagFilter prune(OFCollision);
  EXPECT_FALSE(manager()->isLineBlocked({0, 1, 0}, {0, 0, 20}, nullptr, &prune, nullptr));
}

TEST_F(LineQueryTest, ObjectsOnLineInKeyOrderAndPreciseStopsAtTheFirstHit) {
  IObject* far = makeGriddedObject({0, 1, 30}, 2.0f);
  IObject* near = makeGriddedObject({0.5f, 1, 10}, 2.0f);
  IObject* beyond = makeGriddedObject({0, 1, 41}, 2.0f);  // just past the end, on the line
  IObject* bare = new PlayerObject();                     // no geometry: never reported
  bare->setFlags(OFCollision, 0);
  bare->setPosition({0, 1, 20});
  bare->setFlags(OFInGrid, 0);
  manager()->updateGrid();
  ObjectList list;
  manager()->getObjectsOnLine({0, 1, 0}, {0, 0, 40}, list, nullptr, false);
  EXPECT_EQ(list, (ObjectList{near, far, beyond}));
  manager()->getObjectsOnLine({0, 1, 0}, {0, 0, 40}, list, nullptr, true);
  EXPECT_EQ(list, ObjectList{near});
}

TEST_F(LineQueryTest, ChanceZeroBlocksAtTheFirstCloseCandidate) {
  IObject* rock = makeGriddedObject({1, 1, 10}, 3.0f);
  manager()->updateGrid();
  IObject* blocker = nullptr;
  Vec3 position, direction;
  ASSERT_TRUE(manager()->isLineBlockedByChance(blocker, position, direction, nullptr, {0, 1, 0}, {0, 0, 20},
                                               nullptr, nullptr, 0.0f));
  EXPECT_EQ(blocker, rock);
  EXPECT_EQ(position, rock->getPosition());
  // The offset (1, 0, 0) turned a quarter about the vertical.
  EXPECT_NEAR(direction.x, 0.0f, 1e-5f);
  EXPECT_NEAR(direction.z, 1.0f, 1e-5f);
  // Beside the sphere: no candidate, whatever the chance.
  EXPECT_FALSE(manager()->isLineBlockedByChance(blocker, position, direction, nullptr, {4.5f, 1, 0}, {0, 0, 20},
                                                nullptr, nullptr, 0.0f));
}

}  // namespace
}  // namespace orka::tes2::world::test
