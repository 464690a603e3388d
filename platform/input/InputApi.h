#pragma once
// Our stand-in for the buffered device input interface that the engine's input
// devices are written against: an input system that enumerates and creates
// devices (system keyboard, system mouse, game controllers), and devices with
// data formats, buffered events, axis ranges, cooperative levels, acquisition,
// polling and immediate state. Result codes keep the platform's numeric values.
// Backends: SDL2 (a real window) and a virtual device set (tests, headless runs).
// Main thread only.
#include <cstdint>
#include <functional>

namespace orka::platform {

using InputResult = int32_t;
inline bool inputFailed(InputResult r) { return r < 0; }

constexpr InputResult DI_OK = 0;
constexpr InputResult DI_NOEFFECT = 1;        // already acquired / nothing to do
constexpr InputResult DI_BUFFEROVERFLOW = 1;  // events were lost since the last read
constexpr InputResult DI_POLLEDDEVICE = 2;
constexpr InputResult DIERR_OTHERAPPHASPRIO = static_cast<int32_t>(0x80070005);
constexpr InputResult DIERR_NOTACQUIRED = static_cast<int32_t>(0x8007000C);
constexpr InputResult E_OUTOFMEMORY = static_cast<int32_t>(0x8007000E);
constexpr InputResult DIERR_NOTINITIALIZED = static_cast<int32_t>(0x80070015);
constexpr InputResult DIERR_INPUTLOST = static_cast<int32_t>(0x8007001E);
constexpr InputResult E_INVALIDARG = static_cast<int32_t>(0x80070057);
constexpr InputResult DIERR_OLDDIRECTINPUTVERSION = static_cast<int32_t>(0x8007047E);
constexpr InputResult DIERR_BETADIRECTINPUTVERSION = static_cast<int32_t>(0x80070481);
constexpr InputResult DIERR_DEVICENOTREG = static_cast<int32_t>(0x80040154);
constexpr InputResult DIERR_ACQUIRED = static_cast<int32_t>(0x800700AA);  // not while acquired
constexpr InputResult DIERR_NOTBUFFERED = static_cast<int32_t>(0x80040207);
constexpr InputResult DIERR_UNSUPPORTED = static_cast<int32_t>(0x80004001);
constexpr InputResult E_FAIL = static_cast<int32_t>(0x80004005);

constexpr uint32_t c_inputVersion = 0x0800;

// Cooperative level flags.
constexpr uint32_t DISCL_EXCLUSIVE = 0x01;
constexpr uint32_t DISCL_NONEXCLUSIVE = 0x02;
constexpr uint32_t DISCL_FOREGROUND = 0x04;
constexpr uint32_t DISCL_BACKGROUND = 0x08;
constexpr uint32_t DISCL_NOWINKEY = 0x10;

// An opaque window of the platform's window layer (null: no window).
using WindowHandle = void*;

enum class DeviceKind : uint32_t { SysKeyboard = 1, SysMouse = 2, GameController = 3 };

// Names one device: the system keyboard or mouse, or a game controller instance.
struct DeviceInstance {
  DeviceKind kind = DeviceKind::SysKeyboard;
  uint32_t instance = 0;
};
constexpr DeviceInstance GUID_SysKeyboard{DeviceKind::SysKeyboard, 0};
constexpr DeviceInstance GUID_SysMouse{DeviceKind::SysMouse, 0};

enum class DataFormat : uint32_t { Keyboard = 1, Mouse2 = 2, Joystick2 = 3 };

// Immediate state of the mouse: relative motion since the last read, buttons.
struct MouseState2 {
  int32_t x = 0, y = 0, z = 0;
  uint8_t buttons[8] = {};
};
static_assert(sizeof(MouseState2) == 20);

// Immediate state of a game controller. Hats read hundredths of a degree
// clockwise from ahead, 0xFFFFFFFF when centred.
struct JoystickState2 {
  int32_t x = 0, y = 0, z = 0, rx = 0, ry = 0, rz = 0;
  int32_t sliders[2] = {};
  uint32_t povs[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  uint8_t buttons[128] = {};
  int32_t extended[24] = {};  // velocities and forces: never filled
};
static_assert(sizeof(JoystickState2) == 272);

constexpr uint32_t c_keyboardStateSize = 256;

// Buffered event offsets of the formats.
constexpr uint32_t DIMOFS_X = 0, DIMOFS_Y = 4, DIMOFS_Z = 8;
constexpr uint32_t DIMOFS_BUTTON0 = 12;
constexpr uint32_t DIJOFS_X = 0, DIJOFS_Y = 4, DIJOFS_Z = 8, DIJOFS_RX = 12, DIJOFS_RY = 16,
                   DIJOFS_RZ = 20;
constexpr uint32_t DIJOFS_SLIDER(int n) { return 24 + 4 * n; }
constexpr uint32_t DIJOFS_POV(int n) { return 32 + 4 * n; }
constexpr uint32_t DIJOFS_BUTTON(int n) { return 48 + n; }

// One buffered event: which control (offset in the data format), its new
// value (0x80 bit for buttons and keys, motion for mouse axes, position for
// controller axes, hat reading), a millisecond time stamp and a sequence number.
struct DeviceEvent {
  uint32_t offset = 0;
  uint32_t data = 0;
  uint32_t timeStamp = 0;
  uint32_t sequence = 0;
  uint32_t appData = 0;
};
constexpr uint32_t c_deviceEventSize = 20;

struct DeviceCaps {
  uint32_t axes = 0;
  uint32_t buttons = 0;
  uint32_t povs = 0;
};

enum class AxisType : uint32_t { X, Y, Z, Rx, Ry, Rz, Slider };

struct DeviceObject {
  AxisType type = AxisType::X;
  uint32_t id = 0;      // for setRange
  uint32_t offset = 0;  // in the Joystick2 format
};

// A created device. Every call answers a result code.
class InputDevice8 {
 public:
  virtual ~InputDevice8() = default;
  virtual InputResult setDataFormat(DataFormat format) = 0;
  // Buffered mode: how many events the device keeps between reads (0: none).
  virtual InputResult setBufferSize(uint32_t events) = 0;
  // The range that an axis object reports (default 0 to 65535).
  virtual InputResult setRange(uint32_t objectId, int32_t minimum, int32_t maximum) = 0;
  virtual InputResult setCooperativeLevel(WindowHandle window, uint32_t flags) = 0;
  virtual InputResult getCapabilities(DeviceCaps& caps) = 0;
  // Calls back for every axis object; the callback answers false to stop.
  virtual InputResult enumAxes(const std::function<bool(const DeviceObject&)>& callback) = 0;
  // DI_OK when it became acquired, DI_NOEFFECT when it already was.
  virtual InputResult acquire() = 0;
  virtual InputResult unacquire() = 0;
  virtual InputResult poll() = 0;
  // Copies the immediate state in the device's data format; size must match it.
  virtual InputResult getDeviceState(uint32_t size, void* state) = 0;
  // Takes up to count buffered events, oldest first; count becomes the number taken.
  virtual InputResult getDeviceData(uint32_t eventSize, DeviceEvent* events, uint32_t& count) = 0;
};

// The input system object; every device user creates its own.
class InputSystem {
 public:
  virtual ~InputSystem() = default;
  virtual InputResult createDevice(const DeviceInstance& instance, InputDevice8*& device) = 0;
  // Calls back for every attached game controller in enumeration order; the
  // callback answers false to stop.
  virtual InputResult enumGameControllers(
      const std::function<bool(const DeviceInstance&)>& callback) = 0;
};

// Creates an input system on the active backend.
InputResult createInputSystem(uint32_t version, InputSystem*& system);

// The window that has the keyboard focus now (null when none).
WindowHandle getFocusWindow();

enum class InputBackend { Auto, Sdl, Virtual };
// Auto uses SDL when its video part is running (a window exists) and the
// virtual device set otherwise, so programs without a display need no SDL.
// Sdl falls back to the virtual set when SDL cannot start.
void setInputBackend(InputBackend backend);
// The backend in use (resolves Auto on first use).
InputBackend getActiveInputBackend();

}  // namespace orka::platform
