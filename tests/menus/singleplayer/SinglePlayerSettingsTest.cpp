// "SinglePlayerSettings.con" written against goldens and read back through
// the single-player settings commands; the game's setCampaignDifficulty
// answering that line; the start values, lives and overall difficulty tables.
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "menus/SettingsFiles.h"
#include "tests/menus/singleplayer/SinglePlayerWorld.h"
#include "tests/common/BuildPaths.h"

namespace orka::menus::testing {
namespace {

std::string golden(const std::string& name) {
  std::ifstream file(std::string(ORKA_SINGLE_PLAYER_GOLDEN) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class SinglePlayerSettingsTest : public SinglePlayerWorld {
 protected:
  // Distinct values on every setting the file carries.
  void setValues() {
    SkirmishPage& skirmish = *page->skirmish();
    skirmish.aiSkill = 3;
    skirmish.botRatio = 4;
    skirmish.nrOfLives = 1;
    skirmish.difficultyLevel = 2;
    skirmish.ticketRatio = 3;
    page->team = 1;
    CampaignPage& campaign = *page->campaign();
    campaign.setAiSkill(4);
    campaign.setBotRatio(1);
    campaign.setNrOfLives(3);
    campaign.setDifficultyLevel(5);
  }
};

TEST_F(SinglePlayerSettingsTest, TheFileEqualsTheGoldensWithAndWithoutACurrentLevel) {
  setValues();
  page->skirmish()->savedMap = "Old_Map";
  page->saveSettings();
  EXPECT_EQ(readDiskFile(settingsFile()), golden("NoCurrentLevel.con"));
  EXPECT_EQ(page->skirmish()->savedMap, "Old_Map");

  addSinglePlayerLevel("Harbour");
  LevelList& list = scanLevels();
  list.setCurrent(list.findLevel("Harbour"));
  page->saveSettings();
  EXPECT_EQ(readDiskFile(settingsFile()), golden("CurrentLevel.con"));
  EXPECT_EQ(page->skirmish()->savedMap, "Harbour");
}

TEST_F(SinglePlayerSettingsTest, AFolderNameThatWouldEndTheLineIsNotWritten) {
  setValues();
  LevelList& list = scanLevels();
  LevelInfo odd;
  odd.folderName = "Harbour\nGame.setSkirmishTeam 9";
  list.setCurrent(&odd);
  page->saveSettings();
  list.setCurrent(nullptr);
  EXPECT_EQ(readDiskFile(settingsFile()), golden("NoCurrentLevel.con"));
  page->team = 2;
  page->loadSettings();
  EXPECT_EQ(page->team, 1);
}

TEST_F(SinglePlayerSettingsTest, AFolderWithABlankIsQuotedAndOneTheConsoleWouldSubstituteIsNotWritten) {
  LevelList& list = scanLevels();
  struct Case {
    std::string folder;
    std::string line;  // "" when the folder has no line
  };
  const Case cases[] = {{"My Level", "Game.setSavedSkirmishMap \"My Level\"\n"},
                        {"Harbour", "Game.setSavedSkirmishMap Harbour\n"},
                        {"v_Level", ""},
                        {"C_Level", ""},
                        {"Say\"Hi", ""}};
  for (const Case& c : cases) {
    LevelInfo level;
    level.folderName = c.folder;
    list.setCurrent(&level);
    page->saveSettings();
    list.setCurrent(nullptr);
    const std::string text = readDiskFile(settingsFile());
    EXPECT_EQ(text.find("Game.setSavedSkirmishMap") != std::string::npos, !c.line.empty()) << c.folder;
    if (!c.line.empty()) {
      EXPECT_NE(text.find(c.line), std::string::npos) << c.folder;
    }
    // Read back, the folder comes whole; without a line the saved map stays and the rest still reads.
    page->skirmish()->savedMap = "Before";
    page->team = 2;
    page->loadSettings();
    EXPECT_EQ(page->skirmish()->savedMap, c.line.empty() ? "Before" : c.folder) << c.folder;
    EXPECT_EQ(page->team, 2);
  }
}

// A profile host that only names the current profile and records switches.
class NamedProfile final : public ISettingsProfileHost {
 public:
  explicit NamedProfile(std::string name) : name(std::move(name)) {}
  std::string getProfileName() override { return name; }
  void selectProfile(const std::string& profile) override {
    selected.push_back(profile);
    name = profile;
  }
  bool isProfileViewShown() override { return false; }
  void setConfirmation(int32_t) override {}
  std::string name;
  std::vector<std::string> selected;
};

TEST_F(SinglePlayerSettingsTest, TheDefaultProfileIsNeverRewrittenTheSaveGoesToCustom) {
  setValues();
  for (const char* current : {"Default", "Ann"}) {
    NamedProfile profiles(current);
    SinglePlayerLinks withProfiles = page->getLinks();
    withProfiles.profiles = &profiles;
    page->setLinks(withProfiles);
    page->saveSettings();
    const bool fromDefault = std::string(current) == "Default";
    EXPECT_EQ(profiles.selected, fromDefault ? std::vector<std::string>{"Custom"} : std::vector<std::string>{});
    const std::string written = fromDefault ? "Custom" : current;
    EXPECT_EQ(readDiskFile("Settings/Profiles/" + written + "/SinglePlayerSettings.con"),
              golden("NoCurrentLevel.con"))
        << current;
    // And the load reads the profile now current.
    page->team = 2;
    page->loadSettings();
    EXPECT_EQ(page->team, 1);
  }
  EXPECT_FALSE(std::filesystem::exists(path("Settings/Profiles/Default/SinglePlayerSettings.con")));
}

TEST_F(SinglePlayerSettingsTest, ALoadReadsEveryLineAndKeepsWhatTheFileLacks) {
  setValues();
  page->skirmish()->savedMap = "Old_Map";
  page->saveSettings();
  // Other values in the pages; the file brings back its own.
  SkirmishPage& skirmish = *page->skirmish();
  skirmish.aiSkill = skirmish.botRatio = skirmish.nrOfLives = skirmish.difficultyLevel = 1;
  skirmish.savedMap = "Newer_Map";
  skirmish.ticketRatio = 4;
  page->team = 2;
  page->campaign()->setAiSkill(1);
  page->campaign()->setDifficultyLevel(1);
  page->loadSettings();
  EXPECT_EQ(skirmish.aiSkill, 3);
  EXPECT_EQ(skirmish.botRatio, 4);
  EXPECT_EQ(skirmish.nrOfLives, 1);
  EXPECT_EQ(skirmish.difficultyLevel, 2);
  EXPECT_FALSE(skirmish.custom);
  EXPECT_EQ(page->team, 1);
  // Neither the ticket ratio nor (without a current level) the saved map is in the file.
  EXPECT_EQ(skirmish.ticketRatio, 4);
  EXPECT_EQ(skirmish.savedMap, "Newer_Map");
  EXPECT_EQ(page->campaign()->getAiSkill(), 4);
  // The campaign difficulty line goes to the application, not to the page.
  EXPECT_FLOAT_EQ(setup.campaignDifficulty, 5.0f);
  EXPECT_EQ(page->campaign()->getDifficultyLevel(), 1);
  EXPECT_TRUE(page->campaign()->isCustom());

  // A missing file changes nothing.
  std::filesystem::remove(path(settingsFile()));
  skirmish.aiSkill = 2;
  page->loadSettings();
  EXPECT_EQ(skirmish.aiSkill, 2);
}

TEST_F(SinglePlayerSettingsTest, AReloadWhileALevelIsSelectedKeepsTheSkirmishValuesAndTeam) {
  addSinglePlayerLevel("Harbour");
  LevelList& list = scanLevels();
  list.setCurrent(list.findLevel("Harbour"));
  setValues();
  page->saveSettings();

  list.setSelected(list.findLevel("Harbour"));
  SkirmishPage& skirmish = *page->skirmish();
  skirmish.aiSkill = 1;
  skirmish.botRatio = 2;
  skirmish.nrOfLives = 4;
  skirmish.difficultyLevel = 1;
  skirmish.ticketRatio = 1;
  skirmish.savedMap = "Other";
  page->team = 2;
  page->campaign()->setAiSkill(2);
  page->campaign()->setBotRatio(2);
  page->campaign()->setNrOfLives(2);
  page->loadSettings();
  EXPECT_EQ(skirmish.aiSkill, 1);
  EXPECT_EQ(skirmish.botRatio, 2);
  EXPECT_EQ(skirmish.nrOfLives, 4);
  EXPECT_EQ(skirmish.difficultyLevel, 1);
  EXPECT_EQ(skirmish.ticketRatio, 1);
  EXPECT_EQ(page->team, 2);
  // The custom flag follows the file's difficulty, read before the values came back.
  EXPECT_FALSE(skirmish.custom);
  // The campaign values and the saved map are the file's.
  EXPECT_EQ(page->campaign()->getAiSkill(), 4);
  EXPECT_EQ(page->campaign()->getBotRatio(), 1);
  EXPECT_EQ(page->campaign()->getNrOfLives(), 3);
  EXPECT_EQ(skirmish.savedMap, "Harbour");
}

TEST_F(SinglePlayerSettingsTest, CommandsStoreAsGivenAndTheGameAnswersCampaignDifficulty) {
  SkirmishPage& skirmish = *page->skirmish();
  EXPECT_EQ(run("Game.setSkirmishAiSkill 3"), "");
  EXPECT_EQ(skirmish.aiSkill, 3);
  EXPECT_EQ(run("game.setSkirmishAiSkill 4"), "");
  EXPECT_EQ(skirmish.aiSkill, 4);
  run("game.setSkirmishBotRatio 4");
  run("game.setSkirmishBotRatio x");
  EXPECT_EQ(skirmish.botRatio, 4);
  run("game.setSkirmishNrOfLives 99");
  EXPECT_EQ(skirmish.nrOfLives, 99);
  run("game.setSkirmishTeam 1");
  EXPECT_EQ(page->team, 1);
  run("game.setSkirmishDifficulty 3");
  EXPECT_EQ(skirmish.difficultyLevel, 3);
  run("game.setSavedSkirmishMap No_Such_Level");
  EXPECT_EQ(skirmish.savedMap, "No_Such_Level");
  run("game.setCampaignAiSkill 1");
  run("game.setCampaignBotRatio 3");
  run("game.setCampaignNrOfLives 99");
  EXPECT_EQ(page->campaign()->getAiSkill(), 1);
  EXPECT_EQ(page->campaign()->getBotRatio(), 3);
  EXPECT_EQ(page->campaign()->getNrOfLives(), 99);

  page->campaign()->setDifficultyLevel(2);
  EXPECT_EQ(run("Game.setCampaignDifficulty 3"), "");
  EXPECT_FLOAT_EQ(setup.campaignDifficulty, 3.0f);
  EXPECT_EQ(page->campaign()->getDifficultyLevel(), 2);
  EXPECT_EQ(run("game.setSkirmishAiSkill 1 2"), "Too many arguments, the max no of arguments is 1!");

  // Without the front end the family's names are unknown; the game's stays.
  frontEnd.reset();
  EXPECT_EQ(run("game.setSkirmishAiSkill 2"), "Unknown object or method!");
  EXPECT_EQ(run("game.setCampaignNrOfLives 2"), "Unknown object or method!");
  EXPECT_EQ(run("game.setCampaignDifficulty 1"), "");
}

TEST_F(SinglePlayerSettingsTest, StartValuesLivesAndOverallDifficulty) {
  struct Case {
    int aiSkill, botRatio, nrOfLives;
    SinglePlayerValues values;
  };
  const Case cases[] = {
      {1, 1, 1, {1, 1, 1, 0.25f}}, {2, 2, 2, {3, 4, 5, 0.5f}},  {3, 3, 3, {1, 2, 10, 0.75f}},
      {4, 4, 4, {1, 3, 20, 1.0f}}, {0, 0, 0, {1, 1, 5, 0.5f}},  {5, 5, 5, {1, 1, 5, 0.5f}},
  };
  for (const Case& c : cases) {
    SkirmishPage& skirmish = *page->skirmish();
    skirmish.aiSkill = c.aiSkill;
    skirmish.botRatio = c.botRatio;
    skirmish.nrOfLives = c.nrOfLives;
    // The campaign's settings are apart.
    page->campaign()->setAiSkill(1);
    page->campaign()->setBotRatio(4);
    page->campaign()->setNrOfLives(4);
    const SinglePlayerValues values = page->getSinglePlayerValues(false);
    EXPECT_EQ(values.ratioA, c.values.ratioA) << c.botRatio;
    EXPECT_EQ(values.ratioB, c.values.ratioB) << c.botRatio;
    EXPECT_EQ(values.lives, c.values.lives) << c.nrOfLives;
    EXPECT_FLOAT_EQ(values.aiSkill, c.values.aiSkill) << c.aiSkill;
    const SinglePlayerValues campaign = page->getSinglePlayerValues(true);
    EXPECT_EQ(campaign.ratioB, 3);
    EXPECT_EQ(campaign.lives, 20);
    EXPECT_FLOAT_EQ(campaign.aiSkill, 0.25f);
  }

  const std::pair<int, int> lives[] = {{1, 1}, {2, 5}, {3, 10}, {4, 20}, {0, 0}, {7, 7}};
  for (auto [setting, count] : lives) EXPECT_EQ(SinglePlayerPage::livesFromSetting(setting), count) << setting;

  // Sums 1, 2, 3, 6, 12 of AI skill, bot ratio and lives; the ticket ratio does not count.
  const std::pair<std::array<int, 3>, int> sums[] = {
      {{1, 0, 0}, 8}, {{1, 1, 0}, 16}, {{1, 1, 1}, 25}, {{2, 2, 2}, 50}, {{4, 4, 4}, 100}};
  for (const auto& [values, percent] : sums) {
    SkirmishPage& skirmish = *page->skirmish();
    skirmish.aiSkill = values[0];
    skirmish.botRatio = values[1];
    skirmish.nrOfLives = values[2];
    skirmish.ticketRatio = 4;
    page->updateOverallDifficulties();
    EXPECT_EQ(skirmish.overallDifficulty, percent) << values[0] + values[1] + values[2];
  }
}

}  // namespace
}  // namespace orka::menus::testing
