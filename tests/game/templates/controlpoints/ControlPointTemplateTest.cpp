// Control point templates: kind row, commands and the writer.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/ClassManager.h"
#include "game/templates/ControlPointTemplate.h"
#include "tests/game/templates/weapons/TemplateScriptWorld.h"

namespace orka::ks::test {
namespace {

using ControlPointTemplateTest = TemplateScriptWorld;

std::string line(const std::string& command) { return "ObjectTemplate." + command + "\n"; }

// What a fresh control point writes after its bundle lines.
const std::string c_freshLines =
    "ObjectTemplate.radius 10\n"
    "ObjectTemplate.team 0\n"
    "ObjectTemplate.spawnGroupId -1\n"
    "ObjectTemplate.objectSpawnerId -1\n"
    "ObjectTemplate.areaValueTeam1 0\n"
    "ObjectTemplate.areaValueTeam2 0\n"
    "ObjectTemplate.timeToGetControl 5\n"
    "ObjectTemplate.timeToLoseControl 5\n"
    "ObjectTemplate.disableIfEnemyInsideRadius 0\n"
    "ObjectTemplate.disableWhenLosingControl 0\n"
    "ObjectTemplate.loseControlWhenEnemyClose 1\n"
    "ObjectTemplate.loseControlWhenNotClose 0\n"
    "ObjectTemplate.minNrToTakeControl 1\n";

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(ControlPointTemplateTest, KindHasItsClassRowTypeNameAndFamilies) {
  tes2::ClassId found = 0;
  EXPECT_TRUE(tes2::g_classManager->getClassId("orka.tes2.world.ObjectTemplate.ControlPoint", found));
  EXPECT_EQ(found, 38053u);
  run(line("create ControlPoint cp"));
  tes2::world::IObjectTemplate* t = find("cp");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getClassId(), 38053u);
  for (uint32_t family : {38053u, 38044u, 38001u, 38014u, 37999u}) EXPECT_EQ(t->queryTemplateInterface(family), t);
  for (uint32_t family : {38034u, 38036u, 38042u}) EXPECT_EQ(t->queryTemplateInterface(family), nullptr);
}

TEST_F(ControlPointTemplateTest, FreshTemplateWritesItsLinesAfterTheBundleLinesWithoutSetName) {
  run(line("create ControlPoint cp"));
  const std::string text = script("cp");
  EXPECT_TRUE(endsWith(text, c_freshLines)) << text;
  EXPECT_EQ(text.find("setName"), std::string::npos);
  EXPECT_EQ(text.find("secondSpawnGroupId"), std::string::npos);
  EXPECT_EQ(text.find("createSkeleton"), std::string::npos);
}

TEST_F(ControlPointTemplateTest, CommandsSetTheFieldsAndTheWriterKeepsWhatItSets) {
  run(line("create ControlPoint cp"));
  auto* cp = find<ControlPointTemplate>("cp");
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(run(line("radius")), "10");
  EXPECT_EQ(run(line("loseControlWhenEnemyClose")), "1");
  EXPECT_EQ(run(line("onlyTakeableByTeam")), "0");

  run(line("setAreaValue 3"));
  EXPECT_EQ(run(line("areaValueTeam2")), "3");
  EXPECT_EQ(cp->areaValueTeam1, 3u);
  run(line("areaValue 4"));
  EXPECT_EQ(run(line("areaValueTeam1")), "4");

  // The first geometry given a team stays.
  run(line("setTeamGeometry 2 flagB") + line("setTeamGeometry 2 flagC") + line("setTeamGeometry 1 flagA"));
  EXPECT_EQ(cp->teamGeometry(2), "flagB");
  EXPECT_EQ(cp->teamGeometry(3), "");

  // Two words unquoted are two arguments: refused, nothing set.
  EXPECT_EQ(run(line("controlPointName North Bridge")), "Properties only takes one argument!");
  EXPECT_EQ(cp->controlPointName, "");

  run(line("radius 20") + line("team 2") + line("secondSpawnGroupId 6") + line("spawnGroupId 5") +
      line("objectSpawnerId 3") + line("timeToGetControl 2.5") + line("disableWhenLosingControl 1") +
      line("minNrToTakeControl 2") + line("controlPointName \"North Bridge\"") + line("unableToChangeTeam 1") +
      line("onlyTakeableByTeam 4294967295") + line("setRadius 21"));
  EXPECT_EQ(cp->controlPointName, "North Bridge");
  EXPECT_EQ(cp->onlyTakeableByTeam, 4294967295u);
  EXPECT_EQ(cp->radius, 21.0f);

  const std::string text = script("cp");
  for (const char* expected :
       {"ObjectTemplate.radius 21\nObjectTemplate.team 2\nObjectTemplate.spawnGroupId 5\n"
        "ObjectTemplate.secondSpawnGroupId 6\nObjectTemplate.objectSpawnerId 3\n",
        "ObjectTemplate.timeToGetControl 2.5\n", "ObjectTemplate.disableWhenLosingControl 1\n",
        "ObjectTemplate.minNrToTakeControl 2\nObjectTemplate.controlPointName \"North Bridge\"\n"
        "ObjectTemplate.unableToChangeTeam 1\nObjectTemplate.onlyTakeableByTeam 4294967295\n"
        "ObjectTemplate.setTeamGeometry 1 flagA\nObjectTemplate.setTeamGeometry 2 flagB\n"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n---\n" << text;

  // The written script makes the same template again.
  const std::string own = text.substr(text.find("ObjectTemplate.radius"));
  run(line("create ControlPoint copy") + own);
  const std::string copied = script("copy");
  EXPECT_EQ(copied.substr(copied.find("ObjectTemplate.radius")), own);
}

}  // namespace
}  // namespace orka::ks::test
