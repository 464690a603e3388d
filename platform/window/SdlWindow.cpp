// Windows and the message pump on SDL2.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/input/InputHub.h"
#include "platform/window/PumpHooks.h"
#include "platform/window/Window.h"
#include "platform/window/WindowPaint.h"

namespace orka::platform {

namespace {

std::map<SDL_Window*, WindowProc>& procs() {
  static std::map<SDL_Window*, WindowProc> map;
  return map;
}
struct HeadlessWindow {
  int width, height;
};
std::map<HeadlessWindow*, WindowProc>& headless() {
  static std::map<HeadlessWindow*, WindowProc> map;
  return map;
}
HeadlessWindow* headlessOf(NativeWindow window) {
  auto* h = static_cast<HeadlessWindow*>(window);
  return window && headless().count(h) ? h : nullptr;
}
bool isSdlWindow(NativeWindow window) { return window && procs().count(static_cast<SDL_Window*>(window)) > 0; }
std::string g_error;
bool g_quitPosted = false;
bool g_dispatching = false;
bool g_defaultRan = false;  // set by defWindowProc, to learn whether a procedure swallowed a command

bool startVideo() {
  // SIGTERM and SIGINT are the program's own quit (installQuitSignals), not SDL's quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // A display named in DISPLAY is asked for first, a few times over a second
  // and a half: a virtual display on a loaded machine once refused a client's
  // first connection, and SDL then went on to the next driver without a word.
  const char* display = SDL_getenv("DISPLAY");
  if (display && *display && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    bool opened = false;
    for (int attempt = 0; attempt < 4 && !opened; ++attempt) {
      if (attempt > 0) SDL_Delay(500);
      opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    if (opened) return true;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    g_error = SDL_GetError();
    return false;
  }
  // When the desktop's display cannot be opened SDL falls back to a display
  // of its own that nobody sees; a client there draws for no one, and its GL
  // context failed later with a reason that hid the display's. Only a driver
  // asked for by name is taken without a screen.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool unseen = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (unseen && !SDL_getenv("SDL_VIDEODRIVER")) {
    g_error = display && *display ? std::string("the display \"") + display + "\" could not be opened"
                                   : std::string("no display is set (DISPLAY)");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

uintptr_t virtualKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + (key - SDLK_F1);
  switch (key) {
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_RETURN: return 0x0D;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL: case SDLK_RCTRL: return 0x11;
    case SDLK_LALT: case SDLK_RALT: return 0x12;
    case SDLK_PAUSE: return 0x13;
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_SPACE: return 0x20;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return 0x2E;
    case SDLK_BACKQUOTE: return 0xC0;
    default: return 0;
  }
}

// The character a key press types that SDL reports only as a key: Backspace,
// Tab, Return, Escape and Ctrl with a letter (1 to 26). SDL's text events leave
// out control characters, so these never come twice. 0 for every other key.
uint32_t controlCharacter(const SDL_Keysym& key) {
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_ALT) != 0;
  if (ctrl && !alt && key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<uint32_t>(key.sym - SDLK_a + 1);
  switch (key.sym) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    default: return 0;
  }
}

intptr_t pointParam(int x, int y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

SDL_Window* windowOf(uint32_t id) {
  SDL_Window* w = SDL_GetWindowFromID(id);
  return w && procs().count(w) ? w : nullptr;
}

void dispatch(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT: {
      SDL_Window* w = windowOf(e.window.windowID);
      if (!w) return;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: sendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          sendMessage(w, WM_ACTIVATE, WA_ACTIVE, 0);
          sendMessage(w, WM_SETFOCUS, 0, 0);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          sendMessage(w, WM_ACTIVATE, WA_INACTIVE, 0);
          sendMessage(w, WM_KILLFOCUS, 0, 0);
          break;
        case SDL_WINDOWEVENT_MAXIMIZED:
          // The window manager already maximised it: undo that when the procedure swallows the command.
          g_defaultRan = false;
          sendMessage(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
          if (!g_defaultRan && isWindow(w)) SDL_RestoreWindow(w);
          break;
        case SDL_WINDOWEVENT_MOVED: sendMessage(w, WM_MOVE, 0, pointParam(e.window.data1, e.window.data2)); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          sendMessage(w, WM_SIZE, 0, pointParam(e.window.data1, e.window.data2));
          break;
        case SDL_WINDOWEVENT_EXPOSED: sendMessage(w, WM_PAINT, 0, 0); break;
        case SDL_WINDOWEVENT_RESTORED: {
          int width = 0, height = 0;
          SDL_GetWindowSize(w, &width, &height);
          sendMessage(w, WM_SIZE, SIZE_RESTORED, pointParam(width, height));
          break;
        }
        case SDL_WINDOWEVENT_MINIMIZED: sendMessage(w, WM_SIZE, SIZE_MINIMIZED, 0); break;
        case SDL_WINDOWEVENT_SHOWN: sendMessage(w, WM_SHOWWINDOW, 1, 0); break;
        case SDL_WINDOWEVENT_HIDDEN: sendMessage(w, WM_SHOWWINDOW, 0, 0); break;
        default: break;
      }
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      SDL_Window* w = windowOf(e.key.windowID);
      if (!w) return;
      const uintptr_t vk = virtualKey(e.key.keysym.sym);
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      const bool down = e.type == SDL_KEYDOWN;
      // As on the platform, F10 and keys held with Alt are system keys.
      const bool system = alt || vk == VK_F10;
      uint32_t lParam = 1u | (static_cast<uint32_t>(sdlScancodeToScanCode(e.key.keysym.scancode) & 0xFF) << 16);
      if (alt) lParam |= 1u << 29;
      if (e.key.repeat) lParam |= 1u << 30;
      if (!down) lParam |= 3u << 30;
      sendMessage(w, down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP), vk,
                  static_cast<intptr_t>(lParam));
      // One character a press; a held Backspace keeps deleting, a held Escape
      // or Return does not step through page after page.
      const uint32_t c = down && isWindow(w) ? controlCharacter(e.key.keysym) : 0;
      if (c && (!e.key.repeat || c == 8)) sendMessage(w, WM_CHAR, c, 1);
      return;
    }
    case SDL_TEXTINPUT: {
      SDL_Window* w = windowOf(e.text.windowID);
      if (!w) return;
      // UTF-8 to code points, one WM_CHAR each.
      const auto* p = reinterpret_cast<const unsigned char*>(e.text.text);
      while (*p) {
        uint32_t c = *p++;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
        for (; extra > 0 && (*p & 0xC0) == 0x80; --extra) c = (c << 6) | (*p++ & 0x3F);
        sendMessage(w, WM_CHAR, c, 1);
      }
      return;
    }
    case SDL_MOUSEMOTION: {
      SDL_Window* w = windowOf(e.motion.windowID);
      if (!w) return;
      sendMessage(w, WM_SETCURSOR, 0, HTCLIENT);
      sendMessage(w, WM_MOUSEMOVE, 0, pointParam(e.motion.x, e.motion.y));
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      SDL_Window* w = windowOf(e.button.windowID);
      if (!w) return;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      uint32_t message = 0;
      if (e.button.button == SDL_BUTTON_LEFT) message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      if (e.button.button == SDL_BUTTON_RIGHT) message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      if (e.button.button == SDL_BUTTON_MIDDLE) message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      if (message) sendMessage(w, message, 0, pointParam(e.button.x, e.button.y));
      return;
    }
    case SDL_MOUSEWHEEL: {
      SDL_Window* w = windowOf(e.wheel.windowID);
      if (!w) return;
      int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      if (notches) sendMessage(w, WM_MOUSEWHEEL, static_cast<uintptr_t>(static_cast<uint16_t>(notches * 120)) << 16, 0);
      return;
    }
    case SDL_QUIT: {
      // The session or the window manager closes the program: every window gets the close message.
      std::map<SDL_Window*, WindowProc> targets = procs();
      for (auto& [w, proc] : targets)
        if (isWindow(w)) sendMessage(w, WM_CLOSE, 0, 0);
      return;
    }
    default: return;
  }
}

// Translates what SDL has queued; the input devices see the same events as they enter the queue.
void dispatchEvents() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (g_dispatching) {
    SDL_PumpEvents();
    return;
  }
  g_dispatching = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) dispatch(e);
  g_dispatching = false;
}

}  // namespace

bool windowSystemAvailable() { return startVideo(); }
const std::string& windowSystemError() { return g_error; }

NativeWindow createWindow(const WindowDesc& desc, WindowProc proc) {
  if (!startVideo()) return nullptr;
  uint32_t flags = SDL_WINDOW_HIDDEN;
  if (desc.popup) flags |= SDL_WINDOW_BORDERLESS;
  if (desc.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  // The OpenGL device draws into the window it is given; without GL a plain window serves.
  SDL_Window* w = SDL_CreateWindow(desc.title.c_str(), desc.x, desc.y, desc.width, desc.height,
                                   flags | SDL_WINDOW_OPENGL);
  if (!w) w = SDL_CreateWindow(desc.title.c_str(), desc.x, desc.y, desc.width, desc.height, flags);
  if (!w) {
    g_error = SDL_GetError();
    return nullptr;
  }
  procs()[w] = proc;
  // From now on reading input also delivers the windows' messages.
  setSdlEventPump(&dispatchEvents);
  return w;
}

NativeWindow createHeadlessWindow(const WindowDesc& desc, WindowProc proc) {
  auto* h = new HeadlessWindow{desc.width, desc.height};
  headless()[h] = proc;
  return h;
}

bool getDesktopSize(int& width, int& height) {
  SDL_DisplayMode mode;
  if (!startVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  width = mode.w;
  height = mode.h;
  return true;
}

void destroyWindow(NativeWindow window) {
  if (HeadlessWindow* h = headlessOf(window)) {
    sendMessage(h, WM_DESTROY, 0, 0);
    sendMessage(h, WM_NCDESTROY, 0, 0);
    headless().erase(h);
    delete h;
    return;
  }
  auto* w = static_cast<SDL_Window*>(window);
  if (!procs().count(w)) return;
  sendMessage(w, WM_DESTROY, 0, 0);
  sendMessage(w, WM_NCDESTROY, 0, 0);
  procs().erase(w);
  SDL_DestroyWindow(w);
  if (procs().empty()) setSdlEventPump(nullptr);
}

bool isWindow(NativeWindow window) { return isSdlWindow(window) || headlessOf(window); }

void showWindow(NativeWindow window, bool show) {
  if (!isSdlWindow(window)) return;
  auto* w = static_cast<SDL_Window*>(window);
  if (show) {
    SDL_ShowWindow(w);
  } else {
    SDL_HideWindow(w);
  }
}

void setForegroundWindow(NativeWindow window) {
  if (!isSdlWindow(window)) return;
  auto* w = static_cast<SDL_Window*>(window);
  SDL_RaiseWindow(w);
  SDL_SetWindowInputFocus(w);
}

bool getWindowPosition(NativeWindow window, int& x, int& y) {
  if (!isSdlWindow(window)) return false;
  SDL_GetWindowPosition(static_cast<SDL_Window*>(window), &x, &y);
  return true;
}

bool resizeWindowBy(NativeWindow window, int widthChange, int heightChange) {
  if (!isSdlWindow(window)) return false;
  auto* w = static_cast<SDL_Window*>(window);
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(w, &x, &y);
  SDL_GetWindowSize(w, &width, &height);
  SDL_SetWindowSize(w, std::max(1, width + widthChange), std::max(1, height + heightChange));
  // Some window managers move a window that changes size: put it back.
  SDL_SetWindowPosition(w, x, y);
  return true;
}

bool getClientSize(NativeWindow window, int& width, int& height) {
  if (HeadlessWindow* h = headlessOf(window)) {
    width = h->width;
    height = h->height;
    return true;
  }
  if (!isSdlWindow(window)) return false;
  SDL_GetWindowSize(static_cast<SDL_Window*>(window), &width, &height);
  return true;
}

bool getPointerInWindow(NativeWindow window, int& x, int& y) {
  if (!isSdlWindow(window) || SDL_GetMouseFocus() != static_cast<SDL_Window*>(window)) return false;
  SDL_GetMouseState(&x, &y);
  return true;
}

void setCursorHidden(bool hidden) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
}

bool setKeyboardGrab(NativeWindow window, bool grab) {
  if (!isSdlWindow(window)) return false;
  SDL_SetWindowKeyboardGrab(static_cast<SDL_Window*>(window), grab ? SDL_TRUE : SDL_FALSE);
  return true;
}

bool hasKeyboardGrab(NativeWindow window) {
  return isSdlWindow(window) && SDL_GetWindowKeyboardGrab(static_cast<SDL_Window*>(window)) == SDL_TRUE;
}

bool setWindowGamma(NativeWindow window, float gamma) {
  if (!isSdlWindow(window)) {
    g_error = "no display window";
    return false;
  }
  if (!(gamma > 0.0f)) {
    g_error = "gamma not above 0";
    return false;
  }
  Uint16 ramp[256];
  SDL_CalculateGammaRamp(1.0f / gamma, ramp);
  if (SDL_SetWindowGammaRamp(static_cast<SDL_Window*>(window), ramp, ramp, ramp) == 0) return true;
  g_error = SDL_GetError();
  return false;
}

int getSystemMetric(int) { return 0; }

intptr_t defWindowProc(NativeWindow window, uint32_t message, uintptr_t wParam, intptr_t) {
  g_defaultRan = true;
  if (message == WM_CLOSE && headlessOf(window)) {
    destroyWindow(window);
    return 0;
  }
  if (!isSdlWindow(window)) return 0;
  auto* w = static_cast<SDL_Window*>(window);
  switch (message) {
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: sendMessage(window, WM_CLOSE, 0, 0); break;
        case SC_MAXIMIZE: SDL_MaximizeWindow(w); break;
        case SC_MINIMIZE: SDL_MinimizeWindow(w); break;
        case SC_RESTORE: SDL_RestoreWindow(w); break;
        default: break;
      }
      return 0;
    case WM_CLOSE: destroyWindow(window); return 0;
    case WM_NCHITTEST: return HTCLIENT;
    default: return 0;
  }
}

intptr_t sendMessage(NativeWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (HeadlessWindow* h = headlessOf(window)) {
    WindowProc proc = headless()[h];
    return proc ? proc(window, message, wParam, lParam) : 0;
  }
  auto found = procs().find(static_cast<SDL_Window*>(window));
  if (found == procs().end() || !found->second) return 0;
  return found->second(window, message, wParam, lParam);
}

void postQuitMessage() { g_quitPosted = true; }

void sendToHeadlessWindows(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  std::map<HeadlessWindow*, WindowProc> targets = headless();
  for (auto& [h, proc] : targets)
    if (isWindow(h) && proc) proc(h, message, wParam, lParam);
}

bool pumpMessages() {
  if (takeQuitSignal()) g_quitPosted = true;
  dispatchEvents();
  pollTerminalInput();
  if (!g_quitPosted) return true;
  g_quitPosted = false;
  // Copied first: a procedure may destroy windows while it handles the message.
  std::map<SDL_Window*, WindowProc> targets = procs();
  for (auto& [w, proc] : targets) {
    if (isWindow(w) && proc) proc(w, WM_QUIT, 0, 0);
  }
  std::map<HeadlessWindow*, WindowProc> quiet = headless();
  for (auto& [h, proc] : quiet) {
    if (isWindow(h) && proc) proc(h, WM_QUIT, 0, 0);
  }
  return false;
}

bool fillWindow(NativeWindow window, uint8_t red, uint8_t green, uint8_t blue) {
  if (!isSdlWindow(window)) return false;
  auto* w = static_cast<SDL_Window*>(window);
  SDL_Surface* surface = SDL_GetWindowSurface(w);
  if (!surface) return false;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, red, green, blue));
  return SDL_UpdateWindowSurface(w) == 0;
}

}  // namespace orka::platform
