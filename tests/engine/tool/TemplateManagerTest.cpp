#include <gtest/gtest.h>

#include "ToolTestSupport.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/ObjectTemplateManager.h"
#include "tests/engine/input/LogCapture.h"

namespace orka::tes2::tool::test {
namespace {

using namespace world;
using TemplateManagerTest = ToolFolderTest;

ObjectTemplateManager* manager() { return static_cast<ObjectTemplateManager*>(g_objectTemplateManager.get()); }

TEST_F(TemplateManagerTest, NamesHashAndMatchWithoutCase) {
  EXPECT_EQ(templateNameHash("abc"), 5188u);
  EXPECT_EQ(templateNameHash("ABC") % ObjectTemplateManager::c_bucketCount, 2177u);
  EXPECT_EQ(templateNameHash(""), 0u);
  IObjectTemplate* tank = manager()->createTemplateOfType("SimpleObject", "tank");
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(manager()->findTemplate("TANK"), tank);
  EXPECT_EQ(manager()->createTemplateOfType("SimpleObject", "TANK"), nullptr);
  EXPECT_EQ(manager()->getActiveTemplate(), nullptr);
  EXPECT_EQ(manager()->findTemplate(""), nullptr);
}

TEST_F(TemplateManagerTest, TypeNamesResolveByPrefixAndMove) {
  EXPECT_EQ(manager()->getTemplateClassId("Simple"), 38014u);
  EXPECT_NE(manager()->getTemplateClassId(""), 0u);
  EXPECT_EQ(manager()->getTemplateClassId("SimpleObjects"), 0u);
  manager()->registerTemplateType(40000, "simpleobject");
  EXPECT_EQ(manager()->getTemplateTypeName(38014), "UnknownTemplateClass");
  EXPECT_EQ(manager()->getTemplateTypeName(40000), "simpleobject");
  std::string classes = run("ObjectTemplate.listTemplateClasses\n");
  EXPECT_NE(classes.find("simpleobject\n"), std::string::npos);
  EXPECT_EQ(classes.find("SimpleObject"), std::string::npos);
}

TEST_F(TemplateManagerTest, IdsKeepCountingAfterDeleteAll) {
  EXPECT_EQ(manager()->createTemplateOfType("SimpleObject", "a")->getId(), 0);
  EXPECT_EQ(manager()->createTemplateOfType("SimpleObject", "b")->getId(), 1);
  manager()->deleteAllTemplates();
  EXPECT_EQ(manager()->findTemplate("a"), nullptr);
  EXPECT_EQ(manager()->createTemplateOfType("SimpleObject", "a")->getId(), 2);
  EXPECT_EQ(manager()->getTemplateById(2)->getName(), "a");
}

TEST_F(TemplateManagerTest, PrecacheSkipsUsedTemplates) {
  IObjectTemplate* used = manager()->createTemplateOfType("SimpleObject", "used");
  IObjectTemplate* fresh = manager()->createTemplateOfType("SimpleObject", "fresh");
  used->setFlags(TFPreCacheObject | TFUsed, 0);
  fresh->setFlags(TFPreCacheObject, 0);
  size_t before = g_objectManager->getAllObjects().size();
  manager()->precacheTemplates();
  EXPECT_EQ(g_objectManager->getAllObjects().size(), before + 1);
  EXPECT_TRUE(fresh->getFlags() & TFUsed);
  g_objectManager->destroyStoppedObjects();
}

TEST_F(TemplateManagerTest, SourceFileAndSoundScriptsFollowTheScriptFolder) {
  writeFile("object/crate.con",
            "ObjectTemplate.create SimpleObject crate\n"
            "ObjectTemplate.attachToListener 1\n"
            "ObjectTemplate.loadSoundScript sounds/crate.ssc\n");
  writeFile("object/sounds/crate.ssc", "line one\nline two\n");
  run("run object/crate.con\n");
  EXPECT_EQ(manager()->getTemplateSourceFile("crate"), "object/crate.con");
  EXPECT_EQ(run("ObjectTemplate.printScript crate\n"),
            "ObjectTemplate.create SimpleObject crate\n"
            "ObjectTemplate.setAttachToListener 1\n"
            "ObjectTemplate.loadSoundScript sounds/crate.ssc\n");
  run("ObjectTemplate.create SimpleObject typed\n");
  EXPECT_EQ(manager()->getTemplateSourceFile("typed"), "");
}

TEST_F(TemplateManagerTest, EditorListsInfoAndDeletes) {
  run("ObjectTemplate.create SimpleObject tank\nObjectTemplate.create SimpleObject Tanker\n"
      "ObjectTemplate.create SimpleObject jeep\n");
  EXPECT_EQ(run("ObjectTemplate.list TANK\n"), "tank\nTanker\n");
  EXPECT_EQ(run("ObjectTemplate.list\n"), "tank\nTanker\njeep\n");
  EXPECT_EQ(run("ObjectTemplate.info tank\n"), "\"tank\" of primitive SimpleObject");
  EXPECT_EQ(run("ObjectTemplate.type\n"), "SimpleObject");
  EXPECT_EQ(run("ObjectTemplate.info nothing\n"), "No object template");
  EXPECT_EQ(run("ObjectTemplate.defaultSaveFile\n"), "object/ObjectTemplates.con");
  EXPECT_EQ(run("ObjectTemplate.save tank\n"), "0");
  run("ObjectTemplate.active tank\nObjectTemplate.saveInSeparateFile 1\n");
  EXPECT_EQ(run("ObjectTemplate.save\n"), "1");
  EXPECT_EQ(readFile("Objects/tank.con"), "ObjectTemplate.create SimpleObject tank\nObjectTemplate.saveInSeparateFile 1\n");
  run("ObjectTemplate.delete tank\n");
  EXPECT_EQ(manager()->findTemplate("tank"), nullptr);
  EXPECT_EQ(run("ObjectTemplate.name\n"), "Unknown object or method!");
}

}  // namespace
}  // namespace orka::tes2::tool::test
