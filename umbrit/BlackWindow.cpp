#include "umbrit/BlackWindow.h"

#include <cstdlib>

#include "platform/window/WindowPaint.h"

namespace orka::umbrit {

namespace {

intptr_t blackWindowProc(platform::NativeWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case platform::WM_PAINT: platform::fillWindow(window, 0, 0, 0); return 0;
    // It stays until the restarter ends.
    case platform::WM_CLOSE: return 0;
    default: return platform::defWindowProc(window, message, wParam, lParam);
  }
}

bool displayNamed() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

BlackWindow::BlackWindow() {
  int width = 0, height = 0;
  if (!displayNamed() || !platform::getDesktopSize(width, height)) return;
  platform::WindowDesc desc;
  desc.title = "ksblack";
  desc.width = width;
  desc.height = height;
  desc.popup = true;
  desc.topmost = true;
  m_window = platform::createWindow(desc, &blackWindowProc);
  if (!m_window) return;
  platform::showWindow(m_window, true);
  platform::setForegroundWindow(m_window);
  platform::setCursorHidden(true);
  platform::fillWindow(m_window, 0, 0, 0);
}

BlackWindow::~BlackWindow() {
  if (m_window) platform::destroyWindow(m_window);
}

void BlackWindow::pump() {
  if (m_window) platform::pumpMessages();
}

}  // namespace orka::umbrit
