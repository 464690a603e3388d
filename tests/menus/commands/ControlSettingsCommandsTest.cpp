// The control group files' game commands through the console: each reaches
// its own group page's setting through the controls page, the first mouse
// sensitivity of a group also sets its slider, and without a controls page the
// names are unknown.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileManager.h"
#include "tests/engine/iofile/IoFileTestSupport.h"
#include "tests/menus/commands/SettingsStack.h"

namespace orka::ks::test {
namespace {

class ControlCommands : public tes2::io::test::FileManagerFolderTest {
 protected:
  void SetUp() override {
    FileManagerFolderTest::SetUp();
    tes2::io::g_fileManager = m_manager;
    stack = std::make_unique<SettingsStack>(m_root);
    controls = stack->controls;
    ASSERT_NE(controls, nullptr);
  }
  void TearDown() override {
    stack.reset();
    tes2::io::g_fileManager = nullptr;
    FileManagerFolderTest::TearDown();
  }
  std::string run(const std::string& line) {
    std::string result;
    stack->console.execute(line, result, tes2::c_fullAccess);
    return result;
  }

  std::unique_ptr<SettingsStack> stack;
  menus::ControlsOptionsPage* controls = nullptr;
};

TEST_F(ControlCommands, AFirstMouseSensitivitySetsTheSliderLaterOnesOnlyTheValueInEffect) {
  struct Case {
    const char* command;
    int32_t group;
  };
  const Case cases[] = {{"setCommonMouseSensitivity", menus::ControlsOptionsPage::c_groupCommon},
                        {"setInfMouseSensitivity", menus::ControlsOptionsPage::c_groupInfantry},
                        {"setLandSeaMouseSensitivity", menus::ControlsOptionsPage::c_groupLandSea},
                        {"setAirMouseSensitivity", menus::ControlsOptionsPage::c_groupAir}};
  for (const Case& c : cases) {
    menus::ControlGroupPage* page = controls->getGroupPage(c.group);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getSensitivitySlider(), -1.0f) << c.command;
    EXPECT_EQ(run(std::string("game.") + c.command + " 0.5"), "");
    EXPECT_EQ(page->getMouseSensitivity(), 0.5f) << c.command;
    EXPECT_EQ(page->getSensitivitySlider(), 0.5f) << c.command;
    run(std::string("game.") + c.command + " 0.7");
    EXPECT_EQ(page->getMouseSensitivity(), 0.7f) << c.command;
    EXPECT_EQ(page->getSensitivitySlider(), 0.5f) << c.command;
    // No other group moved.
    for (const Case& other : cases) {
      if (other.group > c.group) {
        EXPECT_EQ(controls->getGroupPage(other.group)->getSensitivitySlider(), -1.0f);
      }
    }
  }
  EXPECT_EQ(controls->getInfantryMouseSensitivity(), 0.7f);
}

TEST_F(ControlCommands, InvertAndKeyboardSettingsReachTheirGroups) {
  run("game.setInfMouseInvert 1");
  run("game.setLandSeaMouseInvert 1");
  run("game.setLandSeaKeyboardSensitivity 0.25");
  run("game.setAirKeyboardSensitivity 0.75");
  EXPECT_TRUE(controls->getInfantryMouseInvert());
  EXPECT_TRUE(controls->getLandSeaMouseInvert());
  EXPECT_FALSE(controls->getAirMouseInvert());
  EXPECT_EQ(controls->getLandSeaKeyboardSensitivity(), 0.25f);
  EXPECT_EQ(controls->getAirKeyboardSensitivity(), 0.75f);
  run("game.setAirMouseInvert 1");
  run("game.setInfMouseInvert 0");
  EXPECT_TRUE(controls->getAirMouseInvert());
  EXPECT_FALSE(controls->getInfantryMouseInvert());
  EXPECT_EQ(run("game.setAirMouseInvert"), "Too few arguments, the min no of arguments is 1!");
  EXPECT_EQ(run("game.setAirKeyboardSensitivity 1 2"), "Too many arguments, the max no of arguments is 1!");
  EXPECT_EQ(controls->getAirKeyboardSensitivity(), 0.75f);
}

TEST_F(ControlCommands, WithoutAControlsPageTheNamesAreUnknown) {
  stack.reset();
  SettingsFrontEndPages pages;
  pages.withControls = false;
  stack = std::make_unique<SettingsStack>(m_root, pages);
  for (const char* line : {"game.setCommonMouseSensitivity 1", "game.setInfMouseSensitivity 1",
                           "game.setInfMouseInvert 1", "game.setLandSeaMouseSensitivity 1",
                           "game.setLandSeaMouseInvert 1", "game.setLandSeaKeyboardSensitivity 1",
                           "game.setAirMouseSensitivity 1", "game.setAirKeyboardSensitivity 1",
                           "game.setAirMouseInvert 1"})
    EXPECT_EQ(run(line), "Unknown object or method!") << line;
}

}  // namespace
}  // namespace orka::ks::test
