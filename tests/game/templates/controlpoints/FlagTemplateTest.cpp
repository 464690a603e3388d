// Flag and flag base templates, and which family a shared command name
// reaches with each kind active.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/ClassManager.h"
#include "game/templates/ControlPointTemplate.h"
#include "game/templates/FlagBaseTemplate.h"
#include "game/templates/FlagTemplate.h"
#include "game/templates/IItemTemplate.h"
#include "tests/game/templates/weapons/TemplateScriptWorld.h"

namespace orka::ks::test {
namespace {

using FlagTemplateTest = TemplateScriptWorld;

std::string line(const std::string& command) { return "ObjectTemplate." + command + "\n"; }

TEST_F(FlagTemplateTest, KindsHaveTheirClassRowsTypeNamesAndFamilies) {
  struct Kind {
    const char* typeName;
    tes2::ClassId classId;
    std::initializer_list<uint32_t> answered;
    std::initializer_list<uint32_t> notAnswered;
  };
  const Kind kinds[] = {
      {"Flag", 38042, {38042, 38034, 38001, 38014, 37999}, {38050, 38044}},
      {"FlagBase", 38050, {38050, 38014, 37999}, {38001, 38042, 38034}},
  };
  for (const Kind& kind : kinds) {
    tes2::ClassId found = 0;
    EXPECT_TRUE(tes2::g_classManager->getClassId(std::string("orka.tes2.world.ObjectTemplate.") + kind.typeName, found));
    EXPECT_EQ(found, kind.classId);
    run(line(std::string("create ") + kind.typeName + " a" + kind.typeName));
    tes2::world::IObjectTemplate* t = find(std::string("a") + kind.typeName);
    ASSERT_NE(t, nullptr) << kind.typeName;
    EXPECT_EQ(t->getClassId(), kind.classId);
    for (uint32_t family : kind.answered) EXPECT_EQ(t->queryTemplateInterface(family), t) << family;
    for (uint32_t family : kind.notAnswered) EXPECT_EQ(t->queryTemplateInterface(family), nullptr) << family;
  }
  auto* item = static_cast<IItemTemplate*>(find("aFlag")->queryInterface(IID_IItemTemplate));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getItemIndex(), 7);
}

TEST_F(FlagTemplateTest, RadiusAndTeamReachTheFamilyTheActiveTemplateAnswers) {
  run(line("create ControlPoint cp") + line("radius 5") + line("team 2"));
  run(line("create Flag flag") + line("radius 5") + line("team 2"));
  run(line("create FlagBase base") + line("radius 5") + line("team 2"));
  EXPECT_EQ(find<ControlPointTemplate>("cp")->radius, 5.0f);
  EXPECT_EQ(find<ControlPointTemplate>("cp")->team, 2);
  EXPECT_EQ(find<FlagTemplate>("flag")->radius, 5.0f);
  // A flag's team is the item's.
  EXPECT_EQ(find<FlagTemplate>("flag")->getTeam(), 2);
  EXPECT_EQ(find<FlagBaseTemplate>("base")->radius, 5.0f);
  EXPECT_EQ(find<FlagBaseTemplate>("base")->team, 2);

  // No family of a fire arms template has a radius.
  run(line("create FireArms gun"));
  EXPECT_EQ(run(line("radius 5")), "Unknown object or method!");
}

TEST_F(FlagTemplateTest, FreshValuesCommandsAndWritersThatLeaveThemOut) {
  run(line("create Flag flag"));
  const std::string freshFlag = script("flag");
  EXPECT_EQ(run(line("timeToReSpawn")), "-1");
  EXPECT_EQ(run(line("radius")), "0");
  run(line("timeToReSpawn 30") + line("radius 2.5"));
  EXPECT_EQ(run(line("timeToReSpawn")), "30");
  EXPECT_EQ(script("flag"), freshFlag);

  run(line("create FlagBase base"));
  auto* base = find<FlagBaseTemplate>("base");
  const std::string freshBase = script("base");
  EXPECT_EQ(run(line("radius")), "0");
  EXPECT_EQ(run(line("team")), "0");
  // One argument of two: refused before it runs.
  EXPECT_EQ(run(line("setFlagLocation 1/2/3")), "Too few arguments, the min no of arguments is 2!");
  EXPECT_EQ(base->flagPosition, tes2::Vec3());
  run(line("setFlagLocation 1/2/3 0/90/0") + line("flagTemplate redFlag") + line("radius 4") + line("team 1"));
  EXPECT_EQ(base->flagPosition, tes2::Vec3(1, 2, 3));
  EXPECT_EQ(base->flagRotation, tes2::Vec3(0, 90, 0));
  EXPECT_EQ(run(line("flagTemplate")), "redFlag");
  EXPECT_EQ(script("base"), freshBase);
}

}  // namespace
}  // namespace orka::ks::test
