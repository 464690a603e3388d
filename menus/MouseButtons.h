#pragma once
// The first button of the input device manager's mouse, asked directly: a
// drag can notice a release the GUI never got (the button let go outside the
// window).

namespace orka::glyx {

enum class MouseButtonState { NoMouse, Up, Down };

MouseButtonState primaryMouseButton();

}  // namespace orka::glyx
