#include "engine/geom/PortalMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "engine/core/Mat4.h"
#include "tests/engine/geom/RecordBytes.h"

using namespace orka::tes2;
using namespace orka::tes2::geom;
using namespace orka::tes2::geom::test;

namespace {

using Polygon = std::vector<Vec3>;

// A portal file with an empty tree (versions 2 and 3 carry one that is discarded).
std::string portalRecord(int32_t version, const std::vector<Polygon>& polygons) {
  Bytes b;
  b.i32(version).i32(static_cast<int32_t>(polygons.size()));
  for (const Polygon& p : polygons) {
    b.i32(static_cast<int32_t>(p.size()));
    for (const Vec3& v : p) b.vec3(v);
  }
  if (version >= 2) b.i32(0).i32(0).i32(0).vec3({}).vec3({}).i32(0).u8(0).u8(0);
  return b.data;
}

struct PortalRef {
  PortalMesh* mesh = new PortalMesh();
  ~PortalRef() { mesh->release(); }
  PortalMesh* operator->() const { return mesh; }
  bool load(const std::string& bytes) {
    io::MemoryStream* stream = streamOf(bytes);
    bool ok = mesh->read(static_cast<io::IMemoryStream*>(stream));
    stream->release();
    return ok;
  }
  std::string save() {
    auto* out = new io::MemoryStream();
    mesh->write(static_cast<io::IMemoryStream*>(out));
    std::string bytes = contentOf(out);
    out->release();
    return bytes;
  }
};

// A unit-ish square in the plane z = const; facingMinusZ picks the winding.
Polygon squareAtZ(float z, bool facingMinusZ, float size = 4.0f) {
  if (facingMinusZ) return {{0, 0, z}, {size, 0, z}, {size, size, z}, {0, size, z}};
  return {{0, 0, z}, {0, size, z}, {size, size, z}, {size, 0, z}};
}

TEST(PortalMesh, SquareFansIntoTwoTriangles) {
  PortalRef portal;
  ASSERT_TRUE(portal.load(portalRecord(1, {{{0, 0, 0}, {1, 0, 0}}, squareAtZ(0, true)})));
  ASSERT_EQ(portal->tree().faces().size(), 2u);
  const CollisionFace& a = portal->tree().faces()[0];
  const CollisionFace& b = portal->tree().faces()[1];
  // Indexes run over both polygons' points: the square starts at 2.
  EXPECT_EQ((std::vector<int32_t>{a.vertex[0], a.vertex[1], a.vertex[2]}), (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ((std::vector<int32_t>{b.vertex[0], b.vertex[1], b.vertex[2]}), (std::vector<int32_t>{2, 4, 5}));
  EXPECT_EQ(a.material, 1);
  EXPECT_EQ(portal->getPolygonCount(), 2);
  EXPECT_EQ(portal->getPolygonPointCount(1), 4);
  EXPECT_EQ(*portal->getPolygonPoint(1, 2), Vec3(4, 4, 0));
  EXPECT_EQ(portal->getPolygonPoint(1, 4), nullptr);
  EXPECT_EQ(portal->getPolygonPoint(7, 0), nullptr);
}

TEST(PortalMesh, SplitScheduleFollowsTheBox) {
  auto steps = [](const Vec3& extent) {
    PortalSplitSchedule schedule(extent);
    std::string axes;
    Vec3 step;
    while (schedule.next(step)) axes += step.x != 0 ? 'x' : step.y != 0 ? 'y' : 'z';
    return axes;
  };
  EXPECT_EQ(steps({250, 50, 50}), "yyzxzxzx" "xxxx");
  EXPECT_EQ(steps({50, 150, 50}), "yyyyzxzxzx");
  EXPECT_EQ(steps({50, 50, 150}), "yyzxzxzx" "zz");
  EXPECT_EQ(steps({0, 0, 0}), "yyzxzxzx");
}

TEST(PortalMesh, ParallelPortalsReportTheOneNearerPointA) {
  for (bool fromA : {true, false}) {
    // The portals face the segment's start: pointA with fromA, pointB without.
    PortalRef portal;
    ASSERT_TRUE(portal.load(portalRecord(1, {squareAtZ(5, fromA), squareAtZ(0, fromA)})));
    int32_t polygon = -1;
    Vec3 normal, point;
    float planeDistance = 0;
    ASSERT_TRUE(portal->intersectLine(polygon, normal, point, planeDistance, Mat4::identity(),
                                      {1, 1, -5}, {1, 1, 10}, fromA))
        << fromA;
    EXPECT_EQ(polygon, 1) << fromA;
    EXPECT_NEAR(point.z, 0.0f, 1e-5f) << fromA;
    EXPECT_EQ(normal, Vec3(0, 0, fromA ? -1.0f : 1.0f)) << fromA;
  }
}

TEST(PortalMesh, MissingTheBoxWritesNothing) {
  PortalRef portal;
  ASSERT_TRUE(portal.load(portalRecord(1, {squareAtZ(0, true)})));
  int32_t polygon = -7;
  Vec3 normal(9, 9, 9), point(9, 9, 9);
  float planeDistance = 42.0f;
  EXPECT_FALSE(portal->intersectLine(polygon, normal, point, planeDistance, Mat4::identity(),
                                     {10, 10, -5}, {10, 10, 5}, true));
  EXPECT_EQ(polygon, -7);
  EXPECT_EQ(planeDistance, 42.0f);
  EXPECT_EQ(point, Vec3(9, 9, 9));
}

TEST(PortalMesh, RebuiltAndStoredTreesAgree) {
  // Walls of portals facing both ways along x and z over a 300 x 40 x 300 box.
  std::vector<Polygon> polygons;
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) {
      float x = 25.0f * i, z = 25.0f * j;
      bool flip = (i + j) % 2 != 0;
      Polygon wall = {{x, 0, z}, {x, 0, z + 20}, {x, 30, z + 20}, {x, 30, z}};
      Polygon cross = {{x, 0, z}, {x + 20, 0, z}, {x + 20, 30, z}, {x + 5, 35, z}, {x, 30, z}};
      if (flip) std::reverse(wall.begin(), wall.end());
      if (!flip) std::reverse(cross.begin(), cross.end());
      polygons.push_back(wall);
      polygons.push_back(cross);
    }
  PortalRef built;
  ASSERT_TRUE(built.load(portalRecord(3, polygons)));
  EXPECT_GT(built->tree().nodeCount(), 8);
  PortalRef stored;
  ASSERT_TRUE(stored.load(built.save()));
  EXPECT_EQ(stored.save(), built.save());

  Mat4 transform;
  transform.makeRotationX(30.0f);
  transform.setRow(3, Vec3(5, -3, 2), 1.0f);
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> coordinate(-20.0f, 320.0f);
  int hits = 0;
  for (int i = 0; i < 1000; ++i) {
    Vec3 a(coordinate(random), coordinate(random) * 0.15f, coordinate(random));
    Vec3 b(coordinate(random), coordinate(random) * 0.15f, coordinate(random));
    bool fromA = i % 2 == 0;
    int32_t p1 = -1, p2 = -1;
    Vec3 n1, n2, q1, q2;
    float d1 = 0, d2 = 0;
    bool h1 = built->intersectLine(p1, n1, q1, d1, transform, a, b, fromA);
    bool h2 = stored->intersectLine(p2, n2, q2, d2, transform, a, b, fromA);
    ASSERT_EQ(h1, h2) << i;
    if (!h1) continue;
    ++hits;
    EXPECT_EQ(p1, p2) << i;
    EXPECT_EQ(q1, q2) << i;
    EXPECT_EQ(n1, n2) << i;
    EXPECT_EQ(d1, d2) << i;
  }
  EXPECT_GT(hits, 50);
}

TEST(PortalMesh, RefusesPointsNoBuildCanSweep) {
  for (float far : {1e30f, -2e7f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
    ErrorLog log;
    PortalRef portal;
    EXPECT_FALSE(portal.load(portalRecord(1, {squareAtZ(0, true), {{0, 0, 0}, {far, 0, 0}, {0, 1, 0}}})));
    EXPECT_TRUE(log.contains("too far out")) << far;
    EXPECT_EQ(portal->getPolygonCount(), 0);
  }
  // A stored tree needs no sweep: version 4 keeps such points.
  PortalRef portal;
  EXPECT_TRUE(portal.load(portalRecord(4, {{{0, 0, 0}, {1e30f, 0, 0}}})));
}

TEST(PortalMesh, RefusesTreesThatPointOutsideTheirPolygons) {
  PortalRef source;
  ASSERT_TRUE(source.load(portalRecord(1, {squareAtZ(0, true)})));
  std::string good = source.save();
  size_t treeStart = 4 + 4 + 4 + 4 * 12;
  size_t face0 = treeStart + 12;
  auto patched = [&](size_t offset, int32_t value) { return patchedInt(good, offset, value); };
  const std::pair<std::string, const char*> cases[] = {
      {patched(face0 + 28, 3), "names no polygon"},
      {patched(face0 + 24, 9), "outside its polygon"},
      {patched(face0 + 20, -4), "outside its polygon"},
      {patched(4, -1), "bad polygon count"},
  };
  for (const auto& [bytes, message] : cases) {
    ErrorLog log;
    PortalRef portal;
    ASSERT_TRUE(portal.load(good));
    EXPECT_FALSE(portal.load(bytes)) << message;
    EXPECT_TRUE(log.contains(message)) << message;
    EXPECT_EQ(portal->getPolygonCount(), 1) << "a refused record keeps what was loaded";
  }
}

}  // namespace
