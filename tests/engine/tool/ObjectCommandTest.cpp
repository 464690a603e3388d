#include <gtest/gtest.h>

#include <algorithm>

#include "ToolTestSupport.h"
#include "engine/core/Mat4.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"

namespace orka::tes2::tool::test {
namespace {

using world::g_objectManager;
using ObjectCommandTest = ToolFolderTest;

TEST_F(ObjectCommandTest, UnnamedObjectsAreReachedByIdAndIdleByName) {
  run("ObjectTemplate.create SimpleObject crate\n");
  std::string unnamed = run("Object.create crate 1/2/3\n");
  ASSERT_EQ(unnamed.rfind("id", 0), 0u) << unnamed;
  world::IObject* first = g_objectManager->getActiveObject();
  EXPECT_EQ(unnamed, "id" + std::to_string(first->getId()));

  run("Object.create crate 4/5/6\nObject.name idle\n");
  world::IObject* idle = g_objectManager->getActiveObject();
  ASSERT_NE(idle, first);

  run("Object.active " + unnamed + "\n");
  EXPECT_EQ(g_objectManager->getActiveObject(), first);
  EXPECT_EQ(run("Object.absolutePosition\n"), "1/2/3");
  run("Object.active idle\n");
  EXPECT_EQ(g_objectManager->getActiveObject(), idle);
  EXPECT_EQ(run("Object.info\n"), "\"idle\" with ID " + std::to_string(idle->getId()) +
                                      " of template \"crate\" of primitive SimpleObject");
  run("Object.active nobody\n");
  EXPECT_EQ(g_objectManager->getActiveObject(), nullptr);
  EXPECT_EQ(run("Object.name\n"), "Unknown object or method!");
  EXPECT_EQ(run("Object.info nobody\n"), "No object");
}

TEST_F(ObjectCommandTest, WriterTurnsTheFrameIntoYawPitchAndRoll) {
  run("ObjectTemplate.create SimpleObject crate\nObject.create crate 0/0/0\n");
  world::IObject* object = g_objectManager->getActiveObject();
  struct Case {
    Vec3 right;
    Vec3 forward;
    const char* rotationLine;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 0, 1}, ""},
      {{0, 0, -1}, {1, 0, 0}, "Object.rotation 90/-0/0\n"},
      {{0, 0, 1}, {-1, 0, 0}, "Object.rotation -90/-0/0\n"},
      {{-1, 0, 0}, {0, 0, -1}, "Object.rotation 180/-0/0\n"},
  };
  for (const Case& c : cases) {
    Mat4 frame;
    frame.setRow(0, c.right, 0.0f);
    frame.setRow(1, Vec3(0, 1, 0), 0.0f);
    frame.setRow(2, c.forward, 0.0f);
    frame.setRow(3, Vec3(10, 0, -5), 1.0f);
    object->setTransform(frame);
    EXPECT_EQ(run("Object.printScript\n"),
              std::string("Object.create crate \nObject.absolutePosition 10/0/-5\n") + c.rotationLine);
  }
  run("Object.name box\n");
  EXPECT_EQ(run("Object.printScript\n").substr(0, 37), "Object.create crate \nObject.name box\n");
}

TEST_F(ObjectCommandTest, RotationCommandTurnsAboutTheUpAxis) {
  run("ObjectTemplate.create SimpleObject crate\nObject.create crate\n"
      "Object.absolutePosition 10/0/20\nObject.rotation 90/0/0\n");
  world::IObject* object = g_objectManager->getActiveObject();
  Vec3 position = object->getPosition();
  EXPECT_FLOAT_EQ(position.x, 10.0f);
  EXPECT_FLOAT_EQ(position.z, 20.0f);
  std::string script = run("Object.printScript\n");
  EXPECT_NE(script.find("Object.rotation 90/"), std::string::npos) << script;
}

TEST_F(ObjectCommandTest, SavesStayInsideTheGameFolders) {
  run("ObjectTemplate.create SimpleObject crate\nObject.create crate 1/1/1\n");
  for (const char* path : {"../outside.con", "/tmp/outside.con", "level/../../outside.con"}) {
    EXPECT_EQ(run(std::string("Object.saveAll ") + path + "\n"), "0") << path;
    EXPECT_EQ(run(std::string("ObjectTemplate.defaultSaveFile ") + path + "\nObjectTemplate.saveAll\n"), "0") << path;
  }
  EXPECT_EQ(run("ObjectTemplate.defaultSaveFile object/ObjectTemplates.con\nObjectTemplate.loadAll\n"), "0");
  EXPECT_EQ(run("Object.loadAll missing.con\n"), "0");
  EXPECT_EQ(run("Object.defaultSaveFile\n"), "level/Objects.con");
}

}  // namespace
}  // namespace orka::tes2::tool::test

namespace orka::tes2::tool::test {
namespace {

TEST_F(ObjectCommandTest, CreateTakesPositionAndRotationAndSaveDropsStackedTwins) {
  run("ObjectTemplate.create SimpleObject rock\nObjectTemplate.hasCollisionPhysics 1\n"
      "Object.create rock 1/2/3 90/0/0\n");
  EXPECT_EQ(run("Object.printScript\n"),
            "Object.create rock \nObject.absolutePosition 1/2/3\nObject.rotation 90/-0/0\n");
  run("Object.create rock 1.1/2/3\nObject.create rock 5/2/3\n");
  std::string listed = run("Object.list\n");
  EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 3) << listed;
  EXPECT_EQ(run("Object.saveAll rocks.con\n"), "1");
  std::string saved = readFile("rocks.con");
  EXPECT_EQ(saved,
            "rem\nrem ***  ***\nrem\nObject.create rock \nObject.absolutePosition 1/2/3\nObject.rotation 90/-0/0\n"
            "rem\nrem ***  ***\nrem\nObject.create rock \nObject.absolutePosition 5/2/3\n");
}

}  // namespace
}  // namespace orka::tes2::tool::test
