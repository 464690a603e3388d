#include "menus/InputNames.h"

#include <array>
#include <cstring>

#include "engine/core/Localization.h"
#include "engine/core/StringUtil.h"
#include "engine/input/InputDeviceIds.h"
#include "engine/input/InputDeviceManager.h"
#include "engine/io/IInputDevice.h"
#include "engine/io/IoGlobals.h"

namespace orka::menus {

namespace {

// Keys whose text comes from the lexicon under their own name.
constexpr std::array<const char*, 53> c_lexiconKeys = {
    "ArrowLeft", "ArrowRight", "ArrowUp",    "ArrowDown",  "LeftAlt",     "RightAlt",     "LeftShift",
    "RightShift", "LeftCtrl",  "RightCtrl",  "Tab",        "PageUp",      "PageDown",     "Insert",
    "Delete",    "Home",       "End",        "Numpad0",    "Numpad1",     "Numpad2",      "Numpad3",
    "Numpad4",   "Numpad5",    "Numpad6",    "Numpad7",    "Numpad8",     "Numpad9",      "Multiply",
    "Add",       "Subtract",   "Divide",     "NumpadComma", "NumpadEnter", "Enter",       "Space",
    "Pause",     "Backspace",  "PrintScreen", "Comma",     "Period",      "Slash",        "Backslash",
    "Equals",    "LeftBracket", "RightBracket", "Semicolon", "Minus",     "Apostrophe",   "Decimal",
    "OEM_102",   "Capital",    "Numlock",    "ScrollLock"};

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The number n in 0..last when text is exactly prefix followed by n written plainly; else -1.
int numberAfter(const std::string& text, const char* prefix, int last) {
  for (int n = 0; n <= last; ++n) {
    if (text == prefix + std::to_string(n)) return n;
  }
  return -1;
}

std::u16string lexicon(const std::string& key) { return tes2::localization().lookupWide(key); }

// Upper case in the narrow code page the layouts use.
unsigned char upperCase(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
  switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
  }
}

// The character the current layout gives a letter key; the fixed letter
// without a keyboard or when the key gives no single printable character
// (a held Ctrl makes control characters of letters).
std::u16string letterText(const std::string& name, char letter) {
  const std::u16string fixed(1, static_cast<char16_t>(letter));
  tes2::io::IInputDeviceManager* devices = tes2::io::g_inputDeviceManager;
  if (!devices || !devices->getDevice(tes2::io::IDFKeyboard)) return fixed;
  char out[2] = {};
  if (tes2::io::scanCodeToCharacter(tes2::io::readInputDeviceKeys(name), out) != 1) return fixed;
  const unsigned char c = static_cast<unsigned char>(out[0]);
  if (c < 0x20 || c == 0x7F) return fixed;
  return tes2::widenCodePage1252(std::string(1, static_cast<char>(upperCase(c))));
}

}  // namespace

std::string getMappingInputName(const std::string& binding) {
  if (numberAfter(binding, "Mouse_IDButton_", 5) >= 0 || numberAfter(binding, "Mouse_IDAxis_", 1) >= 0) {
    return binding.substr(std::strlen("Mouse_"));
  }
  if (numberAfter(binding, "Joystick_IDButton_", 31) >= 0 || numberAfter(binding, "Joystick_IDAxis_", 3) >= 0) {
    return binding.substr(std::strlen("Joystick_"));
  }
  return binding;
}

std::string getMappingDevice(const std::string& binding) {
  if (binding.size() >= 2) {
    if (startsWith(binding, "MWheel")) return "MWheel";
    if (startsWith(binding, "Mouse")) return "IDFMouse";
    if (startsWith(binding, "Joystick")) return "IDFGameController_0";
  }
  return "IDFKeyboard";
}

std::string getTriggerCommand(const std::string& binding) {
  if (binding.size() >= 2 && (startsWith(binding, "Mouse") || startsWith(binding, "Joystick"))) {
    return "addButtonToTriggerMapping";
  }
  return "addKeyToTriggerMapping";
}

std::u16string getInputDisplayName(const std::string& name, int32_t selector) {
  if (startsWith(name, "IDKey_")) {
    const std::string key = name.substr(std::strlen("IDKey_"));
    for (const char* listed : c_lexiconKeys) {
      if (key == listed) return lexicon(name);
    }
    int f = numberAfter(key, "F", 12);
    if (f < 0) f = numberAfter(key, "f", 12);
    if (f >= 1) return u"F" + tes2::widenCodePage1252(std::to_string(f));
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') return std::u16string(1, static_cast<char16_t>(key[0]));
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') return letterText(name, key[0]);
    return {};
  }
  const int button = numberAfter(name, "IDButton_", 31);
  if (button >= 0) {
    const char* device = button <= 5 && selector == c_selectorPlain ? "Mouse_IDButton_" : "Joystick_IDButton_";
    return lexicon(device + std::to_string(button));
  }
  const int axis = numberAfter(name, "IDAxis_", 3);
  if (axis >= 0) {
    if (selector == c_selectorPlain) return axis <= 2 ? lexicon("Mouse_" + name) : std::u16string();
    if (selector == c_selectorPlus) return lexicon("Joystick_" + name) + u" +";
    if (selector == c_selectorMinus) return lexicon("Joystick_" + name) + u" -";
    return {};
  }
  if (name == "MWheelUp" || name == "MWheelDown") return lexicon(name);
  return {};
}

bool isAxisBinding(const std::string& binding) {
  const size_t at = binding.find("_IDAxis_");
  return at != std::string::npos && at > 0;
}

}  // namespace orka::menus
