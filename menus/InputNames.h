#pragma once
// Binding names of the controls page and what they translate into: the device
// input name, device flag name and trigger command that a control-map line
// needs, and the display text shown in a cell. Pure: they read the lexicon
// and the keyboard layout and change nothing. Main thread only.
#include <cstdint>
#include <string>

namespace orka::menus {

// Display selectors: keys, mouse buttons and mouse axes; controller buttons
// and an axis direction shown with " +"; an axis direction shown with " -".
constexpr int32_t c_selectorPlain = 0;
constexpr int32_t c_selectorPlus = 1;
constexpr int32_t c_selectorMinus = 2;

// "Mouse_IDButton_3" gives "IDButton_3", "Joystick_IDAxis_2" "IDAxis_2"; every
// other binding (keys, the wheel, the empty one) passes unchanged.
std::string getMappingInputName(const std::string& binding);
// "MWheel", "IDFMouse", "IDFGameController_0", else "IDFKeyboard".
std::string getMappingDevice(const std::string& binding);
// "addButtonToTriggerMapping" for mouse and controller bindings, else
// "addKeyToTriggerMapping".
std::string getTriggerCommand(const std::string& binding);
// The text shown for a device input name ("IDKey_A", "IDButton_3", "IDAxis_1",
// "MWheelUp") with a selector; empty for a name or selector it does not show.
std::u16string getInputDisplayName(const std::string& name, int32_t selector);
// "_IDAxis_" after the first character: a mouse or controller axis.
bool isAxisBinding(const std::string& binding);

}  // namespace orka::menus
