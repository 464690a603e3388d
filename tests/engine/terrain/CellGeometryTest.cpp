// The 26 cell geometries: counts, cover, winding and stitched edges; the
// vertex-cache reorder keeps the triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "engine/terrain/PatchCellGeometry.h"
#include "platform/tristrip/VertexCacheOrder.h"

namespace orka::tes2::geom {
namespace {

struct P {
  double x, z;
};

P pointOf(const PatchCellGeometry& g, uint16_t index) {
  return {double(g.getVertices()[2 * index + 1]), double(g.getVertices()[2 * index])};
}

// Twice the signed area seen from above; positive for triangles facing +y.
double upArea(P a, P b, P c) { return (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z); }

bool inside(P p, P a, P b, P c) {
  double d1 = upArea(a, b, p), d2 = upArea(b, c, p), d3 = upArea(c, a, p);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// The z values of the vertices on the column x.
std::set<int> columnVertices(const PatchCellGeometry& g, int x) {
  std::set<int> out;
  for (uint32_t i = 0; i < g.getVertexCount(); ++i)
    if (g.getVertices()[2 * i + 1] == x) out.insert(g.getVertices()[2 * i]);
  return out;
}
std::set<int> rowVertices(const PatchCellGeometry& g, int z) {
  std::set<int> out;
  for (uint32_t i = 0; i < g.getVertexCount(); ++i)
    if (g.getVertices()[2 * i] == z) out.insert(g.getVertices()[2 * i + 1]);
  return out;
}

TEST(PatchCellGeometry, CountsOfTheListedCodes) {
  struct Case {
    uint16_t code;
    size_t triangles;
    uint32_t vertices;
  };
  for (Case c : {Case{256, 512, 289}, {257, 504, 281}, {512, 128, 81}, {524, 144, 97}, {2048, 8, 9}, {2060, 12, 13}}) {
    PatchCellGeometry g(c.code);
    EXPECT_EQ(g.getIndexes().size() / 3, c.triangles) << c.code;
    EXPECT_EQ(g.getVertexCount(), c.vertices) << c.code;
  }
}

TEST(PatchCellGeometry, EveryCodeCoversItsPatchOnceFacingUpWithinItsLevelsMaxima) {
  ASSERT_EQ(PatchCellGeometry::allCodes().size(), 26u);
  for (uint16_t code : PatchCellGeometry::allCodes()) {
    SCOPED_TRACE(code);
    PatchCellGeometry g(code);
    const auto& idx = g.getIndexes();
    ASSERT_EQ(idx.size() % 3, 0u);
    const int level = PatchCellGeometry::levelOf(code);
    EXPECT_LE(g.getVertexCount(), c_levelMaxVertices[level]);
    EXPECT_LE(idx.size(), c_levelMaxIndexes[level]);
    double area = 0;
    for (size_t t = 0; t < idx.size(); t += 3) {
      double a = upArea(pointOf(g, idx[t]), pointOf(g, idx[t + 1]), pointOf(g, idx[t + 2]));
      ASSERT_GT(a, 0.0) << "triangle " << t / 3 << " faces down or is empty";
      area += a / 2;
    }
    EXPECT_DOUBLE_EQ(area, 256.0);
    // Points off every edge and vertex lie in exactly one triangle.
    for (double z = 0.0713; z < 16; z += 0.6173) {
      for (double x = 0.1234; x < 16; x += 0.5791) {
        int hits = 0;
        for (size_t t = 0; t < idx.size(); t += 3)
          hits += inside({x, z}, pointOf(g, idx[t]), pointOf(g, idx[t + 1]), pointOf(g, idx[t + 2]));
        ASSERT_EQ(hits, 1) << "at " << x << ", " << z;
      }
    }
  }
}

TEST(PatchCellGeometry, StitchedEdgesCarryExactlyTheNeighbourLevelsEdgeVertices) {
  for (uint16_t code : PatchCellGeometry::allCodes()) {
    SCOPED_TRACE(code);
    PatchCellGeometry g(code);
    const int level = PatchCellGeometry::levelOf(code);
    // The neighbour's own edge at x = 0 (z = 0) in its unstitched code.
    auto neighbourLevel = [&](uint16_t coarserBit, uint16_t finerBit) {
      return (code & coarserBit) ? level + 1 : (code & finerBit) ? level - 1 : level;
    };
    PatchCellGeometry xNeighbour(uint16_t((1 << neighbourLevel(1, 4)) << 8));
    PatchCellGeometry zNeighbour(uint16_t((1 << neighbourLevel(2, 8)) << 8));
    EXPECT_EQ(columnVertices(g, 16), columnVertices(xNeighbour, 0));
    EXPECT_EQ(rowVertices(g, 16), rowVertices(zNeighbour, 0));
  }
}

TEST(VertexCacheOrder, KeepsEveryTriangleWithItsWindingAndMissesLessOnAGrid) {
  PatchCellGeometry fine(256);
  // The listing order before the reorder: rows of quads.
  std::vector<uint16_t> rows;
  for (uint16_t z = 0; z < 16; ++z) {
    for (uint16_t x = 0; x < 16; ++x) {
      uint16_t a = uint16_t(z * 17 + x), b = uint16_t(a + 17);
      for (uint16_t i : {a, b, uint16_t(b + 1), uint16_t(b + 1), uint16_t(a + 1), a}) rows.push_back(i);
    }
  }
  std::vector<uint16_t> reordered = tristrip::reorderForVertexCache(rows);
  auto canonical = [](std::vector<uint16_t> list) {
    std::vector<std::array<uint16_t, 3>> out;
    for (size_t t = 0; t + 2 < list.size(); t += 3) {
      std::array<uint16_t, 3> tri{list[t], list[t + 1], list[t + 2]};
      // Rotate the smallest index first: same triangle, same winding.
      std::rotate(tri.begin(), std::min_element(tri.begin(), tri.end()), tri.end());
      out.push_back(tri);
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(canonical(rows), canonical(reordered));
  EXPECT_LT(tristrip::countCacheMisses(reordered), tristrip::countCacheMisses(rows));
  EXPECT_TRUE(tristrip::reorderForVertexCache({}).empty());
}

}  // namespace
}  // namespace orka::tes2::geom
