// The StandardMesh renderer's lists, phases and skinning shader.
#include <fstream>
#include <iterator>

#include "MeshTestSupport.h"
#include "engine/core/Debug.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/StandardMeshGeometry.h"
#include "engine/geom/StandardMeshRenderer.h"
#include "engine/geom/StandardMeshTemplate.h"
#include "engine/rend/IShaderProgram.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/RenderView.h"
#include "engine/rend_dx8/ShaderProgramCache.h"
#include "tests/common/BuildPaths.h"

namespace orka::tes2::geom::test {
namespace {

// Stands for an animated mesh geometry: records what is bound when it draws.
class AnimatedStandIn final : public RefCounted<IStandardMeshDrawable> {
 public:
  IBase* queryInterface(InterfaceId) override { return this; }
  int draw(IRenderView*, IRenderContext*) override {
    boundAtDraw = RenderStateCache::vertexShaderBinding().object;
    ++draws;
    return 0;
  }
  uint8_t getAlpha() override { return 255; }
  bool hasOwnFieldOfView() override { return false; }
  int32_t getTransparencyClass() override { return 1; }
  void loadObjectLightmap() override {}
  void unloadObjectLightmap() override {}
  IShaderProgram* boundAtDraw = nullptr;
  int draws = 0;
};

class RendererListsTest : public MeshTest {
 protected:
  void SetUp() override {
    MeshTest::SetUp();
    view = new RenderView();
    writeFile("StandardMesh/mesh.tsh", "subshader \"glass\" \"StandardMesh\" { transparent true; }\n");
    SmMaterial lit, glass;
    lit.vertexCount = glass.vertexCount = 200;
    glass.name = "glass";
    classTwo = loadTemplate(smFile(9, {{lit, glass}}), "ClassTwo", "mesh");
    plain = loadTemplate(smFile(9, {{lit}}), "Plain", "plain");
    ASSERT_TRUE(classTwo && plain);
  }
  void TearDown() override {
    if (classTwo) classTwo->release();
    if (plain) plain->release();
    view->release();
    MeshTest::TearDown();
  }
  RenderView* view = nullptr;
  StandardMeshTemplate* classTwo = nullptr;
  StandardMeshTemplate* plain = nullptr;
};

TEST_F(RendererListsTest, QueueingSortsByAlphaFieldOfViewAndTransparencyClass) {
  const struct {
    const char* what;
    bool classTwo;
    uint8_t alpha;
    bool fieldOfView;
    size_t opaque, translucent, own;
  } cases[] = {
      {"alpha 128, class 2: translucent only", true, 128, false, 0, 1, 0},
      {"class 2 at alpha 255: both phases", true, 255, false, 1, 1, 0},
      {"class 1 opaque", false, 255, false, 1, 0, 0},
      {"own field of view", false, 255, true, 0, 0, 1},
      {"alpha below 255 before field of view", false, 200, true, 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* g = static_cast<StandardMeshGeometry*>((c.classTwo ? classTwo : plain)->createGeometry());
    g->setAlpha(c.alpha);
    if (c.fieldOfView) g->setFieldOfView(1.2f);
    // As the object drawer calls it: through the geometry component, sorted by the transparency class.
    IGeometry* component = g;
    EXPECT_EQ(component->getSortKind(), c.classTwo ? 2 : 1);
    component->drawGeometry(view, nullptr);
    EXPECT_EQ(meshRenderer->opaqueCount(), c.opaque);
    EXPECT_EQ(meshRenderer->translucentCount(), c.translucent);
    EXPECT_EQ(meshRenderer->ownFieldOfViewCount(), c.own);
    g->release();  // leaves every list
    EXPECT_EQ(meshRenderer->opaqueCount() + meshRenderer->translucentCount() + meshRenderer->ownFieldOfViewCount(), 0u);
  }
}

TEST_F(RendererListsTest, SkinningShaderIsMadeOnceAndBoundAroundTheAnimatedList) {
  auto* animated = new AnimatedStandIn();
  meshRenderer->queueAnimatedGeometry(animated, view, nullptr);
  meshRenderer->drawOpaque(false);
  ASSERT_EQ(programRequests(), std::vector<std::string>{"Shaders/SkinningShader2Bones 8407121"});
  ASSERT_NE(meshRenderer->getSkinningShader(), nullptr);
  EXPECT_EQ(animated->draws, 1);
  EXPECT_EQ(static_cast<IBase*>(animated->boundAtDraw), meshRenderer->getSkinningShader());
  EXPECT_EQ(RenderStateCache::vertexShaderBinding().object, nullptr);
  meshRenderer->drawOwnFieldOfView(false);
  EXPECT_EQ(programRequests().size(), 1u);
  animated->release();
}

TEST_F(RendererListsTest, NoSkinningShaderWhenForcedToSoftwareOrWhenItCannotBeMade) {
  g_forceSwSkinning = true;
  meshRenderer->drawOpaque(false);
  EXPECT_TRUE(programRequests().empty());
  EXPECT_EQ(meshRenderer->getSkinningShader(), nullptr);

  g_forceSwSkinning = false;
  programsAvailable() = false;
  meshRenderer->drawOpaque(false);
  meshRenderer->drawOwnFieldOfView(false);
  meshRenderer->drawOpaque(false);
  EXPECT_EQ(programRequests().size(), 3u);  // tried again at the next draw
  // Reported once, not at every draw: each report is an error report.
  EXPECT_EQ(tes2::test::countLog("Shaders/SkinningShader2Bones vertex shader not created"), 1);
  EXPECT_EQ(meshRenderer->getSkinningShader(), nullptr);

  programsAvailable() = true;
  meshRenderer->drawOpaque(false);
  EXPECT_EQ(programRequests().size(), 4u);
  EXPECT_NE(meshRenderer->getSkinningShader(), nullptr);
}

// A device without vertex shaders: nothing is asked of the program cache, and
// one plain log line (no error report) says animated meshes skin in software.
class NoVertexShaderListsTest : public RendererListsTest {
 protected:
  void adjustAdapter() override { control->adapter.caps.VertexShaderVersion = 0; }
};

TEST_F(NoVertexShaderListsTest, AnimatedMeshesSkinInSoftwareWithOneLogLine) {
  auto* animated = new AnimatedStandIn();
  for (int frame = 0; frame < 3; ++frame) {
    meshRenderer->queueAnimatedGeometry(animated, view, nullptr);
    meshRenderer->drawOpaque(false);
    meshRenderer->drawOwnFieldOfView(false);
  }
  EXPECT_TRUE(programRequests().empty());
  EXPECT_EQ(meshRenderer->getSkinningShader(), nullptr);
  EXPECT_EQ(animated->draws, 3);
  EXPECT_EQ(animated->boundAtDraw, nullptr);
  int lines = 0;
  for (const tes2::test::LogLine& line : tes2::test::capturedLog()) {
    EXPECT_NE(line.level, tes2::DTError) << line.text;
    lines += line.text == "No vertex shaders on this device: animated meshes are skinned in software";
  }
  EXPECT_EQ(lines, 1);
  animated->release();
}

TEST_F(RendererListsTest, TheShippedSkinningShaderAssemblesForItsVertexFormat) {
  std::ifstream in(std::string(MESH_MODS_DIR) + "/Shaders/SkinningShader2Bones.vs", std::ios::binary);
  ASSERT_TRUE(in);
  writeFile("Shaders/SkinningShader2Bones.vs", std::string(std::istreambuf_iterator<char>(in), {}));
  ShaderProgramCache cache(*renderer);
  IShaderProgram* program = cache.createVertexShader("Shaders/SkinningShader2Bones", {0x804851});
  ASSERT_NE(program, nullptr);
  EXPECT_FALSE(program->getFunctionTokens().empty());
  EXPECT_EQ(program->getHandle() & 1, 1u);  // a device program
  program->release();
}

TEST_F(RendererListsTest, ImmediateModeDrawsTheQueuedListsInOneStateBlock) {
  auto* g = static_cast<StandardMeshGeometry*>(plain->createGeometry());
  renderer->beginScene();
  meshRenderer->beginImmediate(view, true);
  EXPECT_EQ(RenderStateCache::getDepth(), 2u);
  g->render(view, nullptr);
  const size_t mark = control->calls.size();
  meshRenderer->flushImmediate();
  EXPECT_EQ(control->callsFrom(mark, "DrawIndexedPrimitive").size(), 1u);
  EXPECT_EQ(RenderStateCache::getDepth(), 1u);
  EXPECT_EQ(meshRenderer->opaqueCount(), 0u);
  renderer->endScene();
  g->release();
}

TEST_F(RendererListsTest, StatesOffDrawsEveryListInsideOneFrame) {
  auto* g = static_cast<StandardMeshGeometry*>(classTwo->createGeometry());
  g->render(view, nullptr);
  renderer->beginScene();
  const size_t mark = control->calls.size();
  meshRenderer->drawAllStatesOff();
  renderer->endScene();
  // The opaque material in the opaque phase, the see-through one in the translucent phase, no state changes.
  EXPECT_EQ(control->callsFrom(mark, "DrawIndexedPrimitive").size(), 2u);
  EXPECT_TRUE(control->callsFrom(mark, "SetRenderState(137").empty());
  EXPECT_EQ(meshRenderer->opaqueCount() + meshRenderer->translucentCount(), 0u);
  g->release();
}

}  // namespace
}  // namespace orka::tes2::geom::test
