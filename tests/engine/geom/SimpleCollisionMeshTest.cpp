#include "engine/geom/SimpleCollisionMesh.h"

#include <gtest/gtest.h>

#include "engine/core/Mat4.h"
#include "tests/engine/geom/RecordBytes.h"

using namespace orka::tes2;
using namespace orka::tes2::geom;
using namespace orka::tes2::geom::test;

namespace {

// The mesh the tests load: a wide floor at y = 0 made of one triangle listed
// twice (materials 1 and 2), and a small triangle of material 90 at y = 5
// over the corner x, z in 0..1. The tree splits at y = 2.5: the small
// triangle in front, the floor behind.
std::string meshRecord(int32_t version = 5) {
  Bytes b;
  b.i32(version);
  const Vec3 vertices[] = {{-10, 0, -10}, {-10, 0, 30}, {30, 0, -10},
                           {0, 5, 0},     {0, 5, 2},    {2, 5, 0}};
  b.i32(6);
  for (int i = 0; i < 6; ++i) b.vec3(vertices[i]).i32(1000 + i);
  b.i32(3);
  b.u16(0).u16(1).u16(2).u16(1);
  b.u16(0).u16(1).u16(2).u16(2);
  b.u16(3).u16(4).u16(5).u16(90);
  // Tree: 3 face references, 2 nodes besides the root, 3 faces.
  b.i32(3).i32(2).i32(3);
  const int32_t faces[][4] = {{0, 1, 2, 1}, {0, 1, 2, 2}, {3, 4, 5, 90}};
  for (const auto& f : faces) b.vec3({0, 1, 0}).i32(0).i32(f[0]).i32(f[1]).i32(f[2]).i32(f[3]);
  b.vec3({0, 2.5f, 0}).vec3({0, 1, 0}).i32(0);  // root: inner
  b.u8(1).vec3({}).vec3({}).i32(1).i32(2).u8(0).u8(0);  // front leaf: the small triangle
  b.u8(1).vec3({}).vec3({}).i32(2).i32(0).i32(1).u8(0).u8(0);  // back leaf: the floor twice
  return b.data;
}

struct MeshRef {
  SimpleCollisionMesh* mesh = new SimpleCollisionMesh();
  ~MeshRef() { mesh->release(); }
  SimpleCollisionMesh* operator->() const { return mesh; }
};

bool load(SimpleCollisionMesh* mesh, const std::string& bytes) {
  io::MemoryStream* stream = streamOf(bytes);
  bool ok = mesh->read(static_cast<io::IMemoryStream*>(stream));
  stream->release();
  return ok;
}

TEST(SimpleCollisionMesh, ResavesByteForByte) {
  MeshRef mesh;
  ASSERT_TRUE(load(mesh.mesh, meshRecord()));
  auto* out = new io::MemoryStream();
  ASSERT_TRUE(mesh->write(static_cast<io::IMemoryStream*>(out)));
  EXPECT_EQ(contentOf(out), meshRecord());
  out->release();
  EXPECT_EQ(mesh->getVertexCount(), 6);
  EXPECT_EQ(mesh->getVertices()[4].word, 1004u);
  EXPECT_EQ(mesh->getFaces()[2].material, 90);
  EXPECT_EQ(mesh->tree().nodeCount(), 2);
}

TEST(SimpleCollisionMesh, BoxAlwaysHoldsTheOrigin) {
  Bytes b;
  b.i32(5).i32(1).vec3({3, 4, 5}).i32(0).i32(0).i32(0).i32(0).i32(0);
  b.vec3({}).vec3({}).i32(0).u8(0).u8(0);
  MeshRef mesh;
  ASSERT_TRUE(load(mesh.mesh, b.data));
  EXPECT_EQ(mesh->getBoundingBox().min, Vec3(0, 0, 0));
  EXPECT_EQ(mesh->getBoundingBox().max, Vec3(3, 4, 5));
}

TEST(SimpleCollisionMesh, SegmentTable) {
  MeshRef mesh;
  ASSERT_TRUE(load(mesh.mesh, meshRecord()));
  struct Case {
    const char* what;
    Vec3 start;
    Vec3 displacement;
    bool hasMaterial;
    int32_t materialIn;
    bool hit;
    int32_t material;
    float y;
  };
  const Case cases[] = {
      {"parallel to the floor", {5, 0, 5}, {3, 0, 3}, false, 0, false, 0, 0},
      {"from behind the floor", {5, -1, 5}, {0, 2, 0}, false, 0, false, 0, 0},
      {"stops above the floor", {5, 3, 5}, {0, -2, 0}, false, 0, false, 0, 0},
      {"material 90 skipped with 0", {0.25f, 10, 0.25f}, {0, -11, 0}, true, 0, true, 1, 0},
      {"material 90 hit with 1", {0.25f, 10, 0.25f}, {0, -11, 0}, true, 1, true, 90, 5},
      {"equal distances: first listed", {5, 10, 5}, {0, -11, 0}, true, 1, true, 1, 0},
      {"box touched only at its top", {5, 5, 5}, {0, -6, 0}, true, 1, true, 1, 0},
  };
  for (const Case& c : cases) {
    Vec3 normal, point;
    float slope = 77.0f, depth = 0.0f, distance = 0.0f;
    int32_t material = c.materialIn;
    bool hit = mesh->intersectLine(false, Mat4::identity(), c.start, c.displacement, normal, point,
                                   slope, depth, distance, c.hasMaterial ? &material : nullptr);
    ASSERT_EQ(hit, c.hit) << c.what;
    EXPECT_EQ(slope, 77.0f) << c.what;  // never written by this mesh
    if (!c.hit) continue;
    EXPECT_EQ(material, c.material) << c.what;
    EXPECT_NEAR(point.y, c.y, 1e-4f) << c.what;
    EXPECT_EQ(normal, Vec3(0, 1, 0)) << c.what;
    EXPECT_NEAR(depth, c.start.y + c.displacement.y - c.y, 1e-4f) << c.what;
    EXPECT_NEAR(distance, -(c.y - (c.start.y + c.displacement.y)), 1e-4f) << c.what;
  }
}

TEST(SimpleCollisionMesh, QueriesInTheOwnersFrame) {
  MeshRef mesh;
  ASSERT_TRUE(load(mesh.mesh, meshRecord()));
  Mat4 transform;
  transform.makeRotationX(90.0f);  // the floor's up turns sideways
  transform.setRow(3, Vec3(100, 0, 0), 1.0f);
  Vec3 up = transform.rotateVector({0, 1, 0});
  Vec3 start = transform.transformPoint({5, 10, 5});
  Vec3 normal, point;
  float slope = 0, depth = 0, distance = 0;
  ASSERT_TRUE(mesh->intersectLine(false, transform, start, up * -11.0f, normal, point, slope,
                                  depth, distance, nullptr));
  Vec3 expected = transform.transformPoint({5, 0, 5});
  EXPECT_NEAR(point.x, expected.x, 1e-3f);
  EXPECT_NEAR(point.y, expected.y, 1e-3f);
  EXPECT_NEAR(point.z, expected.z, 1e-3f);
  EXPECT_NEAR(dot(normal, up), 1.0f, 1e-5f);
}

TEST(SimpleCollisionMesh, CollisionScaleWorksOnTheScaledMesh) {
  MeshRef mesh;
  ASSERT_TRUE(load(mesh.mesh, meshRecord()));
  g_collisionScale = {true, {2, 2, 2}};
  Vec3 normal, point;
  float slope = 0, depth = 0, distance = 0;
  int32_t material = 1;
  // The small triangle now sits at y = 10 over x, z in 0..2.
  bool hit = mesh->intersectLine(false, Mat4::identity(), {1.5f, 20, 0.5f}, {0, -30, 0}, normal,
                                 point, slope, depth, distance, &material);
  g_collisionScale = {};
  ASSERT_TRUE(hit);
  EXPECT_EQ(material, 90);
  EXPECT_NEAR(point.y, 10.0f, 1e-4f);
}

TEST(SimpleCollisionMesh, RefusesBadRecords) {
  std::string good = meshRecord();
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  auto patched = [&](size_t offset, int32_t value) { return patchedInt(good, offset, value); };
  size_t treeStart = 4 + 4 + 6 * 16 + 4 + 3 * 8;
  size_t rootFaces = treeStart + 12 + 3 * 32 + 24;
  const Case cases[] = {
      {"version 4", meshRecord(4), "version 4 is not supported"},
      {"vertex count beyond the record", patched(4, 1 << 28), "bad vertex count"},
      {"negative face count", patched(4 + 4 + 6 * 16, -1), "bad face count"},
      {"face vertex out of range", [&] {
         std::string b = good;
         b[4 + 4 + 6 * 16 + 4] = 6;
         return b;
       }(),
       "face vertex index"},
      {"tree face count beyond the record", patched(treeStart + 8, 1000), "bad collision face count"},
      {"tree node count beyond the record", patched(treeStart + 4, 1 << 20), "more tree nodes"},
      {"fewer nodes announced than present", patched(treeStart + 4, 1), "more tree nodes"},
      {"fewer references announced than present", patched(treeStart, 2), "more face references"},
      {"root lists more references than announced", patched(rootFaces, 5), "face reference"},
      {"truncated", good.substr(0, good.size() - 3), "SimpleCollisionMesh: "},
      {"tree face vertex out of range", patched(treeStart + 12 + 16, 40), "tree face vertex"},
  };
  for (const Case& c : cases) {
    ErrorLog log;
    MeshRef mesh;
    EXPECT_FALSE(load(mesh.mesh, c.bytes)) << c.what;
    EXPECT_TRUE(log.contains(c.message)) << c.what;
    EXPECT_EQ(mesh->getVertexCount(), 0) << c.what;
  }
}

}  // namespace
