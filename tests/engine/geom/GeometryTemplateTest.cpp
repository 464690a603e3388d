#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/ConsoleDictionary.h"
#include "engine/geom/GeometryTemplateCommands.h"
#include "engine/geom/IGeometryTemplateManager.h"
#include "engine/geom/IScriptWriter.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/Win32FileSystem.h"
#include "platform/sys/Path.h"
#include "tests/common/MemoryFileManager.h"
#include "tests/common/TempDir.h"
#include "tests/engine/geom/GeomRegistry.h"
#include "tests/engine/geom/RecordBytes.h"

using namespace orka::tes2;
using namespace orka::tes2::geom;
using namespace orka::tes2::geom::test;

namespace {

class TemplateManagerTest : public ::testing::Test {
 protected:
  IGeometryTemplateManager* manager() { return g_geometryTemplateManager; }
  std::string run(const std::string& statement) {
    std::string result;
    io::getMainConsole()->execute(statement, result, c_totalAccess);
    return result;
  }
  GeomRegistry m_registry;
};

TEST_F(TemplateManagerTest, NamesMatchWithoutRegardToCase) {
  ASSERT_NE(manager(), nullptr);
  IGeometryTemplate* tank = manager()->createTemplate(CLSID_FileTestTemplate, "tank");
  ASSERT_NE(tank, nullptr);
  EXPECT_FALSE(tank->isUsed());
  EXPECT_EQ(manager()->getActiveTemplate(), tank);
  EXPECT_EQ(manager()->getTemplate("TANK"), tank);
  EXPECT_EQ(manager()->getTemplate("Tank"), tank);
  EXPECT_TRUE(tank->isUsed());
  EXPECT_EQ(manager()->getUsedTemplates().size(), 1u);
  manager()->deleteAll();
  EXPECT_TRUE(manager()->getUsedTemplates().empty());
  EXPECT_EQ(manager()->getActiveTemplate(), nullptr);
  EXPECT_EQ(FileTestTemplate::alive, 0);
}

TEST_F(TemplateManagerTest, SecondCreateOfANameLeavesNoActiveTemplate) {
  IGeometryTemplate* first = manager()->createTemplate(CLSID_FileTestTemplate, "box");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(manager()->createTemplate(CLSID_ScriptTestTemplate, "BOX"), nullptr);
  EXPECT_EQ(manager()->getActiveTemplate(), nullptr);
  EXPECT_EQ(manager()->getTemplate("box"), first);
  EXPECT_EQ(manager()->createTemplate(0x12345678, "other"), nullptr);
  EXPECT_EQ(FileTestTemplate::alive, 1);
}

TEST_F(TemplateManagerTest, TypeColonFileNamesCreateOnDemand) {
  IGeometryTemplate* made = manager()->getTemplate("Test:a:b");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getName(), "Test:a:b");
  EXPECT_EQ(static_cast<FileTestTemplate*>(made)->file, "a:b");
  EXPECT_TRUE(made->isUsed());
  EXPECT_EQ(manager()->getTemplate("test:A:B"), made);
  EXPECT_EQ(FileTestTemplate::alive, 1);

  // No file facet: null, yet the template stays filed and answers next time.
  EXPECT_EQ(manager()->getTemplate("Plain:x"), nullptr);
  IGeometryTemplate* plain = manager()->getTemplate("Plain:x");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getClassId(), CLSID_ScriptTestTemplate);

  EXPECT_EQ(manager()->getTemplate("Nothing:x"), nullptr);
  EXPECT_EQ(manager()->getTemplate("plainname"), nullptr);
  EXPECT_EQ(FileTestTemplate::alive, 2);
}

TEST_F(TemplateManagerTest, ScriptWriterWritesEveryTemplateInNameOrder) {
  manager()->createTemplate(CLSID_ScriptTestTemplate, "b");
  manager()->createTemplate(CLSID_FileTestTemplate, "A");
  auto* writer = static_cast<IScriptWriter*>(manager()->queryInterface(IID_IScriptWriter));
  ASSERT_NE(writer, nullptr);
  auto* out = new io::MemoryStream();
  EXPECT_TRUE(writer->writeScript(static_cast<io::IMemoryStream*>(out)));
  EXPECT_EQ(contentOf(out),
            "rem\nrem *** A ***\nrem\n"
            "rem Geometry template doesn't support saving to console!\n"
            "rem\nrem *** b ***\nrem\n"
            "GeometryTemplate.plainValue 1\n");
  out->release();
}

TEST_F(TemplateManagerTest, OriginIsTheRunningScriptAndDiesWithItsTemplate) {
  orka::test::MemoryFileManager files;
  files.add("Objects/tank.con", "GeometryTemplate.create Test tank\n");
  std::string output;
  ASSERT_TRUE(io::getMainConsole()->run("Objects/tank.con", {}, output)) << output;
  IGeometryTemplate* tank = manager()->getTemplate("tank");
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(manager()->getTemplateFile(tank), "Objects/tank.con");
  EXPECT_EQ(manager()->getTemplateFile(nullptr), "");

  // The origin outlives deleteAll only as long as the template does.
  for (int i = 0; i < 20; ++i) {
    manager()->deleteAll();
    IGeometryTemplate* next = manager()->createTemplate(CLSID_FileTestTemplate, "n");
    EXPECT_EQ(manager()->getTemplateFile(next), "") << i;
  }
}

TEST_F(TemplateManagerTest, ConsoleCommands) {
  EXPECT_EQ(run("GeometryTemplate.active"), "No geometry template");
  EXPECT_EQ(run("GeometryTemplate.printScript"), "");
  EXPECT_EQ(run("GeometryTemplate.create Test gun"), "gun");
  EXPECT_EQ(run("GeometryTemplate.name"), "gun");
  EXPECT_EQ(run("GeometryTemplate.create Plain gun"), "No geometry template");
  EXPECT_EQ(run("GeometryTemplate.active"), "No geometry template");
  EXPECT_EQ(run("GeometryTemplate.create Plain rifle"), "rifle");
  EXPECT_EQ(run("GeometryTemplate.printScript"), "GeometryTemplate.plainValue 1\n");
  EXPECT_EQ(run("GeometryTemplate.active GUN"), "");
  EXPECT_EQ(run("GeometryTemplate.active"), "gun");
  EXPECT_EQ(run("GeometryTemplate.active Test:meshes/x"), "");
  EXPECT_EQ(run("GeometryTemplate.active"), "Test:meshes/x");
  EXPECT_EQ(run("GeometryTemplate.active nothing"), "");
  EXPECT_EQ(run("GeometryTemplate.active"), "No geometry template");
  run("GeometryTemplate.deleteAll");
  EXPECT_EQ(FileTestTemplate::alive, 0);
}

TEST_F(TemplateManagerTest, UnknownTypeIsLoggedOnlyFromAScript) {
  ErrorLog log;
  io::OldConsole* console = io::getMainConsole();
  IGeometryTemplate* active = manager()->createTemplate(CLSID_FileTestTemplate, "kept");
  EXPECT_EQ(createGeometryTemplate("Bogus", "b"), nullptr);
  EXPECT_TRUE(ErrorLog::messages().empty());
  console->setWorkingPath("Levels/Dam/");
  EXPECT_EQ(createGeometryTemplate("Bogus", "b"), nullptr);
  console->setWorkingPath("");
  EXPECT_TRUE(log.contains("GeometryTemplate type:Bogus not found. File that fails:Levels/Dam/"));
  EXPECT_EQ(manager()->getActiveTemplate(), active);
}

TEST_F(TemplateManagerTest, SaveAllStaysInsideTheGameFolders) {
  orka::test::TempDir dir("orka-geomsave");
  ASSERT_TRUE(dir.ok());
  auto* fileSystem = new io::Win32FileSystem();
  auto* files = new io::FileManager();
  files->setFileSystem(fileSystem);
  io::IFileManager* previous = io::g_fileManager;
  io::g_fileManager = files;
  std::filesystem::path oldFolder = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());

  ErrorLog log;
  std::string empty = run("GeometryTemplate.saveAll");
  std::string outside = run("GeometryTemplate.saveAll ../escape.con");
  manager()->createTemplate(CLSID_ScriptTestTemplate, "crate");
  std::string named = run("GeometryTemplate.saveAll t.con");

  std::filesystem::current_path(oldFolder);
  io::g_fileManager = previous;
  files->release();
  fileSystem->release();
  orka::platform::clearPathCache();

  EXPECT_EQ(empty, "1");
  EXPECT_TRUE(std::filesystem::exists(dir.at("GeometryTemplates.con")));
  EXPECT_EQ(orka::test::readWholeFile(dir.at("GeometryTemplates.con")), "");
  EXPECT_EQ(outside, "0");
  EXPECT_TRUE(log.contains("outside the game's folders"));
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.con"));
  EXPECT_EQ(named, "1");
  EXPECT_EQ(orka::test::readWholeFile(dir.at("t.con")),
            "rem\nrem *** crate ***\nrem\nGeometryTemplate.plainValue 1\n");
}

IGeometryTemplate* s_objectTemplate = nullptr;

class ObjectGeometry final : public IGeometry {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  IBase* queryInterface(InterfaceId) override { return this; }
  IGeometryTemplate* getTemplate() override { return s_objectTemplate; }
  const BoundingBox& getBoundingBox() const override { return m_box; }
  float getRadius() const override { return 0.0f; }
  void setTransform(const Mat4*) override {}
  void updateBrightness(float, float) override {}

 private:
  BoundingBox m_box;
};

TEST_F(TemplateManagerTest, ActiveObjectShowsItsGeometryTemplate) {
  static ObjectGeometry geometry;
  s_objectTemplate = manager()->createTemplate(CLSID_FileTestTemplate, "jeep");
  int code = 0;
  std::string result;
  code = io::getMainConsole()->execute("Object.geometry.template", result, c_totalAccess);
  EXPECT_EQ(code, io::OldConsole::ResultError);  // no active object: the command is inactive
  setActiveGeometrySource([]() -> IGeometry* { return &geometry; });
  EXPECT_EQ(run("Object.geometry.template"), "jeep");
  s_objectTemplate = nullptr;
  EXPECT_EQ(run("Object.geometry.template"), "No geometry template");
  setActiveGeometrySource(nullptr);
}

TEST_F(TemplateManagerTest, CommandsStayRegistered) {
  EXPECT_NE(consoleDictionary().findCommand("GeometryTemplate", "create"), nullptr);
  // Inactive while no object is active, but listed.
  bool listed = false;
  for (ConsoleCommand* command : consoleDictionary().getCommandList())
    listed |= std::string(command->getName()) == "geometry.template";
  EXPECT_TRUE(listed);
}

}  // namespace
