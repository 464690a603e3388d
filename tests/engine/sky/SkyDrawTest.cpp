// The sky drawn through the StandardMesh renderer: a "SkyBox" and a "Cloud"
// mesh template, a device renderer over the headless device.
#include "engine/geom/IGeometryTemplateManager.h"
#include "engine/geom/StandardMeshTemplate.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/RenderView.h"
#include "engine/sky/Sky.h"
#include "engine/world/WorldObject.h"
#include "tests/engine/geom/mesh/MeshTestSupport.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::tes2::sky {
namespace {

class SkyDrawTest : public geom::test::MeshTest {
 protected:
  void SetUp() override {
    geom::test::MeshTest::SetUp();
    resetSky();
    view = new RenderView();
    Mat4 camera;
    camera.setRow(3, Vec3(10.0f, 20.0f, 30.0f), 1.0f);
    view->setCameraMatrix(camera);
    content::SmMaterial material;
    material.vertexCount = 36;
    mesh = loadTemplate(content::smFile(9, {{material}}), "Mesh", "box");
    ASSERT_NE(mesh, nullptr);
  }
  void TearDown() override {
    resetSky();
    if (mesh) mesh->release();
    view->release();
    geom::test::MeshTest::TearDown();
  }
  size_t drawsOfOneFrame() {
    renderer->beginScene();
    const size_t mark = control->calls.size();
    sky().render(view);
    renderer->endScene();
    return control->callsFrom(mark, "DrawIndexedPrimitive").size();
  }

  RenderView* view = nullptr;
  geom::StandardMeshTemplate* mesh = nullptr;
};

TEST_F(SkyDrawTest, WithoutASkyBoxNothingIsDrawnEvenWithClouds) {
  geom::g_geometryTemplateManager->addTemplate(mesh, "Cloud");
  sky().initSky();
  sky().addCloud();
  ASSERT_NE(sky().currentCloud()->getGeometry(), nullptr);
  EXPECT_EQ(drawsOfOneFrame(), 0u);
}

TEST_F(SkyDrawTest, BoxThenEveryCloudWithTheStatesRestored) {
  geom::g_geometryTemplateManager->addTemplate(mesh, "SkyBox");
  sky().addCloud();  // no "Cloud" template yet: kept, never drawn
  geom::g_geometryTemplateManager->addTemplate(mesh, "Cloud");
  sky().initSky();
  ASSERT_NE(sky().getSkyBox(), nullptr);
  ASSERT_NE(sky().getView(), nullptr);
  EXPECT_EQ(sky().getView()->getFar(), 40000.0f);
  sky().addCloud();
  sky().addCloud();
  const uint32_t depth = RenderStateCache::getDepth();
  EXPECT_EQ(drawsOfOneFrame(), 3u);  // the box and the two clouds with a mesh
  EXPECT_EQ(RenderStateCache::getDepth(), depth);
  // The sky view follows the camera.
  EXPECT_EQ(sky().getView()->getCameraMatrix().row(3), Vec3(10.0f, 20.0f, 30.0f));
  sky().close();
  EXPECT_EQ(sky().getSkyBox(), nullptr);
  EXPECT_EQ(drawsOfOneFrame(), 0u);
}

TEST_F(SkyDrawTest, TheSunKeepsItsDistanceAlongTheLightDirection) {
  world::test::WorldEnvironment world;
  auto* sun = new world::PlayerObject();
  sun->setName("sun");
  geom::g_geometryTemplateManager->addTemplate(mesh, "SkyBox");
  sky().initSky();
  sky().setSun("sun");
  sky().sunLightDirection = {0.0f, 0.5f, 0.5f};
  drawsOfOneFrame();
  EXPECT_EQ(sun->getPosition(), Vec3(10.0f, 20.0f + 2048.0f, 30.0f + 2048.0f));
  sky().close();  // before the world goes
  EXPECT_TRUE(sun->isStopped());
}

}  // namespace
}  // namespace orka::tes2::sky
