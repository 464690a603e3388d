#include "engine/input/DefaultControlMaps.h"

#include <cstring>

namespace orka::tes2::io {

const DefaultInputRow defaultGameInputTable[] = {
    {"c_GISayAll", "c_CMNonRepetive", 2},
    {"c_GISayTeam", "c_CMNonRepetive", 3},
    {"c_GIInGameMenu", "c_CMNonRepetive", 60},
    {"c_GITogglePause", "c_CMNonRepetive", 64},
    {"c_GIShowScoreBoard", "c_CMPushAndHold", 58},
    {"c_GIToolTip", "c_CMNonRepetive", 65},
    {"c_GIScreenShot", "c_CMNonRepetive", 68},
};
const int defaultGameInputTableSize = 7;

const DefaultInputRow defaultCommonInputTable[] = {
    {"c_PISayAll", "c_CMNonRepetive", 2},
    {"c_PISayTeam", "c_CMNonRepetive", 3},
    {"c_PIUse", "c_CMPushAndHold", 0},
    {"c_PIMenuSelect9", "c_CMNonRepetive", 1},
    {"c_PIMap", "c_CMNonRepetive", 56},
    {"c_PIZoomMap", "c_CMNonRepetive", 57},
    {"c_PIShowScoreBoard", "c_CMPushAndHold", 58},
    {"c_PICameraMode1", "c_CMNonRepetive", 4},
    {"c_PICameraMode2", "c_CMNonRepetive", 5},
    {"c_PICameraMode3", "c_CMNonRepetive", 42},
    {"c_PICameraMode4", "c_CMNonRepetive", 61},
    {"c_PIToggleCameraMode", "c_CMNonRepetive", 66},
    {"c_PIRadio1", "c_CMNonRepetive", 69},
    {"c_PIRadio2", "c_CMNonRepetive", 70},
    {"c_PIRadio3", "c_CMNonRepetive", 71},
    {"c_PIRadio4", "c_CMNonRepetive", 72},
    {"c_PIRadio5", "c_CMNonRepetive", 73},
    {"c_PIRadio6", "c_CMNonRepetive", 74},
    {"c_PIRadio7", "c_CMNonRepetive", 75},
    {"c_PIRadio8", "c_CMNonRepetive", 76},
    {"c_PIScreenShot", "c_CMNonRepetive", 68},
    {"c_PIToolTip", "c_CMNonRepetive", 65},
};
const int defaultCommonInputTableSize = 22;

const DefaultInputRow defaultInfantryInputTable[] = {
    {"c_PIThrottle", "", 6},
    {"c_PIYaw", "", 8},
    {"c_PIAction", "c_CMNonRepetive", 10},
    {"c_PIWalk", "c_CMPushAndHold", 11},
    {"c_PIFire", "c_CMPushAndHold", 13},
    {"c_PIReload", "c_CMNonRepetive", 14},
    {"c_PIAltFire", "c_CMPushAndHold", 15},
    {"c_PINextItem", "c_CMNonRepetive", 16},
    {"c_PIPrevItem", "c_CMNonRepetive", 17},
    {"c_PIMenuSelect1", "c_CMNonRepetive", 18},
    {"c_PIMenuSelect2", "c_CMNonRepetive", 19},
    {"c_PIMenuSelect3", "c_CMNonRepetive", 20},
    {"c_PIMenuSelect4", "c_CMNonRepetive", 21},
    {"c_PIMenuSelect5", "c_CMNonRepetive", 22},
    {"c_PIMenuSelect6", "c_CMNonRepetive", 23},
    {"c_PICrouch", "c_CMPushAndHold", 24},
    {"c_PILie", "c_CMNonRepetive", 25},
    {"c_PIDrop", "c_CMNonRepetive", 59},
};
const int defaultInfantryInputTableSize = 18;

const DefaultInputRow defaultLandSeaInputTable[] = {
    {"c_PIThrottle", "", 26},
    {"c_PIYaw", "", 28},
    {"c_PIPitch", "", 30},
    {"c_PIAltFire", "c_CMPushAndHold", 34},
    {"c_PIMenuSelect1", "c_CMNonRepetive", 35},
    {"c_PIMenuSelect2", "c_CMNonRepetive", 36},
    {"c_PIMenuSelect3", "c_CMNonRepetive", 37},
    {"c_PIMenuSelect4", "c_CMNonRepetive", 38},
    {"c_PIMenuSelect5", "c_CMNonRepetive", 39},
    {"c_PIMenuSelect6", "c_CMNonRepetive", 40},
    {"c_PIFire", "c_CMPushAndHold", 62},
    {"c_PINextItem", "c_CMNonRepetive", 16},
    {"c_PIPrevItem", "c_CMNonRepetive", 17},
};
const int defaultLandSeaInputTableSize = 13;

const DefaultInputRow defaultAirInputTable[] = {
    {"c_PIThrottle", "", 43},
    {"c_PIYaw", "", 45},
    {"c_PIPitch", "", 47},
    {"c_PIRoll", "", 49},
    {"c_PIAltFire", "c_CMPushAndHold", 51},
    {"c_PIMenuSelect1", "c_CMNonRepetive", 53},
    {"c_PIMenuSelect2", "c_CMNonRepetive", 54},
    {"c_PIMenuSelect3", "c_CMNonRepetive", 55},
    {"c_PIFire", "c_CMPushAndHold", 63},
    {"c_PIMouseLook", "c_CMPushAndHold", 67},
    {"c_PIMenuSelect4", "c_CMNonRepetive", 77},
    {"c_PIMenuSelect5", "c_CMNonRepetive", 78},
    {"c_PIMenuSelect6", "c_CMNonRepetive", 79},
};
const int defaultAirInputTableSize = 13;

const DefaultInputRow* findDefaultInputRow(const DefaultInputRow* table, int size, const char* name) {
  if (!table || !name) return nullptr;
  for (int i = 0; i < size; ++i) {
    if (std::strcmp(table[i].inputName, name) == 0) return &table[i];
  }
  return nullptr;
}

}  // namespace orka::tes2::io
