#include "engine/geom/SplitPlaneTree.h"

#include <gtest/gtest.h>

#include "engine/geom/BinaryStream.h"
#include "engine/geom/ICollision.h"
#include "tests/engine/geom/RecordBytes.h"

using namespace orka::tes2;
using namespace orka::tes2::geom;
using namespace orka::tes2::geom::test;

namespace {

// n small horizontal triangles, the i-th around (offset * i) along `along`.
void smallFaces(int n, const Vec3& along, std::vector<CollisionVertex>& vertices,
                std::vector<CollisionFace>& faces) {
  for (int i = 0; i < n; ++i) {
    Vec3 base = along * (static_cast<float>(i) + 0.5f);
    int32_t first = static_cast<int32_t>(vertices.size());
    vertices.push_back({base, 0});
    vertices.push_back({base + Vec3(0.2f, 0, 0), 0});
    vertices.push_back({base + Vec3(0, 0, 0.2f), 0});
    CollisionFace face;
    face.vertex[0] = first;
    face.vertex[1] = first + 1;
    face.vertex[2] = first + 2;
    face.material = i;
    faces.push_back(face);
  }
}

TEST(SplitPlaneTree, LeavesOfNineStayTenSplit) {
  for (int n : {9, 10}) {
    std::vector<CollisionVertex> vertices;
    std::vector<CollisionFace> faces;
    smallFaces(n, {1, 0, 0}, vertices, faces);
    SplitPlaneTree tree;
    tree.buildRoot(vertices, faces);
    EXPECT_EQ(tree.faces()[0].normal, Vec3(0, 1, 0));
    tree.split(vertices, {0, 0, 0}, {12, 1, 1}, {1, 0, 0});
    EXPECT_EQ(tree.nodeCount(), n == 10 ? 2 : 0) << n;
    if (n == 10) {
      // The best plane halves the faces: x = 5.
      EXPECT_EQ(tree.nodes()[0].point, Vec3(5, 0, 0));
      EXPECT_TRUE(tree.nodes()[0].faces.empty());
      EXPECT_EQ(tree.faceReferenceCount(), 10);
    }
  }
}

TEST(SplitPlaneTree, SweepStopsBeyondTheMaximumCorner) {
  std::vector<CollisionVertex> vertices;
  std::vector<CollisionFace> faces;
  smallFaces(10, {0, 1, 0}, vertices, faces);  // y = 0.5 .. 9.5
  SplitPlaneTree tree;
  tree.buildRoot(vertices, faces);
  // The first candidate (0, 2, 0) already lies beyond x = -10: only y = 2 is tried.
  ASSERT_TRUE(tree.split(vertices, {-50, 2, -50}, {-10, 40, -10}, {0, 1, 0}));
  EXPECT_EQ(tree.nodes()[0].point, Vec3(0, 2, 0));
  EXPECT_EQ(tree.nodes()[0].normal, Vec3(0, 1, 0));
}

TEST(SplitPlaneTree, FacesNoPlaneSeparatesStayOneLeaf) {
  // Ten copies of one large triangle: every plane cuts all of them.
  std::vector<CollisionVertex> vertices = {{{0, 0, 0}, 0}, {{0, 0, 50}, 0}, {{50, 0, 0}, 0}};
  std::vector<CollisionFace> faces(10);
  for (auto& f : faces) f.vertex[0] = 0, f.vertex[1] = 1, f.vertex[2] = 2;
  SplitPlaneTree tree;
  tree.buildRoot(vertices, faces);
  for (int pass = 0; pass < 40; ++pass) tree.split(vertices, {0, 0, 0}, {50, 0, 50}, {1, 0, 0});
  EXPECT_EQ(tree.nodeCount(), 0);
  EXPECT_EQ(tree.faceReferenceCount(), 10);
}

TEST(SplitPlaneTree, CollectListsEachFacingFaceOnce) {
  // A face straddling the plane sits in both leaves.
  std::vector<CollisionVertex> vertices;
  std::vector<CollisionFace> faces;
  smallFaces(10, {1, 0, 0}, vertices, faces);
  vertices.push_back({{0, 0, 0}, 0});
  vertices.push_back({{10, 0, 0}, 0});
  vertices.push_back({{0, 0, 1}, 0});
  CollisionFace wide;
  wide.vertex[0] = 30, wide.vertex[1] = 31, wide.vertex[2] = 32;
  faces.push_back(wide);
  SplitPlaneTree tree;
  tree.buildRoot(vertices, faces);
  ASSERT_TRUE(tree.split(vertices, {0, 0, 0}, {12, 1, 1}, {1, 0, 0}));
  std::vector<const CollisionFace*> out;
  g_collisionFacesHandedOut = 0;
  tree.collect(out, {0, 5, 0}, {10, -5, 0});  // downward: every face faces it
  EXPECT_EQ(out.size(), 11u);
  EXPECT_EQ(g_collisionFacesHandedOut, 11);
  out.clear();
  tree.collect(out, {0, -5, 0}, {10, 5, 0});  // upward: none faces it
  EXPECT_TRUE(out.empty());
}

TEST(SplitPlaneTree, ReadsADeepTreeWithoutRecursion) {
  // A chain of 200,000 front children, each an empty inner node.
  const int depth = 200000;
  Bytes b;
  b.i32(0).i32(depth).i32(0);
  for (int i = 0; i <= depth; ++i) {
    b.vec3({}).vec3({0, 1, 0}).i32(0);
    b.u8(i < depth ? 1 : 0);
  }
  for (int i = 0; i <= depth; ++i) b.u8(0);  // every back byte
  io::MemoryStream* stream = streamOf(b.data);
  BinaryReader in(static_cast<io::IMemoryStream*>(stream));
  SplitPlaneTree tree;
  EXPECT_TRUE(tree.read(in)) << in.error();
  EXPECT_EQ(tree.nodeCount(), depth);
  std::vector<const CollisionFace*> out;
  tree.collect(out, {0, 1, 0}, {0, -1, 0});
  stream->release();
}

}  // namespace
