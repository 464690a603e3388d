#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/AppHosts.h"
#include "app/GameDisplay.h"
#include "app/ModuleTable.h"
#include "app/Setup.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/core/ModuleBase.h"
#include "engine/geom/SimpleGeom.h"
#include "engine/io/MemoryStream.h"
#include "engine/io/OldConsole.h"
#include "engine/menu/MenuModule.h"
#include "engine/net/NetworkGraphs.h"
#include "game/module/GameConsoleObjects.h"
#include "menus/commands/MenuCommandModule.h"

namespace orka::ks {
namespace {

TEST(Setup, StartValues) {
  ks::Setup setup;
  EXPECT_EQ(app(), &setup);
  EXPECT_EQ(g_gameSetup, &setup);
  EXPECT_FLOAT_EQ(setup.lockFps, 100.0f);
  EXPECT_FLOAT_EQ(setup.engineSpeed, 1.0f);
  EXPECT_EQ(setup.goToInterface, -1);
  EXPECT_EQ(setup.gamePlayMode, 1);
  EXPECT_EQ(setup.commandLineGamePlayMode, 6);
  EXPECT_EQ(setup.languageId, 9);
  EXPECT_EQ(setup.modPath, "mods/Kestal/");
  EXPECT_EQ(setup.settingsPath, "mods/Kestal/");
  EXPECT_EQ(setup.serverSettingsFile, "ServerSettings.con");
  EXPECT_EQ(setup.language, "English");
  EXPECT_EQ(setup.activeMod.name, "Kestal");
  EXPECT_EQ(setup.frameTimeRing, std::vector<float>(200, 0.0f));
  EXPECT_TRUE(setup.useHud);
  EXPECT_TRUE(setup.useMenu);
  EXPECT_TRUE(setup.displayActive);
  ASSERT_NE(setup.display, nullptr);
  EXPECT_TRUE(setup.getVertexFogEnable());
  EXPECT_FLOAT_EQ(setup.getMipMapBias(), 0.0f);
  EXPECT_FLOAT_EQ(setup.beforeSpawnCameraPosition[1].y, 10.0f);
}

TEST(Setup, ApplicationPointerDoesNotOutliveTheObject) {
  { ks::Setup setup; }
  EXPECT_EQ(app(), nullptr);
  EXPECT_EQ(g_gameSetup, nullptr);
}

TEST(GameMode, NamesReadBackAndUnknownWordsAreInvalid) {
  for (int32_t mode = 0; mode < 4; ++mode) EXPECT_EQ(gameModeFromName(gameModeName(mode)), mode);
  EXPECT_STREQ(gameModeName(7), "GMInvalid");
  EXPECT_EQ(gameModeFromName("gmserver"), GMInvalid);
}

// A module that notes its registration and init in a shared journal.
class JournalModule final : public tes2::RefCountedModule {
 public:
  JournalModule(int index, std::vector<std::string>& journal) : m_index(index), m_journal(journal) {}
  void getClassList(std::vector<tes2::ClassEntry>&) override {
    m_journal.push_back("classes " + std::to_string(m_index));
  }
  bool init() override {
    m_journal.push_back("init " + std::to_string(m_index));
    return true;
  }

 private:
  int m_index;
  std::vector<std::string>& m_journal;
};

TEST(ModuleRegistration, NullEntryEndsRegistrationAndInit) {
  std::vector<std::string> journal;
  ModuleTable table;
  for (int i = 0; i < 8; ++i) table.push_back(i == 5 ? nullptr : new JournalModule(i, journal));
  table.push_back(nullptr);
  tes2::IClassManager* registry = tes2::createClassManager();
  {
    ks::Setup setup;
    setup.registry = registry;
    ASSERT_TRUE(setup.registerModules(table, *registry));
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i) expected.push_back("classes " + std::to_string(i));
    for (int i = 0; i < 5; ++i) expected.push_back("init " + std::to_string(i));
    EXPECT_EQ(journal, expected);

    tes2::ClassId bound = 0;
    ASSERT_TRUE(registry->getDefaultClass(50040, bound));
    EXPECT_EQ(bound, 50061u);
    ASSERT_TRUE(registry->getDefaultClass(40005, bound));
    EXPECT_EQ(bound, 40051u);
    setup.shutdown(1);
  }
  for (tes2::IModule* module : table)
    if (module) module->release();
  registry->release();
}

TEST(ModuleTable, HoldsFiftyOneModulesAndEndsWithNull) {
  // Placeholders stand where a module carries nothing this program has.
  EXPECT_STREQ(moduleName(0), "GameModule");
  EXPECT_STREQ(moduleName(2), "MathModule");
  EXPECT_STREQ(moduleName(11), "RendModule");
  EXPECT_STREQ(moduleName(16), "GeometryModule");
  EXPECT_STREQ(moduleName(17), "MeshModule");
  EXPECT_STREQ(moduleName(50), "GuiModule");
  const ModuleTable& table = moduleTable();
  ASSERT_EQ(table.size(), static_cast<size_t>(c_moduleCount + 1));
  EXPECT_EQ(table.back(), nullptr);
  for (int i = 0; i < c_moduleCount; ++i) EXPECT_NE(table[i], nullptr) << moduleName(i);
  // The menus' commands come right after the game module's and the engine's first four.
  EXPECT_STREQ(moduleName(5), "MenuCommandsModule");
  EXPECT_NE(dynamic_cast<MenuCommandModule*>(table[5]), nullptr);
}

// The modules that were placeholders carry their classes: the lexicon, the ray
// tracer (a singleton), the editor's three tools, the network client and server.
TEST(ModuleTable, TheLexiconRayTracerToolAndNetModulesListTheirClasses) {
  const struct {
    const char* module;
    int index;
    std::vector<std::string> classes;
    std::vector<std::string> singletons;
  } cases[] = {
      {"LexiconModule", 38, {"orka.tes2.tool.Lexicon.Excel"}, {}},
      {"RayTracerModule", 39, {"orka.tes2.tool.RayTracer"}, {"RayTracer"}},
      {"BenchmarkModule", 40, {"orka.tes2.tool.Benchmark"}, {}},
      {"ObjectAssemblerModule", 41, {"orka.tes2.tool.ObjectAssembler"}, {}},
      {"ObjectEditorModule", 42, {"orka.tes2.tool.ObjectEditor"}, {}},
      {"NetModule", 44, {"orka.tes2.io.NetServer.Standard", "orka.tes2.io.NetClient.Standard"}, {}},
  };
  const ModuleTable& table = moduleTable();
  tes2::IClassManager* registry = tes2::createClassManager();
  for (const auto& c : cases) {
    EXPECT_STREQ(moduleName(c.index), c.module);
    std::vector<tes2::ClassEntry> classes;
    table[c.index]->getClassList(classes);
    std::vector<std::string> names;
    for (const tes2::ClassEntry& entry : classes) names.push_back(entry.classIdString);
    EXPECT_EQ(names, c.classes) << c.module;
    std::vector<tes2::SingletonEntry> singletons;
    table[c.index]->getSingletonList(singletons);
    std::vector<std::string> singletonNames;
    for (const tes2::SingletonEntry& entry : singletons) singletonNames.push_back(entry.name);
    EXPECT_EQ(singletonNames, c.singletons) << c.module;
    // Each class is made by its name once the module is registered.
    registry->registerModule(table[c.index]);
    for (const std::string& name : c.classes) {
      tes2::IBase* made = registry->createInstanceByName(name, tes2::IID_IBase, nullptr);
      EXPECT_NE(made, nullptr) << name;
      if (made) made->release();
    }
  }
  for (const auto& c : cases) registry->unregisterModule(table[c.index]);
  registry->release();
}

// The GUI module's init registers the "Menu" object the menus' command module
// registers too, once in the dictionary; the network statistics module's
// shutdown frees the graphs a feeder made.
TEST(ModuleTable, TheGuiAndNetworkStatisticsModulesDoTheirWork) {
  ASSERT_STREQ(moduleName(50), "GuiModule");
  ASSERT_STREQ(moduleName(43), "NetStatsModule");
  tes2::IModule* gui = moduleTable()[50];
  auto listed = [] {
    int count = 0;
    for (tes2::ConsoleCommand* command : tes2::consoleDictionary().getCommandList())
      if (std::string(command->getName()) == "repeatRate") ++count;
    return count;
  };
  ASSERT_TRUE(gui->init());
  EXPECT_NE(tes2::consoleDictionary().findCommand("Menu", "repeatRate"), nullptr);
  EXPECT_EQ(listed(), 1);
  tes2::menu::registerMenuConsoleCommands();  // what the menus' command module's init does
  EXPECT_EQ(listed(), 1);

  tes2::net::createNetworkGraphs();
  ASSERT_NE(tes2::net::networkGraphs().receivedSize, nullptr);
  EXPECT_TRUE(moduleTable()[43]->shutdown());
  EXPECT_EQ(tes2::net::networkGraphs().receivedSize, nullptr);
  EXPECT_EQ(tes2::net::networkGraphs().replicatedKinds, nullptr);
}

TEST(ModuleTable, TheAIModuleListsItsObjectKind) {
  int index = 0;
  while (index < c_moduleCount && std::string(moduleName(index)) != "AiModule") ++index;
  ASSERT_LT(index, c_moduleCount);
  std::vector<tes2::ClassEntry> classes;
  moduleTable()[index]->getClassList(classes);
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_EQ(classes[0].classId, 9990003u);
  EXPECT_STREQ(classes[0].classIdString, "orka.ks.ai.DummyObject");
}

// The program's mesh module lets the class registry make a plain shape by its
// class id or its name, as an object's geometry component: a unit sphere of
// its own defaults, which writes no lines of its own.
TEST(ModuleTable, TheMeshModuleMakesASimpleShapeByClassId) {
  tes2::IModule* mesh = moduleTable()[17];
  ASSERT_STREQ(moduleName(17), "MeshModule");
  tes2::IClassManager* registry = tes2::createClassManager();
  registry->registerModule(mesh);
  std::string name;
  ASSERT_TRUE(registry->getClassName(0x53EA10FE, name));
  EXPECT_EQ(name, "orka.tes2.geom.Geometry.SimpleGeom");
  for (int byName = 0; byName < 2; ++byName) {
    SCOPED_TRACE(byName);
    tes2::IBase* made = byName ? registry->createInstanceByName(name, tes2::geom::IID_IGeometry, nullptr)
                               : registry->createInstance(0x53EA10FE, tes2::geom::IID_IGeometry, nullptr);
    ASSERT_NE(made, nullptr);
    auto* shape = static_cast<tes2::geom::SimpleGeom*>(static_cast<tes2::geom::IGeometry*>(made));
    EXPECT_EQ(made->queryInterface(tes2::geom::IID_ISimpleGeom), made);
    EXPECT_EQ(shape->getType(), tes2::geom::Sphere);
    EXPECT_FLOAT_EQ(shape->getRadius(), 0.5f);
    EXPECT_EQ(shape->getSphereVertexCount(), 39u * 39u * 6u);
    ASSERT_NE(shape->getTemplate(), nullptr);
    auto* out = new tes2::io::MemoryStream();
    EXPECT_TRUE(shape->writeScript(static_cast<tes2::io::IMemoryStream*>(out)));
    EXPECT_EQ(out->getSize(), 0u);
    shape->setColor({1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(shape->writeScript(static_cast<tes2::io::IMemoryStream*>(out)));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out->getBuffer()), out->getSize()),
              "Object.geometry.color 1/0/0\n");
    out->release();
    made->release();
  }
  registry->unregisterModule(mesh);
  registry->release();
}

class RefusingTools final : public IToolHandler {
 public:
  bool addTool(const std::string& name) override {
    asked.push_back(name);
    return name != "Benchmark";
  }
  std::vector<std::string> asked;
};

TEST(Tools, AddedInOrderAndTheFirstRefusalEndsStartUp) {
  ks::Setup setup;
  RefusingTools tools;
  setToolHandler(&tools);
  EXPECT_FALSE(setup.addTools());
  setToolHandler(nullptr);
  EXPECT_EQ(tools.asked, (std::vector<std::string>{"ObjectEditor", "Benchmark"}));
  EXPECT_TRUE(setup.addTools());
}

// The tool and remote-console commands reach the application through its host.
TEST(Tools, OnlyTheNamedToolStaysActive) {
  ks::Setup setup;
  ASSERT_TRUE(setup.addTools());
  tes2::consoleDictionary().registerCommands(gameCommandList());
  tes2::io::OldConsole console;
  auto typed = [&console](const std::string& line) {
    std::string result;
    console.execute(line, result, tes2::c_totalAccess);
    return result;
  };
  EXPECT_FALSE(toolHandler().isAnyToolActive());
  EXPECT_EQ(typed("toolHandler.setToolActive Benchmark 1"), "");
  EXPECT_TRUE(toolHandler().isAnyToolActive());
  typed("toolHandler.setToolActive NoSuchTool 0");
  EXPECT_TRUE(toolHandler().isAnyToolActive()) << "an unknown name changes nothing";
  typed("toolHandler.setToolActive ObjectEditor 0");
  EXPECT_FALSE(toolHandler().isAnyToolActive()) << "the named tool takes 0, the others are cleared";
  typed("toolHandler.setToolActive ObjectAssembler 1");
  typed("toolHandler.unactivateAllTools");
  EXPECT_FALSE(toolHandler().isAnyToolActive());

  setup.remoteConsoleCurrentLine = "old";
  typed("game.setRemoteConsoleCurrentLine");
  EXPECT_TRUE(setup.remoteConsoleLinePending);
  EXPECT_EQ(setup.remoteConsoleCurrentLine, "");
  tes2::consoleDictionary().unregisterCommands(gameCommandList());
}

}  // namespace
}  // namespace orka::ks
