// The ROAM terrain's water: layer scrolling by the frame time, the cube map
// refilled only for a new light direction, tile visibility and its vertices.
#include <cstring>

#include "TerrainFixture.h"
#include "engine/rend/FrameTime.h"
#include "engine/rend/Frustum.h"
#include "engine/rend/ITextures.h"
#include "engine/terrain/RoamMesh.h"
#include "engine/terrain/RoamWater.h"

namespace orka::tes2::test {
namespace {

using namespace geom;

class RoamWaterTest : public TerrainTest {
 protected:
  void TearDown() override {
    setFrameTime(0.0f);
    TerrainTest::TearDown();
  }
};

TEST_F(RoamWaterTest, LayersScrollByTheFrameTime) {
  RoamWater water;
  setFrameTime(0.02f);
  water.beginFrame();
  EXPECT_NEAR(water.scroll[2].offsetU, 0.00012f, 1e-9f);
  EXPECT_NEAR(water.scroll[2].offsetV, -0.000075f, 1e-9f);
  EXPECT_NEAR(water.scroll[0].offsetU, 0.1f * 0.075f * 0.02f, 1e-9f);
  EXPECT_NEAR(water.scroll[1].offsetV, 0.01f * 0.075f * 0.02f, 1e-9f);
  water.beginFrame();
  EXPECT_NEAR(water.scroll[2].offsetU, 0.00024f, 1e-9f);
  EXPECT_NEAR(water.scroll[2].offsetV, -0.00015f, 1e-9f);
}

TEST_F(RoamWaterTest, OneLightDirectionSetTwiceRefillsTheCubeMapOnce) {
  RoamWater water;
  RoamParameters p;
  p.update();
  water.build(16, 70.0f, &p);
  ASSERT_NE(water.getCubeMap(), nullptr);
  water.setLightDirection(Vec3(0.6f, 0.3f, 0.6f));  // the direction it was made for
  EXPECT_EQ(water.getCubeMapRefills(), 0u);
  water.setLightDirection(Vec3(0.0f, 2.0f, 0.0f));
  water.setLightDirection(Vec3(0.0f, 2.0f, 0.0f));
  EXPECT_EQ(water.getCubeMapRefills(), 1u);
  EXPECT_EQ(water.getLightDirection(), Vec3(0.0f, 2.0f, 0.0f));
}

TEST_F(RoamWaterTest, BuildTakesTheLevelInRawUnits) {
  RoamWater water;
  RoamParameters p;
  p.heightScale = 0.6f / 256.0f;
  p.update();
  water.build(8, 70.0f, &p);
  EXPECT_EQ(water.getLevel(), 70.0f);
  EXPECT_EQ(water.getLevelSamples(), int32_t(70.0 / double(0.6f / 256.0f)));
  EXPECT_EQ(water.getCapacity(), 8u);
  for (int i = 0; i < 10; ++i) water.addTile(i, 0);
  EXPECT_EQ(water.getTileCount(), 8u);
  water.beginFrame();
  EXPECT_EQ(water.getTileCount(), 0u);
}

TEST_F(RoamWaterTest, ATileIsVisibleWhenItsCircleAtTheWaterHeightIsInView) {
  RoamWater water;
  RoamParameters p;
  p.worldSize = 512.0f;
  p.heightScale = 1.0f;
  p.update();
  water.build(4, 10.0f, &p);
  Frustum frustum;
  frustum.setPerspective(1.2f, 1.0f, 1.0f, 300.0f);
  Mat4 camera;
  // At (32, 40, 32) looking along +x.
  camera.fromAxesAndPosition(Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(32, 40, 32));
  frustum.transform(camera);
  EXPECT_TRUE(water.isTileVisible(1, 0, frustum));
  EXPECT_FALSE(water.isTileVisible(-3, 0, frustum));  // behind
  EXPECT_FALSE(water.isTileVisible(1, 5, frustum));   // off to the side
}

TEST_F(RoamWaterTest, DrawWritesThreeByThreeGridsAndTwoPasses) {
  RoamWater water;
  RoamParameters p;
  p.worldSize = 4096.0f;
  p.mapSize = 512;
  p.update();
  water.build(16, 70.0f, &p);
  water.camera = Vec3(10, 100, 20);
  water.beginFrame();
  water.addTile(1, 2);
  water.addTile(-1, 0);
  renderer->beginScene();
  const size_t mark = control->calls.size();
  water.draw();
  renderer->endScene();
  const auto draws = control->callsFrom(mark, "DrawIndexedPrimitive");
  ASSERT_EQ(draws.size(), 2u);
  for (const std::string& d : draws) EXPECT_NE(d.find(", 16)"), std::string::npos) << d;
  EXPECT_EQ(water.tiles()[1].firstIndex, 24u);
}

}  // namespace
}  // namespace orka::tes2::test
