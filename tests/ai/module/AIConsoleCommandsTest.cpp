// The AI's console objects through the real console and the AI module's init:
// the life cycle as a script with a golden transcript, then the template,
// plug-in, weapon and kit commands and Object.aiSide as tables of statements
// and the exact answers the console gives.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <strings.h>
#include <vector>

#include "ai/bot/world/AIKitTemplateRegistry.h"
#include "ai/bot/console/AILifecycle.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AITemplateRegistries.h"
#include "ai/module/AIModule.h"
#include "engine/core/ClassManager.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/core/CoreModule.h"
#include "engine/core/Debug.h"
#include "engine/core/IMemoryPool.h"
#include "engine/io/OldConsole.h"
#include "engine/world/IAIMain.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/ObjectManager.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/ObjectTemplateManager.h"
#include "engine/world/SimpleObject.h"
#include "engine/world/WorldObject.h"
#include "game/templates/GameTemplateKinds.h"
#include "tests/ai/bot/AIMainDoubles.h"
#include "tests/ai/bot/ConsoleSteps.h"
#include "tests/engine/input/LogCapture.h"

using namespace orka::ks::ai;
namespace tes2 = orka::tes2;

namespace {

bool s_moduleStarted = false;

void startModule() {
  if (s_moduleStarted) return;
  tes2::IModule* module = createAIModule();
  EXPECT_TRUE(module->init());
  module->release();
  s_moduleStarted = true;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct ConsoleGame {
  ConsoleGame() { tes2::world::g_game = &game; }
  ~ConsoleGame() { tes2::world::g_game = nullptr; }
  test::AILevelGame game;
};

class AIConsoleCommands : public ::testing::Test, protected test::ConsoleSteps {
 protected:
  void SetUp() override {
    startModule();
    resetAI();
  }
  void TearDown() override { resetAI(); }

  ConsoleGame installed;
};

// The life cycle as a script through the real console, compared with its
// golden transcript. The script's first lines run before the AI module's init,
// so this stays the first test of the executable: nothing has started the
// module before it (run alone, it starts from a fresh process too).
TEST(AIModuleInit, TheLifeCycleScriptGivesItsTranscript) {
  ASSERT_FALSE(s_moduleStarted) << "another test of this process started the module first: run this one alone";
  const std::string script = readFile("fixtures/AILifecycle.con");
  ASSERT_FALSE(script.empty());
  ConsoleGame installed;
  tes2::io::OldConsole console;
  auto* templates = new tes2::world::ObjectTemplateManager();
  tes2::world::g_objectTemplateManager = templates;
  std::string output;
  tes2::world::IAIMain* first = nullptr;
  // One statement at a time, so the module can start at its line and the main
  // object can be watched between statements.
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    if (line == "rem The AI module's init hands its commands to the console here.") {
      for (const char* object : {"AI", "AITemplate", "AITemplatePlugIn", "weaponTemplate", "kitTemplate"})
        EXPECT_EQ(tes2::consoleDictionary().findCommand(object, "create"), nullptr) << object;
      EXPECT_EQ(tes2::consoleDictionary().findCommand("AI", "reset"), nullptr);
      EXPECT_EQ(templates->getTemplateClassId("DummyObject"), 0u);
      startModule();
    }
    console.executeText(line + "\n", output, true, true, false, true, true);
    if (line == "AI.init 0" && s_moduleStarted && !first) first = tes2::world::g_aiMain;
    if (line == "AI.init 5") {
      EXPECT_EQ(tes2::world::g_aiMain.get(), first) << "the second init keeps the one main object";
    }
  }
  ASSERT_TRUE(s_moduleStarted) << "the script names the line where the module starts";
  EXPECT_NE(first, nullptr) << "AI.init made the main object";
  EXPECT_EQ(templates->getTemplateClassId("DummyObject"), 9990003u) << "scripts name the AI's object kind";
  tes2::world::g_objectTemplateManager = nullptr;
  templates->release();
  resetAI();

  std::string transcript;
  for (const std::string& line : console.getOutputLines()) transcript += line + "\n";
  const std::string golden = readFile("fixtures/AILifecycle.txt");
  if (golden.empty() || std::getenv("KESTAL_WRITE_GOLDEN")) {
    std::ofstream("fixtures/AILifecycle.txt", std::ios::binary) << transcript;
    GTEST_SKIP() << "golden transcript written";
  }
  EXPECT_EQ(transcript, golden);
}

// Which AI commands the operator at a logged-in remote console may run: the
// AI's objects, not the commands that write the level's files.
TEST_F(AIConsoleCommands, TheOperatorReachesTheAIsObjectsButNotTheirFileWriters) {
  const tes2::ConsoleAccess operatorConsole = tes2::c_endUserAccess | tes2::c_operatorAccess;
  struct Case {
    const char* object;
    const char* command;
    bool operatorMay;
  } cases[] = {
      {"AI", "reset", true},          {"AI", "kill", true},
      {"AI", "getAllBots", true},     {"AI", "init", true},
      {"AI", "getBotCount", true},    {"AI", "loadMaps", true},
      {"aiSettings", "showAISettings", true}, {"aiStrategy", "listStrategies", true},
      {"AIBotManager", "setSensingQuotient", true},  {"AITemplate", "create", true},
      {"AIStrategicArea", "create", true},    {"AIStrategicArea", "saveAll", false},
      {"AI", "createAllMaps", false}, {"AI", "createMaps", false},
      {"AI", "compileAIMeshes", false},       {"AI", "createAllSearchTypes", false},
  };
  // Whether active now or not.
  auto find = [](const std::string& object, const std::string& name) -> tes2::ConsoleCommand* {
    for (tes2::ConsoleCommand* command : tes2::consoleDictionary().getCommandList())
      if (strcasecmp(command->getObjectName(), object.c_str()) == 0 && name == command->getName()) return command;
    return nullptr;
  };
  for (const Case& c : cases) {
    tes2::ConsoleCommand* command = find(c.object, c.command);
    ASSERT_NE(command, nullptr) << c.object << "." << c.command;
    EXPECT_EQ((command->getAccess() & operatorConsole) != 0, c.operatorMay) << c.object << "." << c.command;
    EXPECT_NE(command->getAccess() & tes2::c_totalAccess, 0u) << "scripts still run " << c.object << "." << c.command;
  }
  // A player's console (end-user access) reaches none of them but the bot count.
  for (const Case& c : cases)
    EXPECT_EQ((find(c.object, c.command)->getAccess() & tes2::c_endUserAccess) != 0,
              std::string(c.command) == "getBotCount" && std::string(c.object) == "AI")
        << c.object << "." << c.command;
}

TEST_F(AIConsoleCommands, PlugInKindsAndTheirCommonValues) {
  tes2::test::LogCapture errors;
  expectAnswers({
      {"AITemplatePlugIn.active", ""},
      {"AITemplatePlugIn.create Mobile m", "AITemplatePlugIn 'm' successfully created"},
      {"AITemplatePlugIn.active", "m"},
      {"AITemplatePlugIn.vehicleNumber", "-1"},
      {"AITemplatePlugIn.lodHeight", "0.75"},
      {"AITemplatePlugIn.avoidCollisionLookAhead", "5"},
      {"AITemplatePlugIn.isTurnable", "0"},
      {"AITemplatePlugIn.maxSpeed 12.5", ""},
      {"AITemplatePlugIn.maxSpeed", "12.5"},
      {"AITemplatePlugIn.setSoundSphereRadius 20 200", ""},
      {"AITemplatePlugIn.coverValue", "Error: Unknown object or method!"},
      {"AITemplatePlugIn.equipmentType", "Error: Unknown object or method!"},
      {"AITemplatePlugIn.create Unit u", "AITemplatePlugIn 'u' successfully created"},
      {"AITemplatePlugIn.equipmentType", "777"},
      {"AITemplatePlugIn.selectKey", "PIMenuSelect1"},
      {"AITemplatePlugIn.selectKey PIFire", ""},
      {"AITemplatePlugIn.selectKey", "PIFire"},
      {"AITemplatePlugIn.selectKey Foo", ""},
      {"AITemplatePlugIn.selectKey", ""},
      {"AITemplatePlugIn.setBattleStrength Air 4", ""},
      {"AITemplatePlugIn.setBattleStrength Foo 3", ""},
      {"AITemplatePlugIn.setStrategicStrength 1 8", ""},
      {"AITemplatePlugIn.setStrategicStrength 9 1", ""},
      {"AITemplatePlugIn.setStrategicStrength -1 1", ""},
      {"AITemplatePlugIn.setBattleStrength -1 2", ""},
      {"AITemplatePlugIn.setHasExposedSoldier 1", ""},
      {"AITemplatePlugIn.create Physical p", "AITemplatePlugIn 'p' successfully created"},
      {"AITemplatePlugIn.getStrType", "0"},
      {"AITemplatePlugIn.setStrType LightArmour", ""},
      {"AITemplatePlugIn.getStrType", "1"},
      {"AITemplatePlugIn.create Armament a", "AITemplatePlugIn 'a' successfully created"},
      {"AITemplatePlugIn.setIsAntiAircraft 1", ""},
      {"AITemplatePlugIn.create Cover c", "AITemplatePlugIn 'c' successfully created"},
      {"AITemplatePlugIn.coverValue", "1"},
      {"AITemplatePlugIn.transparency 0.25", ""},
      {"AITemplatePlugIn.transparency", "0.25"},
      {"AITemplatePlugIn.create cover c2", "TemplatePlugIn type 'cover' doesn't exist"},
      {"AITemplatePlugIn.active", ""},
      {"AITemplatePlugIn.coverValue", "Error: Unknown object or method!"},
      {"AITemplatePlugIn.active m", ""},
      {"AITemplatePlugIn.create Cover m", "Error: TemplatePlugIn 'm' already exists"},
      {"AITemplatePlugIn.active", ""},
      {"AITemplatePlugIn.active nothing", ""},
      {"AITemplatePlugIn.active", ""},
  });
  std::vector<std::string> logged;
  for (const auto& message : errors.messages())
    if (message.level == tes2::DTError) logged.push_back(message.message);
  EXPECT_EQ(logged, std::vector<std::string>{"TemplatePlugIn 'm' already exists"}) << "the duplicate only";

  AITemplatePlugInRegistry& plugIns = *AITemplatePlugInRegistry::instance();
  auto* mobile = dynamic_cast<AIMobilePlugIn*>(plugIns.find("m"));
  ASSERT_NE(mobile, nullptr) << "the duplicate left the first plug-in as it was";
  EXPECT_EQ(mobile->maxSpeed, 12.5f);
  EXPECT_EQ(mobile->soundSphereRadius, (std::array<float, 2>{20.0f, 200.0f}));
  auto* unit = dynamic_cast<AIUnitPlugIn*>(plugIns.find("u"));
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->battleStrength, (CombatStrengths{0, 0, 0, 0, 0, 4})) << "Foo (6) wrote nothing";
  EXPECT_EQ(unit->strategicStrength, (std::array<int32_t, 2>{0, 8})) << "index 9 wrote nothing";
  EXPECT_EQ(unit->selectKey, -1);
  EXPECT_TRUE(unit->hasExposedSoldier);
  EXPECT_TRUE(dynamic_cast<AIArmamentPlugIn*>(plugIns.find("a"))->isAntiAircraft);
  EXPECT_EQ(plugIns.find("c2"), nullptr);
}

TEST_F(AIConsoleCommands, ControlInformationMasksAndRotationLimits) {
  expectAnswers({
      {"AITemplatePlugIn.create ControlInfo ci", "AITemplatePlugIn 'ci' successfully created"},
      {"AITemplatePlugIn.driveControls", "1048576"},
      {"AITemplatePlugIn.aimControls", "1048576"},
      {"AITemplatePlugIn.lookControls", "1048576"},
      {"AITemplatePlugIn.maxSpeedBumpinessFallOff", "0.002"},
      {"AITemplatePlugIn.driveThrottleControl PIThrottle", ""},
      {"AITemplatePlugIn.driveTurnControl PIYaw", ""},
      {"AITemplatePlugIn.driveControls", "9"},
      {"AITemplatePlugIn.driveTurnControl", "PIYaw"},
      {"AITemplatePlugIn.lookVerticalControl Nonsense", ""},
      {"AITemplatePlugIn.lookVerticalControl", ""},
      {"AITemplatePlugIn.lookControls", "-2146435072"},
      {"AITemplatePlugIn.yawScale 2.5", ""},
      {"AITemplatePlugIn.yawScale", "2.5"},
      {"AITemplatePlugIn.maxClimbAngle", "Error: Unknown object or method!"},
      {"AITemplatePlugIn.driveRollControl", "Error: Unknown object or method!"},
      {"AITemplatePlugIn.driveControls 5", "Error: Property is only readable!"},
      {"AITemplatePlugIn.setCameraRelativeMaxRotationDeg 90/400/-30", ""},
      {"AITemplatePlugIn.setCameraRelativeMinRotationDeg 180/-180/0", ""},
      {"AITemplatePlugIn.create ControlInfo3d c3", "AITemplatePlugIn 'c3' successfully created"},
      {"AITemplatePlugIn.driveControls", "1048576"},
      {"AITemplatePlugIn.aimControls", "1048576"},
      {"AITemplatePlugIn.lookControls", "1048576"},
      {"AITemplatePlugIn.driveThrottleControl PIThrottle", ""},
      {"AITemplatePlugIn.driveRollControl PIRoll", ""},
      {"AITemplatePlugIn.drivePitchControl PIPitch", ""},
      {"AITemplatePlugIn.driveControls", "1048590"},
      {"AITemplatePlugIn.aimThrottleControl PIYaw", ""},
      {"AITemplatePlugIn.aimControls", "1048577"},
      {"AITemplatePlugIn.maxClimbAngle 30", ""},
      {"AITemplatePlugIn.maxClimbAngle", "30"},
      {"AITemplatePlugIn.lookHorizontalScale", "0"},
  });
  auto* plain = dynamic_cast<AIControlInfoPlugIn*>(AITemplatePlugInRegistry::instance()->find("ci"));
  ASSERT_NE(plain, nullptr);
  const float k = 3.1415927f * (1.0f / 180.0f);
  EXPECT_EQ(plain->cameraRelativeMaxRotation.x, 90.0f * k);
  EXPECT_EQ(plain->cameraRelativeMaxRotation.y, 3.1415927f) << "400 degrees is clamped";
  EXPECT_EQ(plain->cameraRelativeMaxRotation.z, -30.0f * k);
  EXPECT_NEAR(plain->cameraRelativeMaxRotation.x, 1.570796f, 1e-6f);
  EXPECT_NEAR(plain->cameraRelativeMaxRotation.z, -0.5235988f, 1e-7f);
  EXPECT_EQ(plain->cameraRelativeMinRotation.x, 3.1415927f) << "180 degrees lands just beyond pi";
  EXPECT_EQ(plain->cameraRelativeMinRotation.y, -3.1415927f);
  EXPECT_EQ(plain->cameraRelativeMinRotation.z, 0.0f);
}

TEST_F(AIConsoleCommands, TemplatesTakeTypesValuesAndPlugIns) {
  expectAnswers({
      {"AITemplate.active", ""},
      {"AITemplate.degeneration", "Error: Unknown object or method!"},
      {"AITemplate.create Tank", "AITemplate 'Tank' successfully created"},
      {"AITemplate.active", "Tank"},
      {"AITemplate.types", "0"},
      {"AITemplate.secondary", "0"},
      {"AITemplate.addType ITAir", ""},
      {"AITemplate.addType ITSoldier", ""},
      {"AITemplate.addType ITcontrolpoint", ""},
      {"AITemplate.types", "4194320"},
      {"AITemplate.types 5", ""},
      {"AITemplate.types", "5"},
      {"AITemplate.basicTemp 36.5", ""},
      {"AITemplate.basicTemp", "36.5"},
      {"AITemplate.commonKnowledge 1", ""},
      {"AITemplate.commonKnowledge", "1"},
      {"AITemplatePlugIn.create Cover c1", "AITemplatePlugIn 'c1' successfully created"},
      {"AITemplatePlugIn.create Cover c2", "AITemplatePlugIn 'c2' successfully created"},
      {"AITemplate.addPlugIn c1", "Successfully added plugin c1"},
      {"AITemplate.addPlugIn c2", "Successfully added plugin c2"},
      {"AITemplate.addPlugIn c3", "AITemplatePlugIn 'c3' doesn't exist"},
      {"AITemplate.create tank", "AITemplate 'tank' successfully created"},
      {"AITemplate.create Tank", "Error: Template 'Tank' already exists"},
      {"AITemplate.active", ""},
      {"AITemplate.degeneration", "Error: Unknown object or method!"},
      {"AITemplate.addPlugIn c1", "Error: No active template"},
  });
  AITemplate* tank = AITemplateRegistry::instance()->find("Tank");
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(tank->getPlugIn(AITemplate::c_cover), AITemplatePlugInRegistry::instance()->find("c2"));
  EXPECT_EQ(tank->getKindMask(), 1u);
  EXPECT_EQ(tank->basicTemp, 36.5f) << "the duplicate create left the first template as it was";
  EXPECT_NE(AITemplateRegistry::instance()->find("tank"), tank);
}

TEST_F(AIConsoleCommands, WeaponAndKitTemplates) {
  expectAnswers({
      {"weaponTemplate.create Rifle", "WeaponTemplate 'Rifle' successfully created"},
      {"weaponTemplate.deviation", "5"},
      {"weaponTemplate.deviationCorrectionTime", "10"},
      {"weaponTemplate.burst", "0"},
      {"weaponTemplate.maxRange", "0"},
      {"weaponTemplate.weaponActivate", "PINone"},
      {"weaponTemplate.weaponFire", "PINone"},
      {"weaponTemplate.weaponFire PIFire", ""},
      {"weaponTemplate.weaponFire", "PIFire"},
      {"weaponTemplate.deviationCorrectionTime 4", ""},
      {"weaponTemplate.deviationCorrectionTime", "4"},
      {"weaponTemplate.setStrength Air 7", ""},
      {"weaponTemplate.getStrength CSTAir", "7"},
      {"weaponTemplate.setStrength All 9", ""},
      {"weaponTemplate.getStrength All", "0"},
      {"weaponTemplate.create Rifle", "Error: Template 'Rifle' already exists"},
      {"weaponTemplate.burst", "Error: Unknown object or method!"},
      {"kitTemplate.create k Medic", "KitTemplate 'k' successfully created"},
      {"kitTemplate.getType", "KTMedic"},
      {"kitTemplate.allowedAllied", "1"},
      {"kitTemplate.allowedAxis 0", ""},
      {"kitTemplate.allowedAxis", "0"},
      {"kitTemplate.create k2 Sniper", "Error: Template 'k2' is of type 'KTNoKit'"},
      {"kitTemplate.active", "k"},
      {"kitTemplate.setBattleStrength HeavyArmour 3", ""},
      {"kitTemplate.getBattleStrength 2", "3"},
      {"kitTemplate.setBattleStrength Foo 3", ""},
      {"kitTemplate.getBattleStrength Foo", "0"},
      {"kitTemplate.setStrategicStrength 1 6", ""},
      {"kitTemplate.getStrategicStrength 1", "6"},
      {"kitTemplate.setStrategicStrength 9 1", ""},
      {"kitTemplate.getStrategicStrength 9", "0"},
      {"kitTemplate.setStrategicStrength -1 5", ""},
      {"kitTemplate.getStrategicStrength -1", "0"},
      {"kitTemplate.setBattleStrength -1 5", ""},
      {"kitTemplate.getBattleStrength -1", "0"},
      {"kitTemplate.create k3 3", "KitTemplate 'k3' successfully created"},
      {"kitTemplate.getType", "KTMedic"},
      {"kitTemplate.create k 1", "Error: Template 'k' already exists"},
      {"kitTemplate.active", ""},
      {"kitTemplate.getType", "Error: Unknown object or method!"},
  });
  AIWeaponTemplate* rifle = AIWeaponTemplateRegistry::instance()->find("Rifle");
  ASSERT_NE(rifle, nullptr);
  EXPECT_EQ(rifle->getDeviationCorrectionRate(), 0.25f);
  EXPECT_EQ(rifle->getStrengths(), (CombatStrengths{0, 0, 0, 0, 0, 7})) << "All wrote nothing";
  AIKitTemplateRegistry& kits = *AIKitTemplateRegistry::instance();
  EXPECT_EQ(kits.getByKitType(orka::ks::KTMedic), kits.find("k3"));
  EXPECT_EQ(kits.find("k")->getStrategicStrength(0), 0);
  EXPECT_EQ(kits.find("k2"), nullptr);
}

// A game that serves the world on an AI level.
class ServerAILevelGame final : public test::AILevelGame {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId id) override {
    return id == tes2::world::IID_IGameServer ? this : nullptr;
  }
};

// An object template of the class given.
class ClassTemplate final : public tes2::world::SimpleObjectTemplate {
 public:
  explicit ClassTemplate(tes2::ClassId id) : m_id(id) {}
  tes2::ClassId getClassId() override { return m_id; }

 private:
  tes2::ClassId m_id;
};

TEST(AIConsoleObjects, ObjectsOfAnAILevelGetTheirAIObjectAndSide) {
  startModule();
  tes2::IClassManager* previous = tes2::g_classManager;
  tes2::IClassManager* registry = tes2::createClassManager();
  tes2::g_classManager = registry;
  tes2::IModule* core = tes2::createCoreModule();
  registry->registerModule(core);
  core->release();
  registry->setDefaultClass(tes2::IID_IMemoryPool, tes2::CLSID_StandardMemoryPool);
  tes2::world::createWorldObjectPools();
  ServerAILevelGame game;
  tes2::world::g_game = &game;
  auto* objects = new tes2::world::ObjectManager();
  tes2::world::g_objectManager = objects;
  tes2::io::OldConsole console;
  auto run = [&console](const std::string& statement) {
    std::string result;
    console.execute(statement, result, tes2::c_totalAccess);
    return result;
  };

  EXPECT_EQ(run("AI.reset"), "AI reseted.");
  run("AI.init 0");
  game.aiLevel = true;
  run("AITemplate.create Tank");
  run("weaponTemplate.create Rifle");
  auto* tankTemplate = new ClassTemplate(tes2::world::CLSID_SimpleObjectTemplate);
  tankTemplate->aiTemplate = "Tank";
  auto* rifleTemplate = new ClassTemplate(orka::ks::CLSID_FireArmsTemplate);
  rifleTemplate->aiTemplate = "Rifle";
  tes2::world::IObject* tank = tankTemplate->createObject();
  tes2::world::IObject* rifle = rifleTemplate->createObject();
  ASSERT_NE(tank, nullptr);
  ASSERT_NE(rifle, nullptr);
  EXPECT_NE(tank->getComponent(tes2::world::CIAiObject, tes2::world::CIAiObject), nullptr);
  EXPECT_NE(rifle->getComponent(tes2::world::CIAiWeapon, tes2::world::CIAiWeapon), nullptr);

  EXPECT_EQ(run("Object.aiSide"), "Unknown object or method!") << "no active object";
  objects->setActiveObject(rifle);
  EXPECT_EQ(run("Object.aiSide"), "Unknown object or method!") << "a weapon has no AI object";
  objects->setActiveObject(tank);
  EXPECT_EQ(run("Object.aiSide"), "0");
  EXPECT_EQ(run("Object.aiSide 2"), "");
  EXPECT_EQ(run("Object.aiSide"), "2");
  EXPECT_EQ(run("Object.aiSide 2"), "");
  EXPECT_EQ(aiObjectOf(tank)->getSide(), 2);

  objects->setActiveObject(nullptr);
  tank->release();
  rifle->release();
  tankTemplate->release();
  rifleTemplate->release();
  EXPECT_EQ(run("AI.reset"), "AI reseted.");
  tes2::world::g_objectManager = nullptr;
  objects->release();
  tes2::world::g_game = nullptr;
  tes2::world::releaseWorldObjectPools();
  registry->release();
  tes2::g_classManager = previous;
}

}  // namespace
