// Mods in a temporary tree: the mod list from the mods' "init.con", their
// archives, and the server browser's pictures and availability.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/MenuModList.h"
#include "app/Setup.h"
#include "app/SinglePlayerHosts.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/FlatArchive.h"
#include "engine/iofile/FlatArchiveWriter.h"
#include "engine/iofile/Win32FileSystem.h"
#include "engine/rend/IShaderProgram.h"
#include "engine/rend_dx8/NullDeviceRenderer.h"
#include "game/module/GameConsoleObjects.h"
#include "menus/CampaignPage.h"
#include "platform/sys/Path.h"
#include "tests/app/FolderFileManager.h"
#include "tests/app/InFolder.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {
namespace {

using namespace tes2::io;

const char* const c_initA = "game.addModPath Mods/A/\ngame.addModPath Mods/Shared/\n";

class SetupMods : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    folder.emplace(dir.str());
    files.emplace();
    manager = files->manager();
    tes2::consoleDictionary().registerCommands(gameCommandList());
  }
  void TearDown() override {
    tes2::consoleDictionary().unregisterCommands(gameCommandList());
    files.reset();
    folder.reset();
    orka::platform::clearPathCache();
  }
  std::string read(const std::string& name) {
    IStream* stream = manager->open(name, FCOpenExisting, FARead, 0);
    if (!stream) return "<none>";
    std::string data(stream->getSize(), '\0');
    if (!data.empty()) data.resize(stream->read(data.data(), static_cast<uint32_t>(data.size())));
    stream->release();
    return data;
  }
  // What the console's checksum gives for running the script alone.
  uint32_t checksumOf(const std::string& script) {
    OldConsole* console = getMainConsole();
    console->enableScriptChecksum(true);
    console->resetScriptChecksum();
    std::string output;
    console->run(script, std::vector<std::string>(8), output);
    console->enableScriptChecksum(false);
    return console->getScriptChecksum();
  }

  orka::test::TempDir dir{"orka-mods"};
  std::optional<InFolder> folder;
  std::optional<FolderFileManager> files;
  FileManager* manager = nullptr;
  ks::Setup setup;
};

TEST_F(SetupMods, OnlyFoldersWithInitScriptAreMods) {
  dir.write("Mods/A/init.con", c_initA);
  dir.write("Mods/B/readme.txt", "not a mod");
  setup.activeMod.customGameName = "current";
  ASSERT_TRUE(setup.loadModList());
  ASSERT_EQ(setup.modList.size(), 1u);
  const ModInfo& a = setup.modList[0];
  EXPECT_EQ(a.name, "A");
  EXPECT_EQ(a.modPaths, (std::vector<std::string>{"Mods/A/", "Mods/Shared/"}));
  EXPECT_EQ(a.serverInfoPicture, "");
  EXPECT_NE(a.scriptChecksum, 0u);
  EXPECT_EQ(a.scriptChecksum, checksumOf("Mods/A/init.con"));
  // The scan leaves the current record and the active paths as they were.
  EXPECT_EQ(setup.activeMod.name, "Kestal");
  EXPECT_EQ(setup.activeMod.customGameName, "current");
  EXPECT_TRUE(setup.modPaths.empty());
  EXPECT_FALSE(getMainConsole()->isScriptChecksumEnabled());

  // Outside the scan and the current mod's start-up script a path changes nothing.
  std::string output;
  getMainConsole()->run("Mods/A/init.con", std::vector<std::string>(8), output);
  EXPECT_TRUE(setup.modPaths.empty());
  EXPECT_TRUE(setup.activeMod.modPaths.empty());
  EXPECT_EQ(setup.modList[0].modPaths.size(), 2u);
}

TEST_F(SetupMods, NoModsFolderIsAFailure) {
  EXPECT_FALSE(setup.loadModList());
  EXPECT_TRUE(setup.modList.empty());
  EXPECT_EQ(setup.activeMod.name, "Kestal");
}

TEST_F(SetupMods, PatchArchivesShadowTheirBaseUnderEveryRoot) {
  dir.write("Mods/A/init.con", c_initA);
  for (const char* root : {"Mods/A/", "Mods/Shared/"}) {
    std::string file = std::string("texture/") + (root[5] == 'A' ? "a.dds" : "shared.dds");
    ASSERT_TRUE(writeFlatArchive(dir.str() + "/" + root + "Archives/texture.tsa", {{file, "base"}}, false));
    ASSERT_TRUE(writeFlatArchive(dir.str() + "/" + root + "Archives/texture_001.tsa", {{file, "patch"}}, true));
  }
  ASSERT_TRUE(writeFlatArchive(dir.str() + "/Mods/A/Archives/menu.tsa", {{"menu/m.con", "menu"}}, false));
  ASSERT_TRUE(writeFlatArchive(dir.str() + "/Mods/A/Archives/Kestal/Levels/Dune.tsa", {{"Kestal/Levels/Dune/l.con", "dune"}},
                               false));
  setup.activeMod.name = "A";
  ASSERT_TRUE(setup.loadModList());

  for (const char* name : {"A", "NoSuchMod", "../A"}) {
    getMainConsole()->setScriptChecksum(0);
    setup.mountArchives(name);
    EXPECT_EQ(read("texture/a.dds"), "patch") << name;
    EXPECT_EQ(read("texture/shared.dds"), "patch") << name;
    EXPECT_EQ(read("menu/m.con"), "menu") << name;
    EXPECT_EQ(read("Kestal/Levels/Dune/l.con"), "dune") << name;
    EXPECT_EQ(getMainConsole()->getScriptChecksum(), setup.modList[0].scriptChecksum) << name;
  }
}

// The program reads the sample mod only through its archives: every vertex
// program the renderer names loads from them once they are mounted.
TEST_F(SetupMods, TheSampleModsArchivesHoldEveryVertexProgramTheRendererNames) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(dir.at("mods/Kestal/Archives"), error);
  fs::copy(ORKA_BUILD_DIR + "/app/mods/Kestal/Archives", dir.at("mods/Kestal/Archives"), fs::copy_options::recursive, error);
  ASSERT_FALSE(error) << error.message();
  setup.modInitFinished = false;
  setup.addModPath("mods/Kestal/");
  setup.modInitFinished = true;
  setup.mountArchives("Kestal");
  auto* renderer = new tes2::NullDeviceRenderer();
  ASSERT_TRUE(renderer->init(tes2::DisplayMode{800, 600, 32, 0, 1}, nullptr));
  for (const char* name : {"Shaders/Sprite", "Shaders/SpriteLighting", "Shaders/SpriteUVRot",
                           "Shaders/SpriteUVRotLighting", "Shaders/SpriteFog", "Shaders/SpritePointSprite",
                           "Shaders/SkinningShader2Bones", "Shaders/SkinningShadowGen", "Shaders/FlareShader",
                           "Shaders/Tree/Sprite", "Shaders/Tree/SpriteFog", "Shaders/Tree/Billboard"}) {
    tes2::IShaderProgram* program = renderer->createVertexShader(name, {tes2::VFPosition});
    ASSERT_NE(program, nullptr) << name;
    EXPECT_FALSE(program->getFunctionTokens().empty()) << name;
    program->release();
  }
  // Programs from an archive are assembled in memory: nothing is written beside them.
  EXPECT_FALSE(fs::exists(dir.at("Shaders")));
  renderer->release();
}

// The campaign page runs its map list script from the mounted archives, as
// the program reads no loose mod file: "game.addLevel" fills the map list
// and the campaign's first level follows from it.
TEST_F(SetupMods, TheSampleModsCampaignMapListRunsFromItsArchives) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(dir.at("mods/Kestal/Archives"), error);
  fs::copy(ORKA_BUILD_DIR + "/app/mods/Kestal/Archives", dir.at("mods/Kestal/Archives"), fs::copy_options::recursive, error);
  ASSERT_FALSE(error) << error.message();
  setup.modInitFinished = false;
  setup.addModPath("mods/Kestal/");
  setup.modInitFinished = true;
  setup.mountArchives("Kestal");
  SetupCampaignApplication campaign(setup);
  campaign.clearMapList();
  ASSERT_TRUE(campaign.runScript(menus::CampaignPage::c_mapListScript));
  EXPECT_EQ(campaign.getMapList(), (std::vector<std::string>{"Harbour", "Harbour_Convoy"}));
  EXPECT_EQ(campaign.getNextLevelName(true), "Harbour");
}

// A client finds the level a server names under these folders.
TEST_F(SetupMods, TheGamesModFoldersAreTheCurrentModsRoots) {
  IGameSetup& host = setup;
  EXPECT_TRUE(host.getModDirectories().empty());
  // The current mod's start-up script names its roots.
  setup.modInitFinished = false;
  setup.addModPath("mods/Kestal/");
  setup.modInitFinished = true;
  EXPECT_EQ(host.getModDirectories(), std::vector<std::string>{"mods/Kestal/"});
  // An installed record with roots of its own wins.
  dir.write("Mods/A/init.con", c_initA);
  setup.activeMod.name = "A";
  ASSERT_TRUE(setup.loadModList());
  EXPECT_EQ(host.getModDirectories(), (std::vector<std::string>{"Mods/A/", "Mods/Shared/"}));
}

TEST_F(SetupMods, ServerInfoPicturesAndAvailability) {
  dir.write("Mods/X/init.con", "");
  dir.write("Mods/X/serverInfo.dds", "dds");
  dir.write("Mods/T/init.con", "");
  dir.write("Mods/T/serverInfo.tga", "tga");
  dir.write("Mods/Quiet/init.con", "");
  dir.write("X/serverInfo.dds", "outside the mods");  // what "../X" would reach
  setup.addModServerInfoIcon("y", "Menu/y.tga");
  setup.addModServerInfoIcon("Y", "Menu/second.tga");
  ASSERT_TRUE(setup.loadModList());
  ASSERT_EQ(setup.modList.size(), 3u);
  EXPECT_EQ(setup.findModInfo("t").serverInfoPicture, "../../Mods/T/serverInfo.tga");
  EXPECT_EQ(setup.findModInfo("QUIET").serverInfoPicture, "");
  EXPECT_EQ(&setup.findModInfo("nothing"), &setup.activeMod);

  const std::pair<const char*, const char*> pictures[] = {
      {"X", "../../Mods/X/serverInfo.dds"},
      {"Y", "Menu/y.tga"},  // the first registration answers in any case
      {"(none)", ""},
      {"Kestal", ""},
      {"", ""},
      {"Quiet", ""},
      {"Unknown", "Menu/serverInfo/unknown_game.tga"},
      {"../X", "Menu/serverInfo/unknown_game.tga"},
      {"X Y", "Menu/serverInfo/unknown_game.tga"},
  };
  for (const auto& [mod, picture] : pictures) EXPECT_EQ(setup.getServerInfoPicture(mod), picture) << mod;

  setup.activeMod.name = "Current";
  struct Availability {
    const char* mod;
    const char* other;
    bool available;
  };
  const Availability cases[] = {
      {"Current", "Other", true}, {"Other", "Current", true}, {"(NONE)", "Other", true},
      {"Other", "", true},        {"quiet", "Other", true},   {"Other", "Another", false},
      {"current", "Other", false}, {"(none)", "Other", false},
  };
  for (const Availability& c : cases)
    EXPECT_EQ(setup.isModAvailable(c.mod, c.other), c.available) << c.mod << " / " << c.other;
}

TEST(SetupIntroMovies, FirstPathStays) {
  ks::Setup setup;
  setup.setIntroMoviePath("intro", "movies/first.bik");
  setup.setIntroMoviePath("intro", "movies/second.bik");
  EXPECT_EQ(setup.getIntroMoviePath("intro"), "movies/first.bik");
  EXPECT_EQ(setup.getIntroMoviePath("outro"), "");
}

// The second sample mod as the custom game and filter pages get it.
TEST_F(SetupMods, TheSkerritSampleModNamesItselfForTheMenus) {
  const std::string source = std::string(ORKA_SOURCE_DIR) + "/mods/Skerrit/";
  dir.write("Mods/Skerrit/init.con", orka::test::readWholeFile(source + "init.con"));
  dir.write("Mods/Skerrit/serverInfo.tga", orka::test::readWholeFile(source + "serverInfo.tga"));
  dir.write("Mods/Kestal/init.con", "game.customGameName \"Kestal\"\n");
  setup.activeMod.name = "Kestal";
  ASSERT_TRUE(setup.loadModList());
  SetupModList mods(setup);
  EXPECT_EQ(mods.getModId(), "Kestal");
  const std::vector<menus::MenuModInfo> list = mods.getModList();
  ASSERT_EQ(list.size(), 2u);
  const menus::MenuModInfo& skerrit = list[0].name == "Skerrit" ? list[0] : list[1];
  EXPECT_EQ(skerrit.name, "Skerrit");
  EXPECT_EQ(skerrit.customGameName, "Skerrit_Raid");
  EXPECT_EQ(skerrit.customGameVersion, "0.1");
  EXPECT_EQ(skerrit.customGameUrl, "http://127.0.0.1/skerrit");
  EXPECT_EQ(skerrit.customGameInfo, "A_small_sample_mod_over_the_Kestal_game.");
  EXPECT_EQ(skerrit.serverInfoPicture, "../../Mods/Skerrit/serverInfo.tga");
}

// Activated, the sample mod starts as the base game does: each of the base
// game's start-up settings, its music found from the mod's own folder.
TEST(SetupModsSample, TheSkerritModSetsWhatTheBaseGameSetsAtStartUp) {
  const std::string mods = std::string(ORKA_SOURCE_DIR) + "/mods/";
  const std::string skerrit = orka::test::readWholeFile(mods + "Skerrit/init.con");
  std::istringstream kestal(orka::test::readWholeFile(mods + "Kestal/init.con"));
  int settings = 0;
  for (std::string line; std::getline(kestal, line);) {
    if (line.rfind("game.set", 0) != 0) continue;
    ++settings;
    const std::string command = line.substr(0, line.find(' ') + 1);
    const size_t at = skerrit.find("\n" + command);
    ASSERT_NE(at, std::string::npos) << command;
    if (command.find("MusicFilename") == std::string::npos) continue;
    const size_t open = skerrit.find('"', at), close = skerrit.find('"', open + 1);
    ASSERT_NE(close, std::string::npos) << command;
    // The menus read music under the running mod's folder.
    EXPECT_TRUE(std::filesystem::is_regular_file(mods + "Skerrit/" + skerrit.substr(open + 1, close - open - 1)))
        << command;
  }
  EXPECT_GT(settings, 0);
}

}  // namespace
}  // namespace orka::ks
