#include <gtest/gtest.h>

#include "ToolTestSupport.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/ObjectTemplate.h"

namespace orka::tes2::tool::test {
namespace {

using PropertyCommandTest = ToolFolderTest;

world::SimpleObjectTemplate* simpleTemplate(const std::string& name) {
  return static_cast<world::SimpleObjectTemplate*>(world::g_objectTemplateManager->findTemplate(name));
}

TEST_F(PropertyCommandTest, QueriesAndSetsGiveTheStoredValues) {
  struct Case {
    const char* setup;
    const char* query;
    const char* expected;
  };
  const Case cases[] = {
      {"", "ObjectTemplate.getMass", "1"},
      {"ObjectTemplate.setMass 3", "ObjectTemplate.mass", "3"},
      {"ObjectTemplate.getMass 4", "ObjectTemplate.setMass", "4"},
      {"", "ObjectTemplate.cameraId", "Unknown object or method!"},
      {"ObjectTemplate.hitPoints 2.1", "ObjectTemplate.hitPoints", "3"},
      {"ObjectTemplate.grip 257", "ObjectTemplate.grip", "1"},
      {"ObjectTemplate.mesh tank", "ObjectTemplate.geometry", "MRMMesh:tank"},
      {"ObjectTemplate.dragOffset 1;2;3", "ObjectTemplate.dragOffset", "1/2/3"},
      {"ObjectTemplate.createInvisible 1", "ObjectTemplate.createInvisible", "1"},
      {"ObjectTemplate.resetWhenRemoved 1\nObjectTemplate.resetWhenRemoved 0",
       "ObjectTemplate.canBeRepairedAndDestroyed", "1"},
      {"ObjectTemplate.fadeAtTimeToLiveAfterDeath 0\nObjectTemplate.timeToStartFadeAfterDeath 4",
       "ObjectTemplate.fadeAtTimeToLiveAfterDeath", "1"},
      {"ObjectTemplate.sinkInToLandAfterDeathSpeed 0.5", "ObjectTemplate.sinkInToLandAfterDeathSpeed", "0.5"},
  };
  int index = 0;
  for (const Case& c : cases) {
    std::string name = "t" + std::to_string(index++);
    run("ObjectTemplate.create SimpleObject " + name + "\n" + c.setup + "\n");
    EXPECT_EQ(run(std::string(c.query) + "\n"), c.expected) << c.query << " after " << c.setup;
  }
}

TEST_F(PropertyCommandTest, CollisionGroupsOnlyGrowAndUnreadableArgumentsKeepThePreviousCall) {
  run("ObjectTemplate.create SimpleObject a\n"
      "ObjectTemplate.addToCollisionGroup 1\n"
      "ObjectTemplate.addToCollisionGroup 4\n"
      "ObjectTemplate.hasArmor 1\n"
      "ObjectTemplate.create SimpleObject b\n"
      "ObjectTemplate.hasArmor true\n");
  EXPECT_EQ(simpleTemplate("a")->collisionGroups, 5u);
  // The second text does not read as a bool: the command sees its previous value.
  EXPECT_TRUE(simpleTemplate("b")->hasArmor);
}

TEST_F(PropertyCommandTest, TakenNameLeavesNoActiveTemplate) {
  EXPECT_EQ(run("ObjectTemplate.create SimpleObject crate\n"), "crate");
  EXPECT_EQ(run("ObjectTemplate.name\n"), "crate");
  EXPECT_EQ(run("ObjectTemplate.create SimpleObject CRATE\n"), "NoObjectTemplate");
  EXPECT_EQ(run("ObjectTemplate.name\n"), "Unknown object or method!");
  EXPECT_EQ(run("ObjectTemplate.mass 3\n"), "Unknown object or method!");
  EXPECT_EQ(run("ObjectTemplate.create Nothing x\n"), "NoObjectTemplate");
}

TEST_F(PropertyCommandTest, WriterKeepsEveryFieldThroughAReplay) {
  const std::string script =
      "ObjectTemplate.create SimpleObject \"big crate\"\n"
      "ObjectTemplate.isBundable 0\n"
      "ObjectTemplate.hitPoints 20\n"
      "ObjectTemplate.sinkInToLandAfterDeathSpeed 2\n"
      "ObjectTemplate.timeToLiveAfterDeath 4\n"
      "ObjectTemplate.timeToStartFadeAfterDeath 3\n"
      "ObjectTemplate.fadeAtTimeToLiveAfterDeath 0\n"
      "ObjectTemplate.resetWhenRemoved 1\n"
      "ObjectTemplate.canBeRepairedAndDestroyed 0\n"
      "ObjectTemplate.addToCollisionGroup 6\n"
      "ObjectTemplate.hasPointPhysics 1\n"
      "ObjectTemplate.deepWaterLevel 3.5\n"
      "ObjectTemplate.grip 36\n"
      "ObjectTemplate.inertiaModifier 1/2/1\n";
  run(script);
  std::string first = run("ObjectTemplate.printScript\n");
  EXPECT_NE(first.find("ObjectTemplate.grip c_PGFEngineDummyGrip\n"), std::string::npos) << first;
  EXPECT_NE(first.find("ObjectTemplate.inertiaModifier 1/2/1\n"), std::string::npos) << first;
  run("ObjectTemplate.delete\n");
  writeFile("again.con", first);
  run("run again.con\n");
  EXPECT_EQ(run("ObjectTemplate.printScript \"big crate\"\n"), first);
  world::SimpleObjectTemplate* t = simpleTemplate("big crate");
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->fadeAtTimeToLiveAfterDeath);
  EXPECT_FALSE(t->canBeRepairedAndDestroyed);
  EXPECT_EQ(t->timeToLiveAfterDeath, 4.0f);
  EXPECT_EQ(t->sinkInToLandAfterDeathSpeed, 2.0f);
  EXPECT_EQ(t->collisionGroups, 6u);
  EXPECT_EQ(t->hitPoints, 20u);
}

}  // namespace
}  // namespace orka::tes2::tool::test
