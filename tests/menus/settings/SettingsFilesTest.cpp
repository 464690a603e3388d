// The settings files on disk: the exact bytes of the pointer and profile-name
// files, the writer's steps with "Default" switching to "Custom", when the
// confirmation is set, a settings path that cannot be written, restoring the
// defaults, refused profile names and numbers written in the C locale.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/StringUtil.h"
#include "menus/SettingsFiles.h"
#include "tests/menus/settings/SettingsTestSupport.h"
#include "tests/common/BuildPaths.h"

namespace orka::menus {
namespace {

namespace fs = std::filesystem;
using test::CommaLocale;

constexpr const char* c_head = "rem *** Generated ***\n\n";

class SettingsFilesTest : public test::SettingsWorldTest {
 protected:
  void SetUp() override {
    SettingsWorldTest::SetUp();
    for (const char* profile : {"Default", "Custom"})
      writeDiskFile(std::string("mods/Kestal/Settings/Profiles/") + profile + "/GeneralOptions.con",
                    std::string("rem ") + profile + "\n");
  }

  // The page's lines, counting how often they were asked for.
  std::function<std::string()> lines(const std::string& text) {
    return [this, text] {
      ++linesAsked;
      return text;
    };
  }
  int32_t saveGeneral(bool report = true) {
    return files.save(host, SettingsKind::GeneralOptions, "GeneralOptions.con", c_head,
                      lines("game.setPlayerName \"abc\"\n"), report);
  }

  int linesAsked = 0;
};

TEST_F(SettingsFilesTest, PointerAndProfileNameFilesHaveExactlyTheirLines) {
  struct Case {
    SettingsKind kind;
    const char* file;
    const char* text;
  };
  const Case cases[] = {
      {SettingsKind::Video, "Settings/Video.con", "rem ** My_Profile **\nrun Profiles/My_Profile/Video.con\n"},
      {SettingsKind::Sound, "Settings/Sound.con", "rem ** My_Profile **\nrun Profiles/My_Profile/Sound.con\n"},
      {SettingsKind::GeneralOptions, "Settings/GeneralOptions.con",
       "rem ** My_Profile **\nrun Profiles/My_Profile/GeneralOptions.con\n"},
      {SettingsKind::Controls, "Settings/Controls.con",
       "rem ** My_Profile **\nrun Profiles/My_Profile/Controls/Common.con\n"
       "run Profiles/My_Profile/Controls/Infantry.con\nrun Profiles/My_Profile/Controls/Land.con\n"
       "run Profiles/My_Profile/Controls/Air.con\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SettingsFiles::pointerFile(c.kind), c.file);
    ASSERT_TRUE(files.writePointerFile(c.kind, "My_Profile")) << c.file;
    EXPECT_EQ(read(std::string("mods/Kestal/") + c.file), c.text);
  }

  ASSERT_TRUE(files.writeProfileNameFile("My_Profile"));
  const std::string name = read("mods/Kestal/Settings/Profile.con");
  EXPECT_EQ(name, "rem ** My_Profile **\ngame.setProfile \"My_Profile\"");
  EXPECT_EQ(name.back(), '"');

  // A profile switch rewrites the name file and all four pointer files, over longer old ones.
  writeDiskFile("mods/Kestal/Settings/Sound.con", std::string(300, 'x'));
  ASSERT_TRUE(files.writeProfileFiles("Custom"));
  EXPECT_EQ(read("mods/Kestal/Settings/Sound.con"), "rem ** Custom **\nrun Profiles/Custom/Sound.con\n");
  EXPECT_EQ(read("mods/Kestal/Settings/Profile.con"), "rem ** Custom **\ngame.setProfile \"Custom\"");
  for (const char* file : {"Video", "GeneralOptions", "Controls"})
    EXPECT_NE(read(std::string("mods/Kestal/Settings/") + file + ".con").find("rem ** Custom **\n"), std::string::npos);

  EXPECT_EQ(SettingsFiles::profilePath("Sam", "Filter.con"), "Settings/Profiles/Sam/Filter.con");
  EXPECT_EQ(SettingsFiles::profilePath("Sam", ""), "Settings/Profiles/Sam");
}

TEST_F(SettingsFilesTest, SavingWhileDefaultIsCurrentSwitchesToCustomAndLeavesDefaultAlone) {
  host.profile = "Default";
  const std::string before = read("mods/Kestal/Settings/Profiles/Default/GeneralOptions.con");

  EXPECT_EQ(saveGeneral(), c_confirmSaved);

  EXPECT_EQ(host.selected, std::vector<std::string>{"Custom"});
  EXPECT_EQ(read("mods/Kestal/Settings/GeneralOptions.con"),
            "rem ** Custom **\nrun Profiles/Custom/GeneralOptions.con\n");
  const std::string custom = read("mods/Kestal/Settings/Profiles/Custom/GeneralOptions.con");
  EXPECT_EQ(custom, "rem *** Generated ***\n\ngame.setPlayerName \"abc\"\n");
  EXPECT_EQ(custom.find('\r'), std::string::npos);
  EXPECT_EQ(read("mods/Kestal/Settings/Profiles/Default/GeneralOptions.con"), before);
  EXPECT_EQ(host.confirmation, c_confirmSaved);
  EXPECT_EQ(linesAsked, 1);
}

TEST_F(SettingsFilesTest, TheConfirmationFollowsTheOutcomeOnlyWhileNoProfileViewShows) {
  struct Case {
    const char* what;
    const char* profile;
    bool viewShown;
    bool report;
    int32_t outcome;
    int32_t confirmation;
    int linesAsked;
  };
  const Case cases[] = {
      {"saved", "Custom", false, true, c_confirmSaved, c_confirmSaved, 1},
      {"profile view shows", "Custom", true, true, c_confirmSaved, -1, 1},
      {"not reported", "Custom", false, false, c_confirmSaved, -1, 1},
      {"profile file does not open", "Blocked", false, true, c_confirmFileNotOpened, c_confirmFileNotOpened, 0},
      {"does not open, view shows", "Blocked", true, true, c_confirmFileNotOpened, -1, 0},
  };
  // Folders where the profile file should be, at both locations.
  fs::create_directories("mods/Kestal/Settings/Profiles/Blocked/GeneralOptions.con");
  fs::create_directories(documentsTree() + "Settings/Profiles/Blocked/GeneralOptions.con");
  for (const Case& c : cases) {
    host.profile = c.profile;
    host.viewShown = c.viewShown;
    host.confirmation = -1;
    linesAsked = 0;
    EXPECT_EQ(saveGeneral(c.report), c.outcome) << c.what;
    EXPECT_EQ(host.confirmation, c.confirmation) << c.what;
    EXPECT_EQ(linesAsked, c.linesAsked) << c.what;
  }
}

TEST_F(SettingsFilesTest, APointerFileThatDoesNotOpenStopsTheSaveBeforeTheProfileFile) {
  // Folders where the pointer file should be, at both locations.
  fs::create_directories("mods/Kestal/Settings/GeneralOptions.con");
  fs::create_directories(documentsTree() + "Settings/GeneralOptions.con");
  EXPECT_EQ(saveGeneral(), c_confirmFileNotOpened);
  EXPECT_EQ(host.confirmation, c_confirmFileNotOpened);
  EXPECT_EQ(linesAsked, 0);
  EXPECT_EQ(read("mods/Kestal/Settings/Profiles/Custom/GeneralOptions.con"), "rem Custom\n");

  // Restoring the defaults then does nothing at all.
  std::vector<std::string> steps;
  EXPECT_FALSE(files.restoreDefaults(
      SettingsKind::GeneralOptions, [&] { steps.push_back("load"); }, [&] { steps.push_back("save"); }));
  EXPECT_TRUE(steps.empty());
}

TEST_F(SettingsFilesTest, RestoringDefaultsLoadsThroughDefaultThenSavesIntoTheCurrentProfile) {
  std::vector<std::string> steps;
  auto load = [&] {
    steps.push_back("load " + read("mods/Kestal/Settings/GeneralOptions.con"));
    EXPECT_TRUE(files.runFile("Settings/GeneralOptions.con"));
  };
  auto save = [&] {
    steps.push_back("save");
    saveGeneral();
  };
  ASSERT_TRUE(files.restoreDefaults(SettingsKind::GeneralOptions, load, save));
  EXPECT_EQ(steps, (std::vector<std::string>{
                       "load rem ** Default **\nrun Profiles/Default/GeneralOptions.con\n", "save"}));
  EXPECT_EQ(application.scripts, std::vector<std::string>{"mods/Kestal/Settings/GeneralOptions.con"});
  EXPECT_EQ(read("mods/Kestal/Settings/GeneralOptions.con"),
            "rem ** Custom **\nrun Profiles/Custom/GeneralOptions.con\n");
  EXPECT_EQ(read("mods/Kestal/Settings/Profiles/Default/GeneralOptions.con"), "rem Default\n");
}

TEST_F(SettingsFilesTest, ProfileNamesThatCannotBeOneFolderAreRefusedAndWriteNothing) {
  std::vector<std::string> refused = {"", "a\nrun x", std::string("a\x7f")};
  for (char c : c_forbiddenProfileCharacters) {
    const std::string mark(1, c);
    for (const std::string& name : {mark + "ab", "a" + mark + "b", "ab" + mark}) refused.push_back(name);
  }
  EXPECT_EQ(refused.size(), 3u + 13u * 3u);
  for (const std::string& name : refused) {
    EXPECT_FALSE(isSafeProfileName(name)) << name;
    EXPECT_FALSE(files.writeProfileFiles(name)) << name;
    EXPECT_FALSE(files.writePointerFile(SettingsKind::Sound, name)) << name;
  }
  EXPECT_FALSE(fs::exists("mods/Kestal/Settings/Profile.con"));
  EXPECT_FALSE(fs::exists("mods/Kestal/Settings/Sound.con"));

  EXPECT_FALSE(checkProfileName("../Custom", "game.setProfile"));
  EXPECT_TRUE(logged("game.setProfile: profile name \"../Custom\" refused"));

  // A current profile that is no folder name fails the save and writes nothing.
  host.profile = "a/b";
  EXPECT_EQ(saveGeneral(), c_confirmFileNotOpened);
  EXPECT_FALSE(fs::exists("mods/Kestal/Settings/GeneralOptions.con"));
  EXPECT_EQ(linesAsked, 0);

  for (const char* name : {"Custom", "my_profile", "Sam 2", "\xc4rger-1"}) EXPECT_TRUE(isSafeProfileName(name)) << name;
}

TEST_F(SettingsFilesTest, SettingsLinesUseTheCLocalesNumbersWhateverTheProcessLocale) {
  CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale installed (scripts/deps.sh generates de_DE.UTF-8)";
  char check[32];
  std::snprintf(check, sizeof check, "%.1f", 0.5);
  ASSERT_STREQ(check, "0,5");  // the locale is really in force

  SettingsText text;
  text.format("game.setCrossHairColor %f %f %f", 255.0, 0.0, 128.0).format("chat.setTimeUntilMessageRemoved %f", 7.5);
  EXPECT_EQ(text.text(),
            "game.setCrossHairColor 255.000000 0.000000 128.000000\nchat.setTimeUntilMessageRemoved 7.500000\n");
  EXPECT_EQ(tes2::formatString("%.2f", 0.25), "0.25");

  host.profile = "Custom";
  files.save(host, SettingsKind::GeneralOptions, "GeneralOptions.con", c_head,
             [] { return SettingsText().format("game.setRadioToolTipColor %f %f %f", 0.7, 0.7, 0.7).text(); }, true);
  EXPECT_EQ(read("mods/Kestal/Settings/Profiles/Custom/GeneralOptions.con"),
            "rem *** Generated ***\n\ngame.setRadioToolTipColor 0.700000 0.700000 0.700000\n");
}

TEST_F(SettingsFilesTest, LongSettingsLinesStayWholeWhereShortFormattingIsCut) {
  const std::string name(300, 'n');
  const std::string line = SettingsText().format("game.setPlayerName \"%s\"", name.c_str()).text();
  EXPECT_EQ(line, "game.setPlayerName \"" + name + "\"\n");
  EXPECT_EQ(tes2::formatString("%s", name.c_str()).size(), 255u);
}

class ReadOnlySettingsTest : public test::SettingsWorldTest {
 protected:
  ReadOnlySettingsTest() : SettingsWorldTest(true) {}
};

TEST_F(ReadOnlySettingsTest, AnUnwritableSettingsPathSendsTheFilesToTheDocumentsFolderWhereReadsFindThem) {
  writeDiskFile("mods/Kestal/Settings/GeneralOptions.con", "rem ** Custom **\n");
  // The start-up made the documents copy of the profiles.
  fs::create_directories(documentsTree() + "Settings/Profiles/Custom");

  EXPECT_EQ(files.save(host, SettingsKind::GeneralOptions, "GeneralOptions.con", c_head,
                       [] { return std::string("game.setConnection 2\n"); }, true),
            c_confirmSaved);
  EXPECT_EQ(orka::test::readWholeFile(documentsTree() + "Settings/GeneralOptions.con"),
            "rem ** Custom **\nrun Profiles/Custom/GeneralOptions.con\n");
  EXPECT_EQ(orka::test::readWholeFile(documentsTree() + "Settings/Profiles/Custom/GeneralOptions.con"),
            "rem *** Generated ***\n\ngame.setConnection 2\n");
  EXPECT_EQ(read("mods/Kestal/Settings/GeneralOptions.con"), "rem ** Custom **\n");

  const std::string readable = files.getReadableFile("Settings/GeneralOptions.con");
  EXPECT_TRUE(fs::equivalent(readable, documentsTree() + "Settings/GeneralOptions.con")) << readable;
  EXPECT_TRUE(files.runFile("Settings/GeneralOptions.con"));
  EXPECT_EQ(application.scripts, std::vector<std::string>{readable});
  EXPECT_EQ(fs::path(files.findWritableFolder()).lexically_normal(), fs::path(documentsTree()).lexically_normal());

  ASSERT_TRUE(files.writeProfileNameFile("Custom"));
  EXPECT_EQ(orka::test::readWholeFile(documentsTree() + "Settings/Profile.con"),
            "rem ** Custom **\ngame.setProfile \"Custom\"");
}

TEST(SampleModSettings, TheGeneralOptionsPointerNamesCustomAndTheProfileSeedsAreSettingsLines) {
  const std::string folder = std::string(ORKA_SOURCE_DIR) + "/mods/Kestal/Settings/Default/";
  EXPECT_EQ(orka::test::readWholeFile(folder + "GeneralOptions.con"),
            SettingsFiles::pointerText(SettingsKind::GeneralOptions, "Custom"));
  const std::string low = orka::test::readWholeFile(folder + "GeneralOptionsLow.con");
  EXPECT_EQ(low.rfind(c_head, 0), 0u);
  EXPECT_EQ(low.back(), '\n');
  EXPECT_EQ(low.find('\r'), std::string::npos);
  EXPECT_NE(low.find("\ngame.setCrossHairColor 1.000000 1.000000 1.000000\n"), std::string::npos);
  // No player name: restoring the defaults keeps the player's own.
  EXPECT_EQ(low.find("setPlayerName"), std::string::npos);
  for (const char* level : {"Medium", "High"})
    EXPECT_EQ(orka::test::readWholeFile(folder + "GeneralOptions" + level + ".con"), low) << level;
}

}  // namespace
}  // namespace orka::menus
