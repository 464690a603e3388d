#include "engine/input/InputDeviceIds.h"

#include <cstring>
#include <istream>
#include <sstream>

namespace orka::tes2::io {

namespace {

struct NamedValue {
  const char* name;
  int32_t value;
};

const NamedValue c_deviceNames[] = {
    {"IDFNone", 0},
    {"IDFMouse", 1},
    {"IDFKeyboard", 2},
    {"IDFGameController_0", 4},
    {"IDFGameController_1", 8},
    {"IDFGameController_2", 16},
    {"IDFGameController_3", 32},
    {"IDFGameController_4", 64},
    {"IDFGameController_5", 128},
    {"IDFGameController_6", 256},
    {"IDFGameController_7", 512},
    {"IDFAll", -1},
};

// The key names in ascending value, then the lower-case function key aliases.
const NamedValue c_keyNames[] = {
    {"IDKey_Escape", 1},
    {"IDKey_1", 2},
    {"IDKey_2", 3},
    {"IDKey_3", 4},
    {"IDKey_4", 5},
    {"IDKey_5", 6},
    {"IDKey_6", 7},
    {"IDKey_7", 8},
    {"IDKey_8", 9},
    {"IDKey_9", 10},
    {"IDKey_0", 11},
    {"IDKey_Minus", 12},
    {"IDKey_Equals", 13},
    {"IDKey_Backspace", 14},
    {"IDKey_Tab", 15},
    {"IDKey_Q", 16},
    {"IDKey_W", 17},
    {"IDKey_E", 18},
    {"IDKey_R", 19},
    {"IDKey_T", 20},
    {"IDKey_Y", 21},
    {"IDKey_U", 22},
    {"IDKey_I", 23},
    {"IDKey_O", 24},
    {"IDKey_P", 25},
    {"IDKey_LeftBracket", 26},
    {"IDKey_RightBracket", 27},
    {"IDKey_Enter", 28},
    {"IDKey_LeftCtrl", 29},
    {"IDKey_A", 30},
    {"IDKey_S", 31},
    {"IDKey_D", 32},
    {"IDKey_F", 33},
    {"IDKey_G", 34},
    {"IDKey_H", 35},
    {"IDKey_J", 36},
    {"IDKey_K", 37},
    {"IDKey_L", 38},
    {"IDKey_Semicolon", 39},
    {"IDKey_Apostrophe", 40},
    {"IDKey_Grave", 41},
    {"IDKey_LeftShift", 42},
    {"IDKey_Backslash", 43},
    {"IDKey_Z", 44},
    {"IDKey_X", 45},
    {"IDKey_C", 46},
    {"IDKey_V", 47},
    {"IDKey_B", 48},
    {"IDKey_N", 49},
    {"IDKey_M", 50},
    {"IDKey_Comma", 51},
    {"IDKey_Period", 52},
    {"IDKey_Slash", 53},
    {"IDKey_RightShift", 54},
    {"IDKey_Multiply", 55},
    {"IDKey_LeftAlt", 56},
    {"IDKey_Space", 57},
    {"IDKey_Capital", 58},
    {"IDKey_F1", 59},
    {"IDKey_F2", 60},
    {"IDKey_F3", 61},
    {"IDKey_F4", 62},
    {"IDKey_F5", 63},
    {"IDKey_F6", 64},
    {"IDKey_F7", 65},
    {"IDKey_F8", 66},
    {"IDKey_F9", 67},
    {"IDKey_F10", 68},
    {"IDKey_Numlock", 69},
    {"IDKey_ScrollLock", 70},
    {"IDKey_Numpad7", 71},
    {"IDKey_Numpad8", 72},
    {"IDKey_Numpad9", 73},
    {"IDKey_Subtract", 74},
    {"IDKey_Numpad4", 75},
    {"IDKey_Numpad5", 76},
    {"IDKey_Numpad6", 77},
    {"IDKey_Add", 78},
    {"IDKey_Numpad1", 79},
    {"IDKey_Numpad2", 80},
    {"IDKey_Numpad3", 81},
    {"IDKey_Numpad0", 82},
    {"IDKey_Decimal", 83},
    {"IDKey_OEM_102", 86},
    {"IDKey_F11", 87},
    {"IDKey_F12", 88},
    {"IDKey_F13", 100},
    {"IDKey_F14", 101},
    {"IDKey_F15", 102},
    {"IDKey_Kana", 112},
    {"IDKey_Convert", 121},
    {"IDKey_NoConvert", 123},
    {"IDKey_Yen", 125},
    {"IDKey_NumpadEquals", 141},
    {"IDKey_PrevTrack", 144},
    {"IDKey_At", 145},
    {"IDKey_Colon", 146},
    {"IDKey_Underline", 147},
    {"IDKey_Kanji", 148},
    {"IDKey_Stop", 149},
    {"IDKey_Ax", 150},
    {"IDKey_Unlabeled", 151},
    {"IDKey_NextTrack", 153},
    {"IDKey_NumpadEnter", 156},
    {"IDKey_RightCtrl", 157},
    {"IDKey_Mute", 160},
    {"IDKey_Calculator", 161},
    {"IDKey_PlayPause", 162},
    {"IDKey_MediaStop", 164},
    {"IDKey_VolumeDown", 174},
    {"IDKey_VolumeUp", 176},
    {"IDKey_WebHome", 178},
    {"IDKey_NumpadComma", 179},
    {"IDKey_Divide", 181},
    {"IDKey_PrintScreen", 183},
    {"IDKey_RightAlt", 184},
    {"IDKey_Pause", 197},
    {"IDKey_Home", 199},
    {"IDKey_ArrowUp", 200},
    {"IDKey_PageUp", 201},
    {"IDKey_ArrowLeft", 203},
    {"IDKey_ArrowRight", 205},
    {"IDKey_End", 207},
    {"IDKey_ArrowDown", 208},
    {"IDKey_PageDown", 209},
    {"IDKey_Insert", 210},
    {"IDKey_Delete", 211},
    {"IDKey_LeftWin", 219},
    {"IDKey_RightWin", 220},
    {"IDKey_AppMenu", 221},
    {"IDKey_Power", 222},
    {"IDKey_Sleep", 223},
    {"IDKey_Wake", 227},
    {"IDKey_WebSearch", 229},
    {"IDKey_WebFavorites", 230},
    {"IDKey_WebRefresh", 231},
    {"IDKey_WebStop", 232},
    {"IDKey_WebForward", 233},
    {"IDKey_WebBack", 234},
    {"IDKey_MyComputer", 235},
    {"IDKey_Mail", 236},
    {"IDKey_MediaSelect", 237},
    {"IDKey_Unknown", 255},
    {"IDKey_f1", 59},
    {"IDKey_f2", 60},
    {"IDKey_f3", 61},
    {"IDKey_f4", 62},
    {"IDKey_f5", 63},
    {"IDKey_f6", 64},
    {"IDKey_f7", 65},
    {"IDKey_f8", 66},
    {"IDKey_f9", 67},
    {"IDKey_f10", 68},
    {"IDKey_f11", 87},
    {"IDKey_f12", 88},
    {"IDKey_f13", 100},
    {"IDKey_f14", 101},
    {"IDKey_f15", 102},
};

bool find(const NamedValue* table, size_t count, const std::string& word, int32_t& value) {
  for (size_t i = 0; i < count; ++i) {
    if (word == table[i].name) {
      value = table[i].value;
      return true;
    }
  }
  return false;
}

// "prefix" followed by a decimal number 0..last with no leading zeros.
bool numbered(const std::string& word, const char* prefix, int last, int& number) {
  size_t n = std::strlen(prefix);
  if (word.size() <= n || word.compare(0, n, prefix) != 0 || word.size() > n + 2) return false;
  if (word.size() == n + 2 && word[n] == '0') return false;
  int v = 0;
  for (size_t i = n; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return false;
    v = v * 10 + (word[i] - '0');
  }
  if (v > last) return false;
  number = v;
  return true;
}

InputDeviceFlags deviceFromWord(const std::string& word) {
  int32_t v = IDFNone;
  find(c_deviceNames, std::size(c_deviceNames), word, v);
  return static_cast<InputDeviceFlags>(v);
}

InputDeviceAxes axisFromWord(const std::string& word) {
  int n = 0;
  return static_cast<InputDeviceAxes>(numbered(word, "IDAxis_", 15, n) ? n : 0);
}

InputDeviceButtons buttonFromWord(const std::string& word) {
  int n = 0;
  if (!numbered(word, "IDButton_", 31, n)) return static_cast<InputDeviceButtons>(0);
  return static_cast<InputDeviceButtons>(static_cast<int32_t>(uint32_t{1} << n));
}

InputDeviceKeys keyFromWord(const std::string& word) {
  int32_t v = IDKey_Unknown;
  find(c_keyNames, std::size(c_keyNames), word, v);
  return static_cast<InputDeviceKeys>(v);
}

std::string firstWord(const std::string& text) {
  std::istringstream in(text);
  std::string word;
  in >> word;
  return word;
}

}  // namespace

std::istream& operator>>(std::istream& in, InputDeviceFlags& value) {
  std::string word;
  in >> word;
  value = deviceFromWord(word);
  return in;
}

std::istream& operator>>(std::istream& in, InputDeviceAxes& value) {
  std::string word;
  in >> word;
  value = axisFromWord(word);
  return in;
}

std::istream& operator>>(std::istream& in, InputDeviceButtons& value) {
  std::string word;
  in >> word;
  value = buttonFromWord(word);
  return in;
}

std::istream& operator>>(std::istream& in, InputDeviceKeys& value) {
  std::string word;
  in >> word;
  value = keyFromWord(word);
  return in;
}

InputDeviceFlags readInputDeviceFlags(const std::string& text) { return deviceFromWord(firstWord(text)); }
InputDeviceAxes readInputDeviceAxes(const std::string& text) { return axisFromWord(firstWord(text)); }
InputDeviceButtons readInputDeviceButtons(const std::string& text) {
  return buttonFromWord(firstWord(text));
}
InputDeviceKeys readInputDeviceKeys(const std::string& text) { return keyFromWord(firstWord(text)); }

const char* inputDeviceKeyName(int key) {
  for (const NamedValue& k : c_keyNames) {
    if (k.value == key) return k.name;
  }
  return nullptr;
}

}  // namespace orka::tes2::io
