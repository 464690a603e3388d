// The control group files: written from the controls page's rows, read back
// into them and run through the console into the control maps; the whole-page
// save, load and restore; the mouse settings on the virtual mouse. The game
// lines of the files are served by a stand-in for the menu's control commands
// that calls the page's setters; every other line runs through the console.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "engine/core/IBase.h"
#include "engine/input/DefaultControlMaps.h"
#include "engine/input/InputDeviceIds.h"
#include "engine/input/IoModule.h"
#include "engine/io/IControlMap.h"
#include "engine/io/InputMaps.h"
#include "engine/io/OldConsole.h"
#include "menus/ControlGroupPages.h"
#include "menus/ControlsOptionsPage.h"
#include "menus/InputNames.h"
#include "menus/KsMenu.h"
#include "menus/KsMenuHosts.h"
#include "menus/SettingsFiles.h"
#include "tests/engine/input/InputFixture.h"
#include "tests/menus/MenuApplicationStub.h"
#include "tests/common/BuildPaths.h"

namespace orka::menus {
namespace {

namespace io = tes2::io;
namespace fs = std::filesystem;

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeText(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The settings tree in a temporary folder; scripts run line by line.
class ConsoleApplication final : public testing::MenuApplicationStub {
 public:
  std::string root;
  io::OldConsole* console = nullptr;
  IControlSettings* settings = nullptr;
  std::vector<std::string> scripts;
  std::vector<std::string> refused;

  std::string getReadableSettingsFile(const std::string& name) override { return root + "/" + name; }
  std::string getWritableSettingsFile(const std::string& name) override { return root + "/" + name; }
  std::string findWritableSettingsFolder() override { return root; }
  bool runScript(const std::string& path) override {
    scripts.push_back(path.substr(root.size() + 1));
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) runLine(fs::path(path).parent_path().string(), line);
    return true;
  }

  std::string getModPath() override { return root; }

 private:
  void runLine(const std::string& folder, std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.rfind("rem", 0) == 0) return;
    std::istringstream words(line);
    std::string command, argument;
    words >> command >> argument;
    if (command == "run") {
      runScript(folder + "/" + argument);
      return;
    }
    if (command.rfind("game.", 0) == 0) {
      const float value = std::stof(argument);
      const std::map<std::string, std::function<void()>> commands = {
          {"game.setCommonMouseSensitivity", [&] { settings->setCommonMouseSensitivity(value); }},
          {"game.setInfMouseSensitivity", [&] { settings->setInfantryMouseSensitivity(value); }},
          {"game.setInfMouseInvert", [&] { settings->setInfantryMouseInvert(value != 0.0f); }},
          {"game.setLandSeaMouseSensitivity", [&] { settings->setLandSeaMouseSensitivity(value); }},
          {"game.setLandSeaMouseInvert", [&] { settings->setLandSeaMouseInvert(value != 0.0f); }},
          {"game.setLandSeaKeyboardSensitivity", [&] { settings->setLandSeaKeyboardSensitivity(value); }},
          {"game.setAirMouseSensitivity", [&] { settings->setAirMouseSensitivity(value); }},
          {"game.setAirMouseInvert", [&] { settings->setAirMouseInvert(value != 0.0f); }},
          {"game.setAirKeyboardSensitivity", [&] { settings->setAirKeyboardSensitivity(value); }},
      };
      auto found = commands.find(command);
      if (found == commands.end()) refused.push_back(line);
      else found->second();
      return;
    }
    std::string output;
    if (console->execute(line, output, tes2::c_totalAccess) == io::OldConsole::ResultError) refused.push_back(line);
  }
};

class RecordingProfiles final : public ISettingsProfileHost {
 public:
  std::string profile = c_customProfile;
  bool viewShown = false;
  int32_t confirmation = -1;
  std::vector<std::string> selected;

  std::string getProfileName() override { return profile; }
  void selectProfile(const std::string& name) override {
    selected.push_back(name);
    profile = name;
  }
  bool isProfileViewShown() override { return viewShown; }
  void setConfirmation(int32_t value) override { confirmation = value; }
};

void startIoModule() {
  static bool started = [] {
    io::test::ensureIoClasses();
    tes2::IModule* module = io::createIoModule();
    module->init();
    module->release();
    return true;
  }();
  (void)started;
}

struct Binding {
  int row;
  bool alternate;
  const char* binding;
};

// The sample mod's default set: the keyboard walks, steers and picks, the
// mouse fires and looks, the wheel changes the item.
constexpr Binding c_defaultSet[] = {
    // Common
    {0, false, "IDKey_E"}, {1, false, "IDKey_9"}, {2, false, "IDKey_T"}, {3, false, "IDKey_Y"},
    {4, false, "IDKey_Insert"}, {5, false, "IDKey_Home"}, {42, false, "IDKey_End"}, {61, false, "IDKey_Divide"},
    {56, false, "IDKey_M"}, {57, false, "IDKey_N"}, {58, false, "IDKey_Tab"}, {60, false, "IDKey_P"},
    {64, false, "IDKey_Pause"}, {65, false, "IDKey_H"}, {66, false, "IDKey_C"}, {68, false, "IDKey_PrintScreen"},
    {69, false, "IDKey_F5"}, {70, false, "IDKey_F6"}, {71, false, "IDKey_F7"}, {72, false, "IDKey_F8"},
    {73, false, "IDKey_F9"}, {74, false, "IDKey_F10"}, {75, false, "IDKey_F11"}, {76, false, "IDKey_F12"},
    // Infantry
    {6, false, "IDKey_W"}, {7, false, "IDKey_S"}, {8, false, "IDKey_D"}, {9, false, "IDKey_A"},
    {10, false, "IDKey_Q"}, {11, false, "IDKey_LeftShift"}, {13, false, "Mouse_IDButton_0"}, {14, false, "IDKey_R"},
    {15, false, "Mouse_IDButton_1"}, {16, false, "MWheelUp"}, {17, false, "MWheelDown"}, {18, false, "IDKey_1"},
    {19, false, "IDKey_2"}, {20, false, "IDKey_3"}, {21, false, "IDKey_4"}, {22, false, "IDKey_5"},
    {23, false, "IDKey_6"}, {24, false, "IDKey_X"}, {25, false, "IDKey_Z"}, {59, false, "IDKey_G"},
    {6, true, "IDKey_ArrowUp"}, {7, true, "IDKey_ArrowDown"},
    // Land/Sea
    {26, false, "IDKey_W"}, {27, false, "IDKey_S"}, {28, false, "IDKey_D"}, {29, false, "IDKey_A"},
    {30, false, "IDKey_ArrowUp"}, {31, false, "IDKey_ArrowDown"}, {34, false, "Mouse_IDButton_1"},
    {35, false, "IDKey_1"}, {36, false, "IDKey_2"}, {37, false, "IDKey_3"}, {38, false, "IDKey_4"},
    {39, false, "IDKey_5"}, {40, false, "IDKey_6"}, {62, false, "Mouse_IDButton_0"},
    // Air
    {43, false, "IDKey_W"}, {44, false, "IDKey_S"}, {45, false, "IDKey_X"}, {46, false, "IDKey_Z"},
    {47, false, "Mouse_IDAxis_1"}, {48, false, "Mouse_IDAxis_1"}, {49, false, "IDKey_D"}, {50, false, "IDKey_A"},
    {51, false, "Mouse_IDButton_1"}, {53, false, "IDKey_1"}, {54, false, "IDKey_2"}, {55, false, "IDKey_3"},
    {63, false, "Mouse_IDButton_0"}, {67, false, "Mouse_IDButton_2"}, {77, false, "IDKey_4"}, {78, false, "IDKey_5"},
    {79, false, "IDKey_6"},
};

// The text a binding shows, as the capture gives it.
std::u16string displayOf(const std::string& binding) {
  for (const char* prefix : {"Mouse_", "Joystick_"})
    if (binding.rfind(prefix, 0) == 0) return getInputDisplayName(binding.substr(std::string(prefix).size()), 0);
  return getInputDisplayName(binding, c_selectorPlain);
}

const char* const c_groupFiles[] = {"Controls/Common.con", "Controls/Infantry.con", "Controls/Land.con",
                                    "Controls/Air.con"};

class ControlFiles : public io::test::InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    startIoModule();
    application.console = io::getMainConsole();
    io::setCurrentConsole(application.console);
    ASSERT_TRUE(initDevices(io::IDFKeyboard | io::IDFMouse));
    char folder[] = "/tmp/orka-control-files-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    application.root = folder;
    application.settings = &page;
    for (const char* profile : {c_defaultProfile, c_customProfile})
      fs::create_directories(application.root + "/" + SettingsFiles::profilePath(profile, "Controls"));
    page.setLinks({&application, &profiles, [this] { ++radioRefreshes; }});
  }

  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(application.root, ignored);
    InputFixture::TearDown();
  }

  void bind(int row, bool alternate, const std::string& binding) {
    page.setActiveRow(row);
    page.setAlternateColumn(alternate);
    page.assignCapturedInput(displayOf(binding), binding, false);
    page.setAlternateColumn(false);
  }
  void bindDefaultSet() {
    for (const Binding& b : c_defaultSet) bind(b.row, b.alternate, b.binding);
  }

  std::string profileFile(const std::string& profile, const std::string& file) {
    return readText(application.root + "/" + SettingsFiles::profilePath(profile, file));
  }
  void writeProfileFile(const std::string& profile, const std::string& file, const std::string& text) {
    writeText(application.root + "/" + SettingsFiles::profilePath(profile, file), text);
  }
  // The page's group files written as the "Default" profile's.
  void saveAsDefault() {
    for (int group = 1; group <= 4; ++group)
      writeProfileFile(c_defaultProfile, c_groupFiles[group - 1], page.getGroupPage(group)->fileText());
  }

  std::vector<ControlRow> rows() const {
    std::vector<ControlRow> all;
    for (int row = 0; row < c_controlRowCount; ++row) all.push_back(page.getControlRow(row));
    return all;
  }
  static bool sameRows(const std::vector<ControlRow>& a, const std::vector<ControlRow>& b) {
    for (int row = 0; row < c_controlRowCount; ++row) {
      for (bool alt : {false, true}) {
        const ControlCell& x = a[row].cell(alt);
        const ControlCell& y = b[row].cell(alt);
        if (x.binding != y.binding || x.display != y.display || x.axisInverted != y.axisInverted) {
          ADD_FAILURE() << "row " << row << (alt ? " alternate " : " primary ") << x.binding << " / " << y.binding;
          return false;
        }
      }
    }
    return true;
  }

  void step() {
    updateDevices(c_dt);
    maps->update(c_dt);
  }

  static constexpr float c_dt = 1.0f / 30.0f;
  ConsoleApplication application;
  RecordingProfiles profiles;
  ControlsOptionsPage page;
  int radioRefreshes = 0;
};

// ---- saving ----

TEST_F(ControlFiles, SaveAllWritesThePointerAndTheFourGroupFiles) {
  bindDefaultSet();
  ASSERT_TRUE(page.saveAllControls());
  EXPECT_EQ(profiles.confirmation, ControlsOptionsPage::c_confirmControlsSaved);
  EXPECT_GE(radioRefreshes, 1);
  EXPECT_TRUE(profiles.selected.empty());
  EXPECT_EQ(readText(application.root + "/Settings/Controls.con"),
            "rem ** Custom **\n"
            "run Profiles/Custom/Controls/Common.con\n"
            "run Profiles/Custom/Controls/Infantry.con\n"
            "run Profiles/Custom/Controls/Land.con\n"
            "run Profiles/Custom/Controls/Air.con\n");
  // The sample mod's default set is this set as saved: the goldens.
  const std::string golden = std::string(ORKA_SOURCE_DIR) + "/mods/Kestal/Settings/Default/";
  const bool update = std::getenv("ORKA_UPDATE_GOLDENS") != nullptr;
  for (const char* file : c_groupFiles) {
    const std::string written = profileFile(c_customProfile, file);
    if (update) writeText(golden + file, written);
    EXPECT_EQ(written, readText(golden + file)) << file;
  }
  EXPECT_TRUE(application.refused.empty()) << application.refused.front();

  const std::string common = profileFile(c_customProfile, "Controls/Common.con");
  const size_t fixed = common.find("ControlMap.addAxisToAxisMapping c_GIMouseLookX IDFMouse IDAxis_0 0\n");
  const size_t rightCtrl = common.find(
      "ControlMap.addKeyToTriggerMapping c_GIRightCtrl IDFKeyboard IDKey_RightCtrl c_CMNonRepetive\n");
  const size_t leftAlt =
      common.find("ControlMap.addKeyToTriggerMapping c_GILeftAlt IDFKeyboard IDKey_LeftAlt c_CMPushAndHold\n");
  ASSERT_NE(fixed, std::string::npos);
  EXPECT_LT(fixed, rightCtrl);
  EXPECT_LT(rightCtrl, leftAlt);
  EXPECT_NE(common.find("\nrem *** Additional variables***\ngame.setCommonMouseSensitivity 0.200000\n"),
            std::string::npos);
  EXPECT_EQ(common.substr(common.size() - 13), "run User.con\n");

  const std::string infantry = profileFile(c_customProfile, "Controls/Infantry.con");
  EXPECT_NE(infantry.find("ControlMap.create defaultPlayerInputControlMap\n"), std::string::npos);
  EXPECT_EQ(infantry.find("KeyboardSensitivity"), std::string::npos);
  EXPECT_NE(infantry.find("game.setInfMouseSensitivity 0.500000\ngame.setInfMouseInvert 0\n"), std::string::npos);
}

// The HUD tells the maps apart by id: the sample mod's start script and its
// default files give on foot 0 and land and sea 3, whatever order the files run in.
TEST_F(ControlFiles, TheSampleModGivesTheOnFootAndLandSeaMapsTheHudsIds) {
  const std::string settings = std::string(ORKA_SOURCE_DIR) + "/mods/Kestal/Settings/";
  writeText(application.root + "/Default.con", readText(settings + "Default.con"));
  ASSERT_TRUE(application.runScript(application.root + "/Default.con"));
  for (const char* file : {"Controls/Air.con", "Controls/Land.con", "Controls/Common.con", "Controls/Infantry.con"}) {
    writeText(application.root + "/" + file, readText(settings + "Default/" + file));
    ASSERT_TRUE(application.runScript(application.root + "/" + file)) << file;
  }
  EXPECT_TRUE(application.refused.empty()) << application.refused.front();
  const std::pair<const char*, int> ids[] = {{ControlsOptionsPage::c_playerControlMap, 0},
                                             {ControlsOptionsPage::c_landSeaControlMap, 3}};
  for (const auto& [name, id] : ids) {
    io::IControlMap* map = maps->getControlMapByName(name);
    ASSERT_NE(map, nullptr) << name;
    EXPECT_EQ(map->getId(), id) << name;
  }
}

TEST_F(ControlFiles, TheSliderBecomesTheSavedSensitivity) {
  page.setAirMouseSensitivity(0.5f);
  page.getAirPage()->setSensitivitySlider(0.75f);
  ASSERT_TRUE(page.saveAirControls());
  EXPECT_NE(profileFile(c_customProfile, "Controls/Air.con").find("\ngame.setAirMouseSensitivity 0.750000\n"),
            std::string::npos);
  EXPECT_FLOAT_EQ(page.getAirMouseSensitivity(), 0.75f);
  EXPECT_FLOAT_EQ(page.getAirPage()->getSensitivitySlider(), 0.75f);
}

TEST_F(ControlFiles, SavingUnderDefaultWritesTheCustomProfile) {
  profiles.profile = c_defaultProfile;
  bindDefaultSet();
  ASSERT_TRUE(page.getLandSeaPage()->save());
  EXPECT_EQ(profiles.selected, std::vector<std::string>{c_customProfile});
  EXPECT_NE(profileFile(c_customProfile, "Controls/Land.con").find("ControlMap.create LandSeaPlayerInputControlMap"),
            std::string::npos);
  EXPECT_EQ(profileFile(c_defaultProfile, "Controls/Land.con"), "");
}

TEST_F(ControlFiles, AConflictWritesNothing) {
  bindDefaultSet();
  bind(14, false, "IDKey_E");  // Reload on Use's key
  ASSERT_TRUE(page.saveAllControls());
  EXPECT_EQ(profiles.confirmation, ControlsOptionsPage::c_confirmConflicts);
  EXPECT_EQ(radioRefreshes, 1);
  EXPECT_FALSE(fs::exists(application.root + "/Settings/Controls.con"));
  for (const char* file : c_groupFiles) EXPECT_EQ(profileFile(c_customProfile, file), "") << file;

  // No confirmation while the profile view shows.
  profiles.confirmation = -1;
  profiles.viewShown = true;
  page.saveAllControls();
  EXPECT_EQ(profiles.confirmation, -1);
}

TEST_F(ControlFiles, AGroupFileThatDoesNotOpenIsReported) {
  bindDefaultSet();
  // A folder where the Infantry file belongs: it cannot be opened for writing.
  fs::create_directories(application.root + "/" + SettingsFiles::profilePath(c_customProfile, c_groupFiles[1]));
  ASSERT_TRUE(page.saveAllControls());
  EXPECT_EQ(profiles.confirmation, ControlsOptionsPage::c_confirmControlsNotSaved);
  EXPECT_FALSE(page.getInfantryPage()->save());
  EXPECT_TRUE(page.getLandSeaPage()->save());
}

// ---- loading ----

TEST_F(ControlFiles, LoadAllRestoresRowsSettingsAndControlMaps) {
  bindDefaultSet();
  page.setInfantryMouseInvert(true);
  page.getLandSeaPage()->setSensitivitySlider(0.3f);
  ASSERT_TRUE(page.saveAllControls());
  const std::vector<ControlRow> saved = rows();
  writeProfileFile(c_customProfile, "Controls/User.con",
                   "ControlMap.addKeyToTriggerMapping c_PICommunication IDFKeyboard IDKey_K c_CMPushAndHold\n");

  page.clearAllBindings();
  page.clearControlMaps();
  EXPECT_TRUE(page.getControlRow(0).primary.binding.empty());
  page.setInfantryMouseInvert(false);
  page.setLandSeaMouseSensitivity(0.9f);
  application.scripts.clear();

  ASSERT_TRUE(page.loadAllControls());
  EXPECT_TRUE(sameRows(rows(), saved));
  EXPECT_TRUE(page.getInfantryMouseInvert());
  EXPECT_FLOAT_EQ(page.getLandSeaMouseSensitivity(), 0.3f);
  EXPECT_TRUE(application.refused.empty()) << application.refused.front();
  EXPECT_EQ(application.scripts.front(), "Settings/Profiles/Custom/Controls/Common.con");

  io::IControlMap* player = maps->getControlMapByName(ControlsOptionsPage::c_playerControlMap);
  io::IControlMap* game = maps->getControlMapByName(ControlsOptionsPage::c_gameControlMap);
  io::IControlMap* air = maps->getControlMapByName(ControlsOptionsPage::c_airControlMap);
  ASSERT_NE(player, nullptr);
  ASSERT_NE(game, nullptr);
  ASSERT_NE(air, nullptr);
  ASSERT_NE(maps->getControlMapByName(ControlsOptionsPage::c_landSeaControlMap), nullptr);
  step();
  input.pressKey(io::IDKey_R);
  input.pressKey(io::IDKey_Tab);
  step();
  EXPECT_TRUE(player->getTriggerState(io::c_PIReload));
  EXPECT_TRUE(game->getTriggerState(io::c_GIShowScoreBoard));
  input.releaseKey(io::IDKey_R);
  input.releaseKey(io::IDKey_Tab);
  input.pressKey(io::IDKey_K);
  step();
  EXPECT_TRUE(player->getTriggerState(io::c_PICommunication));
  input.releaseKey(io::IDKey_K);
  input.pressKey(io::IDKey_F9);
  step();
  EXPECT_TRUE(air->getTriggerState(io::c_PIRadio5));

  // Clearing the maps leaves them without a binding.
  page.clearControlMaps();
  step();
  EXPECT_FALSE(air->getTriggerState(io::c_PIRadio5));
}

TEST_F(ControlFiles, TheAirLoadKeepsDefaultRowsTheProfileLeavesOut) {
  bindDefaultSet();
  saveAsDefault();
  bind(51, false, "");
  ASSERT_TRUE(page.saveAirControls());
  EXPECT_EQ(profileFile(c_customProfile, "Controls/Air.con").find("c_PIAltFire"), std::string::npos);
  // The save read the group back: Default's binding is in the row again.
  EXPECT_EQ(page.getControlRow(51).primary.binding, "Mouse_IDButton_1");
  page.clearGroupBindings(ControlsOptionsPage::c_groupAir);
  application.scripts.clear();
  ASSERT_TRUE(page.loadAirControls());
  EXPECT_EQ(page.getControlRow(51).primary.binding, "Mouse_IDButton_1");
  EXPECT_EQ(page.getControlRow(63).primary.binding, "Mouse_IDButton_0");
  EXPECT_TRUE(profiles.selected.empty());
  EXPECT_EQ(application.scripts, (std::vector<std::string>{"Settings/Profiles/Default/Controls/Air.con",
                                                           "Settings/Profiles/Custom/Controls/Air.con"}));
  // A missing Air file is neither read nor run.
  fs::remove(application.root + "/" + SettingsFiles::profilePath(c_customProfile, "Controls/Air.con"));
  application.scripts.clear();
  page.loadAirControls();
  EXPECT_EQ(application.scripts, std::vector<std::string>{"Settings/Profiles/Default/Controls/Air.con"});
}

TEST_F(ControlFiles, ADefaultRestoreSavesDefaultsIntoTheCurrentProfile) {
  bindDefaultSet();
  page.getLandSeaPage()->setKeyboardSensitivity(0.25f);
  page.getLandSeaPage()->setSensitivitySlider(0.6f);
  page.setLandSeaMouseInvert(true);
  saveAsDefault();
  const std::vector<ControlRow> defaults = rows();

  bind(26, false, "IDKey_I");
  bind(27, false, "IDKey_K");
  page.getLandSeaPage()->setKeyboardSensitivity(0.9f);
  page.setLandSeaMouseInvert(false);
  page.getLandSeaPage()->setSensitivitySlider(0.1f);

  ASSERT_TRUE(page.getLandSeaPage()->restoreDefaults());
  EXPECT_TRUE(profiles.selected.empty());
  EXPECT_EQ(readText(application.root + "/Settings/Controls.con"),
            SettingsFiles::pointerText(SettingsKind::Controls, c_customProfile));
  EXPECT_EQ(profileFile(c_customProfile, "Controls/Land.con"), profileFile(c_defaultProfile, "Controls/Land.con"));
  EXPECT_TRUE(sameRows(rows(), defaults));
  EXPECT_FLOAT_EQ(page.getLandSeaKeyboardSensitivity(), 0.25f);
  EXPECT_FLOAT_EQ(page.getLandSeaMouseSensitivity(), 0.6f);
  EXPECT_TRUE(page.getLandSeaMouseInvert());
}

TEST_F(ControlFiles, DefaultAllRestoresEveryGroup) {
  bindDefaultSet();
  saveAsDefault();
  const std::vector<ControlRow> defaults = rows();
  page.clearAllBindings();
  bind(0, false, "IDKey_U");
  ASSERT_TRUE(page.defaultAllControls());
  EXPECT_TRUE(sameRows(rows(), defaults));
  for (const char* file : c_groupFiles)
    EXPECT_EQ(profileFile(c_customProfile, file), profileFile(c_defaultProfile, file)) << file;
}

// ---- settings and the mouse ----

TEST_F(ControlFiles, SensitivitySettersFillTheSliderOnce) {
  page.setInfantryMouseSensitivity(0.5f);
  page.setInfantryMouseSensitivity(0.7f);
  EXPECT_FLOAT_EQ(page.getInfantryMouseSensitivity(), 0.7f);
  EXPECT_FLOAT_EQ(page.getInfantryPage()->getSensitivitySlider(), 0.5f);
  page.setLandSeaMouseSensitivity(0.8f);
  page.setLandSeaMouseSensitivity(0.3f);
  EXPECT_FLOAT_EQ(page.getLandSeaPage()->getSensitivitySlider(), 0.8f);
  page.resetGroupPages();
  EXPECT_FLOAT_EQ(page.getLandSeaPage()->getSensitivitySlider(), 0.3f);
  EXPECT_FLOAT_EQ(page.getCommonPage()->getSensitivitySlider(), 0.2f);
}

// Play after the front end: the menu host's paint runs every frame and the
// status step applies the on-foot group's settings as the app's does; the
// mouse keeps them from the first frame to the last, and only the next entry
// into the front end puts it back to plain values.
TEST_F(ControlFiles, PlayKeepsTheGroupsMouseSettingsFrameAfterFrame) {
  io::IAxisDevice* m = mouse();
  ASSERT_NE(m, nullptr);
  KsMenuLinks links;
  links.application = &application;
  KsMenu host(links);
  KsMenuPages pages = host.getPages();
  pages.controls = &page;
  host.setPages(pages);
  host.setRequestedMode(KsMenu::c_frontEnd);
  host.paint();
  // Scale 2.0: sensitivity x 5 + 0.1.
  page.setInfantryMouseSensitivity(0.38f);
  page.setInfantryMouseInvert(true);
  host.setRequestedMode(KsMenu::c_inGame);
  for (int frame = 0; frame < 60; ++frame) {
    host.paint();
    page.applyMouseSettings(page.getInfantryMouseInvert(), page.getInfantryMouseSensitivity());
    ASSERT_NEAR(m->getAxisScale(0), 2.0f, 1e-5f) << frame;
    ASSERT_NEAR(m->getAxisScale(1), 2.0f, 1e-5f) << frame;
    ASSERT_TRUE(m->getInvertAxis(1)) << frame;
  }
  // Back to the front end and into a game again: the plain mouse there, the
  // group's settings again in play although they did not change.
  host.setRequestedMode(KsMenu::c_frontEnd);
  host.paint();
  EXPECT_FLOAT_EQ(m->getAxisScale(0), 1.0f);
  EXPECT_FALSE(m->getInvertAxis(1));
  host.setRequestedMode(KsMenu::c_inGame);
  host.paint();
  page.applyMouseSettings(page.getInfantryMouseInvert(), page.getInfantryMouseSensitivity());
  EXPECT_NEAR(m->getAxisScale(0), 2.0f, 1e-5f);
  EXPECT_TRUE(m->getInvertAxis(1));
}

TEST_F(ControlFiles, MouseSettingsReachTheMouseWhenTheyChange) {
  io::IAxisDevice* m = mouse();
  ASSERT_NE(m, nullptr);
  page.applyMouseSettings(true, 0.0f);
  EXPECT_FLOAT_EQ(m->getAxisScale(0), 0.1f);
  EXPECT_FLOAT_EQ(m->getAxisScale(1), 0.1f);
  EXPECT_FALSE(m->getInvertAxis(0));
  page.applyMouseSettings(false, 1.0f);
  EXPECT_FLOAT_EQ(m->getAxisScale(0), 5.1f);
  EXPECT_FALSE(m->getInvertAxis(1));
  page.applyMouseSettings(true, 1.0f);
  EXPECT_TRUE(m->getInvertAxis(1));

  // The same values again do not touch the mouse: marks stay.
  m->setAxisScale(0, 42.0f);
  page.applyMouseSettings(true, 1.0f);
  EXPECT_FLOAT_EQ(m->getAxisScale(0), 42.0f);

  page.resetMenuMouse();
  EXPECT_FLOAT_EQ(m->getAxisScale(0), 1.0f);
  EXPECT_FLOAT_EQ(m->getAxisScale(1), 1.0f);
  EXPECT_FALSE(m->getInvertAxis(1));
  page.applyMouseSettings(true, 1.0f);
  EXPECT_FLOAT_EQ(m->getAxisScale(0), 1.0f);
  EXPECT_FALSE(m->getInvertAxis(1));
  page.forceMouseSettings(true, 1.0f);
  EXPECT_FLOAT_EQ(m->getAxisScale(1), 5.1f);

  page.applyCommonMouseSettings();
  EXPECT_FLOAT_EQ(m->getAxisScale(0), 0.2f * 5.0f + 0.1f);
  EXPECT_FALSE(m->getInvertAxis(1));
}

}  // namespace
}  // namespace orka::menus
