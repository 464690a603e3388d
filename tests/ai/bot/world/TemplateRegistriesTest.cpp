// The AI's template registries: creation by name, the active entry, kit types,
// plug-ins shared between templates, and the scripts templates came from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/bot/world/AIKitTemplateRegistry.h"
#include "ai/bot/world/AITemplateRegistries.h"
#include "engine/core/ConsoleCommand.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/core/Debug.h"
#include "engine/io/OldConsole.h"
#include "tests/common/MemoryFileManager.h"

using namespace orka::ks::ai;
using orka::ks::KitType;
namespace tes2 = orka::tes2;

namespace {

std::vector<std::string> g_errors;
void recordError(int, const std::string&, const std::string&, int, const std::string&,
                 const std::string& message, const std::string&) {
  g_errors.push_back(message);
}

struct ErrorLog {
  ErrorLog() {
    g_errors.clear();
    tes2::setDebugHandler(tes2::DTError, recordError);
  }
  ~ErrorLog() { tes2::setDebugHandler(tes2::DTError, nullptr); }
};

TEST(AITemplateRegistry, DuplicateNamesAreRefusedCaseSensitively) {
  ErrorLog log;
  AITemplateRegistry templates;
  EXPECT_EQ(AITemplateRegistry::instance(), &templates);
  EXPECT_EQ(templates.create("Tank"), "AITemplate 'Tank' successfully created");
  AITemplate* tank = templates.find("Tank");
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(tank->getName(), "Tank");
  EXPECT_EQ(templates.getActiveName(), "Tank");
  EXPECT_EQ(templates.getActiveObject(), tank);
  EXPECT_TRUE(g_errors.empty());

  EXPECT_EQ(templates.create("Tank"), "Error: Template 'Tank' already exists");
  EXPECT_EQ(g_errors, std::vector<std::string>{"Template 'Tank' already exists"});
  EXPECT_EQ(templates.getActiveName(), "");
  EXPECT_EQ(templates.getActiveObject(), nullptr);
  EXPECT_EQ(templates.find("Tank"), tank) << "the older template is untouched";

  EXPECT_EQ(templates.create("tank"), "AITemplate 'tank' successfully created");
  EXPECT_NE(templates.find("tank"), tank);
  EXPECT_EQ(templates.find("TANK"), nullptr);

  templates.setActive("Tank");
  EXPECT_EQ(templates.getActiveObject(), tank);
  templates.setActive("nothing");
  EXPECT_EQ(templates.getActiveName(), "");

  EXPECT_TRUE(templates.clear());
  EXPECT_EQ(templates.find("tank"), nullptr);
}

TEST(AITemplateRegistry, GlobalFollowsTheRegistrysLife) {
  {
    AITemplatePlugInRegistry plugIns;
    AIWeaponTemplateRegistry weapons(6);
    AIKitTemplateRegistry kits;
    EXPECT_EQ(AITemplatePlugInRegistry::instance(), &plugIns);
    EXPECT_EQ(AIWeaponTemplateRegistry::instance(), &weapons);
    EXPECT_EQ(AIKitTemplateRegistry::instance(), &kits);
  }
  EXPECT_EQ(AITemplateRegistry::instance(), nullptr);
  EXPECT_EQ(AITemplatePlugInRegistry::instance(), nullptr);
  EXPECT_EQ(AIWeaponTemplateRegistry::instance(), nullptr);
  EXPECT_EQ(AIKitTemplateRegistry::instance(), nullptr);
}

TEST(AITemplatePlugInRegistry, CreatesTheSevenKindsByExactName) {
  ErrorLog log;
  AITemplatePlugInRegistry plugIns;
  const struct {
    const char* kind;
    int index;
  } kinds[] = {{"Cover", 0}, {"Physical", 1},    {"Mobile", 2},        {"Unit", 3},
               {"Armament", 4}, {"ControlInfo", 5}, {"ControlInfo3d", 5}};
  for (const auto& k : kinds) {
    std::string name = std::string("p") + k.kind;
    EXPECT_EQ(plugIns.create(k.kind, name), "AITemplatePlugIn '" + name + "' successfully created");
    ASSERT_NE(plugIns.find(name), nullptr) << k.kind;
    EXPECT_EQ(plugIns.find(name)->getKindIndex(), k.index) << k.kind;
    EXPECT_EQ(plugIns.getActiveName(), name);
  }
  EXPECT_NE(dynamic_cast<AIControlInfo3dPlugIn*>(plugIns.find("pControlInfo3d")), nullptr);

  for (const char* kind : {"Wings", "cover", ""}) {
    EXPECT_EQ(plugIns.create(kind, "w"), std::string("TemplatePlugIn type '") + kind + "' doesn't exist");
    EXPECT_EQ(plugIns.find("w"), nullptr);
    EXPECT_EQ(plugIns.getActiveName(), "");
  }
  EXPECT_TRUE(g_errors.empty()) << "an unknown kind is not logged";

  EXPECT_EQ(plugIns.create("Unit", "pCover"), "Error: TemplatePlugIn 'pCover' already exists");
  EXPECT_EQ(g_errors, std::vector<std::string>{"TemplatePlugIn 'pCover' already exists"});
  EXPECT_EQ(plugIns.find("pCover")->getKindIndex(), 0);
}

TEST(AITemplateRegistry, AddPlugInFillsTheKindsSlotOfTheActiveTemplate) {
  AITemplatePlugInRegistry plugIns;
  AITemplateRegistry templates;
  plugIns.create("Mobile", "tracks");
  plugIns.create("ControlInfo", "ci");
  plugIns.create("ControlInfo3d", "ci3d");

  EXPECT_EQ(templates.addPlugIn("tracks"), "Error: No active template");
  templates.create("Tank");
  EXPECT_EQ(templates.addPlugIn("x"), "AITemplatePlugIn 'x' doesn't exist");
  EXPECT_EQ(templates.addPlugIn("tracks"), "Successfully added plugin tracks");
  EXPECT_EQ(templates.addPlugIn("ci"), "Successfully added plugin ci");
  EXPECT_EQ(templates.addPlugIn("ci3d"), "Successfully added plugin ci3d");
  AITemplate* tank = templates.find("Tank");
  EXPECT_EQ(tank->getPlugIn(2), plugIns.find("tracks"));
  EXPECT_EQ(tank->getPlugIn(5), plugIns.find("ci3d")) << "the two control-info kinds share one slot";
  EXPECT_EQ(tank->getKindMask(), (1u << 2) | (1u << 5));

  templates.create("Tank");  // a failed create leaves nothing active
  EXPECT_EQ(templates.addPlugIn("tracks"), "Error: No active template");
}

// Run under LeakSanitizer and AddressSanitizer: each plug-in must be freed
// exactly once whatever the templates did with it, in either teardown order.
TEST(AITemplateRegistry, SharedPlugInsAreFreedExactlyOnce) {
  for (bool templatesFirst : {true, false}) {
    auto plugIns = std::make_unique<AITemplatePlugInRegistry>();
    auto templates = std::make_unique<AITemplateRegistry>();
    plugIns->create("Cover", "shared");
    plugIns->create("Unit", "twice");
    plugIns->create("Armament", "unused");
    templates->create("A");
    templates->addPlugIn("shared");
    templates->addPlugIn("twice");
    templates->addPlugIn("twice");
    templates->create("B");
    templates->addPlugIn("shared");

    // Dropping one side's references leaves the plug-ins usable by the other.
    if (templatesFirst) {
      templates->clear();
      EXPECT_EQ(plugIns->find("shared")->getKindIndex(), 0);
      plugIns->clear();
    } else {
      plugIns->clear();
      EXPECT_EQ(templates->find("B")->getPlugIn(0)->getKindIndex(), 0);
      templates->clear();
    }
    templates.reset();
    plugIns.reset();
  }
  // Destroying without clearing frees them as well.
  auto plugIns = std::make_unique<AITemplatePlugInRegistry>();
  auto templates = std::make_unique<AITemplateRegistry>();
  plugIns->create("Cover", "shared");
  templates->create("A");
  templates->addPlugIn("shared");
  plugIns.reset();
  templates.reset();
}

TEST(AIWeaponTemplateRegistry, TemplatesKeepTheRegistrysValueCount) {
  ErrorLog log;
  AIWeaponTemplateRegistry weapons(6);
  EXPECT_EQ(weapons.create("MG"), "WeaponTemplate 'MG' successfully created");
  ASSERT_NE(weapons.find("MG"), nullptr);
  EXPECT_EQ(weapons.find("MG")->getValues(), std::vector<float>(6, 0.0f));
  EXPECT_EQ(weapons.create("MG"), "Error: Template 'MG' already exists");
  EXPECT_EQ(weapons.getActiveName(), "");
  EXPECT_TRUE(g_errors.empty()) << "the weapon registry does not log duplicates";
}

TEST(AIKitTemplateRegistry, KitTypesNamesAndTheActiveKit) {
  AIKitTemplateRegistry kits;
  EXPECT_EQ(kits.create("scout", orka::ks::KTScout), "KitTemplate 'scout' successfully created");
  EXPECT_EQ(kits.create("k", orka::ks::KTUnknown), "Error: Template 'k' is of type 'KTNoKit'");
  EXPECT_EQ(kits.getActiveName(), "scout") << "a KTNoKit kit leaves the active kit as it was";
  for (int bad : {-1, 7}) {
    EXPECT_EQ(kits.create("bad", bad).rfind("Error: ", 0), 0u) << bad;
    EXPECT_EQ(kits.find("bad"), nullptr);
    EXPECT_EQ(kits.getByKitType(bad), nullptr);
  }
  EXPECT_EQ(kits.getActiveName(), "scout");

  kits.create("medicA", orka::ks::KTMedic);
  kits.create("medicB", orka::ks::KTMedic);
  AIKitTemplate* a = kits.find("medicA");
  AIKitTemplate* b = kits.find("medicB");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(kits.getByKitType(orka::ks::KTMedic), b);
  EXPECT_EQ(kits.getByKitType(orka::ks::KTUnknown), nullptr);
  EXPECT_EQ(kits.getByKitType(orka::ks::KTEngineer), nullptr);
  EXPECT_EQ(kits.getActiveTemplate(), b);

  EXPECT_EQ(kits.create("medicA", orka::ks::KTAT), "Error: Template 'medicA' already exists");
  EXPECT_EQ(kits.getActiveTemplate(), nullptr);
  EXPECT_EQ(kits.getByKitType(orka::ks::KTAT), nullptr);
  kits.setActive("medicA");
  EXPECT_EQ(kits.getActiveTemplate(), a);

  EXPECT_TRUE(kits.clear());
  EXPECT_EQ(kits.getActiveName(), "");
  EXPECT_EQ(kits.find("medicA"), nullptr);
  EXPECT_EQ(kits.getByKitType(orka::ks::KTMedic), nullptr);
}

// A script command that creates a template, so the registry sees a running script.
tes2::ConsoleObject s_testObject("RegistryTest", tes2::c_fullAccess);
tes2::ConsoleFunction s_createTemplate(
    tes2::getModuleCommandList("aiRegistryTest"), "create", tes2::CKMethod, "std::string",
    {"std::string"}, 1, 1, [](tes2::ConsoleFunction& call) {
      call.setResultText(AITemplateRegistry::instance()->create(call.argText(0)));
    });

TEST(AITemplateRegistry, CollectSourceScriptsAppendsEachScriptOnce) {
  tes2::consoleDictionary().registerCommands(tes2::getModuleCommandList("aiRegistryTest"));
  orka::test::MemoryFileManager files;
  files.add("AI/Templates.con", "registryTest.create Tank\nregistryTest.create Jeep\n");
  AITemplateRegistry templates;
  std::string output;
  ASSERT_TRUE(tes2::io::getMainConsole()->run("AI/Templates.con", std::vector<std::string>(8), output))
      << output;
  templates.create("Prompt");  // no script runs
  tes2::consoleDictionary().unregisterCommands(tes2::getModuleCommandList("aiRegistryTest"));
  ASSERT_NE(templates.find("Jeep"), nullptr);

  std::vector<std::string> list{"earlier"};
  templates.collectSourceScripts(list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], "earlier");
  EXPECT_NE(list[1].find("Templates.con"), std::string::npos) << list[1];
}

}  // namespace
