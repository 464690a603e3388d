#include <cstring>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/world/IObjectManager.h"
#include "engine/world/ObjectTemplate.h"
#include "game/spawn/ObjectSpawner.h"
#include "game/spawn/KsSpawnPointManager.h"
#include "engine/world/WorldModule.h"
#include "game/templates/GameTemplateKinds.h"
#include "game/templates/SoldierSettings.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/templates/depot/DepotWorld.h"

namespace orka::ks::test {
namespace {

class GameConsoleSettingsTest : public DepotWorld {
 protected:
  void SetUp() override {
    DepotWorld::SetUp();
    m_previousManager = tes2::world::g_spawnPointManager;
    tes2::world::g_spawnPointManager = m_manager;
  }
  void TearDown() override {
    g_objectManager->setActiveObject(nullptr);
    DepotWorld::TearDown();
    tes2::world::g_spawnPointManager = m_previousManager;
    m_manager->release();
  }
  ObjectSpawnerImpl* spawner() {
    if (!g_objectTemplateManager->findTemplate("spawner")) makeTemplate("ObjectSpawner", "spawner");
    return dynamic_cast<ObjectSpawnerImpl*>(object("spawner", {}));
  }
  KsSpawnPointManager* m_manager = new KsSpawnPointManager();
  tes2::IBase* m_previousManager = nullptr;
};

TEST_F(GameConsoleSettingsTest, CameraShakeFactorIsHeldWithinOne) {
  const std::pair<const char*, const char*> cases[] = {{"2.5", "1"}, {"-7", "-1"}, {"0.5", "0.5"}};
  for (const auto& [written, read] : cases) {
    EXPECT_EQ(run(std::string("Soldier.cameraShakeFactor ") + written + "\n"), "");
    EXPECT_EQ(run("Soldier.cameraShakeFactor\n"), std::string(read)) << written;
  }
  g_cameraShakeFactor = 0.0f;
}

TEST_F(GameConsoleSettingsTest, SpeedsByStanceAndTheLatency) {
  const SoldierSpeeds before = g_soldierSpeeds;
  run("Soldier.setForwardSpeed 1 3.5 1.5\nSoldier.setStrafeSpeed 2 0.75\nSoldier.setWalkSpeedFactor 0.5\n"
      "Admin.collisionLatency 0\n");
  EXPECT_EQ(g_soldierSpeeds.forward[1][0], 3.5f);
  EXPECT_EQ(g_soldierSpeeds.forward[1][1], 1.5f);
  EXPECT_EQ(g_soldierSpeeds.forward[0][0], 6.0f);
  EXPECT_EQ(g_soldierSpeeds.forward[2][1], 1.0f);
  EXPECT_EQ(g_soldierSpeeds.strafe[2], 0.75f);
  EXPECT_EQ(g_soldierSpeeds.walkSpeedFactor, 0.5f);
  EXPECT_EQ(g_collisionLatency, 0.0f);
  // A stance outside the table changes nothing and is logged.
  tes2::test::LogCapture log;
  const SoldierSpeeds set = g_soldierSpeeds;
  run("Soldier.setForwardSpeed 3 9 9\nSoldier.setStrafeSpeed -1 9\n");
  EXPECT_EQ(std::memcmp(&set, &g_soldierSpeeds, sizeof set), 0);
  EXPECT_EQ(log.texts().size(), 2u);
  g_soldierSpeeds = before;
  g_collisionLatency = 0.1f;
}

TEST_F(GameConsoleSettingsTest, SetOSIdFilesTheActiveSpawnerOnlyAboveZero) {
  ObjectSpawnerImpl* seven = spawner();
  g_objectManager->setActiveObject(seven);
  EXPECT_EQ(run("Object.setOSId 7\n"), "");
  ASSERT_NE(m_manager->getObjectSpawners(7), nullptr);
  EXPECT_EQ(m_manager->getObjectSpawners(7)->at(0), seven);
  EXPECT_EQ(run("Object.getOSId\n"), "7");
  ObjectSpawnerImpl* zero = spawner();
  g_objectManager->setActiveObject(zero);
  run("Object.setOSId 0\n");
  EXPECT_EQ(m_manager->getObjectSpawners(0), nullptr);
  EXPECT_EQ(run("Object.getOSId\n"), "0");
  run("Object.team 2\nObject.spawnOffset 1/2/3\nObject.setActive 1\n");
  EXPECT_EQ(zero->getStartTeam(), 2);
  EXPECT_EQ(zero->getCurrentTeam(), 2);
  EXPECT_TRUE(zero->isActive());
  EXPECT_EQ(run("Object.spawnOffset\n"), "1/2/3");
}

TEST_F(GameConsoleSettingsTest, ObjectCommandsNeedAnActiveObjectOfTheirKind) {
  EXPECT_EQ(run("Object.setOSId 7\n"), "Unknown object or method!");
  UnitImpl* s = soldier({}, 1);
  g_objectManager->setActiveObject(s);
  EXPECT_EQ(run("Object.setTeam 2\n"), "Unknown object or method!");
  EXPECT_EQ(run("Object.showAnimationStateInfo\n"), "");
  g_objectManager->setActiveObject(nullptr);
  EXPECT_EQ(run("Object.renderLines 1\nObject.renderLines\n"), "1");
  g_renderLines = false;
}

}  // namespace
}  // namespace orka::ks::test
