#include "platform/input/KeyboardText.h"

#include <cctype>

#include "platform/input/InputHub.h"

namespace orka::platform {

struct KeyboardLayout {
  char plain[256];
  char shifted[256];
};

namespace {

KeyboardLayout makeUsLayout() {
  KeyboardLayout l{};
  auto row = [&l](int first, const char* plain, const char* shifted) {
    for (int i = 0; plain[i]; ++i) {
      l.plain[first + i] = plain[i];
      l.shifted[first + i] = shifted[i];
    }
  };
  row(2, "1234567890-=", "!@#$%^&*()_+");
  row(16, "qwertyuiop[]", "QWERTYUIOP{}");
  row(30, "asdfghjkl;'`", "ASDFGHJKL:\"~");
  row(43, "\\zxcvbnm,./", "|ZXCVBNM<>?");
  row(57, " ", " ");
  row(71, "789-456+1230.", "789-456+1230.");
  l.plain[14] = l.shifted[14] = '\b';
  l.plain[15] = l.shifted[15] = '\t';
  l.plain[28] = l.shifted[28] = '\r';
  l.plain[156] = l.shifted[156] = '\r';
  l.plain[1] = l.shifted[1] = 27;
  l.plain[55] = l.shifted[55] = '*';
  l.plain[181] = l.shifted[181] = '/';
  l.plain[86] = '\\';
  l.shifted[86] = '|';
  return l;
}

bool down(const uint8_t state[256], int key) { return (state[key] & 0x80) != 0; }

}  // namespace

const KeyboardLayout* getKeyboardLayout() {
  static const KeyboardLayout us = makeUsLayout();
  return &us;
}

bool getKeyboardState(uint8_t state[256]) {
  if (!state) return false;
  const PhysicalDevice& keyboard = activeInputHub().keyboard();
  for (int i = 0; i < 256; ++i) state[i] = static_cast<uint8_t>(keyboard.keys[i] | keyboard.toggles[i]);
  return true;
}

int translateScanCode(const KeyboardLayout* layout, int scanCode, const uint8_t state[256],
                      char out[2]) {
  if (!layout || !state || !out || scanCode <= 0 || scanCode > 255) return 0;
  bool shift = down(state, 42) || down(state, 54);
  bool ctrl = down(state, 29) || down(state, 157);
  bool alt = down(state, 56) || down(state, 184);
  char c = shift ? layout->shifted[scanCode] : layout->plain[scanCode];
  if (c == 0 || (alt && !ctrl)) return 0;
  if (std::isalpha(static_cast<unsigned char>(c))) {
    if (ctrl && !alt) {  // control characters 1..26
      out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(c)) - 'a' + 1);
      return 1;
    }
    if (state[58] & 1) {  // caps lock flips the case of letters
      c = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                       : static_cast<char>(std::toupper(c));
    }
  } else if (ctrl) {
    return 0;
  }
  out[0] = c;
  return 1;
}

}  // namespace orka::platform
