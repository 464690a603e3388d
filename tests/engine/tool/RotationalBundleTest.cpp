#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolTestSupport.h"
#include "engine/input/IoModule.h"
#include "engine/io/InputState.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/RotationalBundle.h"

namespace orka::tes2::tool::test {
namespace {

using namespace world;

class RotationalBundleTest : public ToolFolderTest {
 protected:
  // A part made from the given template lines, hung under a plain bundle.
  RotationalBundleImpl* makePart(const std::string& lines) {
    run("ObjectTemplate.create RotationalBundle gun" + std::to_string(m_count) + "\n" + lines +
        "\nObjectTemplate.create Bundle base" + std::to_string(m_count) + "\nObjectTemplate.addTemplate gun" +
        std::to_string(m_count) + "\n");
    m_base = g_objectTemplateManager->findTemplate("base" + std::to_string(m_count++))->createObject();
    m_base->start();
    return static_cast<RotationalBundleImpl*>(m_base->getFirstChild());
  }
  void TearDown() override {
    if (m_base) m_base->destroy();
    ToolFolderTest::TearDown();
  }
  static void give(RotationalBundleImpl* part, int inputId, float value) {
    io::PlayerInputState state;
    state.setHasInput(inputId, true);
    state.setInput(inputId, value);
    part->readInput(state);
  }

  IObject* m_base = nullptr;
  int m_count = 0;
};

TEST_F(RotationalBundleTest, AxisStepsFollowInputLimitsAndWrapAround) {
  const struct {
    const char* name;
    const char* lines;
    float firstInput;  // yaw input of the first step only, or of every step when held
    bool held;
    int axis;
    std::vector<float> angles;
  } cases[] = {
      {"default speed grows 0.1 a second", "ObjectTemplate.inputToYaw 0", 1.0f, true, 0, {0.1f, 0.3f, 0.6f, 1.0f}},
      {"automatic reset stops at its maximum",
       "ObjectTemplate.inputToYaw 0\nObjectTemplate.automaticReset 1\nObjectTemplate.maxRotation 30/0/0\n"
       "ObjectTemplate.acceleration 10/0.1/0.1",
       1.0f, true, 0, {10.0f, 20.0f, 30.0f, 30.0f}},
      {"automatic reset steers back when released",
       "ObjectTemplate.inputToYaw 0\nObjectTemplate.automaticReset 1\nObjectTemplate.maxRotation 30/0/0\n"
       "ObjectTemplate.acceleration 10/0.1/0.1",
       1.0f, false, 0, {10.0f, 0.0f, 0.0f}},
      {"negative acceleration inverts",
       "ObjectTemplate.inputToYaw 0\nObjectTemplate.automaticReset 1\nObjectTemplate.maxRotation 30/0/0\n"
       "ObjectTemplate.minRotation -30/0/0\nObjectTemplate.acceleration -10/0.1/0.1",
       1.0f, true, 0, {-10.0f, -20.0f, -30.0f, -30.0f}},
      {"free roll wraps", "ObjectTemplate.continousRotationSpeed 0/0/90", 0.0f, true, 2, {90.0f, 180.0f, -90.0f, 0.0f}},
      {"limits -10 and 0 apply", "ObjectTemplate.continousRotationSpeed 0/-6/0\nObjectTemplate.minRotation 0/-10/0",
       0.0f, true, 1, {-6.0f, -10.0f, -10.0f}},
      {"excess input spent one unit a step",
       "ObjectTemplate.inputToYaw 0\nObjectTemplate.automaticReset 1\nObjectTemplate.maxRotation 30/0/0\n"
       "ObjectTemplate.acceleration 1000/0.1/0.1\nObjectTemplate.rememberExcessInput 1",
       5.0f, false, 0, {30.0f, 30.0f, 30.0f, 30.0f, 30.0f, 0.0f}},
      {"no maximum speed never turns", "ObjectTemplate.maxSpeed 0/0/0\nObjectTemplate.continousRotationSpeed 90/90/90",
       0.0f, true, 0, {0.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    RotationalBundleImpl* part = makePart(c.lines);
    ASSERT_NE(part, nullptr) << c.name;
    std::vector<float> angles;
    for (size_t step = 0; step < c.angles.size(); ++step) {
      give(part, io::c_PIYaw, step == 0 || c.held ? c.firstInput : 0.0f);
      part->update(1.0f, 0);
      angles.push_back(c.axis == 0 ? part->rotation.x : c.axis == 1 ? part->rotation.y : part->rotation.z);
    }
    for (size_t i = 0; i < angles.size(); ++i) EXPECT_NEAR(angles[i], c.angles[i], 1e-4f) << c.name << " step " << i;
    m_base->destroy();
    m_base = nullptr;
  }
}

TEST_F(RotationalBundleTest, OpposingInputDropsSavedExcessAndEventThreeClearsInput) {
  RotationalBundleImpl* part = makePart(
      "ObjectTemplate.inputToYaw 0\nObjectTemplate.rememberExcessInput 1\nObjectTemplate.automaticReset 1\n"
      "ObjectTemplate.maxRotation 30/0/0\nObjectTemplate.minRotation -30/0/0\nObjectTemplate.acceleration 1000/1/1");
  give(part, io::c_PIYaw, 5.0f);
  part->update(1.0f, 0);
  give(part, io::c_PIYaw, -1.0f);
  part->update(1.0f, 0);
  EXPECT_EQ(part->excessInput.x, 0.0f);
  EXPECT_EQ(part->rotation.x, -30.0f);

  give(part, io::c_PIYaw, 1.0f);
  part->handleEvent(3, 0);
  EXPECT_EQ(part->input.x, 0.0f);
  // An input without a mapping reads as 0.
  io::PlayerInputState unmapped;
  unmapped.values[0] = 1.0f;
  part->readInput(unmapped);
  EXPECT_EQ(part->input.x, 0.0f);
}

TEST_F(RotationalBundleTest, WriterUsesInputConstantsAndReadsBack) {
  io::defineIoConsoleConstants();
  run("ObjectTemplate.create RotationalBundle arm\nObjectTemplate.setInputToPitch 1\n"
      "ObjectTemplate.automaticYawStabilization 1\nObjectTemplate.setMaxSpeed 2/2/2\n");
  EXPECT_EQ(run("ObjectTemplate.lesserYawAtSpeed\n"), "0");
  run("ObjectTemplate.lesserYawAtSpeed 4\nObjectTemplate.lesserYawAtSpeed 0\nObjectTemplate.lesserYawAtSpeed -1\n");
  EXPECT_EQ(run("ObjectTemplate.lesserYawAtSpeed\n"), "4");
  std::string script = run("ObjectTemplate.printScript arm\n");
  EXPECT_EQ(script,
            "ObjectTemplate.create RotationalBundle arm\n"
            "ObjectTemplate.setMaxSpeed 2/2/2\n"
            "ObjectTemplate.setInputToPitch c_PIPitch\n"
            "ObjectTemplate.automaticYawStabilization 1\n"
            "ObjectTemplate.setLesserYawAtSpeed 4\n");
  endWorld();
  startWorld();
  run(script);
  EXPECT_EQ(run("ObjectTemplate.printScript arm\n"), script);
  EXPECT_EQ(run("ObjectTemplate.inputToPitch\n"), "1");

  // Every line the writer makes reads back through the properties' "set" forms.
  const std::string all =
      "ObjectTemplate.create RotationalBundle turret\n"
      "ObjectTemplate.setMinRotation -30/-5/0\n"
      "ObjectTemplate.setMaxRotation 30/15/0\n"
      "ObjectTemplate.setPivotPosition 0/1.5/0.25\n"
      "ObjectTemplate.setMaxSpeed 20/10/0\n"
      "ObjectTemplate.setAcceleration 40/20/0\n"
      "ObjectTemplate.setContinousRotationSpeed 0/0/5\n"
      "ObjectTemplate.setInputToYaw c_PIYaw\n"
      "ObjectTemplate.setInputToRoll c_PIRoll\n"
      "ObjectTemplate.setAutomaticReset 1\n"
      "ObjectTemplate.automaticPitchStabilization 1\n"
      "ObjectTemplate.rememberExcessInput 1\n";
  run(all);
  EXPECT_EQ(run("ObjectTemplate.printScript turret\n"), all);
  EXPECT_EQ(run("ObjectTemplate.maxRotation\n"), "30/15/0");
  EXPECT_EQ(run("ObjectTemplate.PivotPosition\n"), "0/1.5/0.25");
}

}  // namespace
}  // namespace orka::tes2::tool::test
