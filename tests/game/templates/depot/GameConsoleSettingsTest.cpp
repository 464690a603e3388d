#include <cstring>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/world/IObjectManager.h"
#include "engine/world/ObjectTemplate.h"
#include "game/templates/GameTemplateKinds.h"
#include "game/templates/SoldierSettings.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/templates/depot/DepotWorld.h"

namespace orka::ks::test {
namespace {

// The object spawner arrives with its own code; this one keeps the fields the
// commands reach and files itself as the game's spawner does.
std::map<int32_t, IObject*> s_spawnersById;

class SpawnerImpl : public SimpleObjectImpl, public IKsObjectSpawner {
 public:
  void setTeam(int32_t team) override { this->team = team; }
  void setTeamField(int32_t team) override { this->team = team; }
  int32_t getCurrentTeam() override { return currentTeam; }
  void setCurrentTeam(int32_t team) override { currentTeam = team; }
  void setActive(bool on) override { active = on; }
  void setOSId(int32_t id) override {
    if (id > 0) s_spawnersById[id] = this;
    osId = id;
  }
  int32_t getOSId() override { return osId; }
  Vec3 getSpawnOffset() override { return offset; }
  void setSpawnOffset(const Vec3& value) override { offset = value; }

  int32_t team = 0, currentTeam = 0, osId = 0;
  bool active = false;
  Vec3 offset;

 protected:
  explicit SpawnerImpl(IObjectTemplate* t) : SimpleObjectImpl(t) {}
  ~SpawnerImpl() override = default;
};
using Spawner = ObjectShell<SpawnerImpl, CLSID_PlayerObject>;

// Stands for the object spawner kind until it has its own template.
class SpawnerTemplate final : public SimpleObjectTemplate {
 public:
  ClassId getClassId() override { return CLSID_ObjectSpawnerTemplate; }

 protected:
  ~SpawnerTemplate() override = default;
};

class GameConsoleSettingsTest : public DepotWorld {
 protected:
  void TearDown() override {
    g_objectManager->setActiveObject(nullptr);
    if (m_spawnerTemplate) m_spawnerTemplate->release();
    s_spawnersById.clear();
    DepotWorld::TearDown();
  }
  SpawnerImpl* spawner() {
    if (!m_spawnerTemplate) m_spawnerTemplate = new SpawnerTemplate();
    auto* made = new Spawner(m_spawnerTemplate);
    m_objects.push_back(made);
    return made;
  }
  SpawnerTemplate* m_spawnerTemplate = nullptr;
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
  SpawnerImpl* seven = spawner();
  g_objectManager->setActiveObject(seven);
  EXPECT_EQ(run("Object.setOSId 7\n"), "");
  EXPECT_EQ(s_spawnersById.at(7), seven);
  EXPECT_EQ(run("Object.getOSId\n"), "7");
  SpawnerImpl* zero = spawner();
  g_objectManager->setActiveObject(zero);
  run("Object.setOSId 0\n");
  EXPECT_EQ(s_spawnersById.size(), 1u);
  EXPECT_EQ(run("Object.getOSId\n"), "0");
  run("Object.team 2\nObject.spawnOffset 1/2/3\nObject.setActive 1\n");
  EXPECT_EQ(zero->team, 2);
  EXPECT_EQ(zero->currentTeam, 2);
  EXPECT_TRUE(zero->active);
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
