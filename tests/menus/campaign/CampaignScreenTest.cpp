// The sample mod's campaign screen compiles, and every page object it names
// is one the campaign page registers, of the class the screen expects; the
// sample campaign's levels are levels of the sample mod.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "glyx/ActionNodes.h"
#include "glyx/MenuText.h"
#include "glyx/Node.h"
#include "glyx/VariableActions.h"
#include "menus/CampaignPage.h"
#include "menus/KsButtonNodes.h"
#include "menus/KsListBoxData.h"
#include "menus/KsListBoxNode.h"
#include "glyx/SliderNode.h"
#include "menus/KsTextNode.h"
#include "tests/glyx/support/RecordingSystem.h"
#include "tests/menus/MenusTestSupport.h"

namespace orka::menus::testing {
namespace {

std::string readSource(const std::string& path) {
  std::ifstream file(std::string(ORKA_SOURCE_DIR) + "/" + path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(CampaignScreenTest, TheScreenCompilesAndNamesOnlyWhatThePageRegisters) {
  glyx::testing::SoundSystem system;
  system.init();
  CampaignPage page(nullptr);
  page.setSystem(&system);
  ASSERT_TRUE(page.registerData());
  ASSERT_TRUE(page.registerFunctions());

  const std::string text = readSource("mods/Kestal/MenuText/Campaign.menu");
  ASSERT_FALSE(text.empty());
  glyx::testing::RecordingSystem scratch;
  scratch.init();
  glyx::MenuText menus(scratch);
  ASSERT_TRUE(menus.read(text, "Campaign.menu") && menus.finish()) << menus.error();
  for (const char* screen : {"Screens/Campaign", "Campaign/Confirm", "Debriefing/Campaign"})
    EXPECT_NE(scratch.find(screen), nullptr) << screen;

  const std::regex externName(R"re(extern (\w+) "([^"]+)")re");
  int names = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), externName), end; it != end; ++it, ++names) {
    const std::string cls = (*it)[1], path = (*it)[2];
    glyx::Object* object = system.find(path.c_str());
    ASSERT_NE(object, nullptr) << path;
    bool fits = dynamic_cast<glyx::Data*>(object) != nullptr;
    if (cls == "Function") fits = dynamic_cast<glyx::Function*>(object) != nullptr;
    if (cls == "KsListBoxData") fits = dynamic_cast<glyx::KsListBoxData*>(object) != nullptr;
    EXPECT_TRUE(fits) << cls << " " << path;
  }
  EXPECT_GT(names, 25);
}

TEST(CampaignScreenTest, TheSampleCampaignPlaysLevelsOfTheSampleMod) {
  std::istringstream lines(readSource(std::string("mods/") + CampaignPage::c_mapListScript));
  std::string line;
  int levels = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("rem", 0) == 0 || line.empty()) continue;
    ASSERT_EQ(line.rfind("game.addLevel ", 0), 0u) << line;
    const std::string level = line.substr(14);
    EXPECT_TRUE(std::filesystem::is_directory(std::string(ORKA_SOURCE_DIR) + "/mods/Kestal/Levels/" + level)) << level;
    ++levels;
  }
  EXPECT_GE(levels, 1);
}

}  // namespace
}  // namespace orka::menus::testing
