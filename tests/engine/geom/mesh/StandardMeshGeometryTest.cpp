// Per-object standard mesh geometry: lod choice, culling, brightness, scale
// and its script line, and the collision faces.
#include <cmath>

#include "MeshTestSupport.h"
#include "engine/core/Mat4.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/MeshModule.h"
#include "engine/geom/NullTerrain.h"
#include "engine/geom/StandardMeshGeometry.h"
#include "engine/geom/StandardMeshRenderer.h"
#include "engine/geom/StandardMeshTemplate.h"
#include "engine/io/MemoryStream.h"
#include "engine/rend/RenderView.h"

namespace orka::tes2::geom::test {
namespace {

class FadeTerrain final : public RefCounted<TerrainDefaults> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_ITerrain ? this : nullptr;
  }
  float getShadowBorderFadeTime() override { return 0.5f; }
};

SmLod lodOf(uint32_t vertices) {
  SmMaterial m;
  m.vertexCount = vertices;
  return {m};
}

class StandardMeshGeometryTest : public MeshTest {
 protected:
  void SetUp() override {
    MeshTest::SetUp();
    view = new RenderView();
  }
  void TearDown() override {
    view->release();
    MeshTest::TearDown();
  }
  // A template of three lods at 10, 50 and 100 with its box's half size.
  StandardMeshTemplate* threeLods(float half) {
    StandardMeshTemplate* t = loadTemplate(smFile(9, {lodOf(300), lodOf(200), lodOf(150)}, {}, false, true, half));
    if (t) {
      t->setLodDistance(0, 10.0f);
      t->setLodDistance(1, 50.0f);
      t->setLodDistance(2, 100.0f);
    }
    return t;
  }
  StandardMeshGeometry* geometryOf(StandardMeshTemplate* t) {
    return static_cast<StandardMeshGeometry*>(t->createGeometry());
  }
  // The lod drawn for an object at distance d along x (-1: not drawn).
  int lodAt(StandardMeshGeometry* g, float d) {
    Mat4 placed;
    placed.setRow(3, Vec3(d, 0, 0), 1.0f);
    g->setTransform(&placed);
    return g->draw(view, nullptr);
  }
  RenderView* view = nullptr;
};

TEST_F(StandardMeshGeometryTest, DistancePicksTheLod) {
  StandardMeshTemplate* t = threeLods(0.0f);
  ASSERT_NE(t, nullptr);
  StandardMeshGeometry* g = geometryOf(t);
  ASSERT_NE(g, nullptr);
  const struct {
    float distance;
    int lod;
  } cases[] = {{5.0f, 0}, {60.0f, 1}, {1000.0f, 2}, {20.0f, 0}, {100.5f, 2}};
  for (const auto& c : cases) EXPECT_EQ(lodAt(g, c.distance), c.lod) << c.distance;
  // An own field of view always draws lod 0 and is never culled.
  g->setFieldOfView(1.0f);
  EXPECT_EQ(lodAt(g, 1000.0f), 0);
  g->release();
  t->release();
}

TEST_F(StandardMeshGeometryTest, SmallObjectsPastTheLastDistanceAreCulled) {
  // Radius 2 (box half size 2 / sqrt 3), globalLodRadius 10, scale factor 1, cull factor 2: s = 1.
  StandardMeshTemplate* t = threeLods(2.0f / std::sqrt(3.0f));
  ASSERT_NE(t, nullptr);
  t->setCullFactor(2.0f);
  renderer->setGlobalLodRadius(10.0f);
  StandardMeshGeometry* g = geometryOf(t);
  EXPECT_NEAR(g->getRadius(), 2.0f, 1e-5f);
  EXPECT_EQ(lodAt(g, 111.8f), 2);
  EXPECT_EQ(lodAt(g, 111.9f), -1);
  // A lightmapped template would still draw lod 0 nearer in; animated ones never cull (not this class).
  g->release();
  t->release();
}

TEST_F(StandardMeshGeometryTest, BrightnessFadesOverTheTerrainsFadeTime) {
  StandardMeshTemplate* t = threeLods(1.0f);
  StandardMeshGeometry* g = geometryOf(t);
  // The null terrain's fade time is 0: the target is taken at once.
  setTerrain(nullptr);
  g->updateBrightness(100.0f, 0.25f);
  EXPECT_EQ(g->getBrightness(), 100.0f);

  setTerrain(new FadeTerrain());
  g->updateBrightness(255.0f, -1.0f);
  EXPECT_EQ(g->getBrightness(), 255.0f);
  g->updateBrightness(100.0f, -1.0f);
  EXPECT_EQ(g->getBrightness(), 100.0f);
  g->updateBrightness(200.0f, 0.25f);
  EXPECT_EQ(g->getBrightness(), 150.0f);
  g->updateBrightness(0.0f, 2.0f);  // more than the fade time: all the way
  EXPECT_EQ(g->getBrightness(), 0.0f);
  g->release();
  t->release();
}

TEST_F(StandardMeshGeometryTest, ScaleRescalesTheBoxAndWritesItsScriptLine) {
  StandardMeshTemplate* t = threeLods(1.0f);
  StandardMeshGeometry* g = geometryOf(t);
  auto script = [&] {
    auto* out = new io::MemoryStream();
    EXPECT_TRUE(g->writeScript(static_cast<io::IStream*>(out)));
    std::string text(reinterpret_cast<const char*>(out->getBuffer()), out->getSize());
    out->release();
    return text;
  };
  EXPECT_EQ(script(), "");
  g->setScale(Vec3(1.5f, 1.0f, 1.0f));
  EXPECT_EQ(script(), "Object.geometry.scale 1.5/1/1\n");
  EXPECT_EQ(g->getBoundingBox().max.x, 1.5f);
  EXPECT_EQ(g->getBoundingBox().min.y, -1.0f);
  g->setScale(Vec3(0.1f, 2.0f, 1.0f));
  EXPECT_EQ(script(), "Object.geometry.scale 0.1/2/1\n");
  EXPECT_FLOAT_EQ(g->getBoundingBox().max.x, 0.1f);
  g->release();
  t->release();
}

TEST_F(StandardMeshGeometryTest, ShadowAndVisibilityContextsDrawAtOnce) {
  SmMaterial a, b, fade, shadowNear, shadowFar;
  a.vertexCount = b.vertexCount = fade.vertexCount = 200;
  fade.flags = c_fadeInMaterial;
  shadowNear.vertexCount = 30;
  shadowFar.vertexCount = 12;
  StandardMeshTemplate* t = loadTemplate(smFile(9, {{a, b, fade}}, {{shadowFar}, {shadowNear}}));
  ASSERT_NE(t, nullptr);
  StandardMeshGeometry* g = geometryOf(t);
  renderer->beginScene();
  auto drawsOf = [&](IRenderContext* context) {
    const size_t mark = control->calls.size();
    g->render(view, context);
    return control->callsFrom(mark, "DrawIndexedPrimitive");
  };
  IRenderContext* shadow = renderContext(c_shadowContext);
  EXPECT_TRUE(drawsOf(shadow).empty());  // no dynamic shadow
  t->setHasDynamicShadow(true);
  // The last shadow lod: the first one in the file.
  EXPECT_EQ(drawsOf(shadow), std::vector<std::string>{"DrawIndexedPrimitive(4, 0, 12, 0, 1)"});
  EXPECT_EQ(meshRenderer->opaqueCount() + meshRenderer->translucentCount(), 0u);  // drawn, not queued
  const size_t mark = control->calls.size();
  g->draw(view, renderContext(c_visibilityContext));
  EXPECT_EQ(control->callsFrom(mark, "DrawIndexedPrimitive").size(), 2u);  // lod 0 without the fade-in material
  renderer->endScene();
  g->release();
  t->release();
}

// A .sm file whose one collision lod is a simple collision mesh of one triangle.
std::string fileWithCollision() {
  SmWriter w;
  w.header(9).u32(1).u32(1).u32(0xeb97c2fa);
  auto vec3 = [&](float x, float y, float z) { w.f32(x).f32(y).f32(z); };
  auto u16 = [&](uint16_t v) { w.bytes(std::string{char(v & 0xFF), char(v >> 8)}); };
  w.u32(5).u32(3);
  vec3(0, 0, 0), w.u32(0), vec3(0, 0, 4), w.u32(0), vec3(4, 0, 0), w.u32(0);
  w.u32(1), u16(0), u16(1), u16(2), u16(90);
  w.u32(1).u32(1).u32(1);
  vec3(0, 1, 0), w.u32(0).u32(0).u32(1).u32(2).u32(90);
  vec3(0, 2, 0), vec3(0, 1, 0), w.u32(0);
  w.bytes(std::string{char(0), char(1)});
  vec3(0, 0, 0), vec3(0, 0, 0), w.u32(1).u32(0), w.bytes(std::string(2, '\0'));
  SmMaterial m;
  m.vertexCount = 200;
  w.lods({{m}}).u32(0).u32(0);
  return w.out;
}

TEST_F(StandardMeshGeometryTest, CollisionLodsAnswerQueriesAndDrawAsADebugView) {
  StandardMeshTemplate* t = loadTemplate(fileWithCollision());
  ASSERT_NE(t, nullptr);
  StandardMeshGeometry* g = geometryOf(t);
  EXPECT_EQ(g->getLodCount(), 1);
  EXPECT_EQ(g->getVertexCount(), 3);
  EXPECT_EQ(g->getFaceCount(), 1);
  Vec3 normal, point;
  float slope = 0, depth = 0, distance = 0;
  EXPECT_TRUE(g->intersectLine(false, Mat4(), Vec3(1, 5, 1), Vec3(0, -10, 0), normal, point, slope, depth, distance,
                               nullptr));
  EXPECT_FLOAT_EQ(point.y, 0.0f);

  renderer->beginScene();
  g_drawCollisionLods = 0;
  size_t mark = control->calls.size();
  g->draw(view, nullptr);
  EXPECT_EQ(control->callsFrom(mark, "DrawIndexedPrimitive"),
            std::vector<std::string>{"DrawIndexedPrimitive(4, 0, 3, 0, 1)"});
  ASSERT_NE(t->collisionDebugBlocks().indexes, nullptr);
  EXPECT_EQ(t->collisionDebugBlocks().indexCount, 3u);
  g_drawCollisionLods = 1;  // past the collision lods: nothing
  mark = control->calls.size();
  g->draw(view, nullptr);
  EXPECT_TRUE(control->callsFrom(mark, "DrawIndexedPrimitive").empty());
  g_drawCollisionLods = -1;
  renderer->endScene();
  g->release();
  t->release();
}

TEST_F(StandardMeshGeometryTest, CollisionFacesAndRegistrationMessages) {
  StandardMeshTemplate* t = threeLods(1.0f);
  StandardMeshGeometry* g = geometryOf(t);
  EXPECT_EQ(meshRenderer->registeredCount(), 1u);
  auto* mesh = static_cast<ICollisionMesh*>(g->queryInterface(IID_ICollisionMesh));
  EXPECT_EQ(mesh->getLodCount(), 0);
  EXPECT_EQ(mesh->getVertexCount(), 0);
  mesh->setLod(3);
  EXPECT_TRUE(logged("Cannot set lod 3 that exceeds the total number of lods 0"));
  Vec3 normal, point;
  float slope = 0, depth = 0, distance = 0;
  EXPECT_FALSE(g->intersectLine(false, Mat4(), Vec3(0, 5, 0), Vec3(0, -10, 0), normal, point, slope, depth, distance,
                                nullptr));
  EXPECT_EQ(g->getPolygonCount(), 1);  // the template's portal
  EXPECT_EQ(g->draw(view, renderContext(0x1234)), 0);
  EXPECT_TRUE(logged("4660 Context not implemented"));
  g->release();
  EXPECT_EQ(meshRenderer->registeredCount(), 0u);
  meshRenderer->removeGeometry(g);
  EXPECT_TRUE(logged("Couldn't find StandardMesh in list"));

  IMemoryPool* pool = g_standardMeshGeometryPool;
  g_standardMeshGeometryPool = nullptr;
  EXPECT_EQ(t->createGeometry(), nullptr);
  EXPECT_TRUE(logged("mem err"));
  g_standardMeshGeometryPool = pool;
  t->release();
}

}  // namespace
}  // namespace orka::tes2::geom::test
