#include "engine/geom/GridCollisionMesh.h"

#include <gtest/gtest.h>

#include "engine/core/Mat4.h"
#include "tests/engine/geom/RecordBytes.h"

using namespace orka::tes2;
using namespace orka::tes2::geom;
using namespace orka::tes2::geom::test;

namespace {

TEST(GridCellWalk, ListsEveryCellTheLinePasses) {
  struct Case {
    int32_t x0, z0, x1, z1;
    std::vector<GridCellCoord> cells;
  };
  const Case cases[] = {
      {0, 0, 2, 2, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 1}, {2, 2}}},
      // The z-step in the middle meets the error exactly: both corner cells.
      {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 1}, {3, 1}}},
      {4, 4, 4, 4, {{4, 4}}},
      {2, 0, 0, 0, {{2, 0}, {1, 0}, {0, 0}}},
      {0, 3, 0, 1, {{0, 3}, {0, 2}, {0, 1}}},
  };
  for (const Case& c : cases) {
    std::vector<GridCellCoord> cells;
    walkGridCells(c.x0, c.z0, c.x1, c.z1, cells);
    EXPECT_EQ(cells, c.cells) << c.x0 << "," << c.z0 << " -> " << c.x1 << "," << c.z1;
  }
}

// A 10 x 10 grid (one top cell) over one sub-grid of 2 x 2 cells. Two
// triangles cover it, stacked: face 0 at y = 1 (material 7), face 1 at
// y = 3 (material 8); every cell lists face 0 first.
std::string gridRecord(int32_t n = 1, int32_t lastMark = 0xffff, int32_t face1 = 1) {
  Bytes b;
  b.i32(2).f32(0).f32(0).f32(10).f32(10).i32(n);
  b.i32(1).i32(0);              // top cell table
  b.i32(2).u16(0).u16(static_cast<uint16_t>(lastMark));  // sub-grid lists
  b.i32(6);                     // vertices
  for (float y : {1.0f, 3.0f}) b.vec3({0, y, 0}).vec3({20, y, 0}).vec3({0, y, 20});
  b.i32(6).i32(0).i32(1).i32(2).i32(3).i32(4).i32(5);  // face vertex indexes
  b.i32(3).vec3({0.6f, 0.8f, 0}).vec3({0, 1, 0}).vec3({0, 0.8f, 0.6f});  // vertex normals
  b.i32(6).i32(0).i32(1).i32(2).i32(0).i32(1).i32(2);  // face normal indexes
  b.i32(2).u8(7).u8(8);                                // materials
  b.i32(2).vec3({0, 1, 0}).vec3({0, 1, 0});            // face normals
  b.i32(1);                                            // one sub-grid
  b.f32(0).f32(0).f32(10).f32(10).f32(0.2f).i32(2).u8(1);
  b.i32(4).i32(0).i32(0).i32(0).i32(0);                // every cell: the same run
  b.i32(3).u16(0).u16(static_cast<uint16_t>(face1)).u16(0xffff);
  b.i32(0);
  return b.data;
}

struct GridRef {
  GridCollisionMesh* mesh = new GridCollisionMesh();
  ~GridRef() { mesh->release(); }
  GridCollisionMesh* operator->() const { return mesh; }
  bool load(const std::string& bytes) {
    io::MemoryStream* stream = streamOf(bytes);
    bool ok = mesh->read(static_cast<io::IMemoryStream*>(stream));
    stream->release();
    return ok;
  }
};

struct Hit {
  bool hit = false;
  Vec3 normal, point;
  float slope = 0, depth = 0, distance = 0;
  int32_t material = -1;
};

Hit query(GridCollisionMesh* mesh, const Vec3& start, const Vec3& displacement,
          const Mat4& transform = Mat4::identity()) {
  Hit h;
  h.hit = mesh->intersectLine(false, transform, start, displacement, h.normal, h.point, h.slope,
                              h.depth, h.distance, &h.material);
  return h;
}

TEST(GridCollisionMesh, FirstFaceOfTheRunAnswers) {
  GridRef grid;
  ASSERT_TRUE(grid.load(gridRecord()));
  // Face 1 (y = 3) is nearer the start, but face 0 comes first in the run.
  Hit h = query(grid.mesh, {4, 5, 4}, {0, -5, 0});
  ASSERT_TRUE(h.hit);
  EXPECT_NEAR(h.point.y, 1.0f, 1e-5f);
  EXPECT_EQ(h.material, 7);
  EXPECT_EQ(h.normal, Vec3(0, 1, 0));
  EXPECT_NEAR(h.slope, -5.0f, 1e-5f);
  // A slanted segment walks the cells and finds the same face.
  h = query(grid.mesh, {1, 5, 1}, {8, -5, 7});
  ASSERT_TRUE(h.hit);
  EXPECT_NEAR(h.point.y, 1.0f, 1e-5f);
}

TEST(GridCollisionMesh, ShortSegmentsUseOnlyTheirOwnCell) {
  GridRef grid;
  ASSERT_TRUE(grid.load(gridRecord()));
  EXPECT_FALSE(query(grid.mesh, {-3, 5, 4}, {0, -5, 0}).hit);   // cell -1: skipped
  EXPECT_FALSE(query(grid.mesh, {11, 5, 4}, {0, -5, 0}).hit);   // beyond the grid
  EXPECT_FALSE(query(grid.mesh, {4, 0.5f, 4}, {0, -1, 0}).hit);  // below both faces
  EXPECT_FALSE(query(grid.mesh, {20, 5, 20}, {30, -5, 30}).hit);  // clipped away
}

TEST(GridCollisionMesh, OnlyTheTranslationMoves) {
  GridRef grid;
  ASSERT_TRUE(grid.load(gridRecord()));
  Mat4 transform;
  transform.makeRotationX(90.0f);
  transform.setRow(3, Vec3(100, 0, 100), 1.0f);
  Hit h = query(grid.mesh, {104, 5, 104}, {0, -5, 0}, transform);
  ASSERT_TRUE(h.hit);
  EXPECT_NEAR(h.point.x, 104.0f, 1e-4f);
  EXPECT_NEAR(h.point.y, 1.0f, 1e-4f);
  EXPECT_NEAR(h.point.z, 104.0f, 1e-4f);
}

TEST(GridCollisionMesh, SmoothNormalAtAVertexIsThatVertexNormal) {
  GridRef grid;
  ASSERT_TRUE(grid.load(gridRecord()));
  grid->setSmoothNormals(true);
  Hit h = query(grid.mesh, {0, 5, 0}, {0, -5, 0});
  ASSERT_TRUE(h.hit);
  EXPECT_NEAR(h.normal.x, 0.6f, 1e-5f);
  EXPECT_NEAR(h.normal.y, 0.8f, 1e-5f);
  EXPECT_NEAR(h.slope, -4.0f, 1e-4f);
}

TEST(GridCollisionMesh, ResavesAndRefusesInconsistentRecords) {
  GridRef grid;
  ASSERT_TRUE(grid.load(gridRecord()));
  auto* out = new io::MemoryStream();
  ASSERT_TRUE(grid->write(static_cast<io::IMemoryStream*>(out)));
  EXPECT_EQ(contentOf(out), gridRecord());
  out->release();

  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"N disagrees with the top cell table", gridRecord(2), "N x N"},
      {"run without its end mark", gridRecord(1, 0), "end mark"},
      {"face number beyond the faces", gridRecord(1, 0xffff, 5), "out of range"},
      {"truncated", gridRecord().substr(0, 60), "GridCollisionMesh: "},
  };
  for (const Case& c : cases) {
    ErrorLog log;
    GridRef bad;
    EXPECT_FALSE(bad.load(c.bytes)) << c.what;
    EXPECT_TRUE(log.contains(c.message)) << c.what;
    EXPECT_FALSE(query(bad.mesh, {4, 5, 4}, {0, -5, 0}).hit) << c.what;
  }
}

}  // namespace
