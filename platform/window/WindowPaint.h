#pragma once
// Painting a window that has no renderer of its own with one colour.
#include <cstdint>

#include "platform/window/Window.h"

namespace orka::platform {

// Fills the client area and shows it; false for a headless window or when the
// window's surface cannot be had. Repaint after WM_PAINT.
bool fillWindow(NativeWindow window, uint8_t red, uint8_t green, uint8_t blue);

}  // namespace orka::platform
