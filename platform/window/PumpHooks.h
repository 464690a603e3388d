#pragma once
// Between the pump and the sources it drains besides SDL (inside this library).
#include <cstdint>

namespace orka::platform {

// True once for each quit signal received.
bool takeQuitSignal();
// Reads what the terminal has and lets go of the console key when due.
void pollTerminalInput();
void sendToHeadlessWindows(uint32_t message, uintptr_t wParam, intptr_t lParam);

}  // namespace orka::platform
