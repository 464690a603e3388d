// Binding names, the control-map words made from them and the texts shown in
// the controls page's cells. No lexicon is loaded, so a lexicon text reads as
// its key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Localization.h"
#include "engine/input/InputDeviceIds.h"
#include "engine/input/InputDeviceManager.h"
#include "engine/io/IoGlobals.h"
#include "menus/InputNames.h"
#include "tests/common/BuildPaths.h"
#include "tests/common/TempDir.h"
#include "tests/engine/input/InputFixture.h"

namespace orka::menus {
namespace {

TEST(InputNames, BindingNamesGiveTheirControlMapWords) {
  struct Case {
    const char* binding;
    const char* inputName;
    const char* device;
    const char* command;
  } cases[] = {
      {"IDKey_LeftCtrl", "IDKey_LeftCtrl", "IDFKeyboard", "addKeyToTriggerMapping"},
      {"X", "X", "IDFKeyboard", "addKeyToTriggerMapping"},  // one character: a key
      {"", "", "IDFKeyboard", "addKeyToTriggerMapping"},
      {"MWheelDown", "MWheelDown", "MWheel", "addKeyToTriggerMapping"},
      {"Mouse_IDAxis_1", "IDAxis_1", "IDFMouse", "addButtonToTriggerMapping"},
      {"Mouse_IDButton_5", "IDButton_5", "IDFMouse", "addButtonToTriggerMapping"},
      {"Mouse_IDButton_6", "Mouse_IDButton_6", "IDFMouse", "addButtonToTriggerMapping"},
      {"Joystick_IDButton_31", "IDButton_31", "IDFGameController_0", "addButtonToTriggerMapping"},
      {"Joystick_IDAxis_3", "IDAxis_3", "IDFGameController_0", "addButtonToTriggerMapping"},
      {"Joystick_IDAxis_4", "Joystick_IDAxis_4", "IDFGameController_0", "addButtonToTriggerMapping"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(getMappingInputName(c.binding), c.inputName) << c.binding;
    EXPECT_EQ(getMappingDevice(c.binding), c.device) << c.binding;
    EXPECT_EQ(getTriggerCommand(c.binding), c.command) << c.binding;
  }
  EXPECT_TRUE(isAxisBinding("Mouse_IDAxis_0"));
  EXPECT_TRUE(isAxisBinding("Joystick_IDAxis_3"));
  EXPECT_FALSE(isAxisBinding("IDAxis_0"));
  EXPECT_FALSE(isAxisBinding("_IDAxis_0"));  // must follow the first character
}

TEST(InputNames, DisplayTexts) {
  struct Case {
    const char* name;
    int32_t selector;
    const char16_t* text;
  } cases[] = {
      {"IDKey_F7", 0, u"F7"},
      {"IDKey_f7", 0, u"F7"},
      {"IDKey_f12", 1, u"F12"},
      {"IDKey_F13", 0, u""},
      {"IDKey_7", 0, u"7"},
      {"IDKey_ArrowLeft", 0, u"IDKey_ArrowLeft"},
      {"IDKey_ScrollLock", 2, u"IDKey_ScrollLock"},
      {"IDKey_Escape", 0, u""},
      {"IDKey_Grave", 0, u""},
      {"IDAxis_2", 0, u"Mouse_IDAxis_2"},
      {"IDAxis_3", 0, u""},
      {"IDAxis_3", 1, u"Joystick_IDAxis_3 +"},
      {"IDAxis_0", 2, u"Joystick_IDAxis_0 -"},
      {"IDAxis_1", 3, u""},
      {"IDAxis_4", 1, u""},
      {"IDButton_3", 0, u"Mouse_IDButton_3"},
      {"IDButton_3", 1, u"Joystick_IDButton_3"},
      {"IDButton_7", 0, u"Joystick_IDButton_7"},
      {"IDButton_7", 1, u"Joystick_IDButton_7"},
      {"IDButton_32", 1, u""},
      {"MWheelDown", 0, u"MWheelDown"},
      {"MWheelLeft", 0, u""},
      {"Mouse_IDAxis_1", 0, u""},  // a binding name is not a device input name
      {"", 0, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(getInputDisplayName(c.name, c.selector), c.text) << c.name << " " << c.selector;
  }
}

// The sample mod's lexicon names every key, button and axis the controls page
// shows: a player reads "Up arrow", never the id behind it.
TEST(InputNames, TheSampleLexiconNamesEveryKeyButtonAndAxisTheControlsPageShows) {
  orka::test::TempDir dir("input-names-lexicon");
  ASSERT_TRUE(dir.ok());
  const std::string made = dir.at("LexiconAll.dat");
  const std::string command = "bash '" + ORKA_SOURCE_DIR + "/scripts/make-lexicon.sh' '" + ORKA_SOURCE_DIR +
                              "/mods/Kestal/LexiconAll.txt' '" + made + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  tes2::Localization& localization = tes2::localization();
  localization.setLanguage(tes2::LanguageEnglish);
  localization.loadLexicon(made, false, true);
  const struct {
    const char* name;
    int32_t selector;
    const char16_t* text;
  } cases[] = {
      {"IDKey_ArrowUp", 0, u"Up arrow"},       {"IDKey_LeftCtrl", 0, u"Left Ctrl"},
      {"IDKey_Space", 0, u"Space"},            {"IDKey_Numpad7", 0, u"Keypad 7"},
      {"IDKey_ScrollLock", 0, u"Scroll Lock"}, {"IDButton_0", 0, u"Left mouse button"},
      {"IDButton_1", 0, u"Right mouse button"}, {"IDButton_3", 1, u"Controller button 4"},
      {"IDAxis_1", 0, u"Mouse up and down"},   {"IDAxis_3", 1, u"Controller axis 4 +"},
      {"MWheelUp", 0, u"Wheel up"},
  };
  for (const auto& c : cases) EXPECT_EQ(getInputDisplayName(c.name, c.selector), c.text) << c.name;
  // Every name the page can ask the lexicon for: none comes back as its id.
  std::vector<std::pair<std::string, int32_t>> asked;
  for (const char* key :
       {"ArrowLeft", "ArrowRight", "ArrowDown", "LeftAlt", "RightAlt", "LeftShift", "RightShift", "RightCtrl", "Tab",
        "PageUp", "PageDown", "Insert", "Delete", "Home", "End", "Numpad0", "Numpad9", "Multiply", "Add", "Subtract",
        "Divide", "NumpadComma", "NumpadEnter", "Enter", "Pause", "Backspace", "PrintScreen", "Comma", "Period",
        "Slash", "Backslash", "Equals", "LeftBracket", "RightBracket", "Semicolon", "Minus", "Apostrophe",
        "Decimal", "OEM_102", "Capital", "Numlock"})
    asked.emplace_back(std::string("IDKey_") + key, c_selectorPlain);
  for (int button = 0; button <= 31; ++button) {
    if (button <= 5) asked.emplace_back("IDButton_" + std::to_string(button), c_selectorPlain);
    asked.emplace_back("IDButton_" + std::to_string(button), c_selectorPlus);
  }
  for (int axis = 0; axis <= 3; ++axis) {
    if (axis <= 2) asked.emplace_back("IDAxis_" + std::to_string(axis), c_selectorPlain);
    asked.emplace_back("IDAxis_" + std::to_string(axis), c_selectorMinus);
  }
  asked.emplace_back("MWheelDown", c_selectorPlain);
  for (const auto& [name, selector] : asked) {
    const std::u16string text = getInputDisplayName(name, selector);
    EXPECT_FALSE(text.empty()) << name;
    EXPECT_EQ(text.find(u"ID"), std::u16string::npos) << name;
    EXPECT_EQ(text.find(u"_"), std::u16string::npos) << name;
  }
  // The language chosen again drops the lexicon loaded without remembering it.
  localization.setLanguage(tes2::LanguageEnglish);
  EXPECT_EQ(getInputDisplayName("IDKey_ArrowUp", 0), u"IDKey_ArrowUp");
}

class LetterKeys : public tes2::io::test::InputFixture {};

TEST_F(LetterKeys, LettersComeFromTheLayoutOrStandForThemselves) {
  // No device manager, then a manager without a keyboard: the fixed letter.
  tes2::io::IInputDeviceManager* manager = tes2::io::g_inputDeviceManager;
  tes2::io::g_inputDeviceManager = nullptr;
  EXPECT_EQ(getInputDisplayName("IDKey_A", 0), u"A");
  tes2::io::g_inputDeviceManager = manager;
  EXPECT_EQ(getInputDisplayName("IDKey_Z", 0), u"Z");

  // The layout gives lower case; shown upper-cased.
  ASSERT_TRUE(initDevices(2));
  char out[2] = {};
  ASSERT_EQ(tes2::io::scanCodeToCharacter(tes2::io::IDKey_A, out), 1);
  ASSERT_EQ(out[0], 'a');
  EXPECT_EQ(getInputDisplayName("IDKey_A", 0), u"A");
  EXPECT_EQ(getInputDisplayName("IDKey_Q", 0), u"Q");
  // A held Ctrl turns letters into control characters: the fixed letter.
  input.pressKey(tes2::io::IDKey_LeftCtrl);
  ASSERT_EQ(tes2::io::scanCodeToCharacter(tes2::io::IDKey_M, out), 1);
  ASSERT_EQ(out[0], '\r');
  EXPECT_EQ(getInputDisplayName("IDKey_M", 0), u"M");
  // Alt: no character at all.
  input.releaseKey(tes2::io::IDKey_LeftCtrl);
  input.pressKey(tes2::io::IDKey_LeftAlt);
  EXPECT_EQ(getInputDisplayName("IDKey_B", 0), u"B");
}

}  // namespace
}  // namespace orka::menus
