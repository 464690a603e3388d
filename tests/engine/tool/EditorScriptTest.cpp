#include <gtest/gtest.h>

#include "ToolTestSupport.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"

namespace orka::tes2::tool::test {
namespace {

using EditorScriptTest = ToolFolderTest;

const char* const c_crateScript =
    "ObjectTemplate.create SimpleObject crate\n"
    "ObjectTemplate.mass 2.5\n"
    "ObjectTemplate.hasArmor 1\n"
    "ObjectTemplate.addArmorEffect 1 none 0/0/0\n"
    "Object.create crate 10/0/-5\n"
    "Object.saveAll t.con\n"
    "ObjectTemplate.saveAll\n";

TEST_F(EditorScriptTest, SavedLevelAndTemplatesReplayToTheSameFiles) {
  run(c_crateScript);
  const std::string objects = readFile("t.con");
  const std::string templates = readFile("object/ObjectTemplates.con");
  EXPECT_EQ(objects, "rem\nrem ***  ***\nrem\nObject.create crate \nObject.absolutePosition 10/0/-5\n");
  EXPECT_EQ(templates,
            "rem\nrem *** Templates in separate files ***\nrem\n"
            "rem\nrem *** crate ***\nrem\n"
            "ObjectTemplate.create SimpleObject crate\n"
            "ObjectTemplate.mass 2.5\n"
            "ObjectTemplate.hasArmor 1\n"
            "ObjectTemplate.hpLostWhileCriticalDamage 1\n"
            "ObjectTemplate.addArmorEffect 1 none 0/0/0\n");

  endWorld();
  startWorld();
  run("run object/ObjectTemplates.con\nrun t.con\nObject.saveAll t.con\nObjectTemplate.saveAll\n");
  EXPECT_EQ(readFile("t.con"), objects);
  EXPECT_EQ(readFile("object/ObjectTemplates.con"), templates);
}

}  // namespace
}  // namespace orka::tes2::tool::test
