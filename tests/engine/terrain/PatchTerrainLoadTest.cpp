// Loading a test-made level: derived sizes, heights on the chessboard split,
// the sea floor, materials, the refused material size and the written script.
#include <cmath>

#include "TerrainFixture.h"
#include "engine/geom/ITerrain.h"
#include "engine/terrain/WaterGeometry.h"

namespace orka::tes2::test {
namespace {

using namespace geom;

uint16_t rolling(int x, int z) {
  if (x < 32 && z < 32) return 0;  // sea floor
  return uint16_t(1000 + (x * 7919 + z * 104729) % 20000);
}

class PatchTerrainLoad : public TerrainTest {
 protected:
  void SetUp() override {
    TerrainTest::SetUp();
    writeTestLevel(rolling);
    ASSERT_NE(makeTemplate(), nullptr);
  }
  float raw(int x, int z) { return float(rolling(x & 1023, z & 1023)) * (0.6f / 256.0f); }
};

TEST_F(PatchTerrainLoad, SizesOfA1024SampleMapOver4096Units) {
  PatchTerrainGeometry* t = createTerrain();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(static_cast<ITerrain*>(t), gTerrain);
  EXPECT_EQ(t->getSampleSpacing(), 4.0f);
  EXPECT_EQ(t->getPatchesPerSide(), 64);
  EXPECT_EQ(t->getTilesPerSide(), 16);
  EXPECT_EQ(t->getSamplesPerTile(), 64);
  EXPECT_EQ(t->getTileWorldSize(), 256);
  EXPECT_EQ(t->getWorldSizeX(), 4096.0f);
  // The default window: tiles 4 .. 11 carry the textures 00x00 .. 07x07.
  EXPECT_NE(t->tile(4, 4).texture, nullptr);
  EXPECT_NE(t->tile(11, 11).texture, nullptr);
  EXPECT_EQ(t->tile(3, 4).texture, nullptr);
  EXPECT_EQ(t->tile(12, 11).texture, nullptr);
  EXPECT_EQ(t->tileBaseName(7, 7), "ks07x07");
}

TEST_F(PatchTerrainLoad, BothTrianglesAgreeOnTheDiagonalOfEvenAndOddCells) {
  PatchTerrainGeometry* t = createTerrain();
  ASSERT_NE(t, nullptr);
  const float e = 1e-3f;
  for (int ix : {100, 101}) {  // with iz = 200: an even, then an odd cell
    const int iz = 200;
    for (float s : {0.25f, 0.5f, 0.8f}) {
      float u, v, expected;
      if ((ix + iz) % 2 == 0) {  // diagonal (ix, iz) .. (ix + 1, iz + 1)
        u = v = s;
        expected = raw(ix, iz) + (raw(ix + 1, iz + 1) - raw(ix, iz)) * s;
      } else {  // diagonal (ix + 1, iz) .. (ix, iz + 1)
        u = 1 - s, v = s;
        expected = raw(ix + 1, iz) + (raw(ix, iz + 1) - raw(ix + 1, iz)) * s;
      }
      const float x = (ix + u) * 4, z = (iz + v) * 4;
      EXPECT_NEAR(t->getHeight(x, z), expected, 1e-3f) << ix << " " << s;
      // Just off the diagonal on either side: the two triangles meet there.
      EXPECT_NEAR(t->getHeight(x + e, z - e), t->getHeight(x - e, z + e), 0.05f);
    }
  }
  Vec3 n;
  t->getNormal(500.5f, 700.25f, n);
  EXPECT_GT(n.y, 0.0f);
  EXPECT_NEAR(n.lengthSquared(), 1.0f, 1e-5f);
}

TEST_F(PatchTerrainLoad, ZeroSamplesAnswerTheSeaFloorLevel) {
  PatchTerrainGeometry* t = createTerrain();
  ASSERT_NE(t, nullptr);
  Vec3 n;
  EXPECT_EQ(t->getHeight(40.0f, 50.0f), 5.0f);
  EXPECT_EQ(t->getHeightAndNormal(40.0f, 50.0f, n), 5.0f);
  EXPECT_EQ(n.y, 1.0f);
  EXPECT_EQ(t->getHeightAbove(Vec3(40.0f, 12.0f, 50.0f)), 7.0f);
  EXPECT_EQ(t->getSlope(40.0f, 50.0f), 0.0f);
  terrainTemplate->seaFloorLevel = -3.0f;
  EXPECT_EQ(t->getHeight(40.0f, 50.0f), -3.0f);
}

TEST_F(PatchTerrainLoad, SegmentsIntoTheGroundCollideAndRisingOnesDoNot) {
  PatchTerrainGeometry* t = createTerrain();
  ASSERT_NE(t, nullptr);
  auto* collision = static_cast<ICollisionGeometry*>(t->queryInterface(IID_ICollisionGeometry));
  ASSERT_NE(collision, nullptr);
  const float ground = t->getHeight(1000.5f, 2000.25f);
  Vec3 normal, point;
  float slope = 0, depth = 0, distance = 0;
  ASSERT_TRUE(collision->intersectLine(false, Mat4::identity(), Vec3(1000.5f, ground + 20, 2000.25f),
                                       Vec3(0, -40, 0), normal, point, slope, depth, distance, nullptr));
  EXPECT_NEAR(point.y, ground, 0.05f);
  EXPECT_NEAR(point.x, 1000.5f, 0.01f);
  EXPECT_LT(slope, 0.0f);
  EXPECT_LE(depth, 0.0f);
  EXPECT_GT(normal.y, 0.0f);
  EXPECT_FALSE(collision->intersectLine(false, Mat4::identity(), Vec3(1000.5f, ground - 20, 2000.25f),
                                        Vec3(0, 40, 0), normal, point, slope, depth, distance, nullptr));
}

TEST_F(PatchTerrainLoad, MaterialBytesReadAsTheirLowNibbles) {
  PatchTerrainGeometry* t = createTerrain();
  ASSERT_NE(t, nullptr);
  struct Case {
    float x, z;
    int material;
  };
  // Material cells are 16 units wide: 0x13 in even columns, 0x0A in odd ones.
  for (Case c : {Case{0, 0, 3}, {16, 0, 10}, {40, 100, 3}, {4095.5f, 4095.5f, 10}, {4096, 4096, 10}, {4096.5f, 0, 0},
                 {-0.5f, 10, 0}, {10, -1, 0}}) {
    EXPECT_EQ(t->getMaterialIndex(c.x, c.z), c.material) << c.x << ", " << c.z;
  }
}

TEST_F(PatchTerrainLoad, AnOddMaterialSizeFailsTheLoadAndTheNullTerrainAnswers) {
  terrainTemplate->materialSize = 255;
  EXPECT_EQ(createTerrain(), nullptr);
  EXPECT_EQ(gTerrain->getHeight(100.0f, 100.0f), 10.0f);
  EXPECT_EQ(gTerrain->getWorldSizeX(), -1.0f);
  terrainTemplate->materialSize = 0;
  EXPECT_EQ(createTerrain(), nullptr);
  terrainTemplate->materialSize = 256;
  terrainTemplate->file = "missing";
  EXPECT_EQ(createTerrain(), nullptr);
  EXPECT_EQ(gTerrain->getHeight(100.0f, 100.0f), 10.0f);
}

TEST_F(PatchTerrainLoad, OlderAdaptersOfOneVendorDrawBothFacesAndThisSystemNeedsNoWorkaround) {
  control->adapter.identifier.VendorId = 0x1002;
  control->adapter.identifier.DeviceId = 0x5145;  // class 2
  terrainTemplate->cullBackFaces = true;
  PatchTerrainGeometry* t = createTerrain();
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(terrainTemplate->getCullBackFaces());
  // The adapter is of the vendor, but the system is not of the 9x family.
  EXPECT_FALSE(t->getWater()->useATIWin98Fix);
  control->adapter.identifier.DeviceId = 0x1234;  // no class
  ASSERT_NE(createTerrain(), nullptr);
  EXPECT_TRUE(terrainTemplate->getCullBackFaces());
}

TEST_F(PatchTerrainLoad, ScriptHoldsEveryLineWithTheDefaults) {
  const std::string script = run("GeometryTemplate.printScript");
  EXPECT_NE(script.find("GeometryTemplate.create PatchTerrain terrain\n"), std::string::npos) << script;
  EXPECT_NE(script.find("GeometryTemplate.texBaseName ks\n"), std::string::npos);
  EXPECT_NE(script.find("GeometryTemplate.waterTexScale 0.004/0.012/0.01\n"), std::string::npos);
  EXPECT_NE(script.find("GeometryTemplate.worldSize 4096\n"), std::string::npos);
  EXPECT_NE(script.find("GeometryTemplate.seaFloorLevel 5\n"), std::string::npos);
  EXPECT_EQ(script.find("shadowPrecision"), std::string::npos);
  EXPECT_EQ(script.find("lodDistance"), std::string::npos);
}

}  // namespace
}  // namespace orka::tes2::test
