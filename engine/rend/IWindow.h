#pragma once
// The program's one top-level window.
#include <cstdint>
#include <string>

#include "engine/core/IBase.h"

namespace orka::tes2 {

constexpr InterfaceId IID_IWindow = 500025;
constexpr InterfaceId IID_IWindowAlt = 0x8c32c2fd;
constexpr ClassId CLSID_Win32Window = 0x474b54fe;

using WindowHandle = void*;
// (window handle, message, wParam, lParam); results are ignored.
using WindowMessageListener = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

class IWindow : public IBase {
 public:
  virtual bool create(const std::string& title, int width, int height, bool fullscreen, bool hideCursor,
                      int iconId) = 0;
  virtual bool isCreated() = 0;
  virtual bool hasFocus() = 0;
  virtual const std::string& getTitle() = 0;
  virtual int32_t getReservedA() = 0;
  virtual int32_t getReservedB() = 0;
  virtual bool isValid() = 0;
  virtual void destroy() = 0;
  virtual void show(bool shown) = 0;
  virtual bool isShown() = 0;
  virtual void setHideCursor(bool hide) = 0;
  virtual bool getHideCursor() = 0;
  virtual WindowHandle getHandle() = 0;
  // The same function may be added twice; remove takes out every entry of it.
  virtual void addMessageListener(WindowMessageListener listener) = 0;
  virtual void removeMessageListener(WindowMessageListener listener) = 0;
};

}  // namespace orka::tes2
