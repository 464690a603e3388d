#include "engine/rend/Win32Window.h"

#include "engine/core/ModuleBase.h"
#include "engine/rend/AppServices.h"
#include "platform/window/Window.h"

namespace orka::tes2 {

namespace pw = orka::platform;

namespace {
Win32Window* g_currentWindow = nullptr;
}

Win32Window::Win32Window() { g_currentWindow = this; }

Win32Window::~Win32Window() {
  if (m_handle) {
    pw::showWindow(m_handle, false);
    pw::postQuitMessage();
    WindowHandle handle = m_handle;
    m_handle = nullptr;
    pw::destroyWindow(handle);
  }
  if (g_currentWindow == this) g_currentWindow = nullptr;
}

IBase* Win32Window::queryInterface(InterfaceId iid) {
  return (iid == IID_IBase || iid == IID_IWindow || iid == IID_IWindowAlt) ? this : nullptr;
}

// The system's foreground-lock setting is not touched: the platform has none to change.
bool Win32Window::create(const std::string& title, int width, int height, bool fullscreen, bool hideCursor, int) {
  if (m_handle) destroy();
  m_hideCursor = hideCursor;
  m_title = title;
  pw::WindowDesc desc;
  desc.title = title;
  if (fullscreen) {
    desc.popup = desc.topmost = true;
    desc.width = width;
    desc.height = height;
  } else {
    // Outer size = client + frames; the platform's frames belong to the window manager.
    desc.x = desc.y = 50;
    desc.width = width;
    desc.height = height;
  }
  if (gNoDisplay) {
    // Nothing to show and no one to take the focus away.
    m_handle = pw::createHeadlessWindow(desc, &Win32Window::windowProc);
    m_hasFocus = true;
    return true;
  }
  m_handle = pw::createWindow(desc, &Win32Window::windowProc);
  if (!m_handle) return false;
  if (hideCursor) pw::setCursorHidden(true);
  pw::showWindow(m_handle, true);
  pw::setForegroundWindow(m_handle);
  return true;
}

void Win32Window::destroy() {
  if (!m_handle) return;
  pw::postQuitMessage();
  WindowHandle handle = m_handle;
  pw::destroyWindow(handle);
  m_handle = nullptr;
}

void Win32Window::show(bool shown) {
  m_shown = shown;
  if (!m_handle) return;
  pw::showWindow(m_handle, shown);
  if (shown) pw::setForegroundWindow(m_handle);
}

void Win32Window::addMessageListener(WindowMessageListener listener) { m_listeners.push_back(listener); }

void Win32Window::removeMessageListener(WindowMessageListener listener) { std::erase(m_listeners, listener); }

intptr_t Win32Window::windowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!window || !g_currentWindow) return 0;
  return g_currentWindow->handle(window, message, wParam, lParam);
}

intptr_t Win32Window::handle(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  bool useDefault = false;
  switch (message) {
    case pw::WM_NCHITTEST: return pw::HTCLIENT;
    case pw::WM_SETCURSOR:
      if (m_hideCursor) pw::setCursorHidden(true);
      break;
    case pw::WM_SETFOCUS:
      m_hasFocus = true;
      useDefault = true;
      break;
    case pw::WM_KILLFOCUS:
      m_hasFocus = false;
      useDefault = true;
      break;
    case pw::WM_CLOSE: break;
    case pw::WM_DESTROY:
    case pw::WM_NCDESTROY: pw::postQuitMessage(); break;
    case pw::WM_QUIT: setup().setQuit(true); break;
    case pw::WM_COMMAND:
      if ((wParam & 0xFFFF) == pw::IDCANCEL) destroy();
      break;
    case pw::WM_SYSKEYDOWN: useDefault = wParam != pw::VK_F10; break;
    case pw::WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case pw::SC_SIZE:
        case pw::SC_MOVE:
        case pw::SC_MAXIMIZE:
        case pw::SC_MONITORPOWER: break;
        case pw::SC_CLOSE: pw::postQuitMessage(); break;
        default: useDefault = true; break;
      }
      break;
    default: useDefault = true; break;
  }
  // A copy: a listener may add or remove listeners while it runs.
  const std::vector<WindowMessageListener> listeners = m_listeners;
  for (WindowMessageListener listener : listeners) listener(window, message, wParam, lParam);
  return useDefault ? pw::defWindowProc(window, message, wParam, lParam) : 0;
}

namespace {
class WindowModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override {
    list.push_back({CLSID_Win32Window, "orka.tes2.rend.Window.Win32", &createObject<Win32Window>});
  }
};
}  // namespace

IModule* createWindowModule() { return new WindowModule(); }

}  // namespace orka::tes2
