// Spawn groups on a server: selection, random points, positions, team
// queries, registration and the object spawner registry.
#include <gtest/gtest.h>

#include "engine/world/IObjectManager.h"
#include "engine/net/Networkable.h"
#include "engine/world/WorldModule.h"
#include "engine/world/physics/Armor.h"
#include "game/templates/GameObjectInterfaces.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/spawn/SpawnWorld.h"

namespace orka::ks::test {
namespace {

using tes2::Vec3;
using namespace tes2::world;

using SpawnGroupTest = SpawnWorld;

TEST_F(SpawnGroupTest, ManagerReplacesTheWorldsAndAnswersItsInterfaces) {
  KsSpawnPointManager& m = manager();
  EXPECT_EQ(g_spawnPointManager->queryInterface(IID_ISpawnPointManager), static_cast<ISpawnPointManager*>(&m));
  EXPECT_NE(m.queryInterface(tes2::net::CINetworkable), nullptr);
  EXPECT_EQ(m.queryInterface(12345), nullptr);
  // Nothing is current before the first selection.
  EXPECT_EQ(m.getCurrentGroup(), nullptr);
}

TEST_F(SpawnGroupTest, GroupAboveRangeIsReportedAndStillCreatedAndSelected) {
  tes2::test::LogCapture log;
  run("SpawnPointManager.group 200\n");
  ASSERT_EQ(log.texts().size(), 1u);
  EXPECT_NE(log.texts()[0].find("ZNQ: group nr out of range!"), std::string::npos);
  EXPECT_EQ(manager().getCurrentGroupNumber(), 200u);
  ASSERT_NE(manager().getGroup(200), nullptr);
  EXPECT_EQ(manager().getGroup(200)->team, -1);
  log.clear();
  run("SpawnPointManager.group 127\n");
  EXPECT_TRUE(log.texts().empty());
}

TEST_F(SpawnGroupTest, RandomPointIsTakenAmongAcceptingPointsByModulo) {
  SpawnPointDouble* a = addPoint(3, Vec3(1, 0, 0));
  SpawnPointDouble* refusing = addPoint(3, Vec3(2, 0, 0));
  SpawnPointDouble* b = addPoint(3, Vec3(3, 0, 0));
  SpawnPointDouble* c = addPoint(3, Vec3(4, 0, 0));
  refusing->acceptsHumans = false;
  setSpawnRandom([] { return 7u; });
  SpawnGroup* group = manager().getGroup(3);
  EXPECT_EQ(group->getRandomSpawnPoint(false), static_cast<ISpawnPoint*>(b));
  for (SpawnPointDouble* p : {a, b, c, refusing}) p->acceptsHumans = false;
  EXPECT_EQ(group->getRandomSpawnPoint(false), nullptr);
  setSpawnRandom(nullptr);
}

TEST_F(SpawnGroupTest, PositionAveragesPointsAndSkipsCriticallyDamagedCarriers) {
  ASSERT_TRUE(createArmorPool());
  auto* carrier = new CompositeObject();
  Armor* armor = Armor::create(nullptr);
  ASSERT_NE(armor, nullptr);
  armor->setMaxHitPoints(100);
  armor->setCriticalDamage(20);
  armor->setHitPoints(100);
  armor->setHitPoints(10);
  ASSERT_TRUE(armor->isCritical());
  carrier->setComponent(CIArmor, armor);
  carrier->setPosition(Vec3(50, 0, 50));
  SpawnPointDouble* aboard = addPoint(4, Vec3(50, 0, 50), carrier);
  EXPECT_EQ(manager().getGroup(4)->getPosition(), Vec3());

  addPoint(5, Vec3(10, 0, 20));
  addPoint(5, Vec3(30, 4, 40));
  EXPECT_EQ(manager().getGroup(5)->getPosition(), Vec3(20, 2, 30));

  carrier->removeChild(aboard);
  carrier->setComponent(CIArmor, nullptr);
  armor->release();
  carrier->release();
  releaseArmorPool();
}

TEST_F(SpawnGroupTest, ClientAnswersWithTheActiveFlagAlone) {
  SpawnPointDouble* point = addPoint(1, Vec3());
  point->acceptsHumans = point->acceptsBots = false;
  SpawnGroup* group = manager().getGroup(1);
  group->onlyForAI = group->onlyForHuman = true;
  EXPECT_FALSE(group->canSpawn(false));
  m_game->server = false;
  EXPECT_TRUE(group->canSpawn(false));
  EXPECT_TRUE(group->canSpawn(true));
  group->active = false;
  EXPECT_FALSE(group->canSpawn(false));
}

TEST_F(SpawnGroupTest, ServerCanSpawnFollowsFlagsAndPoints) {
  SpawnPointDouble* point = addPoint(1, Vec3());
  SpawnGroup* group = manager().getGroup(1);
  group->team = 2;
  point->acceptedTeam = 2;
  EXPECT_TRUE(group->canSpawn(false));
  EXPECT_TRUE(group->canSpawn(true));
  group->onlyForAI = true;
  EXPECT_FALSE(group->canSpawn(false));
  EXPECT_TRUE(group->canSpawn(true));
  group->onlyForAI = false;
  group->onlyForHuman = true;
  EXPECT_FALSE(group->canSpawn(true));
  group->onlyForHuman = false;
  group->team = 1;  // the point refuses that team
  EXPECT_FALSE(group->canSpawn(false));
}

TEST_F(SpawnGroupTest, TeamQueriesLeaveOutEmptyGroupsAndClearKeepsRegisteredPoints) {
  addPoint(9, Vec3());
  addPoint(2, Vec3());
  manager().selectGroup(5);  // no spawn points
  for (uint32_t n : {2u, 5u, 9u}) manager().getGroup(n)->team = 1;
  EXPECT_EQ(manager().getGroupNumbersOfTeam(1), (std::vector<uint32_t>{2, 9}));
  EXPECT_TRUE(manager().getGroupNumbersOfTeam(2).empty());

  // Team 2's groups all locked: none can come back to team 1.
  for (uint32_t n : {2u, 9u}) manager().getGroup(n)->team = 2;
  for (uint32_t n : {2u, 9u}) manager().getGroup(n)->enableToChangeTeam = false;
  EXPECT_FALSE(manager().hasChangeableGroupOfOtherTeam(1));
  manager().getGroup(9)->enableToChangeTeam = true;
  EXPECT_TRUE(manager().hasChangeableGroupOfOtherTeam(1));
  EXPECT_FALSE(manager().hasChangeableGroupOfOtherTeam(2));

  manager().clear();
  EXPECT_TRUE(manager().getGroupNumbersOfTeam(2).empty());
  EXPECT_EQ(manager().getCurrentGroup(), nullptr);
  EXPECT_EQ(manager().spawnPoints().size(), 2u);
}

TEST_F(SpawnGroupTest, RegistrationNeedsAnObjectAndACurrentGroup) {
  auto* point = new SpawnPointDouble();
  m_objects.push_back(point);
  point->group = 6;
  EXPECT_FALSE(manager().addSpawnPoint(point));  // no current group
  EXPECT_FALSE(manager().addSpawnPoint(nullptr));
  manager().selectGroup(6);
  EXPECT_TRUE(manager().addSpawnPoint(point));
  SpawnGroup* group = manager().getGroup(6);
  group->recomputePosition();
  EXPECT_FALSE(group->positionDirty);

  EXPECT_EQ(manager().removeSpawnPoint(point), point);
  EXPECT_TRUE(group->spawnPoints.empty());
  EXPECT_TRUE(group->positionDirty);
  EXPECT_EQ(manager().removeSpawnPoint(point), nullptr);
  EXPECT_TRUE(manager().spawnPoints().empty());
}

class SpawnerDoubleImpl : public ObjectImpl, public IKsObjectSpawner {
 public:
  void setTeam(int32_t) override {}
  void setTeamField(int32_t) override {}
  int32_t getCurrentTeam() override { return 0; }
  void setCurrentTeam(int32_t) override {}
  void setActive(bool) override {}
  void setOSId(int32_t id) override { osId = id; }
  int32_t getOSId() override { return osId; }
  Vec3 getSpawnOffset() override { return {}; }
  void setSpawnOffset(const Vec3&) override {}
  int32_t osId = 0;

 protected:
  using ObjectImpl::ObjectImpl;
};
using SpawnerDouble = ObjectShell<SpawnerDoubleImpl, CLSID_Object>;

TEST_F(SpawnGroupTest, SpawnersAreFiledByOsIdAndRemovedOnce) {
  auto* first = new SpawnerDouble();
  auto* second = new SpawnerDouble();
  first->osId = second->osId = 4;
  manager().addObjectSpawner(4, first);
  manager().addObjectSpawner(4, second);
  EXPECT_EQ(manager().getObjectSpawners(5), nullptr);
  ASSERT_NE(manager().getObjectSpawners(4), nullptr);
  manager().removeObjectSpawner(first);
  EXPECT_EQ(*manager().getObjectSpawners(4), (std::vector<IKsObjectSpawner*>{second}));
  manager().removeObjectSpawner(first);
  EXPECT_EQ(manager().getObjectSpawners(4)->size(), 1u);
  first->release();
  second->release();
}

}  // namespace
}  // namespace orka::ks::test
