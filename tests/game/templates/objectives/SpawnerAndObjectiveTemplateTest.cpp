// Object spawner and objective templates: their kinds, commands and writers.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/ClassManager.h"
#include "engine/world/IObjectTemplate.h"
#include "game/templates/ObjectSpawnerTemplate.h"
#include "game/templates/ObjectiveTemplates.h"
#include "tests/game/templates/weapons/TemplateScriptWorld.h"

namespace orka::ks::test {
namespace {

std::string line(const std::string& command) { return "ObjectTemplate." + command + "\n"; }

class SpawnerTemplateTest : public TemplateScriptWorld {
 protected:
  // What a template's writer adds after the lines of a plain simple-object
  // template, the create lines left out; the template stays active.
  static std::string ownLines(const std::string& name) {
    if (!find("plainOne")) {
      run(line("create SimpleObject plainOne"));
      activate(name);
    }
    const std::string plain = withoutCreateLine(script("plainOne"));
    const std::string all = withoutCreateLine(script(name));
    EXPECT_EQ(all.compare(0, plain.size(), plain), 0) << all;
    return all.size() >= plain.size() ? all.substr(plain.size()) : all;
  }
  static void activate(const std::string& name) { tes2::world::g_objectTemplateManager->setActiveTemplate(find(name)); }
  static std::string withoutCreateLine(const std::string& text) {
    const size_t end = text.find('\n');
    return end == std::string::npos ? std::string() : text.substr(end + 1);
  }
};
using ObjectiveTemplateTest = SpawnerTemplateTest;

TEST_F(SpawnerTemplateTest, KindsAreMadeByTheirShortNamesWithTheirFamilies) {
  struct Kind {
    const char* typeName;
    const char* classWord;
    tes2::ClassId classId;
    std::initializer_list<uint32_t> answered;
  };
  const Kind kinds[] = {
      {"ObjectSpawner", "ObjectSpawner", CLSID_ObjectSpawnerTemplate, {38049, 38014, 37999}},
      {"TimerObjectiveTemplate", "TimerCompositeObjective", CLSID_TimerObjectiveTemplate, {38075, 38069, 38014, 37999}},
      {"DestroyTargetObjectiveTemplate", "DestroyTargetObjective", CLSID_DestroyTargetObjectiveTemplate,
       {38070, 38069, 38014, 37999}},
      {"ANDCompositeObjectiveTemplate", "ANDCompositeObjective", CLSID_ANDCompositeObjectiveTemplate,
       {38072, 38069, 38014, 37999}},
  };
  for (const Kind& kind : kinds) {
    tes2::ClassId found = 0;
    EXPECT_TRUE(
        tes2::g_classManager->getClassId(std::string("orka.tes2.world.ObjectTemplate.") + kind.classWord, found));
    EXPECT_EQ(found, kind.classId);
    run(line(std::string("create ") + kind.typeName + " t" + kind.typeName));
    tes2::world::IObjectTemplate* t = find(std::string("t") + kind.typeName);
    ASSERT_NE(t, nullptr) << kind.typeName;
    EXPECT_EQ(t->getClassId(), kind.classId);
    for (uint32_t family : kind.answered) EXPECT_EQ(t->queryTemplateInterface(family), t) << family;
    EXPECT_EQ(t->queryTemplateInterface(38001), nullptr);
  }
  // The class's own word is no short type name.
  run(line("create TimerCompositeObjective nope"));
  EXPECT_EQ(find("nope"), nullptr);
}

TEST_F(SpawnerTemplateTest, FreshSpawnerReadsDefaultsAndWritesOnlySimpleObjectLines) {
  run(line("create ObjectSpawner s"));
  EXPECT_EQ(ownLines("s"), "");
  const std::pair<const char*, const char*> reads[] = {
      {"minSpawnDelay", "30"}, {"maxSpawnDelay", "60"},       {"timeToLive", "30"},  {"distance", "100"},
      {"team", "0"},           {"nrOfObjectToSpawn", "-1"},   {"radius", "5"},       {"useButtonRadius", "0"},
      {"spawnOffset", "0/0/0"}, {"damageWhenLost", "1"},     {"holdObject", "0"},   {"teamOnVehicle", "0"},
      {"maxNrOfObjectSpawned", "1"}, {"spawnDelayAtStart", "0"}, {"objectTemplate", ""}, {"effectOnSpawn", ""}};
  for (auto [command, value] : reads) EXPECT_EQ(run(line(command)), value) << command;
  EXPECT_TRUE(find<ObjectSpawnerTemplate>("s")->activeAtStart);
}

TEST_F(SpawnerTemplateTest, WriterPutsOutEveryChangedValueAndReadsBack) {
  run(line("create ObjectSpawner s") + line("setObjectTemplate 2 tankB") + line("setObjectTemplate -1 jeep") +
      line("setObjectTemplate 2 other") + line("spawnDelay 45") + line("spawnDelayAtStart 1") +
      line("timeToLive 12") + line("distance 50") + line("nrOfObjectToSpawn 3") + line("maxNrOfObjectSpawned 2") +
      line("radius 7.5") + line("useButtonRadius 4") + line("spawnOffset 1/2/3") + line("team 2") +
      line("holdObject 1") + line("teamOnVehicle 1") + line("effectOnSpawn smoke") + line("damageWhenLost 0.5"));
  const std::string expected =
      line("setObjectTemplate -1 jeep") + line("setObjectTemplate 2 tankB") + line("minSpawnDelay 45") +
      line("maxSpawnDelay 45") + line("spawnDelayAtStart 1") + line("TimeToLive 12") + line("Distance 50") +
      line("nrOfObjectToSpawn 3") + line("maxNrOfObjectSpawned 2") + line("radius 7.5") +
      line("useButtonRadius 4") + line("spawnOffset 1/2/3") + line("team 2") + line("holdObject 1") +
      line("teamOnVehicle 1");
  EXPECT_EQ(ownLines("s"), expected);
  EXPECT_EQ(run(line("objectTemplate")), "jeep\ntankB\n");

  // The written lines build the same template again, the capitals and the
  // team -1 entry included.
  run(line("create ObjectSpawner copy") + expected);
  EXPECT_EQ(ownLines("copy"), expected);
  auto* copy = find<ObjectSpawnerTemplate>("copy");
  EXPECT_EQ(copy->team, 2);
  EXPECT_EQ(copy->objectTemplates, (std::map<int32_t, std::string>{{-1, "jeep"}, {2, "tankB"}}));
  EXPECT_FLOAT_EQ(copy->timeToLive, 12.0f);
}

TEST_F(SpawnerTemplateTest, SetSpawnDelaySetsBothAndCannotBeRead) {
  for (const char* command : {"setSpawnDelay", "spawnDelay"}) {
    run(line(std::string("create ObjectSpawner ") + command + "Spawner") + line(std::string(command) + " 45"));
    EXPECT_EQ(run(line("minSpawnDelay")) + " " + run(line("maxSpawnDelay")), "45 45") << command;
    EXPECT_NE(run(line(command)).find("Too few arguments"), std::string::npos) << command;
  }
}

TEST_F(SpawnerTemplateTest, ObjectTemplateAddsOnlyAnEmptyTeamZero) {
  run(line("create ObjectSpawner s") + line("objectTemplate first") + line("objectTemplate second"));
  EXPECT_EQ(ownLines("s"), line("setObjectTemplate 0 first"));
  run(line("create ObjectSpawner t") + line("setObjectTemplate 2 b") + line("setObjectTemplate 1 a"));
  EXPECT_EQ(run(line("objectTemplate")), "a\nb\n");
}

TEST_F(SpawnerTemplateTest, SpawnDelayFollowsThePlayerShare) {
  run(line("create ObjectSpawner s"));
  auto* s = find<ObjectSpawnerTemplate>("s");
  EXPECT_FLOAT_EQ(s->spawnDelay(16, 32), 45.0f);
  EXPECT_FLOAT_EQ(s->spawnDelay(32, 32), 30.0f);
  EXPECT_FLOAT_EQ(s->spawnDelay(0, 32), 60.0f);
  EXPECT_FLOAT_EQ(s->spawnDelay(0, 0), 60.0f);  // no limit known: the longest
}

TEST_F(ObjectiveTemplateTest, CommandsReachTheirFamiliesOnly) {
  run(line("create TimerObjectiveTemplate timer"));
  auto* timer = find<TimerObjectiveTemplate>("timer");
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(run(line("timeLimit")) + run(line("team")) + run(line("objectiveDelay")), "010");
  run(line("timeLimit 90") + line("team -3") + line("objectiveDelay 2.5") + line("objectiveName \"Hold it\""));
  EXPECT_FLOAT_EQ(timer->timeLimit, 90.0f);
  EXPECT_EQ(timer->team, -3);
  EXPECT_FLOAT_EQ(timer->objectiveDelay, 2.5f);
  EXPECT_EQ(run(line("targetName x")), "Unknown object or method!");

  run(line("create DestroyTargetObjectiveTemplate bridge") + line("targetName bridge01"));
  EXPECT_EQ(find<DestroyTargetObjectiveTemplate>("bridge")->targetName, "bridge01");
  EXPECT_EQ(run(line("timeLimit 3")), "Unknown object or method!");

  run(line("create ANDCompositeObjectiveTemplate all") + line("addObjectiveSpawnerToComposite a") +
      line("addObjectiveSpawnerToComposite b") + line("addObjectiveSpawnerToComposite a"));
  EXPECT_EQ(find<ANDCompositeObjectiveTemplate>("all")->objectiveSpawners, (std::vector<std::string>{"a", "b", "a"}));
  // No objective value is written back.
  EXPECT_EQ(ownLines("all"), "");
  EXPECT_EQ(ownLines("timer"), "");
}

TEST_F(ObjectiveTemplateTest, CompletionTextsAreSharedPerKindAndSetWithoutATemplate) {
  run(line("create TimerObjectiveTemplate first"));
  auto* timer = find<ObjectiveTemplate>("first");
  run(line("create DestroyTargetObjectiveTemplate target"));
  auto* target = find<ObjectiveTemplate>("target");
  EXPECT_EQ(timer->getCompletionString(1), "AXIS_OBJECTIVE_TIMER_TIMED_OUT1");
  EXPECT_EQ(target->getCompletionString(2), "ALLIES_DESTROYED_OBJECTIVE1");

  // The active template does not matter; only the timer kind's text changes.
  activate("target");
  run("objectTemplate.setObjectiveCompletetionString1 MY_TEXT 2\n");
  EXPECT_EQ(timer->getCompletionString(2), "MY_TEXT");
  EXPECT_EQ(target->getCompletionString(2), "ALLIES_DESTROYED_OBJECTIVE1");
  run(line("create TimerObjectiveTemplate second"));
  EXPECT_EQ(find<ObjectiveTemplate>("second")->getCompletionString(2), "MY_TEXT");

  // Another side changes nothing.
  run(line("setObjectiveCompletetionString1 OTHER 3") + line("setObjectiveCompletetionString1 OTHER 0"));
  EXPECT_EQ(timer->getCompletionString(1), "AXIS_OBJECTIVE_TIMER_TIMED_OUT1");
  EXPECT_EQ(timer->getCompletionString(2), "MY_TEXT");
  EXPECT_EQ(timer->getCompletionString(3), "");
}

}  // namespace
}  // namespace orka::ks::test
