#pragma once
// A borderless black window over the whole screen, the cursor hidden; nothing
// without a display.
#include "platform/window/Window.h"

namespace orka::umbrit {

class BlackWindow {
 public:
  BlackWindow();
  ~BlackWindow();
  BlackWindow(const BlackWindow&) = delete;
  BlackWindow& operator=(const BlackWindow&) = delete;

  bool isOpen() const { return m_window != nullptr; }
  // Delivers the waiting window messages (repaints).
  void pump();

 private:
  platform::NativeWindow m_window = nullptr;
};

}  // namespace orka::umbrit
