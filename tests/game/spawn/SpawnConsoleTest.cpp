// The SpawnPointManager console object and the editor's display aids.
#include <gtest/gtest.h>

#include "engine/world/IObjectManager.h"
#include "engine/world/ObjectFlags.h"
#include "game/spawn/SpawnLineDisplay.h"
#include "tests/game/spawn/SpawnWorld.h"

namespace orka::ks::test {
namespace {

using tes2::Vec3;
using namespace tes2::world;

using SpawnConsoleTest = SpawnWorld;

TEST_F(SpawnConsoleTest, ScriptSetsTheSelectedGroupsProperties) {
  run("SpawnPointManager.group 4\nSpawnPointManager.groupTeam 2\nSpawnPointManager.groupIcon flag_north\n"
      "SpawnPointManager.groupEnableToChangeTeam 0\nSpawnPointManager.groupTeam 1\n"
      "SpawnPointManager.onlyForAI 1\nSpawnPointManager.onlyForHuman 1\nSpawnPointManager.groupActive 0\n");
  const SpawnGroup* group = manager().getGroup(4);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->team, 2);  // locked before the second team
  EXPECT_EQ(group->icon, "flag_north");
  EXPECT_FALSE(group->enableToChangeTeam);
  EXPECT_TRUE(group->onlyForAI);
  EXPECT_TRUE(group->onlyForHuman);
  EXPECT_FALSE(group->active);
  EXPECT_EQ(run("SpawnPointManager.group\n"), "4");
  EXPECT_EQ(run("SpawnPointManager.groupTeam\n"), "2");
  EXPECT_EQ(run("SpawnPointManager.groupIcon\n"), "flag_north");
}

TEST_F(SpawnConsoleTest, GroupCommandsWithoutACurrentGroupDoNothing) {
  EXPECT_EQ(manager().getCurrentGroup(), nullptr);
  run("SpawnPointManager.groupTeam 2\nSpawnPointManager.groupIcon x\n");
  EXPECT_TRUE(manager().groups().empty());
}

TEST_F(SpawnConsoleTest, ActiveReadsTheServersAnswerAndPositionIsRecomputedWhileDirty) {
  SpawnPointDouble* point = addPoint(2, Vec3(8, 0, 6));
  point->acceptsHumans = false;
  run("SpawnPointManager.groupActive 1\nSpawnPointManager.groupPos 1/2/3\n");
  EXPECT_EQ(run("SpawnPointManager.groupActive\n"), "0");
  EXPECT_EQ(manager().getGroup(2)->position, Vec3(1, 2, 3));
  EXPECT_EQ(run("SpawnPointManager.groupPos\n"), "8/0/6");
  // Recomputed now, a set position stays.
  run("SpawnPointManager.groupPos 1/2/3\n");
  EXPECT_EQ(run("SpawnPointManager.groupPos\n"), "1/2/3");
}

TEST_F(SpawnConsoleTest, ListSpawnPointsGivesOneIdLineEach) {
  EXPECT_EQ(run("SpawnPointManager.listSpawnPoints\n"), "");
  skipToObjectId(12);
  addPoint(1, Vec3());
  skipToObjectId(40);
  addPoint(2, Vec3());
  EXPECT_EQ(run("SpawnPointManager.listSpawnPoints\n"), "id12\nid40\n");
  EXPECT_EQ(manager().listControlPoints(), "");
}

TEST_F(SpawnConsoleTest, ShowDummyZeroHidesSpawnPointsTheLevelMadeVisible) {
  SpawnPointDouble* point = addPoint(1, Vec3());
  point->setFlags(OFVisible, 0);
  run("SpawnPointManager.showDummy 0\n");
  EXPECT_FALSE(point->getFlags() & OFVisible);
  EXPECT_FALSE(manager().getShowDummy());
  run("SpawnPointManager.showDummy 1\n");
  EXPECT_TRUE(point->getFlags() & OFVisible);
}

TEST_F(SpawnConsoleTest, LinesFromControlPointsAreAppendedPerCollectionAndDroppedWithTheirObjects) {
  run("ObjectTemplate.create ControlPoint cp\nObjectTemplate.spawnGroupId 5\n"
      "ObjectTemplate.create ControlPoint lone\nObjectTemplate.spawnGroupId 9\n");
  IObject* control = find("cp")->createObject();
  IObject* lone = find("lone")->createObject();
  control->start();
  lone->start();
  addPoint(5, Vec3(1, 0, 0));
  SpawnPointDouble* second = addPoint(5, Vec3(2, 0, 0));
  run("SpawnPointManager.createLines\nSpawnPointManager.createLines\n");
  ASSERT_EQ(manager().lines().size(), 4u);
  EXPECT_EQ(manager().lines()[0].fromId, control->getId());
  EXPECT_EQ(manager().lines()[0].colour, 0xff0000u);

  // The point goes: its lines go with it at the next drawing.
  manager().removeSpawnPoint(second);
  std::erase(m_objects, static_cast<IObject*>(second));
  second->release();
  manager().drawLines();
  EXPECT_EQ(manager().lines().size(), 2u);
  lone->release();
  control->release();
  manager().drawLines();
  EXPECT_TRUE(manager().lines().empty());
}

}  // namespace
}  // namespace orka::ks::test
