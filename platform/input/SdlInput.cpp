// The SDL backend: SDL's keyboard, mouse and joystick events, watched as they
// enter SDL's queue (the window layer still gets every event), feed the hub.
#include <SDL.h>

#include <map>

#include "platform/input/InputHub.h"

namespace orka::platform {

namespace {

uint32_t hatToPov(uint8_t hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return 0xFFFFFFFFu;
  }
}

int sdlButtonToIndex(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return button <= 8 ? button - 1 : -1;
  }
}

EventPump g_eventPump = nullptr;

struct OpenController {
  std::unique_ptr<PhysicalDevice> device;
  SDL_Joystick* joystick = nullptr;
};

bool g_captureWanted = false;
bool g_pointerFree = false;

void applyPointerCapture() {
  // Refused without a window: fine.
  SDL_SetRelativeMouseMode(g_captureWanted && !g_pointerFree ? SDL_TRUE : SDL_FALSE);
  if (g_pointerFree) SDL_ShowCursor(SDL_DISABLE);
}

class SdlInputHub : public InputHub {
 public:
  SdlInputHub() {
    m_focus = SDL_GetKeyboardFocus();
    SDL_AddEventWatch(&SdlInputHub::watch, this);
  }

  ~SdlInputHub() override {
    SDL_DelEventWatch(&SdlInputHub::watch, this);
    for (auto& [id, c] : m_controllers) {
      if (c.joystick) SDL_JoystickClose(c.joystick);
    }
  }

  void pump() override {
    if (g_eventPump) {
      g_eventPump();
    } else {
      SDL_PumpEvents();
    }
  }

  WindowHandle focusWindow() override {
    if (SDL_Window* focused = SDL_GetKeyboardFocus()) return focused;
    return m_focus;
  }

  std::vector<uint32_t> attachedControllers() override {
    std::vector<uint32_t> out;
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return out;
    int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
      SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
      if (id >= 0) out.push_back(static_cast<uint32_t>(id));
    }
    return out;
  }

  PhysicalDevice* openController(uint32_t instance) override {
    auto found = m_controllers.find(instance);
    if (found != m_controllers.end() && found->second.device->attached) {
      return found->second.device.get();
    }
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return nullptr;
    int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
      if (static_cast<uint32_t>(SDL_JoystickGetDeviceInstanceID(i)) != instance) continue;
      SDL_Joystick* joystick = SDL_JoystickOpen(i);
      if (!joystick) return nullptr;
      // A controller opened again after unplugging keeps its old record alive
      // for the devices that still point at it.
      if (found != m_controllers.end()) m_retired.push_back(std::move(found->second.device));
      OpenController& c = m_controllers[instance];
      c.joystick = joystick;
      c.device = std::make_unique<PhysicalDevice>();
      PhysicalDevice& d = *c.device;
      d.kind = DeviceKind::GameController;
      d.instance = instance;
      int axes = SDL_JoystickNumAxes(joystick);
      for (int slot = 0; slot < c_controllerAxisSlots; ++slot) {
        d.layout.axisPresent[slot] = slot < axes;
        if (slot < axes) d.axes[slot] = SDL_JoystickGetAxis(joystick, slot);
      }
      int buttons = SDL_JoystickNumButtons(joystick);
      d.layout.buttons = static_cast<uint32_t>(buttons < 0 ? 0 : std::min(buttons, c_controllerMaxButtons));
      int hats = SDL_JoystickNumHats(joystick);
      d.layout.povs = static_cast<uint32_t>(hats < 0 ? 0 : std::min(hats, c_controllerMaxPovs));
      for (uint32_t b = 0; b < d.layout.buttons; ++b) {
        d.keys[b] = SDL_JoystickGetButton(joystick, static_cast<int>(b)) ? 0x80 : 0;
      }
      for (uint32_t h = 0; h < d.layout.povs; ++h) {
        d.povs[h] = hatToPov(SDL_JoystickGetHat(joystick, static_cast<int>(h)));
      }
      return &d;
    }
    return nullptr;
  }

  uint32_t timeStamp() override { return SDL_GetTicks(); }

  void exclusiveMouse(bool captured) override {
    g_captureWanted = captured;
    applyPointerCapture();
  }

 private:
  static int SDLCALL watch(void* self, SDL_Event* event) {
    static_cast<SdlInputHub*>(self)->handle(*event);
    return 0;
  }

  PhysicalDevice* controller(SDL_JoystickID id) {
    auto found = m_controllers.find(static_cast<uint32_t>(id));
    return found == m_controllers.end() ? nullptr : found->second.device.get();
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (!e.key.repeat) keyEvent(sdlScancodeToScanCode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) mouseMotion(e.motion.xrel, e.motion.yrel, 0);
        break;
      case SDL_MOUSEWHEEL: {
        int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        if (notches) mouseMotion(0, 0, notches * 120);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID) {
          mouseButton(sdlButtonToIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
      case SDL_JOYAXISMOTION:
        if (PhysicalDevice* c = controller(e.jaxis.which)) controllerAxis(*c, e.jaxis.axis, e.jaxis.value);
        break;
      case SDL_JOYBUTTONDOWN:
      case SDL_JOYBUTTONUP:
        if (PhysicalDevice* c = controller(e.jbutton.which)) {
          controllerButton(*c, e.jbutton.button, e.type == SDL_JOYBUTTONDOWN);
        }
        break;
      case SDL_JOYHATMOTION:
        if (PhysicalDevice* c = controller(e.jhat.which)) controllerPov(*c, e.jhat.hat, hatToPov(e.jhat.value));
        break;
      case SDL_JOYDEVICEREMOVED:
        if (PhysicalDevice* c = controller(e.jdevice.which)) {
          c->attached = false;
          loseDevice(*c);
        }
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          m_focus = SDL_GetWindowFromID(e.window.windowID);
          focusChanged(m_focus);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          if (m_focus == SDL_GetWindowFromID(e.window.windowID)) m_focus = nullptr;
          focusChanged(m_focus);
        }
        break;
      default:
        break;
    }
  }

  WindowHandle m_focus = nullptr;
  std::map<uint32_t, OpenController> m_controllers;
  std::vector<std::unique_ptr<PhysicalDevice>> m_retired;
};

}  // namespace

void setSdlEventPump(EventPump pump) { g_eventPump = pump; }

void setDesktopPointerFree(bool free) {
  if (free == g_pointerFree) return;
  g_pointerFree = free;
  if (SDL_WasInit(SDL_INIT_VIDEO)) applyPointerCapture();
}

bool sdlVideoRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

void discardInputAfterModalBox() {
  if (!sdlVideoRunning()) return;
  InputHub& hub = activeInputHub();
  // What the window got while the box was open, the press that closed the
  // box among it, is read now and goes nowhere.
  hub.setDiscarding(true);
  hub.pump();
  hub.setDiscarding(false);
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  for (int i = 0; keys && i < count; ++i)
    if (keys[i]) hub.swallowUntilReleased(sdlScancodeToScanCode(i), false);
  const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  for (uint8_t button : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT, SDL_BUTTON_X1, SDL_BUTTON_X2})
    if (buttons & SDL_BUTTON(button)) hub.swallowUntilReleased(sdlButtonToIndex(button), true);
}

std::unique_ptr<InputHub> createSdlInputHub() {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  // Without joystick support there are no controllers; keyboard and mouse still work.
  if (!SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_InitSubSystem(SDL_INIT_JOYSTICK);
  return std::make_unique<SdlInputHub>();
}

}  // namespace orka::platform
