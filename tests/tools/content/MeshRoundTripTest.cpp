// Mesh files from the content writers loaded by the engine's templates: the
// standard mesh with its collision lods, drawn lods, shadow lods and portal,
// and the tree mesh with its ranges and collision mesh.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/geom/ICollision.h"
#include "engine/geom/StandardMeshTemplate.h"
#include "engine/geom/TreeMeshTemplate.h"
#include "engine/io/MemoryStream.h"
#include "engine/rend/IBlocks.h"
#include "tests/engine/geom/mesh/MeshTestSupport.h"
#include "tools/content/StandardMeshFile.h"
#include "tools/content/TreeMeshFile.h"

namespace orka::tes2::geom::test {
namespace {

using content::CollisionMeshDef;
using content::SmLod;
using content::SmMaterial;
using content::StandardMeshFile;

// A fan of triangles round the origin, its vertices numbered into u.
SmMaterial fan(const std::string& name, int triangles) {
  SmMaterial m;
  m.name = name;
  m.vertexCount = uint32_t(triangles + 2);
  m.indexCount = uint32_t(triangles * 3);
  for (uint32_t v = 0; v < m.vertexCount; ++v)
    m.vertices.insert(m.vertices.end(), {std::cos(float(v)), 0.5f, std::sin(float(v)), 0, 1, 0, float(v), 0.25f});
  for (int t = 0; t < triangles; ++t) m.indexes.insert(m.indexes.end(), {0, uint16_t(t + 1), uint16_t(t + 2)});
  return m;
}

CollisionMeshDef box(float half) {
  CollisionMeshDef mesh;
  mesh.vertices = {{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}};
  mesh.triangles = {{{0, 1, 2}, 3}, {{0, 2, 3}, 3}};
  return mesh;
}

class MeshRoundTrip : public MeshTest {};

TEST_F(MeshRoundTrip, StandardMeshesLoadWithEverySection) {
  struct Case {
    const char* what;
    uint32_t version;
    int lods;        // ten is the most a mesh keeps
    int materials;   // a lod
    int collisions;  // collision lods
    bool lightmap, shadows, portal;
  };
  const Case cases[] = {
      {"version 8, one lod", 8, 1, 1, 0, false, false, false},
      {"version 9 with shadows and portal", 9, 2, 3, 1, false, true, true},
      {"version 10 lightmapped with collision", 10, 1, 2, 2, true, false, false},
      {"ten lods of eight materials", 10, 10, 8, 3, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StandardMeshFile file;
    file.version = c.version;
    file.min = {-2, 0, -3};
    file.max = {2, 4, 3};
    file.lightmap = c.lightmap;
    for (int i = 0; i < c.collisions; ++i) file.collisions.push_back(box(float(i + 1)));
    for (int l = 0; l < c.lods; ++l) {
      SmLod lod;
      for (int m = 0; m < c.materials; ++m) lod.push_back(fan("lod" + std::to_string(l) + "_" + std::to_string(m), 200 - l));
      file.lods.push_back(lod);
    }
    if (c.shadows) file.shadows = {{fan("shadow", 4)}};
    file.portal = c.portal;
    StandardMeshTemplate* t = loadTemplate(file.bytes());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getVersion(), c.version);
    EXPECT_EQ(t->hasObjectLightmap(), c.lightmap);
    EXPECT_FLOAT_EQ(t->getBounds().min.z, -3.0f);
    EXPECT_FLOAT_EQ(t->getBounds().max.y, 4.0f);
    // A lightmapped mesh keeps its first lod only.
    ASSERT_EQ(t->getLodCount(), c.lightmap ? 1 : c.lods);
    for (int l = 0; l < t->getLodCount(); ++l) {
      ASSERT_EQ(t->getLods()[size_t(l)].size(), size_t(c.materials)) << l;
      const StandardMeshMaterial& read = *t->getLods()[size_t(l)][0];
      const SmMaterial& written = file.lods[size_t(l)][0];
      EXPECT_EQ(read.name, written.name);
      EXPECT_EQ(read.vertexCount, written.vertexCount);
      EXPECT_EQ(read.indexCount, written.indexCount);
      const std::vector<uint8_t> vertices = blockBytes(read.vertexBlock, uint32_t(written.vertices.size() * 4));
      ASSERT_EQ(vertices.size(), written.vertices.size() * 4);
      EXPECT_EQ(std::memcmp(vertices.data(), written.vertices.data(), vertices.size()), 0);
    }
    ASSERT_EQ(t->getCollisionMeshes().size(), size_t(c.collisions));
    for (int i = 0; i < c.collisions; ++i) {
      ICollisionMesh* mesh = t->getCollisionMeshes()[size_t(i)].second;
      ASSERT_NE(mesh, nullptr);
      EXPECT_EQ(mesh->getFaceCount(), 2);
      EXPECT_FLOAT_EQ(mesh->getVertices()[2].position.x, float(i + 1));
      EXPECT_EQ(mesh->getFaces()[1].material, 3);
    }
    EXPECT_EQ(t->getShadowLods().size(), c.shadows ? 1u : 0u);
    EXPECT_EQ(t->getPortalMesh() != nullptr, c.portal);
    t->release();
  }
}

TEST_F(MeshRoundTrip, TreeMeshesReadTheirRangesVerticesAndCollision) {
  struct Case {
    const char* what;
    int views;
    int leaves;  // leaf quads a view
    bool collision;
  };
  const Case cases[] = {{"one view, no collision", 1, 1, false},
                        {"eight views with a trunk collision mesh", 8, 30, true},
                        {"the most vertices sixteen-bit indexes reach", 1, 16383, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    content::TreeFile file;
    file.views = c.views;
    file.vertexList.clear();
    file.indexes.clear();
    for (int q = 0; q < c.leaves; ++q) {
      const auto base = uint16_t(file.vertexList.size());
      for (int k = 0; k < 4; ++k) {
        content::TreeVertex v;
        v.position = {float(k & 1), float(q % 10), float(k >> 1)};
        v.u = float(k & 1);
        v.v = float(k >> 1);
        file.vertexList.push_back(v);
      }
      file.indexes.insert(file.indexes.end(), {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 1),
                                               uint16_t(base + 3), uint16_t(base + 2)});
    }
    // Per-view lists repeat their block once a view: the leaves' block is all of them.
    const std::vector<uint16_t> block = file.indexes;
    for (int v = 1; v < c.views; ++v) file.indexes.insert(file.indexes.end(), block.begin(), block.end());
    const int triangles = c.leaves * 2;
    file.lists[0] = {{0, triangles, "leaves"}};
    file.lists[1] = {{0, 1, "bark"}};
    file.lists[2] = {};
    file.lists[3] = {};
    if (c.collision) file.collision = box(0.5f);
    io::MemoryStream* stream = new io::MemoryStream();
    const std::string bytes = file.bytes();
    stream->write(bytes.data(), uint32_t(bytes.size()));
    stream->seek(0, 0);
    auto* t = static_cast<TreeMeshTemplate*>(
        static_cast<IGeometryTemplate*>(g_classManager->createInstance(CLSID_TreeMeshTemplate, IID_IGeometryTemplate, nullptr)));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->read(static_cast<io::IMemoryStream*>(stream)));
    stream->release();
    EXPECT_EQ(t->getBillboardViews(), uint32_t(c.views));
    EXPECT_EQ(t->getIndexCount(), uint32_t(file.indexes.size()));
    ASSERT_EQ(t->getRanges(TreeMeshTemplate::ViewRanges).size(), 1u);
    EXPECT_EQ(t->getRanges(TreeMeshTemplate::ViewRanges)[0].triangleCount, uint32_t(triangles));
    EXPECT_EQ(t->getRanges(TreeMeshTemplate::TrunkRanges)[0].textureName, "bark");
    EXPECT_EQ(t->getCollisionMesh() != nullptr, c.collision);
    if (c.collision) {
      EXPECT_EQ(t->getCollisionMesh()->getFaceCount(), 2);
    }
    t->release();
  }
}

}  // namespace
}  // namespace orka::tes2::geom::test
