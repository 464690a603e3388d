#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ToolTestSupport.h"
#include "engine/geom/NullTerrain.h"
#include "engine/io/InputState.h"
#include "engine/world/Camera.h"
#include "engine/world/Player.h"

namespace orka::tes2::tool::test {
namespace {

using namespace world;

class FlatTerrain final : public geom::TerrainDefaults {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  IBase* queryInterface(InterfaceId) override { return nullptr; }
  float getHeight(float, float) override { return height; }
  float height = -100.0f;
};

class LocalPlayer final : public Player {
 public:
  ~LocalPlayer() override = default;
  bool isRemote() override { return remote; }
  bool remote = false;
};

class CameraTest : public ToolFolderTest {
 protected:
  void SetUp() override {
    ToolFolderTest::SetUp();
    geom::gTerrain = &m_terrain;
  }
  void TearDown() override {
    if (m_car) m_car->destroy();
    geom::gTerrain = nullptr;
    ToolFolderTest::TearDown();
  }
  // A still vehicle of radius 10 with the camera at its centre.
  CameraObjectImpl* makeCamera(const std::string& cameraLines = "") {
    run("ObjectTemplate.create SimpleObject hull\nObjectTemplate.create Camera cam\n" + cameraLines +
        "\nObjectTemplate.create Bundle car\n"
        "ObjectTemplate.addTemplate hull\nObjectTemplate.setPosition 0/0/10\n"
        "ObjectTemplate.addTemplate hull\nObjectTemplate.setPosition 0/0/-10\nObjectTemplate.addTemplate cam\n");
    m_car = g_objectTemplateManager->findTemplate("car")->createObject();
    m_car->start();
    IObject* part = m_car->getFirstChild();
    while (part && !part->queryInterface(IID_ICamera)) part = part->getNextSibling();
    return static_cast<CameraObjectImpl*>(part);
  }

  FlatTerrain m_terrain;
  IObject* m_car = nullptr;
};

TEST_F(CameraTest, ModesFollowTheTemplateFlags) {
  CameraObjectImpl* camera = makeCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->getViewMode(), CVMInside);
  EXPECT_FALSE(camera->setViewMode(5, 0, false));
  EXPECT_FALSE(camera->setViewMode(CVMTrace, 0, false));
  EXPECT_TRUE(camera->setViewMode(CVMChase, 0, false));
  EXPECT_TRUE(camera->setViewMode(0, 0, true));
  EXPECT_EQ(camera->getViewMode(), CVMInside);
  EXPECT_TRUE(camera->getUseOutsideHudOffset());
  EXPECT_TRUE(camera->restorePreviousViewMode());
  EXPECT_EQ(camera->getViewMode(), CVMChase);
}

TEST_F(CameraTest, ChaseSettlesBehindAndAboveButNotUnderTheTerrain) {
  CameraObjectImpl* camera = makeCamera();
  ASSERT_NEAR(m_car->getRadius(), 10.0f, 1e-4f);
  LocalPlayer player;
  m_car->handleEvent(2, reinterpret_cast<intptr_t>(static_cast<IPlayer*>(&player)));
  ASSERT_TRUE(camera->isLocalPlayerInside());
  ASSERT_TRUE(camera->setViewMode(CVMChase, 0, false));
  Mat4 view;
  camera->computeView(0.1f, view);
  // The first frame moves 1 - e^-0.2 of the way.
  float k = 1.0f - std::exp(-0.2f);
  EXPECT_NEAR(view.row(3).z, -12.0f * k, 1e-3f);
  for (int i = 0; i < 200; ++i) camera->computeView(0.1f, view);
  EXPECT_NEAR(view.row(3).z, -12.0f, 1e-3f);
  EXPECT_NEAR(view.row(3).y, 3.6f, 1e-3f);
  EXPECT_GT(view.row(2).z, 0.9f);  // looking at the vehicle

  m_terrain.height = 5.0f;
  for (int i = 0; i < 5; ++i) camera->computeView(0.1f, view);
  EXPECT_NEAR(view.row(3).y, 6.0f, 1e-4f);

  // A remote player does not count as inside after the reset.
  m_car->handleEvent(3, 0);
  player.remote = true;
  m_car->handleEvent(2, reinterpret_cast<intptr_t>(static_cast<IPlayer*>(&player)));
  EXPECT_FALSE(camera->isLocalPlayerInside());
}

TEST_F(CameraTest, TimedExternalViewEndsAfterItsTimeOrOnUse) {
  CameraObjectImpl* camera = makeCamera("ObjectTemplate.CVMExternTrace 1");
  Mat4 outside;
  outside.setRow(3, {5.0f, 5.0f, 5.0f}, 1.0f);
  camera->showExternalView(outside, 5.0f);
  ASSERT_EQ(camera->getViewMode(), CVMExternTrace);
  camera->showExternalView(outside, 2.0f);  // keeps the longer time
  for (int i = 0; i < 4; ++i) camera->update(1.0f, 0);
  EXPECT_EQ(camera->getViewMode(), CVMExternTrace);
  camera->update(1.0f, 0);
  EXPECT_EQ(camera->getViewMode(), CVMInside);
  EXPECT_EQ(camera->getExternalMatrix(), Mat4::identity());

  camera->showExternalView(outside, 5.0f);
  io::PlayerInputState state;
  state.setHasInput(io::c_PIUse, true);
  state.setInput(io::c_PIUse, 1.0f);
  camera->readCameraInput(state);
  EXPECT_EQ(camera->getViewMode(), CVMInside);
  // An external view at the origin is refused.
  camera->setExternalMatrix(Mat4::identity());
  EXPECT_FALSE(camera->setViewMode(CVMExternTrace, 0, false));
}

TEST_F(CameraTest, TemplateWritesItsLinesAndReplays) {
  run("ObjectTemplate.create Camera plain\n");
  EXPECT_EQ(run("ObjectTemplate.printScript plain\n"), "ObjectTemplate.create Camera plain\nObjectTemplate.CVMFlyBy 1\n");
  run("ObjectTemplate.create Camera cam\nObjectTemplate.cameraId 2\nObjectTemplate.pcoId 4\nObjectTemplate.CVMChase 0\n"
      "ObjectTemplate.outsideHudOffset 0/1/0\n");
  std::string script = run("ObjectTemplate.printScript cam\n");
  EXPECT_EQ(script,
            "ObjectTemplate.create Camera cam\nObjectTemplate.CameraId 2\nObjectTemplate.pcoId 4\n"
            "ObjectTemplate.CVMChase 0\nObjectTemplate.CVMFlyBy 1\nObjectTemplate.OutsideHudOffset 0/1/0\n");
  endWorld();
  startWorld();
  run(script);
  EXPECT_EQ(run("ObjectTemplate.printScript cam\n"), script);
}

}  // namespace
}  // namespace orka::tes2::tool::test
