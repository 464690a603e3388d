// The profile page: making a profile as a copy of the current one, the names
// it refuses, the list, deleting, the start-up load and the fall-back to
// "Custom" with its one restart. Real files in a temporary settings tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "glyx/StringData.h"
#include "menus/KsListBoxData.h"
#include "tests/menus/profile/ProfileWorld.h"

namespace orka::menus::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string>* g_logLines = nullptr;
void recordLog(int, const std::string&, const std::string&, int, const std::string&, const std::string& message,
               const std::string&) {
  if (g_logLines) g_logLines->push_back(message);
}

// Error, warning and log lines for the scope.
class LogLines {
 public:
  LogLines() {
    g_logLines = &lines;
    tes2::setDebugHandler(tes2::DTError, recordLog);
    tes2::setDebugHandler(tes2::DTWarning, recordLog);
    tes2::setDebugHandler(tes2::DTLog, recordLog);
  }
  ~LogLines() {
    tes2::setDebugHandler(tes2::DTError, nullptr);
    tes2::setDebugHandler(tes2::DTWarning, nullptr);
    tes2::setDebugHandler(tes2::DTLog, nullptr);
    g_logLines = nullptr;
  }
  bool has(const std::string& text) const {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

void type(ProfileWorld& world, const std::string& name) {
  ASSERT_NE(world.profile().profileNameData, nullptr);
  world.profile().profileNameData->setString(world.system, name.c_str());
}

std::vector<std::string> folders(const std::string& path) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(path, ec)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> column(const glyx::KsListBoxData& list, unsigned row) {
  std::vector<std::string> cells;
  for (int i = 0; i < list.getColumnCount(); ++i) cells.push_back(list.getCellText(row, static_cast<unsigned>(i)));
  return cells;
}

std::map<std::string, std::string> filesNaming(const std::string& profile) {
  return {{"Profile.con", SettingsFiles::profileNameText(profile)},
          {"Video.con", SettingsFiles::pointerText(SettingsKind::Video, profile)},
          {"Sound.con", SettingsFiles::pointerText(SettingsKind::Sound, profile)},
          {"GeneralOptions.con", SettingsFiles::pointerText(SettingsKind::GeneralOptions, profile)},
          {"Controls.con", SettingsFiles::pointerText(SettingsKind::Controls, profile)}};
}

class UseProfile : public ::testing::TestWithParam<bool> {};

TEST_P(UseProfile, MakesTheFolderAsACopyOfTheCurrentProfileOneLevelDeep) {
  ProfileWorld world(GetParam());
  ASSERT_TRUE(world.dir.ok());
  world.write("Settings/Profiles/Custom/Filter.con", "rem filter\n");
  world.write("Settings/Profiles/Custom/Controls/Deep/Two.con", "rem two down\n");
  type(world, "my profile");
  EXPECT_TRUE(world.call("Profile/UseProfile"));

  const std::string folder = world.written("Settings/Profiles/my_profile/");
  EXPECT_EQ(folders(folder),
            (std::vector<std::string>{"Controls", "Filter.con", "GeneralOptions.con", "Sound.con", "Video.con"}));
  EXPECT_EQ(folders(folder + "Controls"),
            (std::vector<std::string>{"Air.con", "Common.con", "Infantry.con", "Land.con"}));
  EXPECT_EQ(orka::test::readWholeFile(folder + "Filter.con"), "rem filter\n");
  EXPECT_FALSE(fs::exists(world.written("Settings/Profiles/my profile")));

  ProfilePage& page = world.profile();
  EXPECT_EQ(page.profileName, "my_profile");
  EXPECT_STREQ(page.profileData->text(), "my_profile");
  EXPECT_STREQ(page.profileNameData->text(), "my profile");
  EXPECT_EQ(world.settingsFiles(), filesNaming("my_profile"));
  const std::string nameFile = world.read("Settings/Profile.con");
  ASSERT_FALSE(nameFile.empty());
  EXPECT_EQ(nameFile.back(), '"');

  // Listed under its folder name and selected; the dialogs close.
  ASSERT_NE(page.profileList, nullptr);
  EXPECT_EQ(page.profileList->getCellText(1, static_cast<unsigned>(page.profileList->selected)), "my_profile");
  EXPECT_FALSE(page.showProfile);
  EXPECT_EQ(page.showMainProfile, 0);
  EXPECT_EQ(page.showProfileError, 0);
  EXPECT_EQ(world.menu.sounds, std::vector<std::string>{"ok"});
  // The applied sound and video values are handed back, the other pages follow.
  for (const char* step : {"controls reload", "sound quality 3", "sound detail 1", "lightmaps 1", "detail 2",
                           "sound save", "video save", "campaigns", "controls update"})
    EXPECT_NE(std::find(world.pageLog.begin(), world.pageLog.end(), step), world.pageLog.end()) << step;
  EXPECT_EQ(page.savedSoundQuality, -1);
}

INSTANTIATE_TEST_SUITE_P(Install, UseProfile, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("ReadOnly") : std::string("Writable");
                         });

TEST(ProfilePage, NamesWithAForbiddenCharacterOrEmptyAreRefusedAndNothingIsMade) {
  ProfileWorld world;
  const auto filesBefore = world.settingsFiles();
  const auto profilesBefore = folders(world.written("Settings/Profiles"));
  std::vector<std::string> names{""};
  for (char c : std::string("/\\.*?\":<>|';!")) {
    const std::string mark(1, c);
    names.push_back(mark + "ab");
    names.push_back("a" + mark + "b");
    names.push_back("ab" + mark);
  }
  ASSERT_EQ(names.size(), 40u);
  for (const std::string& name : names) {
    world.profile().showProfileError = 0;
    type(world, name);
    EXPECT_TRUE(world.call("Profile/UseProfile"));
    EXPECT_EQ(world.profile().showProfileError, 1) << name;
    EXPECT_EQ(folders(world.written("Settings/Profiles")), profilesBefore) << name;
  }
  EXPECT_EQ(world.settingsFiles(), filesBefore);
  EXPECT_EQ(world.profile().profileName, "Custom");
  EXPECT_TRUE(world.menu.sounds.empty());
}

TEST(ProfilePage, TheLocalisedDefaultTextEndsWithCustomCurrent) {
  for (const char* typed : {"Standard", "sTANDARD"}) {
    ProfileWorld world;
    type(world, typed);
    world.call("Profile/UseProfile");
    EXPECT_EQ(world.profile().profileName, "Custom") << typed;
    EXPECT_STREQ(world.profile().profileNameData->text(), "Eigenes");
    EXPECT_EQ(world.settingsFiles(), filesNaming("Custom"));
    EXPECT_EQ(world.read("Settings/Profiles/Default/GeneralOptions.con"),
              "rem *** Generated ***\n\ngame.setPlayerName \"Default Player\"\n");
  }
}

TEST(ProfilePage, TheListHidesDefaultShowsCustomsTextAndEachPlayerName) {
  ProfileWorld world;
  world.write("Settings/Profiles/Neither/GeneralOptions.con", "rem nothing\ngame.setConnection 2\n");
  world.write("Settings/Profiles/NoFile/Video.con", "rem video\n");
  world.write("Settings/Profiles/Sam_s/GeneralOptions.con", "PlayerName=Sam\r\ngame.setPlayerName \"Other\"\n");
  world.write("Settings/Profiles/Stray.con", "rem not a profile\n");
  EXPECT_TRUE(world.call("Profile/InitProfile"));

  const glyx::KsListBoxData& list = *world.profile().profileList;
  EXPECT_EQ(column(list, 1), (std::vector<std::string>{"Eigenes", "Neither", "NoFile", "Sam_s"}));
  EXPECT_EQ(column(list, 0), (std::vector<std::string>{"Custom Player", "Soldier", "", "Sam"}));
  EXPECT_EQ(list.selected, 0);
  EXPECT_EQ(world.general().playerName, "Custom Player");
  float red = 0, green = 0, blue = 0, alpha = 0;
  list.getCellColor(1, 3, red, green, blue, alpha);
  EXPECT_EQ(red + green + blue + alpha, 4.0f);
  // Rows 250 and 400 after the model's own first row.
  ASSERT_EQ(list.rows.size(), 3u);
  EXPECT_EQ(list.rows[1]->position, 250);
  EXPECT_EQ(list.rows[2]->position, 400);
}

TEST(ProfilePage, DeletingCustomIsRefusedAndDeletingTheCurrentSwitchesToTheEntryBefore) {
  ProfileWorld world;
  for (const char* profile : {"Alpha", "Bravo"})
    world.write(std::string("Settings/Profiles/") + profile + "/GeneralOptions.con",
                std::string("PlayerName=") + profile + "\n");
  world.profile().selectProfile("Bravo");
  world.call("Profile/InitProfile");
  glyx::KsListBoxData& list = *world.profile().profileList;
  ASSERT_EQ(column(list, 1), (std::vector<std::string>{"Alpha", "Bravo", "Eigenes"}));
  ASSERT_EQ(list.selected, 1);

  list.setSelected(2);
  EXPECT_TRUE(world.call("Profile/DeleteProfile"));
  EXPECT_EQ(world.menu.errors, std::vector<std::string>{"ERROR_DELETE_CUSTOM_PROFILE"});
  EXPECT_EQ(world.menu.sounds, (std::vector<std::string>{"invalid", "cancel"}));
  EXPECT_TRUE(fs::exists(world.written("Settings/Profiles/Custom")));

  world.profile().showMainProfile = 1;
  list.setSelected(1);
  EXPECT_TRUE(world.call("Profile/DeleteProfile"));
  EXPECT_FALSE(fs::exists(world.written("Settings/Profiles/Bravo")));
  EXPECT_EQ(world.profile().profileName, "Alpha");
  EXPECT_EQ(world.settingsFiles(), filesNaming("Alpha"));
  EXPECT_EQ(column(list, 1), (std::vector<std::string>{"Alpha", "Eigenes"}));
  EXPECT_EQ(list.selected, 0);
  EXPECT_EQ(world.profile().showMainProfile, 1);
  EXPECT_EQ(world.menu.sounds.back(), "cancel");

  // Another one: the current profile stays.
  world.write("Settings/Profiles/Charlie/Video.con", "rem video\n");
  world.call("Profile/InitProfile");
  list.setSelected(1);
  world.call("Profile/DeleteProfile");
  EXPECT_FALSE(fs::exists(world.written("Settings/Profiles/Charlie")));
  EXPECT_EQ(world.profile().profileName, "Alpha");
}

TEST(ProfilePage, SelectingAListedProfileSwitchesToIt) {
  ProfileWorld world;
  world.write("Settings/Profiles/Alpha/GeneralOptions.con", "PlayerName=Al\n");
  world.call("Profile/InitProfile");
  world.profile().profileList->setSelected(0);
  EXPECT_TRUE(world.call("Profile/SelectProfile"));
  EXPECT_EQ(world.profile().profileName, "Alpha");
  EXPECT_EQ(world.settingsFiles(), filesNaming("Alpha"));
  EXPECT_EQ(world.general().playerName, "Al");
  EXPECT_EQ(world.menu.sounds, std::vector<std::string>{"highlight"});

  // Past the end: the last entry is selected, nothing else happens.
  world.profile().profileList->setSelected(5);
  world.call("Profile/SelectProfile");
  EXPECT_EQ(world.profile().profileList->selected, 1);
  EXPECT_EQ(world.profile().profileName, "Alpha");
}

TEST(ProfilePage, NothingHappensWhileAMoviePlays) {
  ProfileWorld world;
  world.menu.movie = true;
  type(world, "New one");
  for (const char* function : {"Profile/UseProfile", "Profile/NewProfile", "Profile/SelectProfile",
                               "Profile/DeleteProfile"})
    EXPECT_TRUE(world.call(function));
  EXPECT_FALSE(fs::exists(world.written("Settings/Profiles/New_one")));
  EXPECT_STREQ(world.profile().profileNameData->text(), "New one");
  world.menu.movie = false;
  world.call("Profile/NewProfile");
  EXPECT_STREQ(world.profile().profileNameData->text(), "");
  EXPECT_EQ(world.general().playerName, "");
}

TEST(ProfileRestart, UnsafeNamesChangeNothingAndAMissingProfileRestartsOnce) {
  ProfileWorld world;
  world.write("Settings/Video.con", "rem stale\n");
  const auto before = world.settingsFiles();
  for (const char* name : {"../Custom", "a/b", ""}) {
    world.manager->selectProfile(name);
    EXPECT_EQ(world.profile().profileName, "Custom") << name;
  }
  EXPECT_EQ(world.settingsFiles(), before);
  EXPECT_TRUE(world.application.restarts.empty());

  world.manager->selectProfile("Gone");
  EXPECT_EQ(world.profile().profileName, "Custom");
  EXPECT_EQ(world.settingsFiles(), filesNaming("Custom"));
  EXPECT_EQ(world.application.restarts, std::vector<std::string>{"|"});

  // A run that came from a restart goes on with "Custom".
  LogLines log;
  world.application.restarted = true;
  world.write("Settings/Video.con", "rem stale\n");
  world.manager->selectProfile("Gone");
  EXPECT_EQ(world.application.restarts.size(), 1u);
  EXPECT_TRUE(log.has("restarted already"));
  EXPECT_EQ(world.settingsFiles(), filesNaming("Custom"));
}

TEST(ProfileRestart, AMissingCustomDoesNotSwitchForEver) {
  ProfileWorld world;
  LogLines log;
  fs::remove_all(world.written("Settings/Profiles/Custom"));
  world.manager->selectProfile("Gone");
  EXPECT_EQ(world.profile().profileName, "Custom");
  EXPECT_EQ(world.application.restarts.size(), 1u);
  EXPECT_TRUE(log.has("so is \"Custom\""));
}

TEST(ProfileLoad, RunsTheProfileNameFileOnceThenListsTheProfiles) {
  ProfileWorld world;
  world.write("Settings/Profiles/Alpha/GeneralOptions.con", "PlayerName=Al\n");
  world.write("Settings/Profile.con", SettingsFiles::profileNameText("Alpha"));
  world.manager->loadProfile();
  EXPECT_EQ(world.manager->getProfileName(), "Alpha");
  EXPECT_TRUE(world.profile().loaded);
  EXPECT_EQ(world.profile().profileList->getColumnCount(), 2);
  EXPECT_EQ(world.profile().profileList->selected, 0);
  EXPECT_EQ(world.pageLog, (std::vector<std::string>{"controls load", "video reset"}));
  world.manager->loadProfile();
  EXPECT_EQ(world.pageLog.size(), 2u);
  EXPECT_EQ(world.menu.exits, 0);
}

TEST(ProfileLoad, AMissingProfileNameFileLogsAndExits) {
  ProfileWorld world;
  LogLines log;
  fs::remove(world.installed("Settings/Profile.con"));
  world.manager->loadProfile();
  EXPECT_TRUE(log.has("Failed to load profile"));
  EXPECT_EQ(world.menu.exits, 1);
  EXPECT_TRUE(world.profile().loaded);
  EXPECT_EQ(world.profile().profileList->getColumnCount(), 1);
}

}  // namespace
}  // namespace orka::menus::testing

namespace orka::menus::testing {
namespace {

std::vector<std::string> s_boxes;
void recordBox(const std::string& caption, const std::string& text) { s_boxes.push_back(caption + "|" + text); }

TEST(ProfilePageRegistration, AListThatCannotBeMadeEndsTheDataWithFalseAndNoBox) {
  s_boxes.clear();
  const RegisterErrorSink previousSink = setRegisterErrorSink(recordBox);
  const AllocationFailure previous =
      setAllocationFailure([](const std::string& name) { return name == "ProfileList"; });
  glyx::testing::RecordingSystem system;
  system.init();
  ProfilePage page;
  page.setSystem(&system);
  EXPECT_FALSE(page.registerData());
  EXPECT_TRUE(page.registerFunctions());
  setAllocationFailure(previous);
  setRegisterErrorSink(previousSink);
  EXPECT_TRUE(s_boxes.empty());
  EXPECT_EQ(page.profileList, nullptr);
  EXPECT_EQ(system.find("Options/Profile"), page.profileData);
  EXPECT_NE(system.find("Profile/ShowMainProfile"), nullptr);
  // Without the list the list's functions do nothing.
  EXPECT_TRUE(page.initProfile());
  EXPECT_TRUE(page.deleteProfile());
}

}  // namespace
}  // namespace orka::menus::testing
