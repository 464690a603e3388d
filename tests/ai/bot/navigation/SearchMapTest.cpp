// The search map's levels and files, and the builder on a fake terrain and
// fake objects.
#include "ai/bot/navigation/SearchMap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/navigation/BitMatrix.h"
#include "ai/bot/navigation/SearchMapBuilder.h"
#include "tests/ai/bot/AIDoubles.h"
#include "tests/ai/bot/PathMapDoubles.h"
#include "tests/ai/bot/PathMapScene.h"

using namespace orka::ks::ai;
using orka::tes2::Vec2;
using orka::tes2::Vec3;
namespace pm = orka::ks::ai::test;

namespace {

constexpr int32_t c_bits = 6;  // a 64 x 64 level
constexpr int32_t c_size = 1 << c_bits;
const std::vector<float> c_slices{1.0f, 2.0f};

int blockedCells(const SearchMap& map, int32_t level = 0) {
  int count = 0;
  const int32_t step = 1 << level;
  for (int32_t z = 0; z < map.sizeZ(); z += step)
    for (int32_t x = 0; x < map.sizeX(); x += step) count += int(map.getLevel(level)->getValue({x, 0, z}));
  return count;
}

class SearchMapTest : public ::testing::Test {
 protected:
  SearchMap& makeMap(bool water = false, float waterDepth = 1.0f, float maxSlopeDegrees = 30.0f,
                     int32_t minLevel = 0, int32_t maxLevel = 2) {
    map = std::make_unique<SearchMap>("Tank", &terrain, water, waterDepth, maxSlopeDegrees, minLevel, maxLevel,
                                      c_bits, c_bits);
    return *map;
  }
  void build(const BitMatrix& footprint, int32_t flags, std::vector<Vec2> seeds = {}, bool obstacleMode = false) {
    SearchMapBuilder(*map, scene).build(footprint, seeds, c_slices, flags, obstacleMode);
  }

  pm::PoolRegistry pools;
  pm::DiskFolder files;
  pm::FakeTerrain terrain;
  pm::FakeScene scene;
  std::unique_ptr<SearchMap> map;
};

TEST_F(SearchMapTest, LevelsNamesAndFiles) {
  SearchMap& m = makeMap(false, 1.0f, 45.0f);
  EXPECT_FLOAT_EQ(m.getMaxSlope(), 0.7853982f);
  EXPECT_EQ(m.getWaterCutOffDepth(), 1.0e9f);
  for (int32_t j = 0; j <= 2; ++j) {
    ASSERT_NE(m.getLevel(j), nullptr);
    EXPECT_EQ(m.getLevel(j)->getName(), "TankLevel" + std::to_string(j) + "Map");
    EXPECT_EQ(m.getLevel(j)->cellShift(), j);
    EXPECT_EQ(m.getLevel(j)->wordsPerBlock(), 128);
  }
  EXPECT_EQ(m.getLevel(3), nullptr);
  std::filesystem::create_directories("Pathfinding");
  ASSERT_TRUE(m.write("Pathfinding/"));
  ASSERT_TRUE(m.writeImages8("Pathfinding/"));
  for (const char* name : {"TankLevel0Map.raw", "TankLevel1Map.raw", "TankLevel2Map.raw", "TankLevel2Map8Bit.raw"})
    EXPECT_TRUE(std::filesystem::exists(std::string("Pathfinding/") + name)) << name;
  // Level 2 of a 64-unit level has one (partly used) block of 256 units.
  EXPECT_EQ(m.getLevel(2)->blocksX(), 1);
  EXPECT_EQ(pm::fileBytes("Pathfinding/TankLevel2Map8Bit.raw").size(), 64u * 64u);
  EXPECT_TRUE(m.read("Pathfinding/"));

  // Level 1 missing: level 2 stays unread and the read fails.
  m.getLevel(2)->makeUnique({}, {});
  m.getLevel(2)->setValue({4, 0, 4}, 1);
  std::filesystem::remove("Pathfinding/TankLevel1Map.raw");
  EXPECT_FALSE(m.read("Pathfinding/"));
  EXPECT_EQ(m.getLevel(2)->getValue({4, 0, 4}), 1u);

  // Kept levels from minLevel only; the lower ones exist during a build.
  SearchMap coarse("Boat", &terrain, true, 1.0f, 10.0f, 1, 2, c_bits, c_bits);
  EXPECT_EQ(coarse.getLevel(0), nullptr);
  coarse.beginBuild(15);
  ASSERT_NE(coarse.getLevel(0), nullptr);
  EXPECT_EQ(coarse.getLevel(0)->getName(), "Temporary");
  coarse.endBuild();
  EXPECT_EQ(coarse.getLevel(0), nullptr);
  EXPECT_FALSE(coarse.isBuilding());
}

TEST_F(SearchMapTest, LandscapePass) {
  // One steep unit square and a footprint of radius 2: the 13 cells of the disk.
  makeMap();
  terrain.slope = [](float x, float z) { return int(x) == 30 && int(z) == 20 ? 1.0f : 0.0f; };
  build(BitMatrix::disk(2.0f), c_buildLandscape);
  EXPECT_EQ(blockedCells(*map), 13);
  EXPECT_EQ(map->getLevel(0)->getValue({30, 0, 20}), 1u);
  EXPECT_EQ(map->getLevel(0)->getValue({32, 0, 20}), 1u);
  EXPECT_EQ(map->getLevel(0)->getValue({32, 0, 21}), 0u);

  // maxSlope 0 blocks everything.
  makeMap(false, 1.0f, 0.0f);
  build(BitMatrix::disk(0.0f), c_buildLandscape);
  EXPECT_EQ(blockedCells(*map), c_size * c_size);

  // A water vehicle is free only where the water is deeper than its depth:
  // water at 5, ground at 1 for x < 16, at 3 for 16 <= x < 32, dry beyond.
  terrain.slope = [](float, float) { return 0.0f; };
  terrain.water = 5.0f;
  terrain.height = [](float x, float) { return x < 16.0f ? 1.0f : x < 32.0f ? 3.0f : 10.0f; };
  makeMap(true, 3.0f);
  build(BitMatrix::disk(0.0f), c_buildLandscape);
  EXPECT_EQ(blockedCells(*map), c_size * c_size - 16 * c_size);
  EXPECT_EQ(map->getLevel(0)->getValue({15, 0, 9}), 0u);
  EXPECT_EQ(map->getLevel(0)->getValue({16, 0, 9}), 1u);
  // A land vehicle the other way round: too deep below 2 (water 5 - depth 3).
  makeMap(false, 3.0f);
  build(BitMatrix::disk(0.0f), c_buildLandscape);
  EXPECT_EQ(blockedCells(*map), 16 * c_size);

  // The damaging material blocks.
  terrain.water = 0.0f;
  terrain.height = [](float, float) { return 10.0f; };
  terrain.material = [](float x, float z) { return x >= 40 && x < 44 && z < 2 ? 7 : 1; };
  scene.material = 7;
  makeMap();
  build(BitMatrix::disk(0.0f), c_buildLandscape);
  EXPECT_EQ(blockedCells(*map), 8);
  scene.material = -1;
  makeMap();
  build(BitMatrix::disk(0.0f), c_buildLandscape);
  EXPECT_EQ(blockedCells(*map), 0);
}

TEST_F(SearchMapTest, CoarseLandscapeCellsStampAtTheirOrigin) {
  makeMap(false, 1.0f, 30.0f, 1, 2);
  terrain.slope = [](float x, float z) { return int(x) == 11 && int(z) == 7 ? 1.0f : 0.0f; };
  build(BitMatrix::disk(0.0f), c_buildLandscape);
  // Level 1 keeps the coarse cell (10, 6) blocked and nothing else.
  EXPECT_EQ(blockedCells(*map, 1), 1);
  EXPECT_EQ(map->getLevel(1)->getValue({10, 0, 6}), 1u);
  EXPECT_EQ(map->getLevel(0), nullptr);
}

TEST_F(SearchMapTest, ObjectOutlinesFloodingAndThePyramid) {
  pm::TriangleMesh box = pm::TriangleMesh::box(Vec3(0, 0, 0), Vec3(10, 4, 10));
  scene.list.push_back(pm::placedObject(box, 20.0f, 20.0f));
  makeMap();
  // Cut at the slice heights with radius 0.5: the 40 cells of the outline.
  build(BitMatrix::disk(0.5f), c_buildObjects);
  EXPECT_EQ(blockedCells(*map), 40);
  EXPECT_EQ(map->getLevel(0)->getValue({20, 0, 25}), 1u);
  EXPECT_EQ(map->getLevel(0)->getValue({30, 0, 30}), 1u);
  EXPECT_EQ(map->getLevel(0)->getValue({25, 0, 25}), 0u);

  // A seed outside: the flood closes the 81 cells inside.
  makeMap();
  build(BitMatrix::disk(0.5f), c_buildObjects | c_buildFlooding, {Vec2(5.5f, 5.5f)});
  EXPECT_EQ(blockedCells(*map), 40 + 81);
  // Each level-1 cell is the OR of its four level-0 cells, level 2 of level 1's.
  for (int32_t level = 1; level <= 2; ++level) {
    const int32_t step = 1 << level, half = step / 2;
    for (int32_t z = 0; z < c_size; z += step)
      for (int32_t x = 0; x < c_size; x += step) {
        const BlockMap* fine = map->getLevel(level - 1);
        const uint32_t any = fine->getValue({x, 0, z}) | fine->getValue({x + half, 0, z}) |
                             fine->getValue({x, 0, z + half}) | fine->getValue({x + half, 0, z + half});
        ASSERT_EQ(map->getLevel(level)->getValue({x, 0, z}), any) << level << " " << x << "," << z;
      }
  }
  // A seed on a blocked cell closes every cell; no seeds change nothing.
  makeMap();
  build(BitMatrix::disk(0.5f), c_buildObjects | c_buildFlooding, {Vec2(20.0f, 20.0f)});
  EXPECT_EQ(blockedCells(*map), c_size * c_size);
  makeMap();
  build(BitMatrix::disk(0.5f), c_buildObjects | c_buildFlooding);
  EXPECT_EQ(blockedCells(*map), 40);

  // A wider footprint widens the outline.
  makeMap();
  build(BitMatrix::disk(1.0f), c_buildObjects);
  EXPECT_EQ(map->getLevel(0)->getValue({19, 0, 25}), 1u);
  EXPECT_EQ(map->getLevel(0)->getValue({21, 0, 25}), 1u);
}

TEST_F(SearchMapTest, WhatTheObjectPassLeavesOut) {
  pm::TriangleMesh box = pm::TriangleMesh::box(Vec3(0, 0, 0), Vec3(10, 4, 10));
  pm::TriangleMesh soft = pm::TriangleMesh::box(Vec3(0, 0, 0), Vec3(10, 4, 10), 99);
  struct Case {
    const char* what;
    std::function<void(std::vector<PathMapObject>&)> arrange;
    int blocked;
  };
  const std::vector<Case> cases = {
      {"ITNoRender draws nothing, nor its children",
       [&](auto& list) {
         PathMapObject o = pm::placedObject(box, 2, 2);
         o.informationTypes = 1u << ITNoRender;
         o.children.push_back(pm::placedObject(box, 40, 40));
         list.push_back(o);
       },
       0},
      {"ITNoChildRender draws the object only",
       [&](auto& list) {
         PathMapObject o = pm::placedObject(box, 2, 2);
         o.informationTypes = 1u << ITNoChildRender;
         o.children.push_back(pm::placedObject(box, 40, 40));
         list.push_back(o);
       },
       40},
      {"children are drawn",
       [&](auto& list) {
         PathMapObject o = pm::placedObject(box, 2, 2);
         o.children.push_back(pm::placedObject(box, 40, 40));
         list.push_back(o);
       },
       80},
      {"material 99 never blocks", [&](auto& list) { list.push_back(pm::placedObject(soft, 2, 2)); }, 0},
      {"a mobile object is not drawn",
       [&](auto& list) {
         PathMapObject o = pm::placedObject(box, 2, 2);
         o.mobile = true;
         list.push_back(o);
       },
       0},
      {"obstacles are skipped outside obstacle mode",
       [&](auto& list) {
         PathMapObject o = pm::placedObject(box, 2, 2);
         o.obstacle = true;
         list.push_back(o);
       },
       0},
      {"outside the level", [&](auto& list) { list.push_back(pm::placedObject(box, -5, 2)); }, 0},
      {"the members of a level-of-detail chain stand aside; their children are drawn",
       [&](auto& list) {
         PathMapObject holder;
         holder.lodHolder = true;
         PathMapObject member = pm::placedObject(box, 2, 2);
         member.children.push_back(pm::placedObject(box, 40, 40));
         holder.children.push_back(member);
         PathMapObject root;
         root.children.push_back(holder);
         list.push_back(root);
       },
       40},
  };
  for (const Case& c : cases) {
    scene.list.clear();
    c.arrange(scene.list);
    makeMap();
    build(BitMatrix::disk(0.5f), c_buildObjects);
    EXPECT_EQ(blockedCells(*map), c.blocked) << c.what;
  }
}

TEST(BitMatrixTest, DisksAndHalving) {
  struct Case {
    float radius;
    int32_t side, bits;
  };
  for (const Case& c : {Case{0.0f, 1, 1}, Case{0.5f, 1, 1}, Case{-2.0f, 5, 13}, Case{2.0f, 5, 13}, Case{1.5f, 3, 9}}) {
    const BitMatrix disk = BitMatrix::disk(c.radius);
    EXPECT_EQ(disk.width(), c.side) << c.radius;
    int bits = 0;
    for (int32_t j = 0; j < disk.height(); ++j)
      for (int32_t i = 0; i < disk.width(); ++i) bits += disk.test(i, j) ? 1 : 0;
    EXPECT_EQ(bits, c.bits) << c.radius;
  }
  // 5 x 5 disk of radius 2 halved: 3 x 3, a bit set where any of its up to
  // four source bits is; the last row and column see one source bit each.
  const BitMatrix half = BitMatrix::disk(2.0f).halved();
  ASSERT_EQ(half.width(), 3);
  ASSERT_EQ(half.height(), 3);
  const bool expected[3][3] = {{true, true, false}, {true, true, true}, {false, true, false}};
  for (int32_t j = 0; j < 3; ++j)
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(half.test(i, j), expected[j][i]) << i << "," << j;
}

TEST_F(SearchMapTest, ScaleRenderHalvesTheFootprintForTheRestOfTheFamily) {
  pm::TriangleMesh box = pm::TriangleMesh::box(Vec3(0, 0, 0), Vec3(10, 4, 10));
  auto blockedWith = [&](uint32_t types) {
    scene.list.clear();
    PathMapObject o = pm::placedObject(box, 20, 20);
    o.informationTypes = types;
    scene.list.push_back(o);
    makeMap();
    build(BitMatrix::disk(2.0f), c_buildObjects);
    return blockedCells(*map);
  };
  const int full = blockedWith(0);
  const int halved = blockedWith(1u << ITScaleRender);
  EXPECT_GT(full, halved);
  EXPECT_GT(halved, 40);
}

TEST_F(SearchMapTest, AIMeshCutsTheOutline) {
  // A flat AI mesh at height 1 through the box cuts the same outline as the slices.
  pm::TriangleMesh box = pm::TriangleMesh::box(Vec3(0, 0, 0), Vec3(10, 4, 10));
  pm::TriangleMesh plane;
  plane.addQuad(Vec3(-1, 1, -1), Vec3(11, 1, -1), Vec3(11, 1, 11), Vec3(-1, 1, 11));
  PathMapObject o = pm::placedObject(box, 20, 20);
  o.aiMesh = &plane;
  scene.list.push_back(o);
  makeMap();
  build(BitMatrix::disk(0.5f), c_buildObjects);
  EXPECT_EQ(blockedCells(*map), 40);
}

TEST_F(SearchMapTest, CoverReopensWhatAStructureBlocks) {
  // In obstacle mode a structure is drawn last without footprint; its cover
  // polygon, a wall across the middle, opens the cells it cuts.
  pm::TriangleMesh box = pm::TriangleMesh::box(Vec3(0, 0, 0), Vec3(10, 4, 10));
  PathMapObject o = pm::placedObject(box, 20, 20);
  o.informationTypes = 1u << ITStructure;
  CoverPolygon wall;
  wall.vertices = {Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(10, 4, 0), Vec3(0, 4, 0)};
  wall.normal = Vec3(0, 0, 1);
  wall.reference = Vec3(5, 2, 0);
  o.cover.push_back(wall);
  scene.list.push_back(o);
  makeMap();
  build(BitMatrix::disk(2.0f), c_buildObjects, {}, true);
  // The z = 20 side, corners too, is opened again; the three others stay, undilated.
  EXPECT_EQ(blockedCells(*map), 40 - 11);
  EXPECT_EQ(map->getLevel(0)->getValue({25, 0, 20}), 0u);
  EXPECT_EQ(map->getLevel(0)->getValue({25, 0, 30}), 1u);
}

TEST_F(SearchMapTest, GroundUnderACoveringObjectIsOpened) {
  // Deep water everywhere blocks a land vehicle; a thin deck (not cut by the
  // slices) opens the cells whose four rays all hit it.
  terrain.water = 20.0f;
  pm::TriangleMesh deck = pm::TriangleMesh::box(Vec3(-8, 0, -8), Vec3(8, 0.5f, 8));
  PathMapObject o = pm::placedObject(deck, 32, 32);
  o.transform.setRow(3, Vec3(32, 15, 32), 1.0f);
  o.radius = 12.0f;
  scene.list.push_back(o);
  makeMap();
  build(BitMatrix::disk(0.0f), c_buildLandscape | c_buildGroundOpening);
  EXPECT_EQ(blockedCells(*map), c_size * c_size - 16 * 16);
  EXPECT_EQ(map->getLevel(0)->getValue({24, 0, 24}), 0u);
  EXPECT_EQ(map->getLevel(0)->getValue({39, 0, 39}), 0u);
  EXPECT_EQ(map->getLevel(0)->getValue({40, 0, 32}), 1u);
}

TEST_F(SearchMapTest, ObjectImagesOnlyForPlainNames) {
  std::filesystem::create_directories("ObjectImages");
  pm::TriangleMesh box = pm::TriangleMesh::box(Vec3(0, 0, 0), Vec3(10, 4, 10));
  scene.list.push_back(pm::placedObject(box, 20, 20, "Crate"));
  scene.list.push_back(pm::placedObject(box, 40, 40, "../Escape"));
  makeMap();
  build(BitMatrix::disk(0.5f), c_buildObjectImages);
  // The images only: the map stays free.
  EXPECT_EQ(blockedCells(*map), 0);
  const std::string image = pm::fileBytes("ObjectImages/Crate8BitPow2.raw");
  ASSERT_EQ(image.size(), 16u * 16u);
  int outline = 0;
  for (char b : image) outline += uint8_t(b) == 127 ? 1 : 0;
  EXPECT_EQ(outline, 40);
  EXPECT_EQ(uint8_t(image[0]), 127);
  EXPECT_EQ(uint8_t(image[5 * 16 + 5]), 0);
  EXPECT_FALSE(std::filesystem::exists("Escape8BitPow2.raw"));
  EXPECT_FALSE(std::filesystem::exists("ObjectImages/../Escape8BitPow2.raw"));
}

}  // namespace
