// The objective manager and its console commands, with a spawner double in
// place of the game's object spawner.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/world/IObjectManager.h"
#include "game/templates/ObjectiveManager.h"
#include "tests/game/templates/objectives/ObjectiveWorld.h"

namespace orka::ks::test {
namespace {

using tes2::world::g_objectManager;
using tes2::world::IObject;

class ObjectiveManagerTest : public ObjectiveWorld {
 protected:
  void SetUp() override {
    ObjectiveWorld::SetUp();
    run("ObjectTemplate.create ObjectSpawner spawnerTemplate\nObjectTemplate.create TimerObjectiveTemplate timer\n"
        "ObjectTemplate.create SimpleObject plain\n");
  }
};

TEST_F(ObjectiveManagerTest, CommandsNeedTheManager) {
  for (const char* command : {"objectiveManager.setDefender 1", "objectiveManager.registerObjectSpawner a",
                              "objectiveManager.attackerLoseTicketsOnDeath"})
    EXPECT_EQ(run(std::string(command) + "\n"), "Unknown object or method!") << command;

  g_objectiveManager = new ObjectiveManager();
  EXPECT_EQ(run("objectiveManager.attackerLoseTicketsOnDeath\n") + run("objectiveManager.defenderLoseTicketsOnDeath\n"),
            "10");
  run("objectiveManager.setDefender -2\nobjectiveManager.attackerLoseTicketsOnDeath 0\n"
      "objectiveManager.defenderLoseTicketsOnDeath 1\n"
      "objectiveManager.registerObjectSpawner a\nobjectiveManager.registerObjectSpawner a\n"
      "objectiveManager.registerObjectSpawner A\n"
      "objectiveManager.setRootObjectSpawner 1 a\nobjectiveManager.setRootObjectSpawner 1 b\n");
  EXPECT_EQ(g_objectiveManager->defender, -2);
  EXPECT_FALSE(g_objectiveManager->attackerLoseTicketsOnDeath);
  EXPECT_TRUE(g_objectiveManager->defenderLoseTicketsOnDeath);
  // One entry per name; case makes another name.
  EXPECT_EQ(g_objectiveManager->registeredCount(), 2u);
  EXPECT_TRUE(g_objectiveManager->isRegistered("A"));
  ASSERT_NE(g_objectiveManager->rootSpawnerName(1), nullptr);
  EXPECT_EQ(*g_objectiveManager->rootSpawnerName(1), "a");
  EXPECT_EQ(g_objectiveManager->rootSpawnerName(2), nullptr);
}

TEST_F(ObjectiveManagerTest, RootObjectiveComesFromARegisteredSpawner) {
  ObjectiveManager manager;
  manager.setRootObjectSpawner(1, "north");
  manager.setRootObjectSpawner(2, "south");
  manager.registerObjectSpawner("north");
  SpawnerDouble* north = addSpawner("north");
  SpawnerDouble* south = addSpawner("south");
  IObject* objective = addSpawned("timer");
  IObject* crate = addSpawned("plain");
  north->spawnedId = objective->getId();
  south->spawnedId = objective->getId();

  EXPECT_EQ(manager.getObjectiveOfRootSpawner(1), objective);
  // Not registered, or no root spawner: nothing.
  EXPECT_EQ(manager.getObjectiveOfRootSpawner(2), nullptr);
  EXPECT_EQ(manager.getObjectiveOfRootSpawner(3), nullptr);
  // Nothing spawned, or something that is no objective.
  north->spawnedId = -1;
  EXPECT_EQ(manager.getObjectiveOfRootSpawner(1), nullptr);
  north->spawnedId = crate->getId();
  EXPECT_EQ(manager.getObjectiveOfRootSpawner(1), nullptr);
}

TEST_F(ObjectiveManagerTest, ADestroyedSpawnerIsLookedUpAgain) {
  ObjectiveManager manager;
  manager.registerObjectSpawner("north");
  manager.setRootObjectSpawner(1, "north");
  IObject* objective = addSpawned("timer");
  // Not there yet: asked again at each query.
  EXPECT_EQ(manager.getObjectiveOfRootSpawner(1), nullptr);
  SpawnerDouble* first = addSpawner("north");
  first->spawnedId = objective->getId();
  EXPECT_EQ(manager.getObjectiveOfRootSpawner(1), objective);

  removeSpawner(first);
  EXPECT_EQ(manager.getObjectiveOfRootSpawner(1), nullptr);
  SpawnerDouble* second = addSpawner("north");
  second->spawnedId = objective->getId();
  EXPECT_EQ(manager.getObjectiveOfRootSpawner(1), objective);
}

TEST_F(ObjectiveManagerTest, CollectObjectivesByServerAndClient) {
  ObjectiveManager server;
  for (const char* name : {"c", "a", "b"}) server.registerObjectSpawner(name);
  IObject* first = addSpawned("timer");
  IObject* second = addSpawned("timer");
  addSpawner("c")->spawnedId = first->getId();
  addSpawner("a")->spawnedId = second->getId();
  addSpawner("b");  // nothing spawned
  std::vector<IObject*> list{first};
  server.addObjective(first);  // the server's list is not used
  server.collectObjectives(list);
  EXPECT_EQ(list, (std::vector<IObject*>{second, first}));

  ObjectiveManager client(true);
  client.registerObjectSpawner("a");
  client.addObjective(first);
  client.collectObjectives(list);
  EXPECT_EQ(list, (std::vector<IObject*>{first}));
  client.clearObjectives();
  client.collectObjectives(list);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace orka::ks::test
