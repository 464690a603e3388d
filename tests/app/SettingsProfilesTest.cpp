#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameDisplay.h"
#include "app/SettingsHosts.h"
#include "app/Setup.h"
#include "tests/app/SettingsFiles.h"

namespace orka::ks {
namespace {

namespace fs = std::filesystem;

const char* const c_presetFiles[] = {
    "Controls.con",           "Profile.con",         "Video.con",          "Sound.con",
    "GeneralOptions.con",     "Controls/Air.con",    "Controls/Land.con",  "Controls/Common.con",
    "Controls/Infantry.con",  "VideoLow.con",        "VideoMedium.con",    "VideoHigh.con",
    "SoundLow.con",           "SoundMedium.con",     "SoundHigh.con",      "GeneralOptionsLow.con",
    "GeneralOptionsMedium.con", "GeneralOptionsHigh.con", "SinglePlayerSettings.con"};

// Entries below a folder, folders included, as the profile check counts them.
size_t entriesBelow(const std::string& folder) {
  size_t count = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
    ++count;
  return count;
}

class SettingsProfiles : public testing::Test {
 protected:
  explicit SettingsProfiles(bool readOnly = false) : world(readOnly) {}
  void SetUp() override {
    ASSERT_TRUE(world.dir.ok());
    // Each preset holds its own name, so a copy shows where it came from.
    for (const char* name : c_presetFiles)
      world.dir.write(std::string("mods/Kestal/Settings/Default/") + name, std::string("rem ") + name + "\n");
  }

  test::SettingsWorld world;
  ks::Setup setup;
};

class ReadOnlyInstall : public SettingsProfiles {
 protected:
  ReadOnlyInstall() : SettingsProfiles(true) {}
};

TEST_F(ReadOnlyInstall, ProfilesGoToTheDocumentsFolderAndReadsFindThem) {
  setup.displayActive = false;
  setup.display->qualityClass = 3;  // no display: the low presets whatever the class
  setup.prepareSettingsFiles();
  const std::string tree = world.documentsTree();
  for (const char* profile : {"Default", "Custom"}) {
    std::string folder = tree + "Settings/Profiles/" + profile;
    EXPECT_EQ(entriesBelow(folder), 10u) << profile;
    EXPECT_EQ(orka::test::readWholeFile(folder + "/Video.con"), "rem VideoLow.con\n");
    EXPECT_EQ(orka::test::readWholeFile(folder + "/VideoCustom.con"), "rem VideoLow.con\n");
    EXPECT_EQ(orka::test::readWholeFile(folder + "/Sound.con"), "rem SoundLow.con\n");
    EXPECT_EQ(orka::test::readWholeFile(folder + "/GeneralOptions.con"), "rem GeneralOptionsLow.con\n");
    EXPECT_EQ(orka::test::readWholeFile(folder + "/Controls/Air.con"), "rem Controls/Air.con\n");
  }
  EXPECT_EQ(orka::test::readWholeFile(tree + "Settings/Profile.con"), "rem Profile.con\n");
  EXPECT_FALSE(fs::exists(world.dir.at("mods/Kestal/Settings/Profile.con")));

  std::string readable = setup.getReadableSettingsFile("Settings/Profile.con");
  EXPECT_TRUE(fs::equivalent(readable, tree + "Settings/Profile.con")) << readable;
  EXPECT_EQ(setup.getReadableSettingsFile("Settings/Missing.con"), "mods/Kestal/Settings/Missing.con");
  std::string writable = setup.getWritableSettingsFile("Settings/maplist.con");
  EXPECT_EQ(fs::path(writable).lexically_normal(), fs::path(tree + "Settings/maplist.con").lexically_normal());

  // The next start restores what went missing and keeps what the player changed.
  const std::string profile = tree + "Settings/Profiles/Default/";
  fs::remove(profile + "Sound.con");
  world.dir.write("home/Fraymark/mods/Kestal/Settings/Profiles/Default/Video.con", "rem mine\n");
  fs::remove(tree + "Settings/Video.con");
  world.dir.write("home/Fraymark/mods/Kestal/Settings/Controls.con", "rem my pointer\n");
  setup.prepareSettingsFiles();
  EXPECT_EQ(orka::test::readWholeFile(profile + "Sound.con"), "rem SoundLow.con\n");
  EXPECT_EQ(orka::test::readWholeFile(profile + "Video.con"), "rem mine\n");
  EXPECT_EQ(orka::test::readWholeFile(tree + "Settings/Video.con"), "rem Video.con\n");
  EXPECT_EQ(orka::test::readWholeFile(tree + "Settings/Controls.con"), "rem my pointer\n");
}

TEST_F(ReadOnlyInstall, WithoutADocumentsFolderNothingIsMadeOutsideTheTree) {
  ::setenv("HOME", "", 1);
  setup.prepareSettingsFiles();
  EXPECT_EQ(setup.findWritableSettingsFolder(), "mods/Kestal/");
  EXPECT_EQ(setup.getWritableSettingsFile("Settings/Video.con"), "mods/Kestal/Settings/Video.con");
  EXPECT_FALSE(fs::exists("/Fraymark"));
  EXPECT_FALSE(fs::exists(world.dir.at("mods/Kestal/Settings/Profiles/Default/Video.con")));
}

TEST_F(SettingsProfiles, AWritableGameFolderKeepsEverythingThere) {
  setup.display->qualityClass = 3;
  setup.prepareSettingsFiles();
  const std::string folder = world.dir.at("mods/Kestal/Settings/Profiles/Custom");
  EXPECT_EQ(entriesBelow(folder), 10u);
  EXPECT_EQ(orka::test::readWholeFile(folder + "/Video.con"), "rem VideoHigh.con\n");
  EXPECT_FALSE(fs::exists(world.dir.at("mods/Kestal/Settings/TempFileName")));
  EXPECT_FALSE(fs::exists(world.documentsTree()));
  EXPECT_EQ(setup.getReadableSettingsFile("Settings/Video.con"), "mods/Kestal/Settings/Video.con");
  EXPECT_EQ(setup.findWritableSettingsFolder(), "mods/Kestal/");
}

// The control files end with "run User.con": every profile gets the preset's
// empty file where it has none (a complete profile of an earlier start too),
// and keeps the player's own.
TEST_F(SettingsProfiles, EveryProfileHasAUserControlsFileAndKeepsThePlayersOwn) {
  world.dir.write("mods/Kestal/Settings/Default/Controls/User.con", "rem empty\n");
  setup.prepareSettingsFiles();
  const std::string profiles = world.dir.at("mods/Kestal/Settings/Profiles/");
  for (const char* profile : {"Default", "Custom"})
    EXPECT_EQ(orka::test::readWholeFile(profiles + profile + "/Controls/User.con"), "rem empty\n") << profile;

  fs::remove(profiles + "Default/Controls/User.con");
  world.dir.write("mods/Kestal/Settings/Profiles/Custom/Controls/User.con", "rem mine\n");
  ASSERT_GE(entriesBelow(profiles + "Default"), 10u);
  setup.prepareSettingsFiles();
  EXPECT_EQ(orka::test::readWholeFile(profiles + "Default/Controls/User.con"), "rem empty\n");
  EXPECT_EQ(orka::test::readWholeFile(profiles + "Custom/Controls/User.con"), "rem mine\n");
}

// A file read from the documents folder is written back there, so the next
// read sees the change, though the game's folder could be written.
TEST_F(SettingsProfiles, AFileReadFromTheDocumentsFolderIsWrittenThere) {
  const std::string copy = world.documentsTree() + "Settings/maplist.con";
  world.dir.write("home/Fraymark/mods/Kestal/Settings/maplist.con", "game.addLevel Harbour\n");
  world.dir.write("mods/Kestal/Settings/maplist.con", "game.addLevel Other\n");
  for (const std::string& path : {setup.getReadableSettingsFile("Settings/maplist.con"),
                                  setup.getWritableSettingsFile("Settings/maplist.con")})
    EXPECT_EQ(fs::path(path).lexically_normal(), fs::path(copy).lexically_normal());
  // Without a copy there, the game's folder as before.
  EXPECT_EQ(setup.getWritableSettingsFile("Settings/banlist.con"), "mods/Kestal/Settings/banlist.con");
}

TEST_F(SettingsProfiles, ReadOnlyCopiesBecomeWritableForTheOwner) {
  std::string file = world.dir.write("mods/Kestal/Settings/Video.con", "x");
  fs::permissions(file, fs::perms::owner_read);
  setup.makeFilesWritable("mods/Kestal/Settings/");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::owner_all, fs::perms::owner_read | fs::perms::owner_write);
}

class RecordingPages final : public ISettingsPages {
 public:
  void setMusicNames(const std::vector<std::string>& names) override { calls.push_back("music " + names[0]); }
  void loadGeneralOptions() override { calls.push_back("general"); }
  void applyChatListSizes() override { calls.push_back("chat"); }
  void loadSoundOptions() override { calls.push_back("sound"); }
  void loadVideoOptions() override { calls.push_back("video"); }
  void loadControls() override { calls.push_back("controls"); }
  void setPlayerName(const std::string& name) override { calls.push_back("player " + name); }
  void updateMenu() override { calls.push_back("update"); }
  void selectControlMap(const std::string& name) override { calls.push_back("map " + name); }
  std::vector<std::string> calls;
};

TEST_F(SettingsProfiles, SettingsStartLoadsThePagesInOrder) {
  RecordingPages pages;
  setup.settingsPages = &pages;
  setup.menuMusicFilename = "menu.ogg";
  setup.playerName = "Ann";
  EXPECT_TRUE(setup.setupSettingsFolders());
  EXPECT_EQ(pages.calls, (std::vector<std::string>{"music menu.ogg", "general", "chat", "sound", "video", "controls",
                                                   "player Ann", "update", "map defaultGameControlMap"}));
}

TEST_F(SettingsProfiles, SettingsPathStaysInsideTheGameTree) {
  EXPECT_TRUE(setup.setSettingsPath("mods/Other"));
  EXPECT_EQ(setup.settingsPath, "mods/Other/");
  for (const char* path : {"/etc/", "../outside/", "mods/../../x/", "c:/x/", ""}) {
    EXPECT_FALSE(setup.setSettingsPath(path)) << path;
    EXPECT_EQ(setup.settingsPath, "mods/Other/");
  }
}

}  // namespace
}  // namespace orka::ks
