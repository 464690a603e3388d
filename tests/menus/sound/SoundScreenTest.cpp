// The mod's sound options screen as menubuild compiled it, read into the GUI
// system where the real page registered: its toggles, sliders and buttons are
// the page's own data and functions.
#include <filesystem>

#include "glyx/ActionNodes.h"
#include "glyx/Data.h"
#include "glyx/MenuFile.h"
#include "glyx/SliderNode.h"
#include "glyx/VariableActions.h"
#include "tests/common/TempDir.h"
#include "tests/menus/sound/SoundWorld.h"
#include "tests/common/BuildPaths.h"

namespace orka::menus::testing {

namespace {

namespace fs = std::filesystem;

bool holds(const std::vector<glyx::Object*>& objects, glyx::Object* object) {
  return object && std::find(objects.begin(), objects.end(), object) != objects.end();
}

}  // namespace

TEST_F(SoundWorld, TheScreenWorksThePageItself) {
  const fs::path folder = ORKA_SOUND_SCREEN;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      system.putFile(fs::relative(entry.path(), folder).generic_string(), orka::test::readWholeFile(entry.path()));
  glyx::Object* root = nullptr;
  ASSERT_TRUE(glyx::openNamed(system, &root, "Screens/Options/Sound")) << system.logText();
  std::vector<glyx::Object*> sliders, toggles, calls;
  for (auto* node = dynamic_cast<glyx::Node*>(root); node; node = node->getNext()) {
    if (auto* slider = dynamic_cast<glyx::SliderNode*>(node)) sliders.push_back(slider->data);
    if (auto* event = dynamic_cast<glyx::IfElseEventActionNode*>(node)) {
      if (auto* call = dynamic_cast<glyx::CallFunctionAction*>(event->action)) calls.push_back(call->function);
      if (auto* toggle = dynamic_cast<glyx::ToggleVariableAction*>(event->action)) toggles.push_back(toggle->variable);
    }
  }
  for (const char* data : {"Channel", "MasterVolume", "MusicVolume", "SoundDetail", "Quality"})
    EXPECT_TRUE(holds(sliders, system.find((std::string("Options/Sound/") + data).c_str()))) << data;
  for (const char* data : {"DisableSound", "MusicOnOff", "LocalizedDialog", "Hardware"})
    EXPECT_TRUE(holds(toggles, system.find((std::string("Options/Sound/") + data).c_str()))) << data;
  for (const char* function : {"LoadSoundOptions", "SaveSoundOptions", "DefaultSoundOptions"})
    EXPECT_TRUE(holds(calls, system.find((std::string("Options/Sound/") + function).c_str()))) << function;

  // A slider moved, then the screen's save.
  auto* volume = dynamic_cast<glyx::Data*>(system.find("Options/Sound/MasterVolume"));
  ASSERT_NE(volume, nullptr);
  volume->setFloat(system, 35);
  EXPECT_EQ(page->masterVolume, 35);
  auto* save = dynamic_cast<glyx::Function*>(system.find("Options/Sound/SaveSoundOptions"));
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->call(system));
  EXPECT_NE(read("Settings/Profiles/Custom/Sound.con").find("game.setMasterVolume 35\n"), std::string::npos);
}

TEST_F(SoundWorld, TheSamplePresetsReadIntoThePage) {
  for (const auto& [level, voices] : {std::pair{"Low", 16}, std::pair{"Medium", 24}, std::pair{"High", 32}}) {
    fs::copy_file(std::string(ORKA_SOURCE_DIR) + "/mods/Kestal/Settings/Default/Sound" + level + ".con",
                  path("Settings/Profiles/Custom/Sound.con"), fs::copy_options::overwrite_existing);
    fs::copy_file(std::string(ORKA_SOURCE_DIR) + "/mods/Kestal/Settings/Default/Sound.con", path("Settings/Sound.con"),
                  fs::copy_options::overwrite_existing);
    page->menuMusicVolume = -1;
    page->loadSoundOptions();
    EXPECT_EQ(page->channels, voices) << level;
    EXPECT_EQ(page->menuMusicVolume, 70) << level;
    EXPECT_TRUE(page->musicOnOff) << level;
    EXPECT_TRUE(menu.musicSettingsLoaded);
  }
}

}  // namespace orka::menus::testing
