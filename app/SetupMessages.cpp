// The application's side of the window messages: the pump that turns a close
// or quit into the quit request, restores a lost full-screen display, and the
// listener that notes restores and key presses and files typed characters
// into the ring.
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/StringUtil.h"
#include "engine/io/IInputDevice.h"
#include "engine/io/IoGlobals.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/IWindow.h"
#include "platform/window/Window.h"

namespace orka::ks {

namespace pw = orka::platform;

namespace {

bool g_restorePending = false;

constexpr uint32_t c_activateApp = 0x001C;

bool isShownSize(uintptr_t sizeType) { return sizeType != pw::SIZE_MINIMIZED && sizeType != pw::SIZE_MAXHIDE; }

bool isRestoreMessage(uint32_t message, uintptr_t wParam) {
  switch (message) {
    case pw::WM_PAINT: return true;
    case c_activateApp:
    case pw::WM_ACTIVATE: return wParam != 0;
    case pw::WM_SIZE: return isShownSize(wParam);
    default: return false;
  }
}

}  // namespace

intptr_t applicationWindowMessage(tes2::WindowHandle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (Setup* setup = app()) setup->handleWindowMessage(message, wParam, lParam);
  return 0;
}

void Setup::handleWindowMessage(uint32_t message, uintptr_t wParam, intptr_t) {
  if (display && display->fullScreen && displayActive && isRestoreMessage(message, wParam)) g_restorePending = true;
  const bool close = message == pw::WM_CLOSE || message == pw::WM_DESTROY ||
                     (message == pw::WM_SYSCOMMAND && (wParam & 0xFFF0) == pw::SC_CLOSE);
  if (close) {
    quitWithoutEndScript = true;
    if (display) display->setDisplayLost(true);
    quitRequested = true;
    return;
  }
  switch (message) {
    case pw::WM_QUIT: quitRequested = true; break;
    case pw::WM_SIZE:
      if (isShownSize(wParam)) windowRestored |= 1;
      break;
    case pw::WM_SETFOCUS: windowRestored |= 1; break;
    // Typed code points as code page 1252 bytes; one the page lacks is dropped.
    case pw::WM_CHAR: {
      const int byte = wParam < 256 ? static_cast<int>(wParam) : tes2::codePage1252Byte(static_cast<char32_t>(wParam));
      if (byte >= 0) keyCharacterQueue.push(static_cast<uint8_t>(byte));
      break;
    }
    case pw::WM_KEYDOWN:
      if (wParam == pw::VK_HOME || wParam == pw::VK_END) menuEditKeys.push(static_cast<uint8_t>(wParam));
      GameDisplay::setMovieSkipKeyPressed(true);
      break;
    case pw::WM_SYSKEYDOWN: GameDisplay::setMovieSkipKeyPressed(true); break;
    default: break;
  }
}

void Setup::pumpMessages() {
  const bool signalled = pw::quitSignalPending();
  if (!pw::pumpMessages()) {
    quitRequested = true;
    quitSignalled = quitSignalled || signalled;
  }
  // The listener's flag counts where the pump's own would have been set.
  const bool restore = g_restorePending || ((windowRestored & 1) && display && display->fullScreen && displayActive);
  g_restorePending = false;
  windowRestored &= ~1;
  if (!restore || quitRequested || !display || !display->displayLost) return;
  if (window) window->show(true);
  if (tes2::gRenderer) tes2::gRenderer->restoreDevice(true);
  display->setDisplayLost(false);
}

}  // namespace orka::ks
