// The ROAM terrain on a fractal map: the triangle count the threshold
// feedback reaches, a crack-free mesh across tile borders, batches bounded by
// the vertex block, edits rebuilding the right tiles, the camera's tile, the
// template's properties and writer, and the ground queries.
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "FractalMap.h"
#include "TerrainFixture.h"
#include "engine/geom/IGeometryTemplateManager.h"
#include "engine/geom/HeightMap.h"
#include "engine/geom/IHeightMap.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/terrain/RoamTerrain.h"
#include "engine/terrain/RoamTerrainGeometry.h"

namespace orka::tes2::test {
namespace {

using namespace geom;

struct GridPoint {
  int32_t x, z;
  bool operator<(const GridPoint& o) const { return x != o.x ? x < o.x : z < o.z; }
};

struct Triangle {
  GridPoint corner[3];
  float y[3];
};

// Every emitted triangle in grid positions, and the batches' sizes.
class Collector final : public IRoamBatchSink {
 public:
  bool batch(const RoamVertex* vertices, uint32_t vertexCount, const uint16_t* indexes,
             uint32_t indexCount) override {
    maxVertices = std::max(maxVertices, vertexCount);
    ++batches;
    ++batchesThisRoot;
    for (uint32_t i = 0; i < indexCount; i += 3) {
      Triangle t;
      for (int c = 0; c < 3; ++c) {
        if (indexes[i + c] >= vertexCount) {
          ++badIndexes;
          return true;
        }
        const RoamVertex& v = vertices[indexes[i + c]];
        t.corner[c] = GridPoint{int32_t(std::lround(v.x)), int32_t(std::lround(v.z))};
        t.y[c] = v.y;
      }
      triangles.push_back(t);
    }
    return true;
  }
  std::vector<Triangle> triangles;
  uint32_t maxVertices = 0, batches = 0, batchesThisRoot = 0, rootsSplit = 0, badIndexes = 0;
};

class Roam : public TerrainTest {
 protected:
  void SetUp() override {
    TerrainTest::SetUp();
    map = fractalMap(512, 0x5eed1u);
    writeHeightMap(512, [this](int x, int z) { return map[size_t(z) * 512 + size_t(x)]; });
  }
  void TearDown() override {
    if (view) view->release();
    TerrainTest::TearDown();
  }
  RoamTerrain* makeRoam(int32_t target = 5000) {
    roam = static_cast<RoamTerrain*>(g_geometryTemplateManager->createTemplate(CLSID_RoamTerrain, "roam"));
    if (roam) {
      roam->file = "level";
      roam->targetTriCount = target;
    }
    return roam;
  }
  RoamTerrainGeometry* createRoam() {
    if (geometry) geometry->release();
    geometry = roam->createGeometry();
    return geometry ? static_cast<RoamTerrainGeometry*>(static_cast<ITerrainGeometryView*>(geometry)) : nullptr;
  }
  // Frames of a still camera, without drawing.
  void frames(RoamTerrainGeometry* t, int count) {
    RoamMesh& m = t->mesh();
    for (int i = 0; i < count; ++i) {
      m.updateView(view->getFov(), view->getAspect(), view->getNear(), view->getFar());
      m.updateCamera(view->getCameraMatrix());
      m.tessellate(&t->water());
    }
  }
  Collector emitAll(RoamTerrainGeometry* t) {
    Collector c;
    for (RoamTileInstance* tile : t->mesh().visibleTiles())
      for (bool b : {false, true}) {
        c.batchesThisRoot = 0;
        t->mesh().emit(*tile, b, RoamTexturing{}, c);
        if (c.batchesThisRoot > 1) ++c.rootsSplit;
      }
    return c;
  }
  void lookFrom(const Vec3& eye, const Vec3& target, float far = 2500.0f) {
    if (view) view->release();
    view = makeView(eye, target, 1.2f, far);
  }

  std::vector<uint16_t> map;
  RoamTerrain* roam = nullptr;
  IRenderView* view = nullptr;
};

TEST_F(Roam, AStillCameraSettlesNearTheTargetTriangleCount) {
  ASSERT_NE(makeRoam(), nullptr);
  RoamTerrainGeometry* t = createRoam();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(static_cast<ITerrain*>(t), gTerrain);
  lookFrom(Vec3(2048, 160, 2048), Vec3(3400, 60, 2900));
  frames(t, 30);
  const Collector c = emitAll(t);
  EXPECT_GT(t->mesh().visibleTiles().size(), 4u);
  EXPECT_NEAR(double(c.triangles.size()), 5000.0, 1000.0) << "threshold " << t->mesh().getThreshold();
  EXPECT_EQ(c.badIndexes, 0u);
}

// One height per grid point, and no vertex inside another triangle's edge (a T-junction).
void expectNoCracks(const Collector& c, const std::string& label) {
  std::map<GridPoint, float> height;
  size_t mismatched = 0;
  std::set<int32_t> tileColumns;
  for (const Triangle& tri : c.triangles)
    for (int k = 0; k < 3; ++k) {
      tileColumns.insert(int32_t(std::floor(double(tri.corner[k].x) / 64.0)));
      auto [it, added] = height.emplace(tri.corner[k], tri.y[k]);
      if (!added && it->second != tri.y[k]) ++mismatched;
    }
  EXPECT_EQ(mismatched, 0u) << label << ": a grid point drawn at two heights";
  EXPECT_GT(tileColumns.size(), 2u) << label;
  size_t junctions = 0;
  for (const Triangle& tri : c.triangles) {
    for (int k = 0; k < 3; ++k) {
      const GridPoint a = tri.corner[k], b = tri.corner[(k + 1) % 3];
      const int32_t dx = b.x - a.x, dz = b.z - a.z;
      const int32_t steps = std::max(std::abs(dx), std::abs(dz));
      ASSERT_TRUE(dx == 0 || dz == 0 || std::abs(dx) == std::abs(dz)) << label;
      for (int32_t s = 1; s < steps; ++s)
        if (height.count(GridPoint{a.x + dx / steps * s, a.z + dz / steps * s})) ++junctions;
    }
  }
  EXPECT_EQ(junctions, 0u) << label;
}

TEST_F(Roam, TheMeshHasNoCracksAcrossTileBorders) {
  // The target of 25 gives a pool of 500 nodes that runs out part-way
  // through the first frame (the threshold starts low).
  for (int32_t target : {5000, 25}) {
    ASSERT_NE(makeRoam(target), nullptr);
    RoamTerrainGeometry* t = createRoam();
    ASSERT_NE(t, nullptr);
    // Close to the ground at a tile corner, so the deep splits meet at the borders.
    lookFrom(Vec3(64 * 8 * 4 + 3, 120, 64 * 8 * 4 + 5), Vec3(64 * 8 * 6, 40, 64 * 8 * 7));
    frames(t, target > 100 ? 30 : 1);
    const Collector c = emitAll(t);
    ASSERT_GT(c.triangles.size(), target > 100 ? 1000u : 30u);
    if (target < 100) {
      EXPECT_TRUE(t->mesh().isExhausted());
    }
    expectNoCracks(c, "target " + std::to_string(target));
    g_geometryTemplateManager->deleteAll();
  }
}

TEST_F(Roam, ALargeTargetSplitsBatchesAtTheVertexBlock) {
  // A chessboard of lowest and highest samples: every midpoint has the
  // largest error, so the tile under the camera splits to its last level.
  writeHeightMap(512, [](int x, int z) { return uint16_t((x + z) & 1 ? 65535 : 0); });
  ASSERT_NE(makeRoam(100000), nullptr);
  RoamTerrainGeometry* t = createRoam();
  ASSERT_NE(t, nullptr);
  const float centre = 64 * 8 * 4 + 256;
  lookFrom(Vec3(centre, 1000, centre), Vec3(centre, 0, centre + 1), 2000.0f);
  frames(t, 30);
  const Collector c = emitAll(t);
  EXPECT_GT(c.triangles.size(), 30000u) << "threshold " << t->mesh().getThreshold();
  EXPECT_LE(c.maxVertices, c_roamBatchVertices);
  EXPECT_GT(c.rootsSplit, 0u) << "no root needed a second batch; threshold " << t->mesh().getThreshold()
                               << ", " << c.triangles.size() << " triangles, " << c.maxVertices << " vertices";
  EXPECT_EQ(c.badIndexes, 0u);
}

TEST_F(Roam, EditsRebuildTheTilesTheyTouch) {
  ASSERT_NE(makeRoam(), nullptr);
  roam->worldSize = 512;  // one world unit a sample
  roam->seaFloorLevel = -1.0f;  // no empty tile
  RoamTerrainGeometry* t = createRoam();
  ASSERT_NE(t, nullptr);
  using Tiles = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(t->tilesForEdit(450, 10, 4, 4), (Tiles{{7, 0}}));
  EXPECT_EQ(t->tilesForEdit(510, 10, 4, 4), (Tiles{{7, 0}, {0, 0}}));
  EXPECT_EQ(t->tilesForEdit(10, 510, 4, 4), (Tiles{{0, 7}, {0, 0}}));
  EXPECT_EQ(t->tilesForEdit(-2, -2, 4, 4), (Tiles{{7, 7}, {0, 7}, {7, 0}, {0, 0}}));

  // Through the editor view: the touched tiles' trees match a fresh build.
  auto fresh = [&](int column, int row) {
    RoamTile& tile = t->mesh().tile(column, row);
    const std::vector<uint8_t> a = tile.varianceA, b = tile.varianceB;
    t->mesh().computeVariances(tile);
    return a == tile.varianceA && b == tile.varianceB;
  };
  const std::vector<uint8_t> before0 = t->mesh().tile(0, 0).varianceA, before7 = t->mesh().tile(7, 0).varianceA;
  auto* editor = static_cast<IHeightMapEditor*>(t->queryInterface(IID_IHeightMapEditor));
  ASSERT_NE(editor, nullptr);
  editor->fillRect(450, 40, 4, 4, 117.0f);
  EXPECT_NE(t->mesh().tile(7, 0).varianceA, before7);
  EXPECT_TRUE(fresh(7, 0));
  EXPECT_EQ(t->mesh().tile(0, 0).varianceA, before0);
  editor->fillRect(510, 40, 4, 4, 117.0f);
  EXPECT_NE(t->mesh().tile(0, 0).varianceA, before0);
  EXPECT_TRUE(fresh(0, 0));
  EXPECT_TRUE(fresh(7, 0));

  // A brush takes its extent from the brush map.
  auto* brush = new HeightMap();
  brush->resize(4);
  for (int z = 0; z < 4; ++z)
    for (int x = 0; x < 4; ++x) brush->setSample(x, z, 30000);
  const std::vector<uint8_t> before = t->mesh().tile(4, 1).varianceB;
  editor->addBrush(300, 100, brush);
  EXPECT_NE(t->mesh().tile(4, 1).varianceB, before);
  EXPECT_TRUE(fresh(4, 1));
  brush->release();
}

TEST_F(Roam, TheCameraTileUsesTheTileSpanOnBothSidesOfTheOrigin) {
  ASSERT_NE(makeRoam(), nullptr);
  RoamTerrainGeometry* t = createRoam();
  ASSERT_NE(t, nullptr);
  struct Case {
    float x, z;
    int32_t column, row;
  } cases[] = {
      {100, 100, 0, 0},
      {-1, 520, -1, 1},                 // negative x updates like any other
      {64 * 8 * 100 + 4, -5000, 100, -10},  // far out: the window stays on the camera's tile
  };
  for (const Case& c : cases) {
    lookFrom(Vec3(c.x, 200, c.z), Vec3(c.x + 500, 0, c.z + 300));
    frames(t, 1);
    EXPECT_EQ(t->mesh().getCameraColumn(), c.column) << c.x;
    EXPECT_EQ(t->mesh().getCameraRow(), c.row) << c.z;
    EXPECT_FALSE(t->mesh().visibleTiles().empty()) << c.x << ", " << c.z;
  }
}

TEST_F(Roam, TemplatePropertiesCommandsAndWriter) {
  ASSERT_NE(makeRoam(), nullptr);
  roam->file.clear();
  EXPECT_EQ(roam->scriptText(),
            "GeometryTemplate.create RoamTerrain roam\nGeometryTemplate.file \nGeometryTemplate.targetTriCount 5000\n");
  EXPECT_FALSE(roam->writeScript(nullptr));
  EXPECT_EQ(roam->queryInterface(IID_IScriptWriter), static_cast<IScriptWriter*>(roam));

  int rc = -1;
  run("GeometryTemplate.worldSize 3000.7", &rc);
  EXPECT_EQ(run("GeometryTemplate.worldSize"), "3000");
  EXPECT_EQ(roam->worldSize, 3000);
  run("GeometryTemplate.waveHeight 2.5");
  EXPECT_EQ(run("GeometryTemplate.waveHeight"), "2.5");
  run("GeometryTemplate.shadowPrecision 9");
  EXPECT_EQ(run("GeometryTemplate.shadowPrecision"), "0");
  EXPECT_EQ(run("GeometryTemplate.materialMap"), "material.map");

  // A script creates the template by its type name.
  run("GeometryTemplate.create RoamTerrain second");
  IGeometryTemplate* active = g_geometryTemplateManager->getActiveTemplate();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->getClassId(), CLSID_RoamTerrain);
  EXPECT_EQ(run("GeometryTemplate.name"), "second");
  EXPECT_EQ(run("GeometryTemplate.targetTriCount"), "5000");

  // The Terrain commands reach the current terrain's template.
  roam->file = "level";
  roam->worldSize = 4096;
  ASSERT_NE(createRoam(), nullptr);
  run("Terrain.detailTexScale 0.25");
  EXPECT_FLOAT_EQ(roam->detailTexScale, 0.25f);
  run("Terrain.waterTexScale 1/2/3");
  EXPECT_EQ(roam->waterTexScale.y, 2.0f);
  run("Terrain.detailTexName grain.tga");
  EXPECT_EQ(run("Terrain.detailTexName"), "grain.tga");
}

TEST_F(Roam, AFailedLoadGivesNoTerrain) {
  ASSERT_NE(makeRoam(), nullptr);
  roam->file = "missing";
  EXPECT_EQ(createRoam(), nullptr);
  EXPECT_EQ(gTerrain ? gTerrain->queryInterface(IID_ITerrainGeometryView) : nullptr, nullptr);
  EXPECT_TRUE(roam->createdTerrains().empty());
  roam->file = "level";
  roam->targetTriCount = 0;
  EXPECT_EQ(createRoam(), nullptr);
}

TEST_F(Roam, GroundQueriesAndViews) {
  ASSERT_NE(makeRoam(), nullptr);
  RoamTerrainGeometry* t = createRoam();
  ASSERT_NE(t, nullptr);
  const float hs = 0.6f / 256.0f;
  for (auto [x, z] : {std::pair{10, 20}, std::pair{300, 7}, std::pair{511, 511}})
    EXPECT_FLOAT_EQ(t->getHeight(float(x) * 8.0f, float(z) * 8.0f), float(map[size_t(z) * 512 + size_t(x)]) * hs);
  Vec3 n;
  const float h = t->getHeightAndNormal(1001.0f, 2003.0f, n);
  EXPECT_FLOAT_EQ(h, t->getHeight(1001.0f, 2003.0f));
  EXPECT_NEAR(n.lengthSquared(), 1.0f, 1e-5f);
  EXPECT_GT(n.y, 0.0f);
  EXPECT_FLOAT_EQ(t->getSampleSpacing(), 8.0f);
  EXPECT_FLOAT_EQ(t->getWorldSizeX(), 4096.0f);
  EXPECT_FLOAT_EQ(t->getRadius(), 2048.0f);

  // A segment down through the ground hits; the same segment rising does not.
  Mat4 identity;
  identity.setIdentity();
  Vec3 normal, point;
  float slope = 0, depth = 0, distance = 0;
  const Vec3 top(1500, 300, 1500), down(0, -400, 0);
  EXPECT_TRUE(t->intersectLine(false, identity, top, down, normal, point, slope, depth, distance, nullptr));
  EXPECT_NEAR(point.y, t->getHeight(point.x, point.z), 0.01f);
  EXPECT_FALSE(t->intersectLine(false, identity, top + down, Vec3(0, 400, 0), normal, point, slope, depth, distance,
                                nullptr));

  // setWaterLevel changes the answer, not the built water.
  t->setWaterLevel(50.0f);
  EXPECT_EQ(t->getWaterLevel(0, 0), 50.0f);
  EXPECT_EQ(t->water().getLevel(), 70.0f);

  EXPECT_TRUE(t->supportsLightSampling());
  EXPECT_EQ(t->createLightSampler(), nullptr);
  EXPECT_TRUE(t->releaseLightSampler(nullptr));
  EXPECT_FALSE(static_cast<IScriptWriter*>(t)->writeScript(nullptr));
  EXPECT_EQ(t->getTemplate(), roam);
}

TEST_F(Roam, AFlatZeroMapIsAtZeroNotTheSeaFloor) {
  writeHeightMap(512, [](int, int) { return uint16_t(0); });
  ASSERT_NE(makeRoam(), nullptr);
  roam->seaFloorLevel = 0.0f;
  RoamTerrainGeometry* t = createRoam();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getHeight(100.5f, 77.25f), 0.0f);
  Vec3 n;
  t->getNormal(100.5f, 77.25f, n);
  EXPECT_EQ(n, Vec3(0, 1, 0));
}

TEST_F(Roam, TileTextureNamesCarryTheOffsets) {
  ASSERT_NE(makeRoam(), nullptr);
  RoamTerrainGeometry* t = createRoam();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->tileTextureName(0, 0), "ks00x00");
  EXPECT_EQ(t->tileTextureName(7, 12), "ks07x12");
  roam->texOffsetX = 2;
  roam->texOffsetY = -3;
  RoamTerrainGeometry* shifted = createRoam();
  ASSERT_NE(shifted, nullptr);
  EXPECT_EQ(shifted->tileTextureName(0, 0), "ks-02x00");
}

TEST_F(Roam, DrawingGoesThroughTheDeviceWithTheWater) {
  // Tile textures of width 16: the texture coordinates skip the border texel.
  const std::string tile = dxt1File(0x8410, 0x0000, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      char name[32];
      std::snprintf(name, sizeof name, "ks%02dx%02d.dds", x, y);
      files->write(name, tile);
    }
  ASSERT_NE(makeRoam(), nullptr);
  RoamTerrainGeometry* t = createRoam();
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t->mesh().tile(3, 4).texture, nullptr);
  lookFrom(Vec3(2048, 160, 2048), Vec3(3400, 60, 2900));
  renderer->beginScene();
  const size_t mark = control->calls.size();
  t->render(view, false);
  renderer->endScene();
  const auto draws = control->callsFrom(mark, "DrawIndexedPrimitive");
  const uint32_t waterTiles = t->water().getTileCount();
  ASSERT_GT(waterTiles, 0u);
  ASSERT_GE(draws.size(), t->mesh().visibleTiles().size() + 2);
  const std::string waterDraw = ", " + std::to_string(waterTiles * 8) + ")";
  EXPECT_NE(draws[draws.size() - 1].find(waterDraw), std::string::npos) << draws.back();
  EXPECT_NE(draws[draws.size() - 2].find(waterDraw), std::string::npos);

  // The last batch's root corners: 16 texels wide, the 64 cells map from the
  // first inner texel (1/16) to the last (1/16 + 64 x 14 / (16 x 64)).
  ASSERT_NE(t->getVertexBlock(), nullptr);
  const std::vector<uint8_t> bytes = blockBytes(t->getVertexBlock(), 3 * sizeof(RoamVertex));
  ASSERT_EQ(bytes.size(), 3 * sizeof(RoamVertex));
  std::set<float> u, detail;
  for (int i = 0; i < 3; ++i) {
    RoamVertex v;
    std::memcpy(&v, bytes.data() + i * sizeof(RoamVertex), sizeof v);
    u.insert(v.u0);
    u.insert(v.v0);
    EXPECT_EQ(v.diffuse, 0xFFFFFFFFu);
    detail.insert(v.u1);
  }
  EXPECT_EQ(u, (std::set<float>{0.0625f, 0.9375f}));
  EXPECT_EQ(detail, (std::set<float>{0.0f, 32.0f}));  // detailTexScale 0.5
}

TEST_F(Roam, ATileBelowTheSeaFloorHasNoTrianglesButGetsWaterInView) {
  // Tile (4, 4) all at 0, the rest high and dry.
  writeHeightMap(512, [](int x, int z) { return uint16_t(x / 64 == 4 && z / 64 == 4 ? 0 : 60000); });
  ASSERT_NE(makeRoam(), nullptr);
  RoamTerrainGeometry* t = createRoam();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->mesh().tile(4, 4).status, RTEmpty);
  EXPECT_TRUE(t->mesh().tile(4, 4).varianceA.empty());
  EXPECT_EQ(t->mesh().tile(3, 4).status, RTDry);
  lookFrom(Vec3(64 * 8 * 4 + 256, 400, 64 * 8 * 4 - 300), Vec3(64 * 8 * 4 + 256, 0, 64 * 8 * 4 + 256));
  frames(t, 1);
  for (const RoamTileInstance* tile : t->mesh().visibleTiles()) EXPECT_FALSE(tile->column == 4 && tile->row == 4);
  bool wet = false;
  for (uint32_t i = 0; i < t->water().getTileCount(); ++i)
    wet = wet || (t->water().tiles()[i].column == 4 && t->water().tiles()[i].row == 4);
  EXPECT_TRUE(wet);
}

TEST_F(Roam, FailedLocksDrawNothingAndKeepTheStatesBalanced) {
  ASSERT_NE(makeRoam(), nullptr);
  RoamTerrainGeometry* t = createRoam();
  ASSERT_NE(t, nullptr);
  lookFrom(Vec3(2048, 160, 2048), Vec3(3400, 60, 2900));
  renderer->beginScene();
  t->render(view, false);  // makes the blocks
  const uint32_t depth = RenderStateCache::getDepth();
  control->failNext("Lock", d3d8::D3DERR_INVALIDCALL, 1000);
  const size_t mark = control->calls.size();
  t->render(view, false);
  renderer->endScene();
  EXPECT_TRUE(control->callsFrom(mark, "DrawIndexedPrimitive").empty());
  EXPECT_EQ(RenderStateCache::getDepth(), depth);
}

}  // namespace
}  // namespace orka::tes2::test
