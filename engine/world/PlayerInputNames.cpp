#include "engine/world/PlayerInputNames.h"

#include <string>

#include "engine/io/InputMaps.h"

namespace orka::tes2::world {

namespace {

// Indexed by input; null where the input has no text here.
const char* const c_inputTexts[] = {
    "c_PIYaw", "c_PIPitch", "c_PIRoll", "c_PIThrottle", "c_PIMouseLookX", "c_PIMouseLookY", "c_PICameraX",
    "c_PICameraY", "c_PIFire", "c_PIAction", "c_PIUse", "c_PIMouseLook", "c_PIWalk", "c_PIRun",
    "c_PIMenuSelect1", "c_PIMenuSelect2", "c_PIMenuSelect3", "c_PIMenuSelect4", "c_PIMenuSelect5",
    "c_PIMenuSelect6", "c_PIMenuSelect7", "c_PIMenuSelect8", "c_PIMenuSelect9", "c_PIAltFire", "c_PIReload",
    "c_PIDrop", "c_PIToggleCameraMode", "c_PIToggleCamera", "c_PILie", "c_PICrouch", nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "c_PISayAll", "c_PISayTeam", "c_PINextItem", "c_PIPrevItem", "c_PICommunication", nullptr, "c_PIMap",
    "c_PIZoomMap", "c_PINone"};
static_assert(sizeof(c_inputTexts) / sizeof(c_inputTexts[0]) == io::c_PINone + 1);

}  // namespace

const char* playerInputText(int32_t value) {
  if (value < 0 || value > io::c_PINone || !c_inputTexts[value]) return "";
  return c_inputTexts[value];
}

std::istream& readPlayerInputMap(std::istream& in, int32_t& value) {
  std::string word;
  in >> word;
  value = -1;
  if (word.empty()) return in;
  // The reader names are the writer texts without their "c_".
  for (int32_t i = 0; i <= io::c_PINone; ++i)
    if (c_inputTexts[i] && word == c_inputTexts[i] + 2) {
      value = i;
      break;
    }
  return in;
}

std::ostream& writePlayerInputMap(std::ostream& out, int32_t value) { return out << playerInputText(value); }

}  // namespace orka::tes2::world
