#pragma once
// What the GUI learns about input, and the events the node tree raises itself.
#include <cstdint>

namespace orka::glyx {

enum EventType : int32_t {
  NoEvent = 0,
  ButtonPress = 1,
  ButtonRelease = 2,
  ButtonReleaseOutside = 3,
  UnicodePress = 4,
  UnicodeRelease = 5,
  UnicodeReleaseOutside = 6,
  GainFocus = 7,
  LostFocus = 8,
  PointerIn = 9,
  PointerOut = 10,
  PointerMove = 11,
  PointerMoveOut = 12,
  PreShow = 13,
  PostShow = 14,
  PreHide = 15,
  PostHide = 16,
  PreWaitShow = 17,
  PreWaitHide = 18,
  Quit = 19,
  Disable = 20,
  Enable = 21,
  Update = 22,
};

enum Button : int32_t {
  NoButton = 0,
  Select = 1,
  Cancel = 2,
  Back = 3,
  Edit = 4,
  Leftwards = 5,
  Upwards = 6,
  Rightwards = 7,
  Downwards = 8,
  Home = 9,
  End = 10,
  PageUp = 11,
  PageDown = 12,
  Insert = 13,
  Delete = 14,
  Backspace = 15,
  Tab = 16,
  Start = 17,
  Enter = 18,
  ScrollUp = 19,
  ScrollDown = 20,
};

struct EventRecord {
  int32_t kind = NoEvent;
  int32_t inputIndex = 0;  // 1 to 4 from the input binding, 0 for the GUI's own events
  float value = 0;         // button, character or time step
  float repeatCount = 0;   // 1 for a first press, 0 for releases and state events
  int32_t reserved = 0;
};

// Table names; none outside the tables.
const char* nameOfEventType(int value);
const char* nameOfButton(int value);

}  // namespace orka::glyx
