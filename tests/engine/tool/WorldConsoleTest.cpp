// The Physics, ObjectGrid and Portal console objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolTestSupport.h"
#include "engine/core/ClassManager.h"
#include "engine/core/RefCounted.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/PortalManager.h"
#include "tests/engine/input/LogCapture.h"

namespace orka::tes2::tool::test {
namespace {

using namespace world;

class FakePhysics final : public RefCounted<IPhysicsSystem> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return (iid == IID_IBase || iid == IID_IPhysicsSystem) ? this : nullptr;
  }
  void update(float) override {}
  void setGravity(float value) override { gravity = value; }
  float getGravity() override { return gravity; }
  void setWind(float x, float y, float z) override { wind = {x, y, z}; }
  Vec3& getWind(Vec3& out) override { return out = wind; }
  void setAirDensityZeroAtHeight(float value) override { height = value; }
  float getAirDensityZeroAtHeight() override { return height; }
  std::string& listProperties(std::string& out) override { return out = "nodes: 0\n"; }

  float gravity = -14.73f;
  Vec3 wind;
  float height = 1000.0f;
};

class WorldConsoleTest : public ToolFolderTest {};

TEST_F(WorldConsoleTest, PhysicsCommandsReachTheSystemWhileThereIsOne) {
  EXPECT_NE(run("Physics.gravity\n").find("Unknown object or method!"), std::string::npos);
  auto* physics = new FakePhysics();
  g_physicsSystem = physics;
  EXPECT_EQ(run("Physics.gravity\n"), "-14.73");
  run("Physics.gravity -9.5\nPhysics.wind 1/2/3\nPhysics.airDensityZeroAtHeight 800\n");
  EXPECT_EQ(physics->gravity, -9.5f);
  EXPECT_EQ(run("Physics.wind\n"), "1/2/3");
  EXPECT_EQ(run("Physics.airDensityZeroAtHeight\n"), "800");
  EXPECT_EQ(run("Physics.listProperties\n"), "nodes: 0\n");
  g_physicsSystem = nullptr;
  physics->release();
}

TEST_F(WorldConsoleTest, ObjectGridCommands) {
  EXPECT_EQ(run("ObjectGrid.getMinMaxObject\n"), "100000/100000/100000 -100000/-100000/-100000");
  EXPECT_EQ(run("ObjectGrid.getMinMaxTrack\n"), "No Track");
  EXPECT_NE(run("ObjectGrid.listObjectsOutsideMinMax 1/1/1\n").find("Too few arguments"), std::string::npos);
  EXPECT_EQ(run("ObjectGrid.listObjectsOutsideMinMax 1/1/1 2/2/2\n"), "");
  {
    // An empty level has no box to set the grid over.
    orka::tes2::test::LogCapture log;
    EXPECT_EQ(run("ObjectGrid.autoInit 4\n"), "");
    EXPECT_EQ(log.texts(), std::vector<std::string>{"ObjectGrid.autoInit: no objects to set the grid over"});
  }
  run("ObjectTemplate.create SimpleObject crate\nObject.create crate 1/2/3\nObject.create crate 5/0/-3\n");
  EXPECT_EQ(run("ObjectGrid.autoInit\n"), "");
}

TEST_F(WorldConsoleTest, PortalCommandsNeedTheManager) {
  static bool registered = false;
  if (!registered) {
    IModule* module = createPortalModule();
    module->init();
    module->release();
    registered = true;
  }
  EXPECT_NE(run("Portal.showStats\n").find("Unknown object or method!"), std::string::npos);
  auto* portals = static_cast<PortalManager*>(
      createObject<PortalManager>(IID_IPortalManager, nullptr));
  g_portalManager = portals;
  EXPECT_EQ(run("Portal.showStats\n"), "0");
  run("Portal.showStats 1\nPortal.debugLevel -7\n");
  EXPECT_TRUE(portals->getShowStats());
  EXPECT_EQ(run("Portal.debugLevel\n"), "-7");
  g_portalManager = nullptr;
  portals->release();
}

}  // namespace
}  // namespace orka::tes2::tool::test
