#include <gtest/gtest.h>

#include <string>

#include "engine/world/IObjectTemplate.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/physics/Engine.h"
#include "engine/world/physics/EngineTemplate.h"
#include "engine/world/physics/FloatingBundle.h"
#include "engine/world/physics/LandingGear.h"
#include "engine/world/physics/Spring.h"
#include "engine/world/physics/Wing.h"
#include "engine/world/physics/VehiclePartsModule.h"
#include "tests/engine/tool/ToolTestSupport.h"

namespace orka::tes2::world::test {
namespace {

using tool::test::ToolFolderTest;

class VehiclePartsConsoleTest : public ToolFolderTest {
 protected:
  void SetUp() override {
    ToolFolderTest::SetUp();
    addModule();
  }
  void TearDown() override {
    g_startEngines = false;
    ToolFolderTest::TearDown();
  }
  // The module in the registry; its commands and constants go in once per run.
  void addModule() {
    IModule* module = createVehiclePartsModule();
    g_classManager->registerModule(module);
    static bool initialised = false;
    if (!initialised) {
      module->init();
      initialised = true;
    } else {
      g_objectTemplateManager->registerTemplateType(38001, "Bundle");
      g_objectTemplateManager->registerTemplateType(CLSID_EngineTemplate, "Engine");
      g_objectTemplateManager->registerTemplateType(CLSID_FloatingBundleTemplate, "FloatingBundle");
      g_objectTemplateManager->registerTemplateType(CLSID_SpringTemplate, "Spring");
      g_objectTemplateManager->registerTemplateType(CLSID_WingTemplate, "Wing");
      g_objectTemplateManager->registerTemplateType(CLSID_LandingGearTemplate, "LandingGear");
    }
    module->release();
  }
  template <class T>
  T* find(const std::string& name) {
    IObjectTemplate* t = g_objectTemplateManager->findTemplate(name);
    return t ? static_cast<T*>(t) : nullptr;
  }
  static std::string script(IObjectTemplate* t) { return tool::test::writtenScript(t); }
};

TEST_F(VehiclePartsConsoleTest, EngineCommandsFollowTheActiveTemplate) {
  run("ObjectTemplate.create Engine e\n");
  auto* engine = find<EngineTemplate>("e");
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->getClassId(), 38006u);

  run("ObjectTemplate.engineType c_ETTank\n");
  EXPECT_EQ(engine->engineType, 6);
  run("ObjectTemplate.engineType 27\n");
  EXPECT_EQ(engine->engineType, 6);
  run("ObjectTemplate.engineType c_ETTorpedo\n");
  EXPECT_EQ(run("ObjectTemplate.engineType\n"), "25");

  EXPECT_EQ(run("ObjectTemplate.setHeatBarType g\n"), "");
  EXPECT_EQ(run("ObjectTemplate.getHeatBarType\n"), "5");
  for (auto [word, type] : {std::pair{"6", 6}, {"x", 4}, {"B", 6}, {"1", 5}}) {
    run(std::string("ObjectTemplate.setHeatBarType ") + word + "\n");
    EXPECT_EQ(engine->heatBarType, type) << word;
  }

  run("ObjectTemplate.setTorque 70\n");
  EXPECT_FLOAT_EQ(engine->torque, 70.0f);
  EXPECT_EQ(run("ObjectTemplate.torque 5 6\n"), "Properties only takes one argument!");
  EXPECT_FLOAT_EQ(engine->torque, 70.0f);
  run("ObjectTemplate.numberOfGears 0\n");
  EXPECT_EQ(engine->numberOfGears, 1);
  run("ObjectTemplate.numberOfGears 9\n");
  EXPECT_EQ(engine->numberOfGears, 5);

  run("ObjectTemplate.create Spring s\n");
  EXPECT_EQ(run("ObjectTemplate.engineType 2\n"), "Unknown object or method!");
  EXPECT_EQ(engine->engineType, 25);
  run("ObjectTemplate.create Bundle b\n");
  EXPECT_EQ(find<IObjectTemplate>("b")->getClassId(), 38001u);
}

TEST_F(VehiclePartsConsoleTest, StartEnginesIsAGlobalSwitch) {
  EXPECT_EQ(run("Sound.startEngines\n"), "0");
  run("Sound.startEngines 1\n");
  EXPECT_EQ(run("Sound.startEngines\n"), "1");
  EXPECT_TRUE(g_startEngines);
}

TEST_F(VehiclePartsConsoleTest, DefaultEngineWritesThreeLinesAfterTheBase) {
  run("ObjectTemplate.create Engine plain\n");
  std::string text = script(find<IObjectTemplate>("plain"));
  const std::string lines = "ObjectTemplate.setEngineType \nObjectTemplate.setTorque 60\nObjectTemplate.setDifferential 10\n";
  ASSERT_GE(text.size(), lines.size());
  EXPECT_EQ(text.substr(text.size() - lines.size()), lines);
  EXPECT_EQ(text.find("setEngineType"), text.size() - lines.size() + 15);

  // The heat lines only come with a heat increment.
  run("ObjectTemplate.coolingFactor 2\nObjectTemplate.inverseHeatBar 1\nObjectTemplate.setHeatBarType B\n");
  EXPECT_EQ(script(find<IObjectTemplate>("plain")), text);

  run("ObjectTemplate.create Spring still\n");
  std::string spring = script(find<IObjectTemplate>("still"));
  EXPECT_EQ(spring.find("Fixation"), std::string::npos);
  EXPECT_EQ(spring.find("setStrength"), std::string::npos);
  run("ObjectTemplate.setPositionalFixation 0,0,2\n");
  EXPECT_NE(script(find<IObjectTemplate>("still")).find("ObjectTemplate.setPositionalFixation 0/0/2\n"),
            std::string::npos);
}

TEST_F(VehiclePartsConsoleTest, ChangedPartsReplayToTheSameScript) {
  run("ObjectTemplate.create Engine motor\n"
      "ObjectTemplate.engineType 10\n"
      "ObjectTemplate.numberOfGears 4\nObjectTemplate.gearUp 0.3\nObjectTemplate.gearDown 0.7\n"
      "ObjectTemplate.gearChangeTime 2.5\nObjectTemplate.noPropellerEffectAtSpeed 80\n"
      "ObjectTemplate.heatIncrement 0.25\nObjectTemplate.coolingFactor 0.125\n"
      "ObjectTemplate.setHeatBarType G\nObjectTemplate.inverseHeatBar 1\n"
      "ObjectTemplate.create Spring wheel\n"
      "ObjectTemplate.setPositionalFixation 1/2/3\nObjectTemplate.setAxisFixation 0/0/1\n"
      "ObjectTemplate.strength 20\nObjectTemplate.damping 0.75\n"
      "ObjectTemplate.create FloatingBundle float\n"
      "ObjectTemplate.setWaterHeight 2\nObjectTemplate.setHullHeight 1.5\nObjectTemplate.setFloatMaxLift 15\n"
      "ObjectTemplate.setFloatMinLift 5\nObjectTemplate.setDragModifier 300\n"
      "ObjectTemplate.create Wing flap\n"
      "ObjectTemplate.setPitchOffset 2\nObjectTemplate.setPositionOffset 0/0.5/1\nObjectTemplate.setWingLift 2\n"
      "ObjectTemplate.setFlapLift 0.25\nObjectTemplate.setRegulateToLift 3\n"
      "ObjectTemplate.setWingToRegulatorRatio 0.5\n"
      "ObjectTemplate.create LandingGear gear\n"
      "ObjectTemplate.gearDownHeight 12\nObjectTemplate.gearUpHeight 18\n"
      "ObjectTemplate.gearDownEngineInput 0.5\nObjectTemplate.gearUpEngineInput 0.75\n");
  const char* names[] = {"motor", "wheel", "float", "flap", "gear"};
  auto scripts = [&] {
    std::string text;
    for (const char* name : names) text += script(find<IObjectTemplate>(name));
    return text;
  };
  std::string first = scripts();
  for (const char* line : {"ObjectTemplate.setEngineType 10\n", "ObjectTemplate.setHullHeight 1.5\n",
                           "ObjectTemplate.setWingToRegulatorRatio 0.5\n", "ObjectTemplate.setGearUpHeight 18\n"})
    EXPECT_NE(first.find(line), std::string::npos) << line;

  endWorld();
  startWorld();
  addModule();
  run(first);
  EXPECT_EQ(find<EngineTemplate>("motor")->engineType, 10);
  EXPECT_EQ(scripts(), first);
}

TEST_F(VehiclePartsConsoleTest, GearCommandsAreProperties) {
  run("ObjectTemplate.create LandingGear g\n");
  auto* gear = find<LandingGearTemplate>("g");
  ASSERT_NE(gear, nullptr);
  EXPECT_EQ(gear->getClassId(), 38062u);
  run("ObjectTemplate.gearUpHeight 10\nObjectTemplate.setGearDownHeight 12\n");
  EXPECT_EQ(run("ObjectTemplate.gearUpHeight\n"), "10");
  EXPECT_EQ(gear->gearDownHeight, 12.0f);
  std::string text = script(gear);
  EXPECT_NE(text.find("ObjectTemplate.setGearUpHeight 10\n"), std::string::npos);
  EXPECT_EQ(text.find("EngineInput"), std::string::npos);
}

TEST_F(VehiclePartsConsoleTest, DefaultPartsWriteNoLinesOfTheirOwn) {
  run("ObjectTemplate.create FloatingBundle f\nObjectTemplate.create LandingGear g\nObjectTemplate.create Wing w\n");
  std::string text = script(find<IObjectTemplate>("f")) + script(find<IObjectTemplate>("g"));
  for (const char* word : {"WaterHeight", "HullHeight", "FloatM", "DragModifier", "SinkingSpeedMod", "setGear"})
    EXPECT_EQ(text.find(word), std::string::npos) << word;
  // The wing's position offset is written whatever its value.
  std::string wing = script(find<IObjectTemplate>("w"));
  EXPECT_NE(wing.find("ObjectTemplate.setPositionOffset 0/0/0\n"), std::string::npos);
  for (const char* word : {"PitchOffset", "WingLift", "FlapLift", "Regulat"})
    EXPECT_EQ(wing.find(word), std::string::npos) << word;
}

TEST_F(VehiclePartsConsoleTest, RegulatorLinesComeOnlyWithARegulatedWing) {
  run("ObjectTemplate.create Wing regulated\nObjectTemplate.setRegulateToLift 5\n"
      "ObjectTemplate.create Wing ratioOnly\nObjectTemplate.setWingToRegulatorRatio 2\n");
  EXPECT_NE(script(find<IObjectTemplate>("regulated"))
                .find("ObjectTemplate.setRegulateToLift 5\nObjectTemplate.setWingToRegulatorRatio 1\n"),
            std::string::npos);
  EXPECT_EQ(script(find<IObjectTemplate>("ratioOnly")).find("Regulat"), std::string::npos);
  EXPECT_EQ(find<WingTemplate>("ratioOnly")->wingToRegulatorRatio, 2.0f);
}

TEST_F(VehiclePartsConsoleTest, WingListsItsChildTemplates) {
  run("ObjectTemplate.create Wing w\n");
  EXPECT_EQ(run("ObjectTemplate.listTemplates\n"), "");
  run("ObjectTemplate.addTemplate aileron\nObjectTemplate.addTemplate \"flap part\"\n");
  EXPECT_EQ(run("ObjectTemplate.listTemplates\n"), "0 aileron\n1 flap part\n");
}

}  // namespace
}  // namespace orka::tes2::world::test
