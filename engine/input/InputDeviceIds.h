#pragma once
// The words by which scripts name input devices, device axes, device buttons
// and keyboard keys. Device bits key the device manager's table, axis numbers
// index a device's axes, buttons are masks against a device's button word and
// keys are scan codes indexing the keyboard's 256-byte state.
#include <cstdint>
#include <iosfwd>
#include <string>

namespace orka::tes2::io {

enum InputDeviceFlags : int32_t {
  IDFNone = 0,
  IDFMouse = 1,
  IDFKeyboard = 2,
  IDFGameController_0 = 4,
  IDFGameController_1 = 8,
  IDFGameController_2 = 16,
  IDFGameController_3 = 32,
  IDFGameController_4 = 64,
  IDFGameController_5 = 128,
  IDFGameController_6 = 256,
  IDFGameController_7 = 512,
  IDFAll = -1,
};

// IDAxis_0 .. IDAxis_15: the number that ends the name.
enum InputDeviceAxes : int32_t {
  IDAxis_0 = 0, IDAxis_1 = 1, IDAxis_2 = 2, IDAxis_3 = 3, IDAxis_4 = 4, IDAxis_5 = 5,
  IDAxis_6 = 6, IDAxis_7 = 7, IDAxis_8 = 8, IDAxis_9 = 9, IDAxis_10 = 10, IDAxis_11 = 11,
  IDAxis_12 = 12, IDAxis_13 = 13, IDAxis_14 = 14, IDAxis_15 = 15,
};
// IDButton_0 .. IDButton_31: 1 shifted left by the number that ends the name.
enum InputDeviceButtons : int32_t {
  IDButton_0 = 1,
  IDButton_1 = 2,
  IDButton_2 = 4,
  IDButton_3 = 8,
  IDButton_4 = 16,
  IDButton_5 = 32,
  IDButton_6 = 64,
  IDButton_7 = 128,
  IDButton_8 = 256,
  IDButton_9 = 512,
  IDButton_10 = 1024,
  IDButton_11 = 2048,
  IDButton_12 = 4096,
  IDButton_13 = 8192,
  IDButton_14 = 16384,
  IDButton_15 = 32768,
  IDButton_16 = 65536,
  IDButton_17 = 131072,
  IDButton_18 = 262144,
  IDButton_19 = 524288,
  IDButton_20 = 1048576,
  IDButton_21 = 2097152,
  IDButton_22 = 4194304,
  IDButton_23 = 8388608,
  IDButton_24 = 16777216,
  IDButton_25 = 33554432,
  IDButton_26 = 67108864,
  IDButton_27 = 134217728,
  IDButton_28 = 268435456,
  IDButton_29 = 536870912,
  IDButton_30 = 1073741824,
  IDButton_31 = INT32_MIN
};

enum InputDeviceKeys : int32_t {
  IDKey_Escape = 1, IDKey_1 = 2, IDKey_2 = 3, IDKey_3 = 4, IDKey_4 = 5, IDKey_5 = 6,
  IDKey_6 = 7, IDKey_7 = 8, IDKey_8 = 9, IDKey_9 = 10, IDKey_0 = 11, IDKey_Minus = 12,
  IDKey_Equals = 13, IDKey_Backspace = 14, IDKey_Tab = 15, IDKey_Q = 16, IDKey_W = 17,
  IDKey_E = 18, IDKey_R = 19, IDKey_T = 20, IDKey_Y = 21, IDKey_U = 22, IDKey_I = 23,
  IDKey_O = 24, IDKey_P = 25, IDKey_LeftBracket = 26, IDKey_RightBracket = 27, IDKey_Enter = 28,
  IDKey_LeftCtrl = 29, IDKey_A = 30, IDKey_S = 31, IDKey_D = 32, IDKey_F = 33, IDKey_G = 34,
  IDKey_H = 35, IDKey_J = 36, IDKey_K = 37, IDKey_L = 38, IDKey_Semicolon = 39,
  IDKey_Apostrophe = 40, IDKey_Grave = 41, IDKey_LeftShift = 42, IDKey_Backslash = 43,
  IDKey_Z = 44, IDKey_X = 45, IDKey_C = 46, IDKey_V = 47, IDKey_B = 48, IDKey_N = 49,
  IDKey_M = 50, IDKey_Comma = 51, IDKey_Period = 52, IDKey_Slash = 53, IDKey_RightShift = 54,
  IDKey_Multiply = 55, IDKey_LeftAlt = 56, IDKey_Space = 57, IDKey_Capital = 58, IDKey_F1 = 59,
  IDKey_F2 = 60, IDKey_F3 = 61, IDKey_F4 = 62, IDKey_F5 = 63, IDKey_F6 = 64, IDKey_F7 = 65,
  IDKey_F8 = 66, IDKey_F9 = 67, IDKey_F10 = 68, IDKey_Numlock = 69, IDKey_ScrollLock = 70,
  IDKey_Numpad7 = 71, IDKey_Numpad8 = 72, IDKey_Numpad9 = 73, IDKey_Subtract = 74,
  IDKey_Numpad4 = 75, IDKey_Numpad5 = 76, IDKey_Numpad6 = 77, IDKey_Add = 78, IDKey_Numpad1 = 79,
  IDKey_Numpad2 = 80, IDKey_Numpad3 = 81, IDKey_Numpad0 = 82, IDKey_Decimal = 83,
  IDKey_OEM_102 = 86, IDKey_F11 = 87, IDKey_F12 = 88, IDKey_F13 = 100, IDKey_F14 = 101,
  IDKey_F15 = 102, IDKey_Kana = 112, IDKey_Convert = 121, IDKey_NoConvert = 123, IDKey_Yen = 125,
  IDKey_NumpadEquals = 141, IDKey_PrevTrack = 144, IDKey_At = 145, IDKey_Colon = 146,
  IDKey_Underline = 147, IDKey_Kanji = 148, IDKey_Stop = 149, IDKey_Ax = 150,
  IDKey_Unlabeled = 151, IDKey_NextTrack = 153, IDKey_NumpadEnter = 156, IDKey_RightCtrl = 157,
  IDKey_Mute = 160, IDKey_Calculator = 161, IDKey_PlayPause = 162, IDKey_MediaStop = 164,
  IDKey_VolumeDown = 174, IDKey_VolumeUp = 176, IDKey_WebHome = 178, IDKey_NumpadComma = 179,
  IDKey_Divide = 181, IDKey_PrintScreen = 183, IDKey_RightAlt = 184, IDKey_Pause = 197,
  IDKey_Home = 199, IDKey_ArrowUp = 200, IDKey_PageUp = 201, IDKey_ArrowLeft = 203,
  IDKey_ArrowRight = 205, IDKey_End = 207, IDKey_ArrowDown = 208, IDKey_PageDown = 209,
  IDKey_Insert = 210, IDKey_Delete = 211, IDKey_LeftWin = 219, IDKey_RightWin = 220,
  IDKey_AppMenu = 221, IDKey_Power = 222, IDKey_Sleep = 223, IDKey_Wake = 227,
  IDKey_WebSearch = 229, IDKey_WebFavorites = 230, IDKey_WebRefresh = 231, IDKey_WebStop = 232,
  IDKey_WebForward = 233, IDKey_WebBack = 234, IDKey_MyComputer = 235, IDKey_Mail = 236,
  IDKey_MediaSelect = 237, IDKey_Unknown = 255,
};

// Each reader takes one whitespace-delimited word and yields the value of the
// name that equals it exactly; any other word yields the type's default
// (no device, axis 0, no button, IDKey_Unknown), without a message.
std::istream& operator>>(std::istream& in, InputDeviceFlags& value);
std::istream& operator>>(std::istream& in, InputDeviceAxes& value);
std::istream& operator>>(std::istream& in, InputDeviceButtons& value);
std::istream& operator>>(std::istream& in, InputDeviceKeys& value);

// The same readers on a whole argument text.
InputDeviceFlags readInputDeviceFlags(const std::string& text);
InputDeviceAxes readInputDeviceAxes(const std::string& text);
InputDeviceButtons readInputDeviceButtons(const std::string& text);
InputDeviceKeys readInputDeviceKeys(const std::string& text);

// The name of a key value, or null when it has none.
const char* inputDeviceKeyName(int key);

}  // namespace orka::tes2::io
