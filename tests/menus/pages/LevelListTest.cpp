// The level list over level folders on disk, read through a real file manager:
// the order of the localised names, folders sharing a name, pictures, game
// types, mode checks and the texts a level's menu script sets.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/ConsoleCommand.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileManager.h"
#include "menus/LevelList.h"
#include "tests/engine/iofile/IoFileTestSupport.h"

namespace orka::menus {
namespace {

using namespace orka::tes2;

// Stand-ins for the game's level text commands, bound to the setters.
ConsoleObject s_levelTexts("LevelTexts", c_endUserAccess);
ConsoleFunction s_setLoadPicture(getModuleCommandList("levelListTest"), "setLoadPicture", CKMethod, "void",
                                 {"std::string"}, 1, 1,
                                 [](ConsoleFunction& call) { levelList()->setLoadPicture(call.argText(0)); });
ConsoleFunction s_setAxisHints(getModuleCommandList("levelListTest"), "setAxisHints", CKMethod, "void",
                               {"std::string"}, 1, 1,
                               [](ConsoleFunction& call) { levelList()->setAxisHints(call.argText(0)); });

class LevelListTest : public io::test::FileManagerFolderTest {
 protected:
  void SetUp() override {
    FileManagerFolderTest::SetUp();
    static bool registered = consoleDictionary().registerCommands(getModuleCommandList("levelListTest"));
    (void)registered;
    io::g_fileManager = m_manager;
    m_levels = path("Kestal/Levels/");
  }
  void TearDown() override {
    io::g_fileManager = nullptr;
    FileManagerFolderTest::TearDown();
  }

  void addLevel(const std::string& folder, const std::vector<std::string>& files = {"GameTypes/Conquest.con"}) {
    for (const std::string& file : files) writeDiskFile("Kestal/Levels/" + folder + "/" + file, "");
  }
  // Localised names from a table; other keys stand for themselves.
  LevelSources withLexicon(std::map<std::string, std::u16string> texts) {
    LevelSources sources;
    sources.localise = [texts](const std::string& key) {
      auto found = texts.find(key);
      return found != texts.end() ? found->second : std::u16string(key.begin(), key.end());
    };
    return sources;
  }
  static std::vector<std::string> folders(const LevelList& list) {
    std::vector<std::string> names;
    for (const auto& level : list.getLevels()) names.push_back(level->folderName);
    return names;
  }

  std::string m_levels;
};

TEST_F(LevelListTest, LevelsFollowTheirLocalisedNames) {
  addLevel("B_Level");
  addLevel("a_level");
  addLevel("North_Ridge");
  {
    LevelList list(withLexicon({}));
    list.scanLevelsFolder(m_levels);
    // Upper-case letters sort before lower-case ones.
    EXPECT_EQ(folders(list), (std::vector<std::string>{"B_Level", "North_Ridge", "a_level"}));
  }
  LevelList list(withLexicon({{"North_Ridge", u"Aa"}}));
  list.scanLevelsFolder(m_levels);
  EXPECT_EQ(folders(list), (std::vector<std::string>{"North_Ridge", "B_Level", "a_level"}));
}

TEST_F(LevelListTest, FoldersSharingALocalisedNameGiveOneLevel) {
  addLevel("Alpha");
  addLevel("Beta");
  addLevel("Gamma");
  addLevel("North_Ridge");
  addLevel("north_ridge");
  {
    // Equal names: the first folder listed is read.
    LevelList list(withLexicon({{"Alpha", u"Same"}, {"Beta", u"Same"}}));
    list.scanLevelsFolder(m_levels);
    EXPECT_EQ(folders(list), (std::vector<std::string>{"Gamma", "North_Ridge", "Alpha"}));
  }
  // Names equal but for case: the one that sorts first is read.
  LevelList list(withLexicon({{"Alpha", u"same"}, {"Beta", u"SAME"}}));
  list.scanLevelsFolder(m_levels);
  EXPECT_EQ(folders(list), (std::vector<std::string>{"Gamma", "North_Ridge", "Beta"}));
}

TEST_F(LevelListTest, RecordHoldsNamesPicturesAndScripts) {
  addLevel("North_Ridge", {"Menu/thumbnail.dds", "Menu/thumbnail.tga", "Menu/briefing.tga", "Menu/Load.tga",
                           "SinglePlayerAxis.con", "GameTypes/Conquest.con"});
  addLevel("Bare", {"readme.txt"});
  LevelList list(withLexicon({}));
  list.scanLevelsFolder(m_levels);
  ASSERT_EQ(list.getLevelCount(), 2u);

  const LevelInfo& ridge = *list.getLevel(1);
  const std::string menu = "../../" + m_levels + "North_Ridge/Menu/";
  EXPECT_EQ(ridge.displayName, "NORTH RIDGE");
  EXPECT_EQ(ridge.folderName, "North_Ridge");
  EXPECT_EQ(ridge.levelsPath, m_levels);
  EXPECT_EQ(ridge.thumbnail, menu + "thumbnail.dds");
  EXPECT_EQ(ridge.briefingPicture, menu + "briefing.tga");
  EXPECT_EQ(ridge.loadPicture, menu + "Load.tga");
  EXPECT_FALSE(ridge.hasSinglePlayerAllied);
  EXPECT_TRUE(ridge.hasSinglePlayerAxis);
  EXPECT_EQ(list.getCurrent(), &ridge);

  const LevelInfo& bare = *list.getLevel(0);
  EXPECT_EQ(bare.thumbnail, "");
  EXPECT_EQ(bare.briefingPicture, "");
  EXPECT_EQ(bare.loadPicture, "");
  EXPECT_TRUE(bare.gameTypes.empty());
}

TEST_F(LevelListTest, GameTypesComeFromTheGameTypesFolder) {
  addLevel("North_Ridge", {"GameTypes/Conquest.con", "GameTypes/CTF.con"});
  addLevel("Odd", {"GameTypes/abcd", "GameTypes/ab", "GameTypes/CTF.con"});
  LevelList list(withLexicon({}));
  list.scanLevelsFolder(m_levels);

  ASSERT_NE(list.findLevel("North_Ridge"), nullptr);
  EXPECT_EQ(list.findLevel("North_Ridge")->gameTypes, (std::vector<std::string>{"Conquest", "CTF"}));
  // Four characters leave nothing; fewer are taken whole.
  EXPECT_EQ(list.findLevel("Odd")->gameTypes, (std::vector<std::string>{"ab", "", "CTF"}));
  EXPECT_EQ(list.getGameTypes(), (std::vector<std::string>{"Conquest", "CTF", "ab", ""}));
}

TEST_F(LevelListTest, LevelsAreFoundByEitherNameAndAskedForModes) {
  addLevel("North_Ridge", {"GameTypes/Conquest.con", "GameTypes/CTF.con"});
  addLevel("Odd", {"GameTypes/abcd"});
  LevelList list(withLexicon({}));
  list.scanLevelsFolder(m_levels);

  LevelInfo* ridge = list.findLevel("north_ridge");
  ASSERT_NE(ridge, nullptr);
  EXPECT_EQ(list.findLevel("North Ridge"), ridge);
  EXPECT_EQ(list.findLevel("NORTH RIDGE"), ridge);
  EXPECT_EQ(list.findLevel("nope"), nullptr);

  struct Case {
    int mode;
    const char* level;
    bool expected;
  } cases[] = {
      {2, "north_ridge", true}, {1, "NORTH RIDGE", true}, {3, "North_Ridge", false},
      {1, "nope", false},       {0, "Odd", false},        {7, "Odd", false},
  };
  for (const Case& c : cases) EXPECT_EQ(list.levelHasGameMode(c.mode, c.level), c.expected) << c.mode << c.level;

  const char* names[] = {"", "ctf", "conquest", "tdm", "coop", "objectivemode", ""};
  for (int mode = 0; mode <= 6; ++mode) EXPECT_EQ(LevelList::gameModeFolderName(mode), names[mode]);
}

TEST_F(LevelListTest, MenuScriptRunsOnTheMainConsoleAndItsPictureStays) {
  addLevel("Scripted", {"Menu/Load.tga"});
  writeDiskFile("Kestal/Levels/Scripted/Menu/init.con",
                "levelTexts.setLoadPicture custom.tga\nlevelTexts.setAxisHints HINTS_KEY\n");
  addLevel("Plain", {"Menu/Load.tga"});
  LevelList list;  // the program's own lexicons and main console
  list.scanLevelsFolder(m_levels);

  const LevelInfo* scripted = list.findLevel("Scripted");
  ASSERT_NE(scripted, nullptr);
  EXPECT_EQ(scripted->loadPicture, "custom.tga");
  EXPECT_EQ(scripted->axisTexts[LevelInfo::Hints], "HINTS_KEY");
  EXPECT_EQ(list.findLevel("Plain")->loadPicture, "../../" + m_levels + "Plain/Menu/Load.tga");
  EXPECT_EQ(list.findLevel("Plain")->axisTexts[LevelInfo::Hints], "");
}

TEST_F(LevelListTest, SettersActOnTheCurrentLevel) {
  LevelList list(withLexicon({}));
  EXPECT_EQ(levelList(), &list);
  list.setMapId("ignored");  // nothing is current yet
  list.setSelected(nullptr);

  addLevel("One");
  list.readLevel(m_levels, "One");
  LevelInfo& one = *list.getCurrent();
  list.setLocalized(true);
  list.setAlliedCampaign("ac");
  list.setAxisSkirmish("xs");
  list.setAlliedDebriefingMinorDefeat("adm");
  list.setAxisDebriefingMajorVictory("xdv");
  list.setMultiplayerBriefingObjectives("mbo");
  list.setMultiplayerBriefingMapType("mbt");
  list.setObjectiveAxisDefeat("oxd");
  list.setServerInfoIcon("icon.tga");
  list.setMapId("7");
  list.setBackgroundMusic("music.ogg");
  EXPECT_TRUE(one.localized);
  EXPECT_EQ(one.alliedTexts[LevelInfo::Campaign], "ac");
  EXPECT_EQ(one.axisTexts[LevelInfo::Skirmish], "xs");
  EXPECT_EQ(one.alliedDebriefing[LevelInfo::MinorDefeat], "adm");
  EXPECT_EQ(one.axisDebriefing[LevelInfo::MajorVictory], "xdv");
  EXPECT_EQ(one.multiplayerBriefingObjectives, "mbo");
  EXPECT_EQ(one.multiplayerBriefingMapType, "mbt");
  EXPECT_EQ(one.objectiveTexts[LevelInfo::AxisDefeat], "oxd");
  EXPECT_EQ(one.serverInfoIcon, "icon.tga");
  EXPECT_EQ(one.thumbnail, "");
  EXPECT_EQ(one.mapId, "7");
  EXPECT_EQ(one.backgroundMusic, "music.ogg");
}

TEST_F(LevelListTest, EmptyLevelsFolderIsReported) {
  std::filesystem::create_directories(path("Empty"));
  LevelList list(withLexicon({}));
  list.scanLevelsFolder(path("Empty/"));
  EXPECT_EQ(list.getLevelCount(), 0u);
  EXPECT_TRUE(logged("No directories found!"));
}

TEST_F(LevelListTest, ProgramListGoesWithTheList) {
  { LevelList list; }
  EXPECT_EQ(levelList(), nullptr);
}

}  // namespace
}  // namespace orka::menus
