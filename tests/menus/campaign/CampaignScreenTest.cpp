// The sample mod's campaign screen compiles, and every page object it names
// is one the campaign page registers, of the class the screen expects; the
// sample campaign's levels are levels of the sample mod.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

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
#include "tests/common/BuildPaths.h"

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
  for (const char* screen :
       {"Screens/Campaign", "Campaign/Confirm", "Campaign/DisconnectConfirm", "Debriefing/Campaign"})
    EXPECT_NE(scratch.find(screen), nullptr) << screen;

  const std::regex externName(R"re(extern (\w+) "([^"]+)")re");
  std::set<std::string> names;
  for (std::sregex_iterator it(text.begin(), text.end(), externName), end; it != end; ++it) {
    const std::string cls = (*it)[1], path = (*it)[2];
    // The lexicon's texts come from the menu host, not the page.
    if (path.rfind("Locale/", 0) == 0) continue;
    names.insert(path);
    glyx::Object* object = system.find(path.c_str());
    ASSERT_NE(object, nullptr) << path;
    bool fits = dynamic_cast<glyx::Data*>(object) != nullptr;
    if (cls == "Function") fits = dynamic_cast<glyx::Function*>(object) != nullptr;
    if (cls == "KsListBoxData") fits = dynamic_cast<glyx::KsListBoxData*>(object) != nullptr;
    EXPECT_TRUE(fits) << cls << " " << path;
  }
  EXPECT_EQ(names, (std::set<std::string>{
                       "Campaign/InitCampaign", "Campaign/CampaignLevelsList", "Campaign/SelectCampaignLevel",
                       "Campaign/CampaignStatisticsList", "Campaign/CampaignMap",
                       "Campaign/ScrollUpCampaignLevelsList", "Campaign/ScrollDownCampaignLevelsList",
                       "Campaign/ScrollUpCampaignStatisticsList", "Campaign/ScrollDownCampaignStatisticsList",
                       "Campaign/CampaignAiSkill", "Campaign/CampaignBotRatio", "Campaign/CampaignNrOfLives",
                       "Campaign/CampaignOverallDifficulty", "Campaign/CampaignDifficultyLevel",
                       "Campaign/NewCampaign", "Campaign/ContinueCampaign", "Campaign/StartCampaign",
                       "Campaign/ShowCampaignConfirm", "Campaign/ShowCampaignDisconnectConfirm",
                       "Campaign/NewCampaignFlag", "Campaign/FinishedCampaign", "Campaign/DisableContinueCampaign",
                       "ReplayCampaign", "DoneCampaign", "NextCampaign"}));

  // The questions can be answered: the new-campaign one put away, the disconnect one with 2 or put away.
  const std::regex answer(
      R"re(SetVariableAction \{ "Variable" extern Data "([^"]+)" )re"
      R"re("Data" IntData \{ "Value <do not edit>" (\d+) \} \})re");
  std::set<std::pair<std::string, int>> answers;
  for (std::sregex_iterator it(text.begin(), text.end(), answer), end; it != end; ++it)
    answers.emplace((*it)[1], std::stoi((*it)[2]));
  EXPECT_EQ(answers, (std::set<std::pair<std::string, int>>{{"Campaign/ShowCampaignConfirm", 0},
                                                            {"Campaign/ShowCampaignDisconnectConfirm", 0},
                                                            {"Campaign/ShowCampaignDisconnectConfirm", 2}}));
}

TEST(CampaignScreenTest, TheSampleCampaignPlaysLevelsOfTheSampleMod) {
  std::istringstream lines(readSource(std::string("mods/") + CampaignPage::c_mapListScript));
  std::string line;
  std::vector<std::string> levels;
  while (std::getline(lines, line)) {
    if (line.rfind("rem", 0) == 0 || line.empty()) continue;
    ASSERT_EQ(line.rfind("game.addLevel ", 0), 0u) << line;
    const std::string level = line.substr(14);
    EXPECT_TRUE(std::filesystem::is_directory(std::string(ORKA_SOURCE_DIR) + "/mods/Kestal/Levels/" + level)) << level;
    levels.push_back(level);
  }
  EXPECT_EQ(levels, (std::vector<std::string>{"Harbour", "Harbour_Convoy"}));
}

}  // namespace
}  // namespace orka::menus::testing
