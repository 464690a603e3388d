#pragma once
// The characters a key produces in a keyboard layout and key state, for text
// entry in menus. Key states are indexed by the device key set's scan codes:
// bit 7 down, bit 0 the toggle of lock keys.
#include <cstdint>

namespace orka::platform {

struct KeyboardLayout;

// The layout of the calling thread (a US layout here).
const KeyboardLayout* getKeyboardLayout();
// The current key state of the keyboard; false when it cannot be read.
bool getKeyboardState(uint8_t state[256]);
// Writes up to two characters into out; returns how many (0 for keys without text).
int translateScanCode(const KeyboardLayout* layout, int scanCode, const uint8_t state[256],
                      char out[2]);

}  // namespace orka::platform
