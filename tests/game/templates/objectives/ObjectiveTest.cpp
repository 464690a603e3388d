// Objectives of the three kinds through their update cycle, with a recording
// game root, score manager, HUD list and strategic areas.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/world/BlockPool.h"
#include "engine/world/IArmor.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/ObjectTemplate.h"
#include "game/objects/ObjectiveKinds.h"
#include "game/templates/ObjectiveManager.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/templates/objectives/ObjectiveWorld.h"

namespace orka::ks::test {
namespace {

using namespace tes2::world;
using Messages = std::vector<std::pair<int32_t, std::string>>;

ObjectiveImpl* objectiveOf(IObject* object) { return dynamic_cast<ObjectiveImpl*>(object); }

class ObjectiveTest : public ObjectiveWorld {
 protected:
  void make(const std::string& type, const std::string& name, const std::string& lines) {
    run("ObjectTemplate.create " + type + " " + name + "\n" + lines);
    ASSERT_NE(find(name), nullptr) << name;
  }
  // A timer objective of the team with the limit and delay.
  ObjectiveImpl* timer(int32_t team, float limit, float delay, const std::string& extra = "") {
    const std::string name = "timer" + std::to_string(++m_made);
    make("TimerObjectiveTemplate", name,
         "ObjectTemplate.team " + std::to_string(team) + "\nObjectTemplate.timeLimit " + std::to_string(limit) +
             "\nObjectTemplate.objectiveDelay " + std::to_string(delay) + "\n" + extra);
    return objectiveOf(addSpawned(name.c_str()));
  }
  int m_made = 0;
};

TEST_F(ObjectiveTest, TimerMeetsItsScaledLimitAndEndsTheRound) {
  g_objectiveAttackerTicketsMod = 50;
  ObjectiveImpl* objective = timer(2, 600.0f, 0.0f, "ObjectTemplate.objectiveName BRIDGE\n");
  ASSERT_NE(objective, nullptr);
  EXPECT_EQ(objective->getObjectiveClassId(), 38068u);
  EXPECT_FALSE(objective->hasTarget());
  step(objective, 1.0f, 149);
  EXPECT_LT(objective->getProgress(), 0.5f);
  step(objective, 1.0f, 2);
  EXPECT_GT(objective->getProgress(), 0.5f);
  step(objective, 1.0f, 149);
  // 300 s is the limit, not beyond it.
  EXPECT_TRUE(hud.messages.empty());
  step(objective, 1.0f);
  EXPECT_EQ(hud.messages, (Messages{{2, "[BRIDGE] ALLIES_OBJECTIVE_TIMER_TIMED_OUT1 "}}));
  EXPECT_FLOAT_EQ(objective->getProgress(), 1.0f);
  EXPECT_EQ(scores.winningTeam, 0);
  EXPECT_EQ(game->status, GSPlaying);

  // Delay 0: complete on the next update, once.
  step(objective, 1.0f);
  EXPECT_EQ(scores.winningTeam, 2);
  EXPECT_EQ(scores.victoryType, 3);
  EXPECT_EQ(game->status, GSEndGame);
  EXPECT_TRUE(objective->isDone());
  scores.winningTeam = 0;
  game->status = GSPlaying;
  step(objective, 1.0f, 5);
  EXPECT_EQ(scores.winningTeam, 0);
  EXPECT_EQ(hud.messages.size(), 1u);
}

TEST_F(ObjectiveTest, DelayHoldsCompletionAndEachTeamHasItsText) {
  struct Case {
    int32_t team;
    const char* message;  // null: nothing shown
  };
  const Case cases[] = {{1, "AXIS_OBJECTIVE_TIMER_TIMED_OUT1 "}, {2, "ALLIES_OBJECTIVE_TIMER_TIMED_OUT1 "}, {3, nullptr}};
  for (const Case& c : cases) {
    hud.messages.clear();
    scores.winningTeam = 0;
    game->status = GSPlaying;
    // Limit 0 is met by the first update while playing.
    ObjectiveImpl* objective = timer(c.team, 0.0f, 2.5f);
    step(objective, 1.0f);
    if (c.message)
      EXPECT_EQ(hud.messages, (Messages{{c.team, c.message}}));
    else
      EXPECT_TRUE(hud.messages.empty()) << c.team;
    step(objective, 1.0f, 2);
    EXPECT_EQ(scores.winningTeam, 0) << "timer 3 s is not beyond 2.5 s";
    step(objective, 1.0f);
    EXPECT_EQ(scores.winningTeam, c.team);
  }
}

TEST_F(ObjectiveTest, NothingAdvancesOutsidePlaying) {
  ObjectiveImpl* objective = timer(1, 10.0f, 0.0f);
  auto* timed = static_cast<TimerCompositeObjectiveImpl*>(objective);
  for (int32_t status : {0, GSEndGame, GSPreGame, GSPaused}) {
    game->status = status;
    step(objective, 100.0f);
    EXPECT_EQ(timed->getElapsed(), 0.0f) << status;
  }
  EXPECT_TRUE(hud.messages.empty());
  game->status = GSPlaying;
  step(objective, 4.0f);
  EXPECT_EQ(timed->getElapsed(), 4.0f);
  // A condition met outside play is not completed there either.
  step(objective, 7.0f);
  game->status = GSPaused;
  step(objective, 100.0f, 3);
  EXPECT_FALSE(objective->isDone());
}

TEST_F(ObjectiveTest, ClientFollowsTheReceivedProgressOnce) {
  game->server = false;
  g_objectiveManager = new ObjectiveManager(true);
  ObjectiveImpl* objective = timer(1, 1000.0f, 0.0f);
  std::vector<IObject*> listed;
  g_objectiveManager->collectObjectives(listed);
  EXPECT_EQ(listed, (std::vector<IObject*>{objective}));

  objective->setReceivedProgress(0.99f);
  step(objective, 1.0f, 3);
  EXPECT_TRUE(hud.messages.empty());
  EXPECT_FALSE(objective->isDone());
  EXPECT_EQ(static_cast<TimerCompositeObjectiveImpl*>(objective)->getElapsed(), 0.0f);

  objective->setReceivedProgress(1.0f);
  step(objective, 1.0f, 3);
  EXPECT_EQ(hud.messages, (Messages{{1, "AXIS_OBJECTIVE_TIMER_TIMED_OUT1 "}}));
  EXPECT_TRUE(objective->isDone());
  // Only the server ends the round.
  EXPECT_EQ(scores.winningTeam, 0);
  EXPECT_EQ(game->status, GSPlaying);

  // A client's objective that goes leaves the manager's list.
  std::erase(m_objects, static_cast<IObject*>(objective));
  objective->release();
  g_objectiveManager->collectObjectives(listed);
  EXPECT_TRUE(listed.empty());
}

class DestroyTargetTest : public ObjectiveTest {
 protected:
  void SetUp() override {
    ObjectiveTest::SetUp();
    make("SimpleObject", "hull", "");
    auto* hull = static_cast<SimpleObjectTemplate*>(find("hull"));
    hull->hasArmor = true;
    hull->hitPoints = 100;
    hull->maxHitPoints = 100;
    make("SimpleObject", "turret", "");
  }
  // A hull with armour carrying a turret without; the spawner reports the turret.
  IObject* vehicle(const std::string& spawnerName) {
    IObject* parent = keep(find("hull")->createObject());
    parent->setPosition({10.0f, 2.0f, 30.0f});
    IObject* turret = keep(find("turret")->createObject());
    parent->addChild(turret);
    // Found by id like any spawned object, though it sits on the hull.
    turret->setFlags(OFCollision, 0);
    g_objectManager->addToGrid(turret);
    addSpawner(spawnerName)->spawnedId = turret->getId();
    return parent;
  }
  static IArmor* armorOf(IObject* object) { return static_cast<IArmor*>(object->getComponent(CIArmor, IID_IArmor)); }
  DestroyTargetObjectiveImpl* objective(int32_t team, const std::string& target) {
    const std::string name = "destroy" + std::to_string(++m_made);
    make("DestroyTargetObjectiveTemplate", name,
         "ObjectTemplate.team " + std::to_string(team) + "\nObjectTemplate.targetName " + target + "\n");
    return static_cast<DestroyTargetObjectiveImpl*>(objectiveOf(addSpawned(name.c_str())));
  }
};

TEST_F(DestroyTargetTest, JudgedByTheArmourAboveTheTarget) {
  IObject* hull = vehicle("tankSpawner");
  DestroyTargetObjectiveImpl* target = objective(1, "tankSpawner");
  EXPECT_EQ(target->getObjectiveClassId(), 38071u);
  EXPECT_TRUE(target->hasTarget());
  EXPECT_TRUE(target->targetStanding());
  EXPECT_EQ(target->getFlags() & 0x11400u, 0x11400u);
  EXPECT_EQ(target->getPosition(), hull->getPosition());
  EXPECT_FLOAT_EQ(target->getProgress(), 0.0f);
  armorOf(hull)->setHitPoints(25.0f);
  EXPECT_FLOAT_EQ(target->getProgress(), 0.75f);
  step(target, 0.1f);
  EXPECT_TRUE(target->targetStanding());

  armorOf(hull)->setLastAttacker(7);
  armorOf(hull)->setHitPoints(0.0f);
  step(target, 0.1f);
  EXPECT_FALSE(target->targetStanding());
  EXPECT_EQ(hud.messages.size(), 1u);
  step(target, 0.1f);
  EXPECT_TRUE(target->isDone());
  EXPECT_FLOAT_EQ(target->getProgress(), 1.0f);
  // It scores; it never ends the round.
  EXPECT_EQ(scores.winningTeam, 0);
  EXPECT_EQ(game->status, GSPlaying);
}

TEST_F(DestroyTargetTest, DestroyerIsScoredByTeamAndTheNoticeStillShows) {
  addPlayer(5, 1);
  addPlayer(7, 2);
  struct Case {
    int32_t attacker;
    std::vector<std::pair<int32_t, int32_t>> scored;
    bool announced;
  };
  const Case cases[] = {
      {5, {{5, 8}}, true},   // own team
      {7, {{7, 9}}, true},   // the other team
      {42, {}, true},        // no such player
      {-1, {}, false},       // nobody to credit: nothing at all
  };
  for (const Case& c : cases) {
    scores.scores.clear();
    hud.messages.clear();
    const std::string spawner = "spawner" + std::to_string(c.attacker);
    IObject* hull = vehicle(spawner);
    DestroyTargetObjectiveImpl* target = objective(1, spawner);
    armorOf(hull)->setLastAttacker(c.attacker);
    armorOf(hull)->setHitPoints(0.0f);
    step(target, 0.1f);
    EXPECT_EQ(scores.scores, c.scored) << c.attacker;
    EXPECT_EQ(hud.messages.size(), c.announced ? 1u : 0u) << c.attacker;
    if (c.announced) {
      EXPECT_EQ(hud.messages[0].second, "AXIS_DESTROYED_OBJECTIVE1 ");
    }
    EXPECT_EQ(target->getDestroyer(), -1);
  }
}

TEST_F(DestroyTargetTest, WithoutATargetTheConditionWaits) {
  SpawnerDouble* empty = addSpawner("emptySpawner");
  addSpawned("turret")->setName("plainObject");
  for (const char* name : {"emptySpawner", "plainObject", "nobody"}) {
    DestroyTargetObjectiveImpl* target = objective(2, name);
    step(target, 1.0f, 3);
    EXPECT_FALSE(target->isDone()) << name;
    EXPECT_FLOAT_EQ(target->getProgress(), 1.0f) << name;
    EXPECT_EQ(target->getPosition(), target->ObjectiveImpl::getPosition());
  }
  // Spawned object gone: the same.
  empty->spawnedId = 9999;
  DestroyTargetObjectiveImpl* target = objective(2, "emptySpawner");
  step(target, 1.0f);
  EXPECT_FALSE(target->isDone());
  EXPECT_TRUE(hud.messages.empty());
}

class CompositeTest : public ObjectiveTest {
 protected:
  ANDCompositeObjectiveImpl* composite(int32_t team, std::initializer_list<const char*> spawners) {
    const std::string name = "and" + std::to_string(++m_made);
    std::string lines = "ObjectTemplate.team " + std::to_string(team) + "\n";
    for (const char* spawner : spawners) lines += std::string("ObjectTemplate.addObjectiveSpawnerToComposite ") + spawner + "\n";
    make("ANDCompositeObjectiveTemplate", name, lines);
    return static_cast<ANDCompositeObjectiveImpl*>(objectiveOf(addSpawned(name.c_str())));
  }
  // A timer of limit 10 behind the named spawner, run for the seconds.
  ObjectiveImpl* component(const std::string& spawner, float seconds) {
    ObjectiveImpl* made = timer(1, 10.0f, 0.0f);
    addSpawner(spawner)->spawnedId = made->getId();
    step(made, seconds);
    if (seconds > 10.0f) step(made, 1.0f);
    // A finished timer ends the round; play on.
    game->status = GSPlaying;
    return made;
  }
};

TEST_F(CompositeTest, AveragesTheComponentsThatExist) {
  ObjectiveImpl* done = component("a", 20.0f);
  component("b", 5.0f);
  ASSERT_TRUE(done->isDone());
  ANDCompositeObjectiveImpl* both = composite(2, {"a", "b"});
  EXPECT_EQ(both->getObjectiveClassId(), 38073u);
  EXPECT_FLOAT_EQ(both->getProgress(), 0.75f);
  // A name without an objective is left out of the average but holds completion back.
  ANDCompositeObjectiveImpl* withMissing = composite(2, {"a", "b", "missing"});
  EXPECT_FLOAT_EQ(withMissing->getProgress(), 0.75f);
  EXPECT_FLOAT_EQ(composite(2, {"missing"})->getProgress(), 0.0f);
  hud.messages.clear();
  step(both, 1.0f, 3);
  step(withMissing, 1.0f, 3);
  EXPECT_TRUE(hud.messages.empty());
}

TEST_F(CompositeTest, CompletesWhenEveryComponentIsDone) {
  ObjectiveImpl* first = component("a", 20.0f);
  ObjectiveImpl* second = component("b", 5.0f);
  ANDCompositeObjectiveImpl* both = composite(2, {"a", "b"});
  ANDCompositeObjectiveImpl* none = composite(2, {});
  hud.messages.clear();
  step(both, 1.0f);
  EXPECT_TRUE(hud.messages.empty());
  step(second, 6.0f, 2);
  ASSERT_TRUE(second->isDone());
  hud.messages.clear();
  scores.winningTeam = 0;
  game->status = GSPlaying;
  step(none, 1.0f, 3);
  EXPECT_TRUE(hud.messages.empty()) << "an empty list never completes";
  step(both, 1.0f);
  EXPECT_EQ(hud.messages, (Messages{{2, "ALLIES_OBJECTIVE_ACCOMPLISHED1 "}}));
  step(both, 1.0f);
  EXPECT_EQ(scores.winningTeam, 2);
  EXPECT_EQ(game->status, GSEndGame);

  // Reset clears the whole tree; a timer keeps its elapsed time.
  both->reset();
  EXPECT_FALSE(both->isDone());
  EXPECT_FALSE(first->isDone());
  EXPECT_FALSE(second->isDone());
  EXPECT_FLOAT_EQ(first->getProgress(), 1.0f);
}

TEST_F(CompositeTest, ACompositeListingItselfEndsItsWalks) {
  run("ObjectTemplate.create ANDCompositeObjectiveTemplate loop\nObjectTemplate.team 1\n"
      "ObjectTemplate.addObjectiveSpawnerToComposite loopSpawner\n");
  auto* loop = static_cast<ANDCompositeObjectiveImpl*>(objectiveOf(spawnObjective("loopSpawner", "loop")));
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(loop->component(0), loop);
  EXPECT_FLOAT_EQ(loop->getProgress(), 0.0f);
  loop->reset();
  step(loop, 1.0f, 2);
  EXPECT_FALSE(loop->isDone());
}

TEST_F(ObjectiveTest, StrategicAreasCountObjectivesUntilTheyAreDone) {
  game->aiLevel = true;
  ObjectiveImpl* completed = timer(1, 0.0f, 0.0f);
  ObjectiveImpl* dropped = timer(2, 100.0f, 0.0f);
  EXPECT_EQ(areas.added, (std::vector<std::string>{"timer1", "timer2"}));
  step(completed, 1.0f, 2);
  EXPECT_EQ(areas.unregistered, (std::vector<std::string>{"timer1"}));
  for (IObject* object : {static_cast<IObject*>(completed), static_cast<IObject*>(dropped)}) {
    std::erase(m_objects, object);
    object->release();
  }
  EXPECT_EQ(areas.unregistered, (std::vector<std::string>{"timer1", "timer2"}));

  // Without AI the areas are never told.
  game->aiLevel = false;
  areas.added.clear();
  timer(1, 0.0f, 0.0f)->release();
  m_objects.pop_back();
  EXPECT_TRUE(areas.added.empty());
  EXPECT_EQ(areas.unregistered.size(), 2u);
}

TEST_F(ObjectiveTest, NetworkableAndPoolFailuresAreLogged) {
  static std::vector<tes2::ClassId> asked;
  asked.clear();
  auto* previous = g_makeObjectNetworkable.get();
  g_makeObjectNetworkable = [](IObject*, tes2::ClassId id, const std::string&) -> tes2::IBase* {
    asked.push_back(id);
    return nullptr;
  };
  tes2::test::LogCapture log;
  ObjectiveImpl* local = timer(1, 10.0f, 0.0f);
  ObjectiveImpl* networked = timer(1, 10.0f, 0.0f, "ObjectTemplate.setNetworkableInfo objectiveInfo\n");
  // Starting the objective made the one networkable.
  g_makeObjectNetworkable = previous;
  EXPECT_EQ(asked, (std::vector<tes2::ClassId>{CLSID_ObjectiveNetworkable}));
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Failed to create ObjectiveNetworkable"}));
  // Without one the server still runs it.
  step(networked, 11.0f);
  EXPECT_EQ(hud.messages.size(), 1u);

  log.clear();
  for (IObject* object : {static_cast<IObject*>(local), static_cast<IObject*>(networked)}) {
    std::erase(m_objects, object);
    object->release();
  }
  objectivePool().release();
  EXPECT_EQ(find("timer1")->createObject(), nullptr);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"mem err"}));
  objectivePool().create();
}

}  // namespace
}  // namespace orka::ks::test
