#include <gtest/gtest.h>

#include <filesystem>

#include "tools/content/SkeletonFile.h"
#include "GeomTestSupport.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/io/OldConsole.h"

using namespace orka::content;

namespace orka::tes2::geom::test {
namespace {

using orka::content::constantBone;
using orka::content::writeBoneAnimationFile;

class AnimationTweakFilesTest : public GeomFolderTest {
 protected:
  void SetUp() override {
    GeomFolderTest::SetUp();
    std::string clip = writeBoneAnimationFile({constantBone("arm", Quat(), {}, 4)}, 4);
    for (const char* name : {"anims/fire.baf", "anims/1p/fire_1p.baf", "anims/run.baf", "anims/wave.baf"})
      writeFile(name, clip);
    runScript(
        "AnimationStateMachine.init\n"
        "AnimationStateMachine.createState Ub_Fire\n"
        "AnimationStateMachine.addAnimation anims/fire.baf 1.0 c_AsmPlayOnce\n"
        "AnimationStateMachine.addAnimation anims/1p/fire_1p.baf 1.25 c_AsmPlayOnce\n"
        "AnimationStateMachine.createState Lb_Run\n"
        "AnimationStateMachine.addAnimation anims/run.baf 0.5 c_AsmLooping\n"
        "AnimationStateMachine.createState Empty\n"
        "AnimationStateMachine.createState Wave\n"
        "AnimationStateMachine.addAnimation anims/wave.baf 2.0 c_AsmPlayOnce\n");
  }
  float speed(const std::string& name, int slot) {
    AnimationStateMachine& m = *getAnimationStateMachine();
    return m.getState(m.findStateIndex(name))->animationSlots[slot].speed;
  }
};

TEST_F(AnimationTweakFilesTest, FilesHoldTheSpeedLinesAndRestoreThem) {
  std::filesystem::create_directory(m_root + "/Animations");
  runScript("AnimationStateMachine.writeAnimationSpeedChanges\n");
  EXPECT_EQ(readFile("Animations/1pAnimationsTweaking.con"),
            "AnimationStateMachine.set1pAnimationSpeed Ub_Fire 1.25\r\n");
  EXPECT_EQ(readFile("Animations/3pAnimationsTweaking.con"),
            "AnimationStateMachine.set3pAnimationSpeed Ub_Fire 1.00\r\n"
            "AnimationStateMachine.set3pAnimationSpeed Lb_Run 0.50\r\n");
  EXPECT_EQ(readFile("Animations/MiscAnimationsTweaking.con"),
            "AnimationStateMachine.set3pAnimationSpeed Wave 2.00\r\n");

  runScript(
      "AnimationStateMachine.set3pAnimationSpeed Ub_Fire 3\n"
      "AnimationStateMachine.set1pAnimationSpeed Ub_Fire 4\n"
      "AnimationStateMachine.set3pAnimationSpeed Lb_Run 5\n"
      "AnimationStateMachine.set3pAnimationSpeed Wave 6\n");
  ASSERT_FLOAT_EQ(speed("Wave", 0), 6.0f);
  for (const char* file : {"Animations/1pAnimationsTweaking.con", "Animations/3pAnimationsTweaking.con",
                           "Animations/MiscAnimationsTweaking.con"}) {
    std::string output;
    EXPECT_TRUE(io::getMainConsole()->run(file, {}, output)) << file;
  }
  EXPECT_FLOAT_EQ(speed("Ub_Fire", 0), 1.0f);
  EXPECT_FLOAT_EQ(speed("Ub_Fire", 1), 1.25f);
  EXPECT_FLOAT_EQ(speed("Lb_Run", 0), 0.5f);
  EXPECT_FLOAT_EQ(speed("Wave", 0), 2.0f);
}

TEST_F(AnimationTweakFilesTest, NamesAreTestedWithCaseAndSpeedsRoundToTwoDecimals) {
  std::filesystem::create_directory(m_root + "/Animations");
  AnimationStateMachine& m = *getAnimationStateMachine();
  m.createState("ub_fire");
  m.getActiveState()->addAnimation("anims/run.baf", 0.125f, true);
  m.createState("Jump1p");  // first-person only: a line in both files
  m.getActiveState()->addAnimation("anims/1p/fire_1p.baf", -0.333f, false);
  m.writeAnimationSpeedChanges();
  std::string misc = readFile("Animations/MiscAnimationsTweaking.con");
  EXPECT_NE(misc.find("AnimationStateMachine.set3pAnimationSpeed ub_fire 0.12\r\n"), std::string::npos) << misc;
  EXPECT_NE(misc.find("AnimationStateMachine.set3pAnimationSpeed Jump1p -0.33\r\n"), std::string::npos) << misc;
  EXPECT_NE(readFile("Animations/1pAnimationsTweaking.con").find("set1pAnimationSpeed Jump1p -0.33\r\n"),
            std::string::npos);
}

TEST_F(AnimationTweakFilesTest, AMissingFolderIsNotCreated) {
  getAnimationStateMachine()->writeAnimationSpeedChanges();
  EXPECT_FALSE(std::filesystem::exists(m_root + "/Animations"));
}

}  // namespace
}  // namespace orka::tes2::geom::test
