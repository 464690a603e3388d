// The control-map lines written from the controls page's rows, read back into
// them, and run through the console into control maps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ControlRowsDouble.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/input/DefaultControlMaps.h"
#include "engine/input/InputDeviceIds.h"
#include "engine/input/IoModule.h"
#include "engine/io/InputMaps.h"
#include "engine/io/OldConsole.h"
#include "menus/ControlMapLines.h"
#include "menus/InputNames.h"
#include "tests/engine/input/InputFixture.h"
#include "tests/engine/input/LogCapture.h"

namespace orka::menus {
namespace {

using test::ControlRowsDouble;
namespace io = tes2::io;

struct Group {
  const char* name;
  const DefaultInputRow* table;
  int size;
};

// The four group files: the Common file holds the game inputs, then the
// common player inputs.
const Group c_groups[] = {
    {"Common", io::defaultCommonInputTable, io::defaultCommonInputTableSize},
    {"Infantry", io::defaultInfantryInputTable, io::defaultInfantryInputTableSize},
    {"LandSea", io::defaultLandSeaInputTable, io::defaultLandSeaInputTableSize},
    {"Air", io::defaultAirInputTable, io::defaultAirInputTableSize},
};

std::string join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

std::string writeGroup(const Group& group, const IControlRows& rows) {
  std::vector<std::string> lines;
  if (group.table == io::defaultCommonInputTable) {
    writeControlMapLines(lines, rows, io::defaultGameInputTableSize, io::defaultGameInputTable, 0);
  }
  writeControlMapLines(lines, rows, group.size, group.table, 0);
  return join(lines);
}

// Line by line, as the group loaders read their files.
void readGroup(const Group& group, const std::string& text, IControlRows& rows) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (group.table == io::defaultCommonInputTable &&
        readControlMapLine(line, io::defaultGameInputTableSize, io::defaultGameInputTable, true, rows)) {
      continue;
    }
    readControlMapLine(line, group.size, group.table, false, rows);
  }
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every form a binding takes, in both columns. Display texts are what the
// reader makes of each binding (no lexicon is loaded: a lexicon text is its key).
ControlRowsDouble everyForm() {
  ControlRowsDouble r;
  // Common: rows 2 and 58 are in the game and the common table, 60 and 64 only in the game table.
  r.set(0, false, "IDKey_E", u"E");
  r.set(2, false, "IDKey_T", u"T");
  r.set(2, true, "IDKey_Y", u"Y");
  r.set(58, false, "IDKey_Tab", u"IDKey_Tab");
  r.set(60, false, "Mouse_IDButton_2", u"Mouse_IDButton_2");
  r.set(64, false, "Joystick_IDButton_5", u"Joystick_IDButton_5");
  r.set(69, false, "IDKey_F1", u"F1");
  r.set(69, true, "IDKey_Numpad1", u"IDKey_Numpad1");
  // Infantry. Throttle: key and button; Yaw: button and key, then two keys.
  r.set(6, false, "IDKey_W", u"W");
  r.set(7, false, "Mouse_IDButton_1", u"Mouse_IDButton_1");
  r.set(6, true, "Joystick_IDAxis_1", u"Joystick_IDAxis_1 +", 1);
  r.set(7, true, "Joystick_IDAxis_1", u"Joystick_IDAxis_1 -", 0);
  r.set(8, false, "Mouse_IDButton_4", u"Mouse_IDButton_4");
  r.set(9, false, "IDKey_D", u"D");
  r.set(8, true, "IDKey_Z", u"Z");
  r.set(9, true, "IDKey_X", u"X");
  r.set(10, true, "IDKey_G", u"G");  // alternate only
  r.set(11, false, "IDKey_LeftShift", u"IDKey_LeftShift");
  r.set(13, false, "IDKey_F", u"F");
  r.set(13, true, "Mouse_IDButton_0", u"Mouse_IDButton_0");
  r.set(14, false, "IDKey_R", u"R");
  r.set(14, true, "Joystick_IDButton_0", u"Joystick_IDButton_0");
  r.set(16, false, "MWheelUp", u"MWheelUp");
  r.set(17, false, "MWheelDown", u"MWheelDown");
  r.set(16, true, "IDKey_1", u"1");  // written after the wheel pair
  r.set(24, false, "IDKey_LeftCtrl", u"IDKey_LeftCtrl");
  // Land/Sea: controller axes in both columns with both flags.
  r.set(26, false, "Joystick_IDAxis_0", u"Joystick_IDAxis_0 +", 0);
  r.set(27, false, "Joystick_IDAxis_0", u"Joystick_IDAxis_0 -", 1);
  r.set(26, true, "Joystick_IDAxis_1", u"Joystick_IDAxis_1 -", 0);
  r.set(27, true, "Joystick_IDAxis_1", u"Joystick_IDAxis_1 +", 1);
  r.set(28, false, "Joystick_IDAxis_2", u"Joystick_IDAxis_2 +", 1);
  r.set(29, false, "Joystick_IDAxis_2", u"Joystick_IDAxis_2 -", 0);
  r.set(28, true, "Joystick_IDAxis_3", u"Joystick_IDAxis_3 +", 0);
  r.set(29, true, "Joystick_IDAxis_3", u"Joystick_IDAxis_3 -", 1);
  r.set(30, false, "Joystick_IDAxis_3", u"Joystick_IDAxis_3 -", 1);
  r.set(31, false, "Joystick_IDAxis_3", u"Joystick_IDAxis_3 +", 0);
  r.set(30, true, "Joystick_IDAxis_0", u"Joystick_IDAxis_0 -", 1);
  r.set(31, true, "Joystick_IDAxis_0", u"Joystick_IDAxis_0 +", 0);
  // Air: the wheel on an axis (down first), a mouse axis, a key alone on an
  // axis (no line), mouse buttons on an axis.
  r.set(43, false, "MWheelDown", u"MWheelDown");
  r.set(44, false, "MWheelUp", u"MWheelUp");
  r.set(45, false, "Joystick_IDAxis_1", u"Joystick_IDAxis_1 +", 1);
  r.set(46, false, "Joystick_IDAxis_1", u"Joystick_IDAxis_1 -", 0);
  r.set(45, true, "Joystick_IDAxis_2", u"Joystick_IDAxis_2 -", 0);
  r.set(46, true, "Joystick_IDAxis_2", u"Joystick_IDAxis_2 +", 1);
  r.set(47, false, "Mouse_IDAxis_1", u"Mouse_IDAxis_1");
  r.set(48, false, "Mouse_IDAxis_1", u"Mouse_IDAxis_1");
  r.set(49, false, "IDKey_K", u"K");
  r.set(49, true, "Mouse_IDButton_1", u"Mouse_IDButton_1");
  r.set(50, true, "Mouse_IDButton_2", u"Mouse_IDButton_2");
  r.set(63, false, "Joystick_IDButton_1", u"Joystick_IDButton_1");
  return r;
}

void expectSameRows(const ControlRowsDouble& actual, const ControlRowsDouble& expected) {
  for (int row = 0; row < c_controlRowCount; ++row) {
    for (bool alternate : {false, true}) {
      const ControlCell& a = actual.getControlRow(row).cell(alternate);
      const ControlCell& e = expected.getControlRow(row).cell(alternate);
      EXPECT_EQ(a.binding, e.binding) << "row " << row << (alternate ? " alternate" : " primary");
      EXPECT_TRUE(a.display == e.display) << "row " << row << (alternate ? " alternate" : " primary");
      EXPECT_EQ(a.axisInverted, e.axisInverted) << "row " << row << (alternate ? " alternate" : " primary");
    }
  }
}

TEST(ControlMapLines, EveryFormWritesTheGoldenLinesAndReadsBack) {
  const ControlRowsDouble rows = everyForm();
  ControlRowsDouble readBack;
  for (const Group& group : c_groups) {
    const std::string text = writeGroup(group, rows);
    const std::string goldenPath = std::string("controlmap/golden/") + group.name + ".con";
    if (const char* out = std::getenv("CONTROLMAP_GOLDEN_OUT")) {
      std::ofstream(std::string(out) + "/" + group.name + ".con", std::ios::binary) << text;
    }
    EXPECT_EQ(text, readFile(goldenPath)) << group.name;
    readGroup(group, text, readBack);
  }
  // Everything written comes back; the key alone on an axis wrote no line.
  ControlRowsDouble expected = everyForm();
  expected.set(49, false, "", u"");
  expectSameRows(readBack, expected);
  for (const Group& group : c_groups) {
    EXPECT_EQ(writeGroup(group, readBack), writeGroup(group, rows)) << group.name;
  }
}

TEST(ControlMapLines, MappingLinesOfOneEntry) {
  ControlRowsDouble r;
  r.set(6, false, "IDKey_W", u"W");              // a key alone on an axis
  r.set(8, false, "Mouse_IDButton_1", u"x");     // a button alone on an axis
  r.set(26, false, "Mouse_IDAxis_0", u"x", 1);   // a mouse axis never inverts
  r.set(27, false, "Mouse_IDAxis_0", u"x");
  r.set(28, true, "Joystick_IDButton_2", u"x");  // two controller buttons
  r.set(29, true, "Joystick_IDButton_3", u"x");
  r.set(13, true, "IDKey_F", u"F");
  struct Case {
    int row;
    const char* input;
    const char* mode;
    bool alternate;
    const char* line;
  } cases[] = {
      {6, "c_PIThrottle", "", false, ""},
      {8, "c_PIYaw", "", false, ""},
      {26, "c_PIThrottle", "", false, "ControlMap.addAxisToAxisMapping c_PIThrottle IDFMouse IDAxis_0 0\n"},
      {28, "c_PIYaw", "", true,
       "ControlMap.addButtonsToAxisMapping c_PIYaw IDFGameController_0 IDButton_2 IDButton_3 1\n"},
      {13, "c_PIFire", "c_CMPushAndHold", false, ""},
      {13, "c_PIFire", "c_CMPushAndHold", true,
       "ControlMap.addKeyToTriggerMapping c_PIFire IDFKeyboard IDKey_F c_CMPushAndHold 1\n"},
  };
  for (const Case& c : cases) {
    const ControlRow& first = r.getControlRow(c.row);
    const ControlRow& second = r.getControlRow(c.row + 1);
    std::vector<std::string> lines;
    writeMappingLine(lines, r, c.row, c.input, c.mode, getMappingInputName(first.cell(c.alternate).binding),
                     getMappingInputName(second.cell(c.alternate).binding), c.alternate);
    EXPECT_EQ(join(lines), c.line) << c.row;
  }
}

struct WheelCase {
  const char* what;
  std::vector<std::tuple<int, bool, const char*>> cells;  // row, alternate, binding
  const DefaultInputRow* table;
  int size;
  const char* lines;
};

TEST(ControlMapLines, WheelDirectionsOnNeighbouringRowsMakeOneMapping) {
  const WheelCase cases[] = {
      {"axis, up first",
       {{6, false, "MWheelUp"}, {7, false, "MWheelDown"}},
       io::defaultInfantryInputTable, io::defaultInfantryInputTableSize,
       "ControlMap.addAxisToAxisMapping c_PIThrottle IDFMouse IDAxis_2 0\n"},
      {"axis, down first",
       {{6, false, "MWheelDown"}, {7, false, "MWheelUp"}},
       io::defaultInfantryInputTable, io::defaultInfantryInputTableSize,
       "ControlMap.addAxisToAxisMapping c_PIThrottle IDFMouse IDAxis_2 1\n"},
      {"triggers, the input on wheel up first",
       {{16, false, "MWheelDown"}, {17, false, "MWheelUp"}},
       io::defaultInfantryInputTable, io::defaultInfantryInputTableSize,
       "ControlMap.addAxisToTriggerMapping c_PIPrevItem c_PINextItem IDFMouse IDAxis_2\n"},
      {"triggers in the alternate column",
       {{16, false, "IDKey_1"}, {17, false, "IDKey_2"}, {16, true, "MWheelUp"}, {17, true, "MWheelDown"}},
       io::defaultInfantryInputTable, io::defaultInfantryInputTableSize,
       "ControlMap.addKeyToTriggerMapping c_PINextItem IDFKeyboard IDKey_1 c_CMNonRepetive\n"
       "ControlMap.addKeyToTriggerMapping c_PIPrevItem IDFKeyboard IDKey_2 c_CMNonRepetive\n"
       "ControlMap.addAxisToTriggerMapping c_PINextItem c_PIPrevItem IDFMouse IDAxis_2 1\n"},
      {"only one pair per range; an unpaired direction is written like a key",
       {{6, false, "MWheelUp"}, {7, false, "MWheelDown"}, {16, false, "MWheelUp"}, {17, false, "MWheelDown"},
        {13, false, "MWheelDown"}},
       io::defaultInfantryInputTable, io::defaultInfantryInputTableSize,
       "ControlMap.addAxisToAxisMapping c_PIThrottle IDFMouse IDAxis_2 0\n"
       "ControlMap.addKeyToTriggerMapping c_PIFire MWheel MWheelDown c_CMPushAndHold\n"
       "ControlMap.addKeyToTriggerMapping c_PINextItem MWheel MWheelUp c_CMNonRepetive\n"
       "ControlMap.addKeyToTriggerMapping c_PIPrevItem MWheel MWheelDown c_CMNonRepetive\n"},
      // The pair's rows are not neighbours in the table: the entries between
      // them are written as usual.
      {"entries between the two directions keep their lines",
       {{64, false, "MWheelUp"}, {65, false, "MWheelDown"}, {64, true, "IDKey_P"}, {58, false, "IDKey_Tab"}},
       io::defaultGameInputTable, io::defaultGameInputTableSize,
       "ControlMap.addKeyToTriggerMapping c_GIShowScoreBoard IDFKeyboard IDKey_Tab c_CMPushAndHold\n"
       "ControlMap.addAxisToTriggerMapping c_GITogglePause c_GIToolTip IDFMouse IDAxis_2\n"
       "ControlMap.addKeyToTriggerMapping c_GITogglePause IDFKeyboard IDKey_P c_CMNonRepetive 1\n"},
      // Row 59 is not in the common table: the partner never comes.
      {"a direction whose partner is outside the range keeps its lines and those after it",
       {{58, false, "MWheelUp"}, {59, false, "MWheelDown"}, {58, true, "IDKey_Tab"}, {4, false, "IDKey_F5"}},
       io::defaultCommonInputTable, io::defaultCommonInputTableSize,
       "ControlMap.addKeyToTriggerMapping c_PICameraMode1 IDFKeyboard IDKey_F5 c_CMNonRepetive\n"
       "ControlMap.addKeyToTriggerMapping c_PIShowScoreBoard MWheel MWheelUp c_CMPushAndHold\n"
       "ControlMap.addKeyToTriggerMapping c_PIShowScoreBoard IDFKeyboard IDKey_Tab c_CMPushAndHold 1\n"},
  };
  for (const WheelCase& c : cases) {
    ControlRowsDouble r;
    for (const auto& [row, alternate, binding] : c.cells) r.set(row, alternate, binding, u"shown");
    std::vector<std::string> lines;
    writeControlMapLines(lines, r, c.size, c.table, 0);
    EXPECT_EQ(join(lines), c.lines) << c.what;
  }
}

TEST(ControlMapLines, TheLineEndDecidesTheColumn) {
  const DefaultInputRow* infantry = io::defaultInfantryInputTable;
  const int size = io::defaultInfantryInputTableSize;
  struct Case {
    const char* line;
    bool alternate;
    int row;
    const char* binding;
  } cases[] = {
      {"ControlMap.addKeyToTriggerMapping c_PIFire IDFKeyboard IDKey_F c_CMPushAndHold 1", true, 13, "IDKey_F"},
      {"ControlMap.addKeyToTriggerMapping c_PIFire IDFKeyboard IDKey_F c_CMPushAndHold 1\r", true, 13, "IDKey_F"},
      {"ControlMap.addKeyToTriggerMapping c_PIFire IDFKeyboard IDKey_F c_CMPushAndHold\r", false, 13, "IDKey_F"},
      {"ControlMap.addAxisToAxisMapping c_PIYaw IDFGameController_0 IDAxis_1 1 1", true, 8, "Joystick_IDAxis_1"},
      // An axis line is alternate only when " 1" ends it.
      {"ControlMap.addAxisToAxisMapping c_PIYaw IDFGameController_0 IDAxis_1 1 1\r", false, 8,
       "Joystick_IDAxis_1"},
      {"ControlMap.addAxisToAxisMapping c_PIYaw IDFGameController_0 IDAxis_1 1", false, 8, "Joystick_IDAxis_1"},
      {"ControlMap.addAxisToTriggerMapping c_PINextItem c_PIPrevItem IDFMouse IDAxis_2 1", true, 16, "MWheelUp"},
      {"ControlMap.addAxisToTriggerMapping c_PINextItem c_PIPrevItem IDFMouse IDAxis_2", false, 16, "MWheelUp"},
  };
  for (const Case& c : cases) {
    ControlRowsDouble r;
    r.alternate = !c.alternate;
    EXPECT_TRUE(readControlMapLine(c.line, size, infantry, false, r)) << c.line;
    EXPECT_EQ(r.alternate, c.alternate) << c.line;
    EXPECT_EQ(r.getControlRow(c.row).cell(c.alternate).binding, c.binding) << c.line;
    EXPECT_EQ(r.getControlRow(c.row).cell(!c.alternate).binding, "") << c.line;
  }
  // Unrecognised lines set the column too.
  ControlRowsDouble r;
  EXPECT_FALSE(readControlMapLine("run User.con 1", size, infantry, false, r));
  EXPECT_TRUE(r.alternate);
  EXPECT_FALSE(readControlMapLine("x 1", size, infantry, false, r));
  EXPECT_FALSE(r.alternate);
  EXPECT_EQ(r.placed, 0);
}

TEST(ControlMapLines, LinesThatPlaceNothing) {
  const DefaultInputRow* air = io::defaultAirInputTable;
  const int size = io::defaultAirInputTableSize;
  tes2::test::LogCapture log;
  ControlRowsDouble r;
  const std::string longWord(300, 'K');
  const char* refused[] = {
      "ControlMap.addKeyToTriggerMapping c_PIFire IDFMouse IDKey_F c_CMPushAndHold",  // no pattern
      "ControlMap.addKeyToTriggerMapping c_PIWalk IDFKeyboard IDKey_F c_CMPushAndHold",  // not an air input
      "ControlMap.addKeyToTriggerMapping c_GIScreenShot IDFKeyboard IDKey_F c_CMNonRepetive",
      "ControlMap.addAxisToTriggerMapping c_PINextItem c_PIPrevItem IDFMouse IDAxis_2",
      "ControlMap.addKeysToAxisMapping c_PIYaw IDFKeyboard IDKey_A",
      "controlmap.addKeyToTriggerMapping c_PIFire IDFKeyboard IDKey_F c_CMPushAndHold",
      "",
  };
  for (const char* line : refused) EXPECT_FALSE(readControlMapLine(line, size, air, false, r)) << line;
  EXPECT_TRUE(log.texts().empty());

  // A field over 255 characters: the line is skipped with a message.
  const std::string longKey = "ControlMap.addKeyToTriggerMapping c_PIFire IDFKeyboard " + longWord + " c_CMPushAndHold";
  const std::string longInput = "ControlMap.addKeysToAxisMapping c_PI" + longWord + " IDFKeyboard IDKey_A IDKey_B";
  EXPECT_FALSE(readControlMapLine(longKey, size, air, false, r));
  EXPECT_FALSE(readControlMapLine(longInput, size, air, false, r));
  EXPECT_EQ(log.texts().size(), 2u);
  EXPECT_EQ(r.placed, 0);
  const std::string fits = "ControlMap.addKeyToTriggerMapping c_PIFire IDFKeyboard " + std::string(255, 'K');
  EXPECT_TRUE(readControlMapLine(fits, size, air, false, r));
  EXPECT_EQ(r.getControlRow(63).primary.binding, std::string(255, 'K'));
  EXPECT_EQ(r.getControlRow(63).primary.display, u"");

  // An axis pattern on the last row places no row beyond it.
  EXPECT_TRUE(readControlMapLine("ControlMap.addKeysToAxisMapping c_PIMenuSelect6 IDFKeyboard IDKey_A IDKey_B", size,
                                 air, false, r));
  EXPECT_EQ(r.getControlRow(79).primary.binding, "IDKey_A");
  EXPECT_EQ(r.activeRow, 79);
}

TEST(ControlMapLines, DevicesOfTheMixedAxisLinesComeBackByTheirDeviceWord) {
  const DefaultInputRow* infantry = io::defaultInfantryInputTable;
  const int size = io::defaultInfantryInputTableSize;
  ControlRowsDouble r;
  ASSERT_TRUE(readControlMapLine("ControlMap.addKeyAndButtonToAxisMapping c_PIThrottle IDFKeyboard IDKey_W "
                                 "IDFGameController_0 IDButton_9",
                                 size, infantry, false, r));
  ASSERT_TRUE(readControlMapLine("ControlMap.addButtonAndKeyToAxisMapping c_PIYaw IDFMouse IDButton_3 IDFKeyboard "
                                 "IDKey_D 1",
                                 size, infantry, false, r));
  EXPECT_EQ(r.getControlRow(7).primary.binding, "Joystick_IDButton_9");
  EXPECT_TRUE(r.getControlRow(7).primary.display == u"Joystick_IDButton_9");
  EXPECT_EQ(r.getControlRow(8).alternate.binding, "Mouse_IDButton_3");
  EXPECT_TRUE(r.getControlRow(8).alternate.display == u"Mouse_IDButton_3");
  EXPECT_EQ(r.getControlRow(9).alternate.binding, "IDKey_D");
  // A controller axis with any non-zero value reads as inverted.
  ASSERT_TRUE(readControlMapLine("ControlMap.addAxisToAxisMapping c_PIThrottle IDFGameController_0 IDAxis_0 7",
                                 size, infantry, false, r));
  EXPECT_EQ(r.getControlRow(6).primary.axisInverted, 1);
  EXPECT_EQ(r.getControlRow(7).primary.axisInverted, 0);
  EXPECT_TRUE(r.getControlRow(6).primary.display == u"Joystick_IDAxis_0 -");
}

// Rows that only the game table holds (60 and 64) keep buttons and the wheel.
TEST(ControlMapLines, GameInputBindingsComeBackWithTheirDevices) {
  ControlRowsDouble rows;
  rows.set(60, false, "Mouse_IDButton_3", u"Mouse_IDButton_3");
  rows.set(60, true, "Joystick_IDButton_9", u"Joystick_IDButton_9");
  rows.set(64, false, "MWheelUp", u"MWheelUp");
  rows.set(65, false, "MWheelDown", u"MWheelDown");
  std::vector<std::string> lines;
  writeControlMapLines(lines, rows, io::defaultGameInputTableSize, io::defaultGameInputTable, 0);
  EXPECT_EQ(join(lines),
            "ControlMap.addButtonToTriggerMapping c_GIInGameMenu IDFMouse IDButton_3 c_CMNonRepetive\n"
            "ControlMap.addButtonToTriggerMapping c_GIInGameMenu IDFGameController_0 IDButton_9 c_CMNonRepetive 1\n"
            "ControlMap.addAxisToTriggerMapping c_GITogglePause c_GIToolTip IDFMouse IDAxis_2\n");
  ControlRowsDouble readBack;
  for (const std::string& line : lines) {
    EXPECT_TRUE(readControlMapLine(line, io::defaultGameInputTableSize, io::defaultGameInputTable, true, readBack))
        << line;
  }
  expectSameRows(readBack, rows);
  // Player-input lines are not game-input lines.
  EXPECT_FALSE(readControlMapLine("ControlMap.addKeyToTriggerMapping c_PISayAll IDFKeyboard IDKey_T c_CMNonRepetive",
                                  io::defaultGameInputTableSize, io::defaultGameInputTable, true, readBack));
}

// ---- through the console ----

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

class ControlMapScripts : public io::test::InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    startIoModule();
    console = io::getMainConsole();
    io::setCurrentConsole(console);
  }

  // Line by line; every line must be a command the console takes.
  void run(const std::string& lines) {
    std::istringstream in(lines);
    std::string line, output;
    while (std::getline(in, line)) {
      EXPECT_NE(console->execute(line, output, tes2::c_totalAccess), io::OldConsole::ResultError) << line << ": " << output;
    }
  }

  void step() {
    updateDevices(c_dt);
    maps->update(c_dt);
  }

  static constexpr float c_dt = 1.0f / 30.0f;
  io::OldConsole* console = nullptr;
};

TEST_F(ControlMapScripts, TheGoldenLinesBuildTheControlMaps) {
  platform::ControllerLayout layout;
  for (int slot = 0; slot < 4; ++slot) layout.axisPresent[slot] = true;
  const int pad = input.addController(layout);
  ASSERT_TRUE(initDevices(7));

  const ControlRowsDouble rows = everyForm();
  std::vector<std::string> game, common;
  writeControlMapLines(game, rows, io::defaultGameInputTableSize, io::defaultGameInputTable, 0);
  writeControlMapLines(common, rows, io::defaultCommonInputTableSize, io::defaultCommonInputTable, 0);
  run("ControlMap.create defaultGameControlMap\n" + join(game));
  run("ControlMap.create defaultPlayerInputControlMap\n" + join(common) + writeGroup(c_groups[1], rows));
  run("ControlMap.create LandSeaPlayerInputControlMap\n" + join(common) + writeGroup(c_groups[2], rows));
  run("ControlMap.create AirPlayerInputControlMap\n" + join(common) + writeGroup(c_groups[3], rows));
  io::IControlMap* infantry = maps->getControlMapByName("defaultPlayerInputControlMap");
  io::IControlMap* landSea = maps->getControlMapByName("LandSeaPlayerInputControlMap");
  io::IControlMap* gameMap = maps->getControlMapByName("defaultGameControlMap");
  ASSERT_NE(infantry, nullptr);
  ASSERT_NE(landSea, nullptr);
  ASSERT_NE(gameMap, nullptr);

  step();
  EXPECT_FALSE(infantry->getTriggerState(io::c_PIFire));
  input.pressKey(io::IDKey_F);
  step();
  EXPECT_TRUE(infantry->getTriggerState(io::c_PIFire));
  input.releaseKey(io::IDKey_F);

  input.moveMouse(0, 0, 120);
  step();
  EXPECT_TRUE(infantry->getTriggerState(io::c_PINextItem));
  EXPECT_FALSE(infantry->getTriggerState(io::c_PIPrevItem));

  // Land/Sea Throttle: axis 0 written with 0; Yaw: axis 2 written with 1.
  input.setControllerAxis(pad, 0, io::test::rawForReading(500));
  input.setControllerAxis(pad, 2, io::test::rawForReading(500));
  step();
  EXPECT_FLOAT_EQ(landSea->getAxisValue(io::c_PIThrottle), 0.5f);
  EXPECT_FLOAT_EQ(landSea->getAxisValue(io::c_PIYaw), -0.5f);

  // A game-input button of the mouse.
  input.setMouseButton(2, true);
  step();
  EXPECT_TRUE(gameMap->getTriggerState(io::c_GIInGameMenu));
}

}  // namespace
}  // namespace orka::menus
