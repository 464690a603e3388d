// The "game" commands of the control group files: each hands one mouse or
// keyboard setting of a control group to the controls page, which keeps it in
// that group's page. Found only while the front end holds a controls page.
#include "menus/ControlSettings.h"
#include "menus/PageManagers.h"
#include "menus/commands/MenuCommandModule.h"

namespace orka::ks {
namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;

menus::IControlSettings* controlSettings() {
  menus::FrontEndManager* manager = menus::frontEndManager();
  menus::IControlsOptionsPage* page = manager ? manager->getControlsPage() : nullptr;
  return page ? page->getControlSettings() : nullptr;
}

bool controlsPageExists() { return controlSettings() != nullptr; }

using FloatSetter = void (menus::IControlSettings::*)(float);
using BoolSetter = void (menus::IControlSettings::*)(bool);

template <FloatSetter Set>
void setFloat(ConsoleFunction& call) {
  if (call.argumentCount() == 1) (controlSettings()->*Set)(call.argFloat(0));
}

template <BoolSetter Set>
void setBool(ConsoleFunction& call) {
  if (call.argumentCount() == 1) (controlSettings()->*Set)(call.argBool(0));
}

struct ControlCommand : ConsoleFunction {
  ControlCommand(const char* name, const char* type, Execute execute)
      : ConsoleFunction(menuCommandList(), name, CKMethod, "void", {type}, 1, 1, execute, &controlsPageExists) {}
};

using S = menus::IControlSettings;

tes2::ConsoleObject s_game("Game", tes2::c_fullAccess);

ControlCommand s_setCommonMouseSensitivity("setCommonMouseSensitivity", "float",
                                           &setFloat<&S::setCommonMouseSensitivity>);
ControlCommand s_setInfMouseSensitivity("setInfMouseSensitivity", "float", &setFloat<&S::setInfantryMouseSensitivity>);
ControlCommand s_setInfMouseInvert("setInfMouseInvert", "bool", &setBool<&S::setInfantryMouseInvert>);
ControlCommand s_setLandSeaMouseSensitivity("setLandSeaMouseSensitivity", "float",
                                            &setFloat<&S::setLandSeaMouseSensitivity>);
ControlCommand s_setLandSeaMouseInvert("setLandSeaMouseInvert", "bool", &setBool<&S::setLandSeaMouseInvert>);
ControlCommand s_setLandSeaKeyboardSensitivity("setLandSeaKeyboardSensitivity", "float",
                                               &setFloat<&S::setLandSeaKeyboardSensitivity>);
ControlCommand s_setAirMouseSensitivity("setAirMouseSensitivity", "float", &setFloat<&S::setAirMouseSensitivity>);
ControlCommand s_setAirKeyboardSensitivity("setAirKeyboardSensitivity", "float",
                                           &setFloat<&S::setAirKeyboardSensitivity>);
ControlCommand s_setAirMouseInvert("setAirMouseInvert", "bool", &setBool<&S::setAirMouseInvert>);

}  // namespace
}  // namespace orka::ks
