#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/world/BlockPool.h"
#include "engine/world/EntryAndSpawnPoints.h"
#include "engine/world/IArmor.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/Player.h"
#include "game/objects/PlayerControlObject.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/spawnpoints/SpawnWorld.h"

namespace orka::ks::test {
namespace {

class SpawnPointTest : public SpawnWorld {
 protected:
  // A jeep of the team with an entry point, x metres from the origin.
  VehicleImpl* vehicleWithEntry(float x, int32_t team) {
    if (!g_objectTemplateManager->findTemplate("door")) {
      static_cast<SimpleObjectTemplate*>(g_objectTemplateManager->findTemplate("jeep"))
          ->setPhysicsBit(PBCollision, true);
      makeTemplate("EntryPoint", "door");
    }
    VehicleImpl* v = vehicle({x, 0, 0}, team);
    IObject* door = object("door", {x, 0, 0});
    v->addChild(door);
    door->setRelativePosition({});
    g_objectManager->updateGrid();
    return v;
  }
};

struct AreaCase {
  float x;
  float z;
  bool accepted;
};

TEST_F(SpawnPointTest, TheCombatAreaBoundsAreInclusive) {
  m_spawnGame.hasArea = true;
  m_spawnGame.area = {100.0f, 200.0f, 50.0f, 50.0f};
  const AreaCase cases[] = {{120, 220, true},  {100, 200, true},  {150, 250, true},
                            {99.9f, 220, false}, {120, 250.1f, false}, {0, 0, false}};
  for (const AreaCase& c : cases) {
    KsSpawnPointObjectImpl* p = spawnPoint({c.x, 5, c.z});
    EXPECT_EQ(p->canSpawn(false, 1), c.accepted) << c.x << " " << c.z;
  }
  // Without a combat area the terrain's extent holds.
  m_spawnGame.hasArea = false;
  EXPECT_TRUE(spawnPoint({1000, 5, 0})->canSpawn(false, 1));
  EXPECT_FALSE(spawnPoint({1000.5f, 5, 0})->canSpawn(false, 1));
  EXPECT_FALSE(spawnPoint({-0.5f, 5, 10})->canSpawn(false, 1));
}

TEST_F(SpawnPointTest, HeightIsMeasuredAboveGroundOrWaterWhicheverIsHigher) {
  m_terrain->ground = 0.0f;
  m_terrain->water = 3.0f;
  const std::string lines = "ObjectTemplate.setMinSpawnHeight 2\n";
  EXPECT_FALSE(spawnPoint({10, 4.5f, 10}, lines)->canSpawn(false, 1));  // 1.5 above the water
  EXPECT_TRUE(spawnPoint({10, 5.0f, 10}, lines)->canSpawn(false, 1));
  m_terrain->water = -10.0f;
  EXPECT_TRUE(spawnPoint({10, 2.0f, 10}, lines)->canSpawn(false, 1));
  // -1 switches the test off.
  EXPECT_TRUE(spawnPoint({10, -50.0f, 10}, "", "low")->canSpawn(false, 1));
}

TEST_F(SpawnPointTest, EnterOnSpawnNeedsAFriendlyEntryWithinReach) {
  VehicleImpl* friendly = vehicleWithEntry(10.0f, 1);
  KsSpawnPointObjectImpl* p = spawnPoint({0, 0, 0}, "ObjectTemplate.setEnterOnSpawn 1\n");
  EXPECT_TRUE(p->canSpawn(true, 1));    // a bot looks 15 m around
  EXPECT_FALSE(p->canSpawn(false, 1));  // a human 5 m
  EXPECT_FALSE(p->canSpawn(true, 2));   // never into the other team's
  EXPECT_EQ(p->findVehicleForSpawn(true, 1), friendly);
  EXPECT_EQ(p->findVehicleForSpawn(false, 1), nullptr);
}

TEST_F(SpawnPointTest, AiEnterOnSpawnAsksOnlyOfBots) {
  VehicleImpl* friendly = vehicleWithEntry(10.0f, 1);
  KsSpawnPointObjectImpl* ai = spawnPoint({0, 0, 0}, "ObjectTemplate.setAIEnterOnSpawn 1\n", "ai");
  EXPECT_TRUE(ai->canSpawn(false, 1));
  EXPECT_TRUE(ai->canSpawn(true, 1));
  EXPECT_EQ(ai->findVehicleForSpawn(true, 1), friendly);
  EXPECT_EQ(ai->findVehicleForSpawn(false, 1), nullptr);
  KsSpawnPointObjectImpl* far = spawnPoint({40, 0, 0}, "", "ai");
  EXPECT_FALSE(far->canSpawn(true, 1));
  KsSpawnPointObjectImpl* plain = spawnPoint({0, 0, 0}, "", "plain");
  EXPECT_EQ(plain->findVehicleForSpawn(true, 1), nullptr);
  EXPECT_EQ(plain->findVehicleForSpawn(false, 1), nullptr);
}

TEST_F(SpawnPointTest, DisabledDamagingGroundAndCriticalCarriersRefuse) {
  KsSpawnPointObjectImpl* p = spawnPoint({10, 5, 10});
  EXPECT_TRUE(p->canSpawn(false, 1));
  p->setEnabled(false);
  EXPECT_FALSE(p->canSpawn(false, 1));
  p->setEnabled(true);
  m_terrain->material = 7;
  EXPECT_FALSE(p->canSpawn(false, 1));
  m_terrain->material = 1;
  VehicleImpl* carrier = vehicle({10, 5, 10});
  carrier->addChild(p);
  EXPECT_TRUE(p->canSpawn(false, 1));
  static_cast<IArmor*>(carrier->getComponent(CIArmor, IID_IArmor))->setHitPoints(10.0f);
  EXPECT_FALSE(p->canSpawn(false, 1));
  carrier->removeChild(p);
}

// Vehicle positions with the player's entry always granted.
class MannedVehicleTest : public SpawnPointTest {
 protected:
  class Driver final : public Player {
   public:
    bool setVehicle(IObject*, int32_t) override { return true; }
    IObject* getVehicle() override { return nullptr; }
  };
  void SetUp() override {
    SpawnPointTest::SetUp();
    playerControlObjectPool().create();
  }
  void TearDown() override {
    // A position goes with its parts.
    for (IObject* position : m_positions) position->destroy();
    m_driver->release();
    SpawnPointTest::TearDown();
    playerControlObjectPool().release();
  }
  PlayerControlObjectImpl* position(const std::string& name) {
    IObject* made = g_objectTemplateManager->findTemplate(name)->createObject();
    if (!made) return nullptr;
    m_positions.push_back(made);
    made->setPosition({10, 5, 10});
    made->start();
    return positionObjectOf(made);
  }
  Driver* m_driver = new Driver();
  std::vector<IObject*> m_positions;
};

TEST_F(MannedVehicleTest, AVehicleThatAsksForItClosesItsSpawnPointsWhileManned) {
  spawnPoint({0, 5, 0});
  makeTemplate("PlayerControlObject", "truck",
               "ObjectTemplate.disableSpawnPointsOnEnter 1\nObjectTemplate.addTemplate pt\n");
  makeTemplate("PlayerControlObject", "van", "ObjectTemplate.addTemplate pt\n");
  for (const char* name : {"truck", "van"}) {
    PlayerControlObjectImpl* vehicle = position(name);
    ASSERT_NE(vehicle, nullptr);
    ASSERT_EQ(vehicle->getSpawnPoints().size(), 1u) << name;
    auto* point = dynamic_cast<KsSpawnPointObjectImpl*>(vehicle->getSpawnPoints()[0]);
    ASSERT_NE(point, nullptr);
    const bool closes = std::string(name) == "truck";
    IPlayerControlObject* control = vehicle->controlObject();
    control->setPlayer(m_driver, false);
    ASSERT_TRUE(vehicle->isOccupied());
    EXPECT_EQ(point->canSpawn(false, 1), !closes) << name;
    control->removePlayer(false);
    EXPECT_TRUE(point->canSpawn(false, 1)) << name;
    control->setPlayer(m_driver, false);
    control->detachPlayer();
    EXPECT_TRUE(point->isEnabled()) << name;
  }
}

TEST_F(SpawnPointTest, JoinsItsGroupFromStartToDestroyAndPlacesObjects) {
  KsSpawnPointObjectImpl* p = spawnPoint({10, 5, 10}, "ObjectTemplate.setSpawnId 9\n");
  SpawnGroup* group = m_manager->getGroup(1);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->spawnPoints.size(), 1u);
  ISpawnPoint* face = group->spawnPoints[0];
  EXPECT_EQ(face->getSpawnId(), 9u);
  EXPECT_FALSE(face->isSpawnPrevented(0.0f));
  EXPECT_FALSE(face->spawnObject(nullptr, 0.0f));
  VehicleImpl* v = vehicle({});
  EXPECT_TRUE(face->spawnObject(v, 0.0f));
  EXPECT_EQ(v->getPosition().x, 10.0f);
  // Moving a point makes its group recompute the average.
  group->positionDirty = false;
  p->setPosition({20, 5, 10});
  EXPECT_TRUE(group->positionDirty);
  static_cast<IObject*>(p)->addRef();  // the fixture still holds its reference
  p->destroy();
  EXPECT_TRUE(m_manager->getGroup(1)->spawnPoints.empty());
}

TEST_F(SpawnPointTest, TemplatesWithoutAGroupOrTooBigAreReportedAndStillMade) {
  tes2::test::LogCapture log;
  makeTemplate("SpawnPoint", "nogroup");
  makeTemplate("SpawnPoint", "big", "ObjectTemplate.setGroup 128\n");
  IObject* none = object("nogroup", {});
  IObject* big = object("big", {});
  EXPECT_NE(none, nullptr);
  EXPECT_NE(big, nullptr);
  const std::string all = [&] {
    std::string text;
    for (const std::string& line : log.texts()) text += line + "\n";
    return text;
  }();
  EXPECT_NE(all.find("No SpawnGroup set"), std::string::npos);
  EXPECT_NE(all.find("Spawngroup to big big"), std::string::npos);
}

TEST_F(SpawnPointTest, CommandsApplyToSpawnPointTemplatesAndTheWriterWritesEveryLine) {
  makeTemplate("SpawnPoint", "fresh");
  const std::string defaults = script(g_objectTemplateManager->findTemplate("fresh"));
  const std::string eight =
      "ObjectTemplate.setSpawnRotation 0/0/0\n"
      "ObjectTemplate.setSpawnPositionOffset 0/0/0\n"
      "ObjectTemplate.setSpawnPreventionDelay 0\n"
      "ObjectTemplate.setSpawnId 0\n"
      "ObjectTemplate.setGroup -1\n"
      "ObjectTemplate.setEnterOnSpawn 0\n"
      "ObjectTemplate.setAIEnterOnSpawn 0\n"
      "ObjectTemplate.setSpawnAsParaTroper 0\n";
  ASSERT_GE(defaults.size(), eight.size());
  EXPECT_EQ(defaults.substr(defaults.size() - eight.size()), eight);

  run("ObjectTemplate.setSpawnRotation 1/2/3\nObjectTemplate.setSpawnPositionOffset 0/1.5/0\n"
      "ObjectTemplate.setSpawnPreventionDelay 2.5\nObjectTemplate.setSpawnId 4000000000\n"
      "ObjectTemplate.setGroup 3\nObjectTemplate.setEnterOnSpawn 1\nObjectTemplate.setAIEnterOnSpawn 1\n"
      "ObjectTemplate.setSpawnAsParaTroper 1\nObjectTemplate.setMinSpawnHeight 4\n");
  EXPECT_EQ(run("ObjectTemplate.getSpawnId\n"), "4000000000");
  EXPECT_EQ(run("ObjectTemplate.getGroup\n"), "3");
  auto* t = static_cast<KsSpawnPoint*>(g_objectTemplateManager->findTemplate("fresh"));
  EXPECT_EQ(t->minSpawnHeight, 4.0f);
  const std::string set = script(t);
  EXPECT_NE(set.find("ObjectTemplate.setSpawnRotation 1/2/3\nObjectTemplate.setSpawnPositionOffset 0/1.5/0\n"
                     "ObjectTemplate.setSpawnPreventionDelay 2.5\nObjectTemplate.setSpawnId 4000000000\n"
                     "ObjectTemplate.setGroup 3\nObjectTemplate.setEnterOnSpawn 1\n"
                     "ObjectTemplate.setAIEnterOnSpawn 1\nObjectTemplate.setSpawnAsParaTroper 1\n"),
            std::string::npos)
      << set;
  EXPECT_EQ(set.find("MinSpawnHeight"), std::string::npos);

  // Not applicable while another kind of template is active.
  makeTemplate("ObjectSpawner", "other");
  EXPECT_EQ(run("ObjectTemplate.setGroup 5\n"), "Unknown object or method!");
  EXPECT_EQ(t->group, 3);
}

}  // namespace
}  // namespace orka::ks::test
