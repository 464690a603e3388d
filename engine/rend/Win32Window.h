#pragma once
// The program's one top-level window: the surface the device renders into.
// Its procedure keeps the system from moving, sizing or maximising it,
// swallows F10, turns the close command into a quit request and passes every
// message on to the listeners. The newest window is the process's current
// one. Main thread only.
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/rend/IWindow.h"

namespace orka::tes2 {

class Win32Window final : public RefCounted<IWindow> {
 public:
  Win32Window();
  ~Win32Window() override;

  IBase* queryInterface(InterfaceId iid) override;
  bool create(const std::string& title, int width, int height, bool fullscreen, bool hideCursor,
              int iconId) override;
  bool isCreated() override { return m_handle != nullptr; }
  bool hasFocus() override { return m_hasFocus; }
  const std::string& getTitle() override { return m_title; }
  int32_t getReservedA() override { return m_reservedA; }
  int32_t getReservedB() override { return m_reservedB; }
  bool isValid() override { return true; }
  void destroy() override;
  void show(bool shown) override;
  bool isShown() override { return m_shown; }
  void setHideCursor(bool hide) override { m_hideCursor = hide; }
  bool getHideCursor() override { return m_hideCursor; }
  WindowHandle getHandle() override { return m_handle; }
  void addMessageListener(WindowMessageListener listener) override;
  void removeMessageListener(WindowMessageListener listener) override;

  // The window procedure of the current window.
  static intptr_t windowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

 private:
  intptr_t handle(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

  std::vector<WindowMessageListener> m_listeners;
  WindowHandle m_handle = nullptr;
  std::string m_title;
  int32_t m_reservedA = 0;
  int32_t m_reservedB = 0;
  bool m_hasFocus = false;
  bool m_shown = true;
  bool m_hideCursor = false;
};

// The module of the window class.
class IModule;
IModule* createWindowModule();

}  // namespace orka::tes2
