#pragma once
// The input devices (keyboard, mouse, game controllers) and their manager, as
// control maps, menus and the sampler see them. Devices are addressed by their
// device bit (InputDeviceFlags). Implementations live in engine/input.
#include <cstdint>

#include "engine/core/IBase.h"

namespace orka::tes2::io {

constexpr InterfaceId IID_IInputDeviceManager = 0x547701fe;
constexpr InterfaceId IID_IInputDevice = 0xd01ceafb;
constexpr InterfaceId IID_IKeyboardDevice = 0xed83ddfa;
constexpr InterfaceId IID_IAxisDevice = 0x5c6228fe;
constexpr ClassId CLSID_InputDeviceManagerDX8 = 0x072ed200;
constexpr ClassId CLSID_InputDeviceManagerNull = 0xb89556fc;

enum InputDeviceType : int32_t {
  IDTMouse = 1,
  IDTGameController = 2,
  IDTKeyboard = 3,
};

class IInputDevice : public IBase {
 public:
  virtual int getType() = 0;
  // Non-exclusive or exclusive, always foreground, for the focused window.
  virtual bool setCooperativeLevel(bool nonExclusive) = 0;
  virtual bool isNonExclusive() = 0;
  // False only when the device was never created.
  virtual bool acquire() = 0;
  virtual bool unacquire() = 0;
  // Brings the device's state up to date; elapsed is the time it covers.
  virtual void update(float elapsedSeconds) = 0;
  virtual bool isAcquired() = 0;
};

class IKeyboardDevice : public IInputDevice {
 public:
  virtual bool isKeyDown(int key) = 0;
  virtual bool wasKeyPressed(int key) = 0;
  virtual bool wasKeyReleased(int key) = 0;
  virtual bool init() = 0;
};

// Mice and game controllers. Out-of-range axes answer 0.0 and ignore setters.
class IAxisDevice : public IInputDevice {
 public:
  virtual int getNumAxes() = 0;
  virtual float getAxis(int axis, bool asRate) = 0;
  virtual void setInvertAxis(int axis, bool invert) = 0;
  virtual bool getInvertAxis(int axis) = 0;
  virtual void setAxisScale(int axis, float scale) = 0;
  virtual float getAxisScale(int axis) = 0;
  virtual void setAxisOffset(int axis, float offset) = 0;
  virtual float getAxisOffset(int axis) = 0;
  virtual int getNumButtons() = 0;
  virtual bool isButtonDown(uint32_t mask) = 0;
  virtual bool wasButtonPressed(uint32_t mask) = 0;
  virtual bool wasButtonReleased(uint32_t mask) = 0;
};

class IMouseDevice : public IAxisDevice {
 public:
  virtual bool init() = 0;
};

// Reached from an IAxisDevice whose getType is IDTGameController.
class IGameControllerDevice : public IAxisDevice {
 public:
  virtual int getNumPovs() = 0;
  // Hundredths of a degree clockwise from ahead, or -1 when centred or no such hat.
  virtual int getPov(int hat) = 0;
  virtual bool reservedFlag() = 0;
  virtual bool init(int controllerIndex) = 0;
  virtual int getReservedIndex() = 0;
};

class IInputDeviceManager : public IBase {
 public:
  // Creates the requested devices; when not all could be created, writes the
  // mask of those created into flags and returns false.
  virtual bool init(int& flags) = 0;
  // The device registered under exactly that bit (no reference added), or null.
  virtual IInputDevice* getDevice(int deviceBit) = 0;
  virtual int getDeviceMask() = 0;
  virtual bool acquire(int mask) = 0;
  virtual bool unacquire(int mask) = 0;
  virtual void update(float elapsedSeconds) = 0;
  virtual int getCreatedMask() = 0;
};

}  // namespace orka::tes2::io
