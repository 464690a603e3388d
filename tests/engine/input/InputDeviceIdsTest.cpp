#include "engine/input/InputDeviceIds.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/input/DefaultControlMaps.h"

namespace orka::tes2::io {
namespace {

TEST(InputDeviceIds, ReadersTakeExactNamesAndFallBackToDefaults) {
  struct Case {
    const char* text;
    int device, axis, button, key;
  } cases[] = {
      {"IDFGameController_7", 512, 0, 0, 255},
      {"IDFAll", -1, 0, 0, 255},
      {"idfall", 0, 0, 0, 255},
      {"IDAxis_15", 0, 15, 0, 255},
      {"IDAxis_16", 0, 0, 0, 255},
      {"IDAxis_", 0, 0, 0, 255},
      {"IDButton_3", 0, 0, 8, 255},
      {"IDButton_31", 0, 0, INT32_MIN, 255},
      {"IDButton_32", 0, 0, 0, 255},
      {"IDKey_f5", 0, 0, 0, 63},
      {"IDKey_F5", 0, 0, 0, 63},
      {"IDKey_F16", 0, 0, 0, 255},
      {"IDKey_Space", 0, 0, 0, 57},
      {"IDKey_SpaceBar", 0, 0, 0, 255},
      {"IDKey_MediaSelect", 0, 0, 0, 237},
      {"", 0, 0, 0, 255},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readInputDeviceFlags(c.text), c.device) << c.text;
    EXPECT_EQ(readInputDeviceAxes(c.text), c.axis) << c.text;
    EXPECT_EQ(readInputDeviceButtons(c.text), c.button) << c.text;
    EXPECT_EQ(readInputDeviceKeys(c.text), c.key) << c.text;
  }
  std::istringstream in("IDFMouse IDKey_Escape IDButton_0 IDAxis_2");
  InputDeviceFlags device{};
  InputDeviceKeys key{};
  InputDeviceButtons button{};
  InputDeviceAxes axis{};
  in >> device >> key >> button >> axis;
  EXPECT_EQ(device, IDFMouse);
  EXPECT_EQ(key, IDKey_Escape);
  EXPECT_EQ(button, IDButton_0);
  EXPECT_EQ(axis, IDAxis_2);
  EXPECT_STREQ(inputDeviceKeyName(57), "IDKey_Space");
  EXPECT_EQ(inputDeviceKeyName(84), nullptr);
}

TEST(DefaultControlMaps, TablesAndLookups) {
  struct Table {
    const DefaultInputRow* rows;
    int size;
  } tables[] = {{defaultGameInputTable, defaultGameInputTableSize},
                {defaultCommonInputTable, defaultCommonInputTableSize},
                {defaultInfantryInputTable, defaultInfantryInputTableSize},
                {defaultLandSeaInputTable, defaultLandSeaInputTableSize},
                {defaultAirInputTable, defaultAirInputTableSize}};
  EXPECT_EQ(defaultGameInputTableSize, 7);
  EXPECT_EQ(defaultCommonInputTableSize, 22);
  EXPECT_EQ(defaultInfantryInputTableSize, 18);
  EXPECT_EQ(defaultLandSeaInputTableSize, 13);
  EXPECT_EQ(defaultAirInputTableSize, 13);

  int rollRows = 0;
  for (const Table& t : tables) {
    EXPECT_EQ(findDefaultInputRow(t.rows, t.size, "c_PIRun"), nullptr);
    if (const DefaultInputRow* roll = findDefaultInputRow(t.rows, t.size, "c_PIRoll")) {
      ++rollRows;
      EXPECT_EQ(roll->number, 49);
      EXPECT_STREQ(roll->modeName, "");
    }
    for (int i = 0; i < t.size; ++i) {
      std::string name = t.rows[i].inputName;
      std::string mode = t.rows[i].modeName;
      bool axis = name == "c_PIThrottle" || name == "c_PIYaw" || name == "c_PIPitch" ||
                  name == "c_PIRoll";
      EXPECT_EQ(mode.empty(), axis) << name;
      EXPECT_TRUE(mode.empty() || mode == "c_CMPushAndHold" || mode == "c_CMNonRepetive");
      EXPECT_GE(t.rows[i].number, 0);
      EXPECT_LE(t.rows[i].number, 79);
    }
  }
  EXPECT_EQ(rollRows, 1);
  EXPECT_EQ(findDefaultInputRow(defaultInfantryInputTable, 18, "c_PIFire")->number, 13);
  EXPECT_EQ(findDefaultInputRow(defaultLandSeaInputTable, 13, "c_PIFire")->number, 62);
  EXPECT_EQ(findDefaultInputRow(defaultAirInputTable, 13, "c_PIFire")->number, 63);
  EXPECT_STREQ(findDefaultInputRow(defaultAirInputTable, 13, "c_PIFire")->modeName,
               "c_CMPushAndHold");
}

}  // namespace
}  // namespace orka::tes2::io
