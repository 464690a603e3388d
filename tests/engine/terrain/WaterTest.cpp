// The water: dry and wet cells, colour blocks from the depth, their cluster
// numbers, the grid's index list, drawing on the headless device, the Water,
// Terrain and GeometryTemplate commands and a failing colour-block lock.
#include "TerrainFixture.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/TextureManager.h"
#include "engine/terrain/PatchSubShaderBuilder.h"
#include "engine/terrain/WaterGeometry.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2::test {
namespace {

using namespace geom;

// Sea floor everywhere but a high block that leaves the cells of columns
// 0 .. 6 and rows 0 .. 7 dry: 56 dry cells, 200 wet ones.
uint16_t islands(int x, int z) { return x >= 32 && x <= 480 && z >= 32 && z <= 544 ? 60000 : 0; }

// The bytes of a block as the device holds them.
std::vector<uint8_t> deviceBytes(IVertexBlock* block) {
  auto* d = queryAs<IDeviceVertexBlock>(block, IID_IDeviceVertexBlock);
  if (!d || !d->getDeviceBuffer()) return {};
  const uint32_t size = d->getVertexCount() * d->getDeviceStride();
  uint8_t* bytes = nullptr;
  if (d->getDeviceBuffer()->Lock(d->getFirstVertex() * d->getDeviceStride(), size, &bytes, d3d8::D3DLOCK_READONLY) != 0)
    return {};
  std::vector<uint8_t> out(bytes, bytes + size);
  d->getDeviceBuffer()->Unlock();
  return out;
}

class Water : public TerrainTest {
 protected:
  void SetUp() override {
    TerrainTest::SetUp();
    writeTestLevel(islands);
    files->write("WaterShader.tsh", "subshader WaterMurren PatchTerrain/Mask\n{\n}\n");
    ASSERT_NE(makeTemplate(), nullptr);
    // The sea floor lies at 5: the water stands 0.85 above it.
    terrainTemplate->waterLevel = 5.85f;
  }
  void TearDown() override {
    if (view) view->release();
    TerrainTest::TearDown();
  }
  int wetCells(const WaterGeometry& w) {
    int n = 0;
    for (const WaterCell& c : w.getCells()) n += !c.dry;
    return n;
  }
  IRenderView* view = nullptr;
};

TEST_F(Water, DepthColoursAndClusterNumbers) {
  const int before = WaterGeometry::colourBlockCounter();
  PatchTerrainGeometry* terrain = createTerrain();
  ASSERT_NE(terrain, nullptr);
  WaterGeometry& w = *terrain->getWater();
  EXPECT_FALSE(w.useATIWin98Fix);
  ASSERT_EQ(w.getCellsPerSide(), 16);
  EXPECT_EQ(wetCells(w), 200);
  EXPECT_TRUE(w.getCells()[0].dry);
  EXPECT_EQ(w.getCells()[0].colourBlock, nullptr);
  // 200 wet cells take the cluster numbers after the ones used before.
  EXPECT_EQ(WaterGeometry::colourBlockCounter(), before + 200);

  // A wet cell over the sea floor: depth 0.85 everywhere.
  const WaterCell& wet = w.getCells()[15 * 16 + 15];
  ASSERT_FALSE(wet.dry);
  std::vector<uint8_t> colours = deviceBytes(wet.colourBlock);
  ASSERT_EQ(colours.size(), 289u * 4);
  EXPECT_EQ((std::vector<uint8_t>(colours.begin(), colours.begin() + 4)), (std::vector<uint8_t>{224, 224, 224, 127}));

  // Over dry ground a vertex takes the shallow colour and waterShallowAlpha.
  const WaterCell& shore = w.getCells()[7];  // column 7: its first column of vertices on the high block
  ASSERT_FALSE(shore.dry);
  colours = deviceBytes(shore.colourBlock);
  ASSERT_EQ(colours.size(), 289u * 4);
  EXPECT_EQ((std::vector<uint8_t>(colours.begin(), colours.begin() + 4)), (std::vector<uint8_t>{255, 255, 255, 0}));

  // A colour change rebuilds the wet cells under new numbers; dry ones stay dry.
  int rc = -1;
  run("Water.deepColor 0.3/0.3/0.3", &rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(WaterGeometry::colourBlockCounter(), before + 400);
  EXPECT_EQ(w.getCells()[0].colourBlock, nullptr);
}

TEST_F(Water, FirstQuadOfTheGridAndDrawing) {
  const std::vector<uint16_t> fine = WaterGeometry::gridIndexes(17);
  ASSERT_EQ(fine.size(), 1536u);
  EXPECT_EQ((std::vector<uint16_t>(fine.begin(), fine.begin() + 6)), (std::vector<uint16_t>{18, 1, 17, 17, 1, 0}));
  EXPECT_EQ(WaterGeometry::gridIndexes(9).size(), 384u);

  PatchTerrainGeometry* terrain = createTerrain();
  ASSERT_NE(terrain, nullptr);
  WaterGeometry& w = *terrain->getWater();
  ASSERT_NE(w.getShader(), nullptr);
  EXPECT_NE(dynamic_cast<PatchSubShader*>(w.getShader()), nullptr);
  EXPECT_EQ(w.fineIndexCount, 1536u);

  view = makeView(Vec3(3000, 60, 3000), Vec3(3500, 0, 3500), 1.2f, 800.0f);
  renderer->beginScene();
  size_t mark = control->calls.size();
  terrain->renderWater(view, false);
  EXPECT_TRUE(terrain->isWaterDrawn());
  const size_t visible = w.getVisibleCells().size();
  EXPECT_GT(visible, 0u);
  const int passes = builder->getPassCount();
  EXPECT_EQ(control->callsFrom(mark, "DrawIndexedPrimitive").size(), visible * size_t(passes));

  // A negative alpha depth hides the water; geometry-only and level 0 draw none.
  w.waterAlphaDepth = -1.0f;
  mark = control->calls.size();
  terrain->renderWater(view, false);
  EXPECT_TRUE(w.getVisibleCells().empty());
  EXPECT_TRUE(control->callsFrom(mark, "DrawIndexedPrimitive").empty());
  terrain->renderWater(view, true);
  EXPECT_FALSE(terrain->isWaterDrawn());
  terrain->setWaterLevel(0.0f);
  terrain->renderWater(view, false);
  EXPECT_FALSE(terrain->isWaterDrawn());
  renderer->endScene();
}

TEST_F(Water, ConsoleCommandsReadAndSetTheirTargets) {
  int rc = -1;
  // No level: the water commands are refused, the terrain ones answer zeros.
  run("Water.deepColor 0.1/0.1/0.1", &rc);
  EXPECT_NE(rc, 0);
  run("Terrain.shadowAmbient 1/2/3", &rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(run("Terrain.shadowAmbient"), "0/0/0");

  ASSERT_NE(createTerrain(), nullptr);
  run("Terrain.shadowAmbient 1/2/3");
  EXPECT_EQ(run("Terrain.shadowAmbient"), "1/2/3");
  EXPECT_EQ(run("Terrain.textureLodFactor"), "1900");
  struct Case {
    const char* set;
    const char* get;
    const char* expected;
  };
  const Case cases[] = {
      {"Water.scrollDirection1 3/4", "Water.scrollDirection1", "0.6/0.8"},
      {"Water.scrollDirection2 0/0", "Water.scrollDirection2", "0/0"},
      {"GeometryTemplate.lodDistance 100", "GeometryTemplate.lodDistance", "335"},
      {"GeometryTemplate.lodDistance 400", "GeometryTemplate.lodDistance", "400"},
      {"GeometryTemplate.waveHeight 3", "GeometryTemplate.waveHeight", "0"},
      {"Water.Color 0.5/0.5/0.5", "Water.shallowColor", "0.5/0.5/0.5"},
      {"Water.waterShallowAlpha 0.5", "Water.waterShallowAlpha", "0.498039"},
      {"Water.renderMethod 2", "Water.renderMethod", "2"},
      {"Water.renderMethod 3", "Water.renderMethod", "2"},
      {"Water.useATIWin98Fix 1", "Water.useATIWin98Fix", "1"},
  };
  for (const Case& c : cases) {
    run(c.set, &rc);
    EXPECT_EQ(rc, 0) << c.set;
    EXPECT_EQ(run(c.get), c.expected) << c.set;
  }
}

TEST_F(Water, SubShaderBuilderScrollsAndRebuildsItsCubeMapOnChange) {
  builder->setScrollLayer1(0.1f);
  builder->setTimeStep(0.5f);
  builder->setRenderMethod(PRMSingle);
  for (int frame = 0; frame < 300; ++frame) {
    builder->beginPasses(nullptr);
    builder->endPasses();
  }
  // 15 units of scroll: kept to its fraction once past 10.
  EXPECT_NEAR(builder->layer1Matrix().at(2, 0), 0.0f, 1e-3f);
  EXPECT_EQ(builder->layer1Matrix().at(2, 1), 0.0f);
  builder->setScrollLayer1(0.0f);

  const int builds = builder->getHalfVectorMapBuilds();
  builder->setLightDirection(Vec3(0.0f, -1.0f, 0.5f));
  builder->setLightDirection(Vec3(0.0f, -1.0f, 0.5f));
  EXPECT_EQ(builder->getHalfVectorMapBuilds(), builds + 1);
  EXPECT_NE(builder->getHalfVectorMap(), nullptr);
  EXPECT_FALSE(builder->beginSubShader("x", "Shiny"));
  EXPECT_TRUE(builder->beginSubShader("x", "Water"));
}

// A missing layer is logged where textures load; a program that loads none (a
// dedicated server) neither looks for the layers nor logs them missing.
TEST_F(Water, AMissingLayerIsLoggedOnlyWhereTexturesLoad) {
  textures->setLoadingDisabled(true);
  builder->setTexLayer1("Textures/water_layer1");
  builder->setTexLayer2("Textures/water_layer2");
  EXPECT_EQ(countLogPrefix("No water texture"), 0);
  textures->setLoadingDisabled(false);
  builder->setTexLayer1("Textures/water_layer1");
  EXPECT_EQ(countLogPrefix("No water texture \"Textures/water_layer1\""), 1);
}

TEST_F(Water, AFailingColourBlockLockLeavesTheCellUndrawnWithAMessage) {
  PatchTerrainGeometry* terrain = createTerrain();
  ASSERT_NE(terrain, nullptr);
  control->failNext("Lock", d3d8::E_FAIL, 1000000);
  run("Water.shallowColor 1/1/1");
  control->failNext("Lock", d3d8::E_FAIL, 0);
  EXPECT_EQ(countLogPrefix("WaterGeometry: could not lock the colour block"), 200);
  for (const WaterCell& c : terrain->getWater()->getCells()) EXPECT_EQ(c.colourBlock, nullptr);
}

}  // namespace
}  // namespace orka::tes2::test
