// The console constants of the io module, in their order of definition.
#include <locale>
#include <sstream>

#include "engine/core/ConsoleCommand.h"
#include "engine/input/IoModule.h"
#include "engine/io/IControlMap.h"
#include "engine/io/InputMaps.h"
#include "engine/io/OldConsole.h"

namespace orka::tes2::io {

namespace {

// Numbers as a default output stream writes them (six significant digits).
template <class T>
std::string text(T value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

struct NamedId {
  const char* name;
  int32_t id;
};

const NamedId c_gameInputs[] = {
    {"c_GIMenu", c_GIMenu},
    {"c_GIToggleConsole", c_GIToggleConsole},
    {"c_GIEscape", c_GIEscape},
    {"c_GIUp", c_GIUp},
    {"c_GIDown", c_GIDown},
    {"c_GILeft", c_GILeft},
    {"c_GIRight", c_GIRight},
    {"c_GIDelete", c_GIDelete},
    {"c_GIBack", c_GIBack},
    {"c_GIScript1", c_GIScript1},
    {"c_GIScript2", c_GIScript2},
    {"c_GIScript3", c_GIScript3},
    {"c_GIScript4", c_GIScript4},
    {"c_GIScript5", c_GIScript5},
    {"c_GIScript6", c_GIScript6},
    {"c_GIScript7", c_GIScript7},
    {"c_GIScript8", c_GIScript8},
    {"c_GIScript9", c_GIScript9},
    {"c_GIScript10", c_GIScript10},
    {"c_GIScript11", c_GIScript11},
    {"c_GIScript12", c_GIScript12},
    {"c_GIPageUp", c_GIPageUp},
    {"c_GIPageDown", c_GIPageDown},
    {"c_GIRightShift", c_GIRightShift},
    {"c_GILeftShift", c_GILeftShift},
    {"c_GILeftCtrl", c_GILeftCtrl},
    {"c_GIRightCtrl", c_GIRightCtrl},
    {"c_GILeftAlt", c_GILeftAlt},
    {"c_GIRightAlt", c_GIRightAlt},
    {"c_GIOk", c_GIOk},
    {"c_GITab", c_GITab},
    {"c_GIEnter", c_GIEnter},
    {"c_GICancel", c_GICancel},
    {"c_GIQuit", c_GIQuit},
    {"c_GIMouseLookX", c_GIMouseLookX},
    {"c_GIMouseLookY", c_GIMouseLookY},
    {"c_GIMouseWheelDown", c_GIMouseWheelDown},
    {"c_GIMouseWheelUp", c_GIMouseWheelUp},
    {"c_GIInGameMenu", c_GIInGameMenu},
    {"c_GISayAll", c_GISayAll},
    {"c_GISayTeam", c_GISayTeam},
    {"c_GIToolTip", c_GIToolTip},
    {"c_GIScreenShot", c_GIScreenShot},
    {"c_GITogglePause", c_GITogglePause},
    {"c_GIShowScoreBoard", c_GIShowScoreBoard},
    {"c_GINone", c_GINone},
};

const NamedId c_playerInputs[] = {
    {"c_PIShowScoreBoard", c_PIShowScoreBoard},
    {"c_PILie", c_PILie},
    {"c_PICrouch", c_PICrouch},
    {"c_PIYaw", c_PIYaw},
    {"c_PIPitch", c_PIPitch},
    {"c_PIRoll", c_PIRoll},
    {"c_PIThrottle", c_PIThrottle},
    {"c_PIMouseLookX", c_PIMouseLookX},
    {"c_PIMouseLookY", c_PIMouseLookY},
    {"c_PICameraX", c_PICameraX},
    {"c_PICameraY", c_PICameraY},
    {"c_PIFire", c_PIFire},
    {"c_PIAction", c_PIAction},
    {"c_PIUse", c_PIUse},
    {"c_PIMouseLook", c_PIMouseLook},
    {"c_PIWalk", c_PIWalk},
    {"c_PIRun", c_PIRun},
    {"c_PIMenuSelect1", c_PIMenuSelect1},
    {"c_PIMenuSelect2", c_PIMenuSelect2},
    {"c_PIMenuSelect3", c_PIMenuSelect3},
    {"c_PIMenuSelect4", c_PIMenuSelect4},
    {"c_PIMenuSelect5", c_PIMenuSelect5},
    {"c_PIMenuSelect6", c_PIMenuSelect6},
    {"c_PIMenuSelect7", c_PIMenuSelect7},
    {"c_PIMenuSelect8", c_PIMenuSelect8},
    {"c_PIMenuSelect9", c_PIMenuSelect9},
    {"c_PIAltFire", c_PIAltFire},
    {"c_PIReload", c_PIReload},
    {"c_PIDrop", c_PIDrop},
    {"c_PIToggleCameraMode", c_PIToggleCameraMode},
    {"c_PIToggleCamera", c_PIToggleCamera},
    {"c_PICameraMode1", c_PICameraMode1},
    {"c_PICameraMode2", c_PICameraMode2},
    {"c_PICameraMode3", c_PICameraMode3},
    {"c_PICameraMode4", c_PICameraMode4},
    {"c_PIRadio1", c_PIRadio1},
    {"c_PIRadio2", c_PIRadio2},
    {"c_PIRadio3", c_PIRadio3},
    {"c_PIRadio4", c_PIRadio4},
    {"c_PIRadio5", c_PIRadio5},
    {"c_PIRadio6", c_PIRadio6},
    {"c_PIRadio7", c_PIRadio7},
    {"c_PIRadio8", c_PIRadio8},
    {"c_PIScreenShot", c_PIScreenShot},
    {"c_PIToolTip", c_PIToolTip},
    {"c_PISayAll", c_PISayAll},
    {"c_PISayTeam", c_PISayTeam},
    {"c_PINextItem", c_PINextItem},
    {"c_PIPrevItem", c_PIPrevItem},
    {"c_PICommunication", c_PICommunication},
    {"c_PIMap", c_PIMap},
    {"c_PIZoomMap", c_PIZoomMap},
    {"c_PINumInput", c_PINumInput},
    {"c_PINone", c_PINone},
};

std::vector<std::pair<std::string, std::string>> makeConstants() {
  std::vector<std::pair<std::string, std::string>> list = {
      {"c_Debug", "0"},       {"c_Release", "1"},     {"c_Xbox", "0"},
      {"c_Win32", "1"},       {"c_DTDebug", "0"},     {"c_DTInfo", "1"},
      {"c_DTWarning", "2"},   {"c_DTAssert", "3"},    {"c_DTError", "4"},
  };
  list.emplace_back("c_CMMinFallTime", text(c_CMMinFallTime));
  list.emplace_back("c_CMNonRepetive", text(c_CMNonRepetive));
  list.emplace_back("c_CMPushAndHold", text(c_CMPushAndHold));
  list.emplace_back("c_noAccess", text(c_noAccess));
  list.emplace_back("c_endUserAccess", text(c_endUserAccess));
  list.emplace_back("c_fullAccess", text(c_fullAccess));
  list.emplace_back("c_totalAccess", text(c_totalAccess));
  for (const NamedId& g : c_gameInputs) list.emplace_back(g.name, text(g.id));
  list.emplace_back("c_NIGhostAlways", text(-1.0f));
  for (const NamedId& p : c_playerInputs) list.emplace_back(p.name, text(p.id));
  return list;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& ioConsoleConstants() {
  static const std::vector<std::pair<std::string, std::string>> constants = makeConstants();
  return constants;
}

void defineIoConsoleConstants() {
  for (const auto& [name, value] : ioConsoleConstants()) defineConsoleConstant(name, value);
}

}  // namespace orka::tes2::io
