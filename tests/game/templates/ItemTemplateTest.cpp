// Item templates: the item interface, the item family's properties, and that
// the writer leaves them out.
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/core/ClassManager.h"
#include "game/templates/IItemTemplate.h"
#include "game/templates/ItemTemplate.h"
#include "tests/game/templates/GameTemplateTestSupport.h"

namespace orka::ks::test {
namespace {

using ItemTest = GameTemplateTest;

TEST_F(ItemTest, ClassRowsAndTypeNamesOfTheBuiltKinds) {
  for (auto [typeName, classIdString, classId] :
       {std::tuple{"Item", "orka.tes2.world.ObjectTemplate.Item", CLSID_ItemTemplate},
        {"AnimatedBundle", "orka.tes2.world.ObjectTemplate.AnimatedBundle", CLSID_AnimatedBundleTemplate}}) {
    tes2::ClassId found = 0;
    EXPECT_TRUE(tes2::g_classManager->getClassId(classIdString, found)) << classIdString;
    EXPECT_EQ(found, classId);
    run(std::string("ObjectTemplate.create ") + typeName + " of" + typeName + "\n");
    tes2::world::IObjectTemplate* t = find<tes2::world::IObjectTemplate>(std::string("of") + typeName);
    ASSERT_NE(t, nullptr) << typeName;
    EXPECT_EQ(t->getClassId(), classId);
  }
}

TEST_F(ItemTest, PropertiesReadAndWriteThroughTheTemplate) {
  run("ObjectTemplate.create Item medkit\n");
  auto* t = find<ItemTemplate>("medkit");
  ASSERT_NE(t, nullptr);
  for (uint32_t family : {38034u, 38001u, 38014u, 37999u}) EXPECT_EQ(t->queryTemplateInterface(family), t);
  EXPECT_EQ(t->queryTemplateInterface(38044), nullptr);
  auto* item = static_cast<IItemTemplate*>(t->queryInterface(IID_IItemTemplate));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getItemIndex(), -1);

  struct Case {
    const char* property;
    const char* fresh;
    const char* given;
    const char* read;
  };
  const Case cases[] = {
      {"itemType", "-1", "4", "4"},
      {"yawSpeed", "1", "2.5", "2.5"},
      {"team", "-1", "2", "2"},
      {"teamChange", "0", "1", "1"},
  };
  const std::string before = script(t);
  for (const Case& c : cases) {
    EXPECT_EQ(run(std::string("ObjectTemplate.") + c.property + "\n"), c.fresh) << c.property;
    EXPECT_EQ(run(std::string("ObjectTemplate.") + c.property + " " + c.given + "\n"), "") << c.property;
    EXPECT_EQ(run(std::string("ObjectTemplate.get") + c.property + "\n"), c.read) << c.property;
  }
  EXPECT_EQ(item->getItemType(), 4);
  EXPECT_EQ(t->getTeam(), 2);
  EXPECT_TRUE(t->getTeamChange());
  // The item kind writes only the bundle's lines.
  EXPECT_EQ(script(t), before);

  run("ObjectTemplate.create AnimatedBundle rig\n");
  EXPECT_EQ(run("ObjectTemplate.team 3\n"), "Unknown object or method!");
  EXPECT_EQ(t->getTeam(), 2);
}

}  // namespace
}  // namespace orka::ks::test
