// The mod's controls screen as menubuild compiled it, read into a GUI system
// where the real page registered: every page object it names is the page's
// own, and its root loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "glyx/MenuFile.h"
#include "glyx/Node.h"
#include "menus/ControlsOptionsPage.h"
#include "tests/common/TempDir.h"
#include "tests/glyx/support/RecordingSystem.h"
#include "tests/common/BuildPaths.h"

namespace orka::menus {
namespace {

namespace fs = std::filesystem;

TEST(ControlsScreen, NamesOnlyWhatThePageRegistersAndLoads) {
  glyx::testing::RecordingSystem gui;
  ASSERT_TRUE(gui.init());
  ControlsOptionsPage page;
  page.setSystem(&gui);
  ASSERT_TRUE(page.registerData());
  ASSERT_TRUE(page.registerFunctions());

  const std::string text = orka::test::readWholeFile(std::string(ORKA_SOURCE_DIR) + "/mods/Kestal/MenuText/Controls.menu");
  ASSERT_FALSE(text.empty());
  const std::regex externName(R"re(extern (\w+) "([^"]+)")re");
  std::set<std::string> named;
  for (std::sregex_iterator it(text.begin(), text.end(), externName), end; it != end; ++it) {
    const std::string cls = (*it)[1], path = (*it)[2];
    glyx::Object* object = gui.find(path.c_str());
    ASSERT_NE(object, nullptr) << path;
    if (cls == "Function")
      EXPECT_NE(dynamic_cast<glyx::Function*>(object), nullptr) << path;
    else
      EXPECT_NE(dynamic_cast<glyx::Data*>(object), nullptr) << path;
    named.insert(path);
  }
  // Both cells of every row of a group, and the page's own data.
  for (int row = 0; row < c_controlRowCount; ++row) {
    const int group = ControlsOptionsPage::getRowGroup(row);
    if (group == 0) continue;
    const char* part[] = {"", "Common", "Infantry", "LandSea", "Air"};
    const std::string prefix = std::string("Options/Controls/") + part[group];
    EXPECT_TRUE(named.count(prefix + "/Primary/Key" + std::to_string(row + 1))) << row;
    EXPECT_TRUE(named.count(prefix + "/Alternate/AltKey" + std::to_string(row + 1))) << row;
  }
  for (const char* path : {"Options/Controls/WaitForKey", "Options/Controls/Key/ActiveKey", "Options/Controls/Alternate",
                           "Options/Controls/Tab", "Options/Controls/Conflict/ConflictText",
                           "Options/Controls/PrimaryMouseButton"})
    EXPECT_TRUE(named.count(path)) << path;

  const fs::path folder = ORKA_CONTROLS_SCREEN;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      gui.putFile(fs::relative(entry.path(), folder).generic_string(), orka::test::readWholeFile(entry.path().string()));
  glyx::Object* root = nullptr;
  ASSERT_TRUE(glyx::openNamed(gui, &root, "Screens/Options/Controls")) << gui.logText();
  EXPECT_NE(dynamic_cast<glyx::Node*>(root), nullptr);
}

}  // namespace
}  // namespace orka::menus
