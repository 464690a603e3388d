#pragma once
// The virtual device set: a keyboard, a mouse and any number of game
// controllers driven by calls instead of hardware. Tests use it to play input,
// and programs without a window (the dedicated server) run on it with no input.
#include "platform/input/InputHub.h"

namespace orka::platform {

class VirtualInput : public InputHub {
 public:
  VirtualInput();

  // Forgets controllers, key and button states and injected faults; gives the
  // virtual window the focus again.
  void reset();

  // The virtual program window; it has the focus unless setFocus(false).
  WindowHandle window() const;
  void setFocus(bool focused);

  void pressKey(int scanCode) { keyEvent(scanCode, true); }
  void releaseKey(int scanCode) { keyEvent(scanCode, false); }
  void moveMouse(int dx, int dy, int wheel) { mouseMotion(dx, dy, wheel); }
  void setMouseButton(int button, bool down) { mouseButton(button, down); }
  void setMouseCaps(uint32_t axes, uint32_t buttons);

  // Attaches a controller after the others; returns its position.
  int addController(const ControllerLayout& layout);
  void unplugController(int index);
  // Raw position -32768..32767 of an axis slot (X, Y, Z, Rx, Ry, Rz, slider 0, slider 1).
  void setControllerAxis(int index, int slot, int32_t value);
  void setControllerButton(int index, int button, bool down);
  // Hundredths of a degree, or 0xFFFFFFFF for centred.
  void setControllerPov(int index, int hat, uint32_t value);

  // Makes every createInputSystem answer this code (DI_OK: work normally).
  void failCreate(InputResult result) { m_createResult = result; }
  void refuseBufferSize(bool refuse) { m_refuseBufferSize = refuse; }
  // Every acquired device loses its acquisition, as when another program takes it.
  void loseAll();
  void advanceTime(uint32_t milliseconds) { m_time += milliseconds; }

  // InputHub
  WindowHandle focusWindow() override;
  std::vector<uint32_t> attachedControllers() override;
  PhysicalDevice* openController(uint32_t instance) override;
  uint32_t timeStamp() override { return m_time; }
  InputResult createResult() override { return m_createResult; }
  bool bufferSizeRefused() override { return m_refuseBufferSize; }

 private:
  PhysicalDevice* controllerAt(int index);

  // Controllers are never freed: created devices may still point at them.
  std::vector<std::unique_ptr<PhysicalDevice>> m_controllers;
  std::vector<PhysicalDevice*> m_attached;
  bool m_focused = true;
  InputResult m_createResult = DI_OK;
  bool m_refuseBufferSize = false;
  uint32_t m_time = 0;
};

// The process-wide virtual device set.
VirtualInput& virtualInput();

}  // namespace orka::platform
