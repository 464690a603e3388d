#include <gtest/gtest.h>

#include "engine/core/Mat4.h"
#include "engine/geom/CollisionModule.h"
#include "engine/geom/GeometryModule.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/IGeometryTemplateManager.h"
#include "engine/geom/IHeightMap.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/MeshModule.h"
#include "tests/engine/geom/GeomRegistry.h"

using namespace orka::tes2;
using namespace orka::tes2::geom;
using namespace orka::tes2::geom::test;

namespace {

TEST(GeometryModules, ClassAndSingletonLists) {
  auto ids = [](IModule* module) {
    std::vector<ClassEntry> list;
    module->getClassList(list);
    module->release();
    std::vector<ClassId> out;
    for (const ClassEntry& e : list) out.push_back(e.classId);
    return out;
  };
  EXPECT_EQ(ids(createGeometryModule()), (std::vector<ClassId>{0x5E5BEEFE, 0x173BE5FF}));
  EXPECT_EQ(ids(createCollisionModule()), (std::vector<ClassId>{0xeb97c2fa, 0x62fcc2fe, 0x99c3c2fc}));
  EXPECT_EQ(ids(createMeshModule()),
            (std::vector<ClassId>{0x72F091FD, 0x08855400, 0x12F55800, 0xA18554FC, 0x53EA10FE, 0x6B6B8FFD, 0x838F54FD,
                                  0x044C881C, 0x02E240C3, 0x8B039BFD, 0x9EA71D5E, 0x870CA650}));

  IModule* module = createGeometryModule();
  std::vector<SingletonEntry> singletons;
  module->getSingletonList(singletons);
  module->release();
  ASSERT_EQ(singletons.size(), 4u);
  EXPECT_EQ(singletons[0].name, "GeometryTemplateManager");
  EXPECT_EQ(singletons[1].name, "HeightMap");
  EXPECT_EQ(singletons[1].defaultClassId, 0x5E5BEEFEu);
  EXPECT_EQ(singletons[2].name, "TreeRenderer");
  EXPECT_EQ(singletons[3].name, "StandardMeshRenderer");
}

TEST(GeometryModules, RegistryFillsTheSingletonsAndBindsTheHeightMap) {
  GeomRegistry registry;
  EXPECT_NE(g_geometryTemplateManager, nullptr);
  ASSERT_NE(g_heightMap, nullptr);
  EXPECT_EQ(g_heightMap->getWidth(), -1);  // the null height map
  EXPECT_EQ(g_heightMap->getSample(3, 4), -1);
  ASSERT_TRUE(g_classManager->setSingletonClass("HeightMap", CLSID_HeightMap));
  ASSERT_NE(g_heightMap, nullptr);
  EXPECT_EQ(g_heightMap->getWidth(), 0);  // the real, empty one
  EXPECT_NE(g_heightMap->queryInterface(IID_IHeightMapEditor), nullptr);
}

TEST(GeometryModules, MeshPoolsLiveFromInitToShutdown) {
  GeomRegistry registry;
  IModule* module = createMeshModule();
  EXPECT_EQ(g_standardMeshGeometryPool, nullptr);
  ASSERT_TRUE(module->init());
  for (IMemoryPool* pool : {g_standardMeshGeometryPool, g_animatedMeshGeometryPool,
                            g_skeletonCollisionGeometryPool, g_particlePool,
                            g_particleSystemGeometryPool})
    ASSERT_NE(pool, nullptr);
  void* block = g_particlePool->allocate(c_particleBlock);
  EXPECT_NE(block, nullptr);
  g_particlePool->free(block);
  ASSERT_TRUE(module->shutdown());
  EXPECT_EQ(g_particleSystemGeometryPool, nullptr);
  module->release();
}

TEST(NullTerrain, FlatGroundAtTenWithWaterAtSeventy) {
  GeomRegistry registry;
  ITerrain* terrain = setTerrain(nullptr);
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(gTerrain, terrain);
  EXPECT_EQ(terrain->getHeight(123, -4), 10.0f);
  EXPECT_EQ(terrain->getHeightAbove({5, 12, 5}), 2.0f);
  EXPECT_EQ(terrain->getWaterLevel(0, 0), 70.0f);
  terrain->setWaterLevel(30.0f);
  EXPECT_EQ(terrain->getWaterLevel(9, 9), 30.0f);
  EXPECT_EQ(terrain->getWorldSizeX(), -1.0f);
  Vec3 normal;
  EXPECT_EQ(terrain->getHeightAndNormal(1, 1, normal), 10.0f);
  EXPECT_EQ(normal, Vec3(0, 1, 0));
  EXPECT_EQ(terrain->getSlope(1, 1), 0.0f);
  EXPECT_EQ(terrain->getShadowAmbient(), Vec3());

  auto* collision = static_cast<ICollisionGeometry*>(terrain->queryInterface(IID_ICollisionGeometry));
  ASSERT_NE(collision, nullptr);
  Vec3 point;
  float slope = 0, depth = 0, distance = 0;
  ASSERT_TRUE(collision->intersectLine(false, Mat4::identity(), {3, 9.5f, 4}, {0, -1, 0}, normal,
                                       point, slope, depth, distance, nullptr));
  EXPECT_EQ(depth, -0.5f);
  EXPECT_EQ(distance, -0.5f);
  EXPECT_EQ(point, Vec3(3, 10, 4));
  EXPECT_EQ(slope, -1.0f);
  EXPECT_FALSE(collision->intersectLine(false, Mat4::identity(), {3, 9.5f, 4}, {0, 1, 0}, normal,
                                        point, slope, depth, distance, nullptr));
  EXPECT_FALSE(collision->intersectLine(false, Mat4::identity(), {3, 11, 4}, {0, -5, 0}, normal,
                                        point, slope, depth, distance, nullptr));
  EXPECT_EQ(depth, 1.0f);

  // A new terrain replaces the current one and takes over the caller's reference.
  auto* other = static_cast<ITerrain*>(
      g_classManager->createInstance(CLSID_NullTerrain, IID_ITerrain, nullptr));
  EXPECT_EQ(setTerrain(other), other);
  EXPECT_EQ(gTerrain, other);
}

}  // namespace
