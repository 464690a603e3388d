#include "engine/input/ControlMap.h"

#include <cmath>
#include <limits>

#include "engine/io/IInputDevice.h"
#include "engine/io/IoGlobals.h"

namespace orka::tes2::io {

namespace {

constexpr int c_keyboardBit = 2;
// A controller axis counts as pushed in a direction beyond this much travel.
constexpr float c_controllerTriggerThreshold = 0.5f;

IInputDevice* deviceOf(int32_t deviceFlags) {
  return g_inputDeviceManager ? g_inputDeviceManager->getDevice(deviceFlags) : nullptr;
}

IKeyboardDevice* keyboardOf(IInputDevice* device) {
  return queryAs<IKeyboardDevice>(device, IID_IKeyboardDevice);
}

IAxisDevice* axisDeviceOf(IInputDevice* device) {
  return queryAs<IAxisDevice>(device, IID_IAxisDevice);
}

// Whether a key (keyboard) or button mask (any other device) is down.
bool controlDown(IInputDevice* device, int key, uint32_t button) {
  if (IKeyboardDevice* keyboard = keyboardOf(device)) return keyboard->isKeyDown(key);
  if (IAxisDevice* axes = axisDeviceOf(device)) return axes->isButtonDown(button);
  return false;
}

bool controlPressed(IInputDevice* device, int key, uint32_t button) {
  if (IKeyboardDevice* keyboard = keyboardOf(device)) return keyboard->wasKeyPressed(key);
  if (IAxisDevice* axes = axisDeviceOf(device)) return axes->wasButtonPressed(button);
  return false;
}

float perStep(float dt, float seconds) {
  return seconds > 0.0f ? dt / seconds : std::numeric_limits<float>::infinity();
}

}  // namespace

IBase* ControlMap::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IControlMap) return this;
  return nullptr;
}

AxisSource* ControlMap::axisSourceFor(int input, bool secondary) {
  auto found = m_axisMappings.find(input);
  if (found != m_axisMappings.end()) {
    return secondary ? &found->second->secondary : &found->second->primary;
  }
  if (secondary) return nullptr;
  auto& record = m_axisMappings[input];
  record = std::make_unique<AxisMapping>();
  return &record->primary;
}

TriggerSource* ControlMap::triggerSourceFor(int input, bool secondary) {
  auto found = m_triggerMappings.find(input);
  if (found != m_triggerMappings.end()) {
    return secondary ? &found->second->secondary : &found->second->primary;
  }
  if (secondary) return nullptr;
  auto& record = m_triggerMappings[input];
  record = std::make_unique<TriggerMapping>();
  return &record->primary;
}

bool ControlMap::addKeyAndButtonToAxisMapping(int input, int keyDeviceFlags, int key,
                                              int buttonDeviceFlags, uint32_t button,
                                              bool secondary) {
  AxisSource* s = axisSourceFor(input, secondary);
  if (!s) return false;
  s->deviceFlags = buttonDeviceFlags;
  s->kind = 5;
  s->plusSideDevice = keyDeviceFlags;
  s->plusSideKey = static_cast<uint8_t>(key);
  s->minusSideDevice = buttonDeviceFlags;
  s->minusSideButton = button;
  s->invert = false;
  return true;
}

bool ControlMap::addButtonAndKeyToAxisMapping(int input, int buttonDeviceFlags, uint32_t button,
                                              int keyDeviceFlags, int key, bool secondary) {
  AxisSource* s = axisSourceFor(input, secondary);
  if (!s) return false;
  s->deviceFlags = buttonDeviceFlags;
  s->kind = 5;
  s->plusSideDevice = buttonDeviceFlags;
  s->plusSideButton = button;
  s->minusSideDevice = keyDeviceFlags;
  s->minusSideKey = static_cast<uint8_t>(key);
  s->invert = false;
  return true;
}

bool ControlMap::addPovToAxisMapping(int horizontalInput, int verticalInput, int deviceFlags,
                                     int pov, int, int, bool invert) {
  bool ok = true;
  for (int i = 0; i < 2; ++i) {
    AxisSource* s = axisSourceFor(i == 0 ? horizontalInput : verticalInput, false);
    if (!s) {
      ok = false;
      continue;
    }
    s->deviceFlags = deviceFlags;
    s->kind = 4;
    s->pov = pov;
    s->povHorizontal = i == 0;
    s->invert = invert;
  }
  return ok;
}

bool ControlMap::addKeysToAxisMapping(int input, int deviceFlags, int plusKey, int minusKey,
                                      bool secondary) {
  AxisSource* s = axisSourceFor(input, secondary);
  if (!s) return false;
  s->deviceFlags = deviceFlags;
  s->kind = 3;
  s->plusKey = static_cast<uint8_t>(plusKey);
  s->minusKey = static_cast<uint8_t>(minusKey);
  s->invert = false;
  return true;
}

bool ControlMap::addButtonsToAxisMapping(int input, int deviceFlags, uint32_t plusButton,
                                         uint32_t minusButton, bool secondary) {
  AxisSource* s = axisSourceFor(input, secondary);
  if (!s) return false;
  s->deviceFlags = deviceFlags;
  s->kind = 2;
  s->plusButton = plusButton;
  s->minusButton = minusButton;
  s->invert = false;
  return true;
}

bool ControlMap::addAxisToAxisMapping(int input, int deviceFlags, int axis, bool invert,
                                      bool secondary) {
  AxisSource* s = axisSourceFor(input, secondary);
  if (!s) return false;
  s->deviceFlags = deviceFlags;
  s->kind = 1;
  s->axisPart = 0;
  s->axis = axis;
  s->invert = invert;
  return true;
}

bool ControlMap::addAxisToAxisPairMapping(int positiveInput, int negativeInput, int deviceFlags,
                                          int axis, bool invert, bool secondary) {
  bool ok = true;
  for (int part = 1; part <= 2; ++part) {
    AxisSource* s = axisSourceFor(part == 1 ? positiveInput : negativeInput, secondary);
    if (!s) {
      ok = false;
      continue;
    }
    s->deviceFlags = deviceFlags;
    s->kind = 1;
    s->axisPart = part;
    s->axis = axis;
    s->invert = invert;
  }
  return ok;
}

bool ControlMap::addAxisToTriggerMapping(int positiveInput, int negativeInput, int deviceFlags,
                                         int axis, bool secondary, int, int) {
  bool ok = true;
  for (int part = 1; part <= 2; ++part) {
    TriggerSource* s = triggerSourceFor(part == 1 ? positiveInput : negativeInput, secondary);
    if (!s) {
      ok = false;
      continue;
    }
    s->deviceFlags = deviceFlags;
    s->kind = 1;
    s->axisPart = part;
    s->axis = axis;
    s->repeat = 0.0f;
  }
  return ok;
}

bool ControlMap::addKeyToTriggerMapping(int input, int deviceFlags, int key, float repeat,
                                        bool secondary) {
  TriggerSource* s = triggerSourceFor(input, secondary);
  if (!s) return false;
  s->deviceFlags = deviceFlags;
  s->kind = 3;
  s->key = static_cast<uint8_t>(key);
  s->repeat = repeat;
  return true;
}

bool ControlMap::addButtonToTriggerMapping(int input, int deviceFlags, uint32_t button,
                                           float repeat, bool secondary) {
  TriggerSource* s = triggerSourceFor(input, secondary);
  if (!s) return false;
  s->deviceFlags = deviceFlags;
  s->kind = 2;
  s->button = button;
  s->repeat = repeat;
  return true;
}

void ControlMap::deleteMapping(int input) {
  if (m_triggerMappings.erase(input)) return;
  m_axisMappings.erase(input);
}

void ControlMap::deleteAllMappings() {
  m_triggerMappings.clear();
  m_axisMappings.clear();
}

float ControlMap::getAxisValue(int input) {
  auto found = m_axisMappings.find(input);
  return found == m_axisMappings.end() ? 0.0f : found->second->value;
}

bool ControlMap::getAxisFlag(int input) {
  auto found = m_axisMappings.find(input);
  return found != m_axisMappings.end() && found->second->fromAxis;
}

bool ControlMap::getTriggerState(int input) {
  auto found = m_triggerMappings.find(input);
  return found != m_triggerMappings.end() && found->second->state;
}

const AxisMapping* ControlMap::findAxisMapping(int input) const {
  auto found = m_axisMappings.find(input);
  return found == m_axisMappings.end() ? nullptr : found->second.get();
}

const TriggerMapping* ControlMap::findTriggerMapping(int input) const {
  auto found = m_triggerMappings.find(input);
  return found == m_triggerMappings.end() ? nullptr : found->second.get();
}

float ControlMap::rampStep(float r, bool up, bool down, float dt) const {
  if (up) {
    r += perStep(dt, m_riseTime);
    return r > 1.0f ? 1.0f : r;
  }
  if (down) {
    r -= perStep(dt, m_riseTime);
    return r < -1.0f ? -1.0f : r;
  }
  float sign = r > 0.0f ? 1.0f : (r < 0.0f ? -1.0f : 0.0f);
  float magnitude = std::fabs(r) - perStep(dt, m_fallTime);
  return sign * (magnitude > 0.0f ? magnitude : 0.0f);
}

float ControlMap::axisResult(AxisSource& s, float dt) {
  IInputDevice* device = deviceOf(s.deviceFlags);
  if (!device) return 0.0f;
  float result = 0.0f;
  switch (s.kind) {
    case 1: {
      IAxisDevice* axes = axisDeviceOf(device);
      if (!axes) return 0.0f;
      float x = axes->getAxis(s.axis, true);
      if (s.axisPart == 1 && x < 0.0f) x = 0.0f;
      if (s.axisPart == 2) x = x > 0.0f ? 0.0f : -x;
      s.ramp = x;
      result = x;
      break;
    }
    case 2:
    case 3: {
      bool up = controlDown(device, s.plusKey, s.plusButton);
      bool down = controlDown(device, s.minusKey, s.minusButton);
      s.ramp = rampStep(s.ramp, up, down, dt);
      result = s.ramp;
      break;
    }
    case 4: {
      int p = -1;
      if (device->getType() == IDTGameController) {
        if (IAxisDevice* axes = axisDeviceOf(device)) {
          p = static_cast<IGameControllerDevice*>(axes)->getPov(s.pov);
        }
      }
      bool up = false;
      bool down = false;
      if (p != -1) {
        double a = p * (3.14159265358979323846 / 180.0) * 0.01;
        if (s.povHorizontal) {
          up = std::sin(a) > 0.001;
          down = std::sin(a) < -0.001;
        } else {
          up = std::cos(a) < -0.001;
          down = std::cos(a) > 0.001;
        }
      }
      s.ramp = rampStep(s.ramp, up, down, dt);
      result = s.ramp;
      break;
    }
    case 5: {
      IInputDevice* plusDevice = deviceOf(s.plusSideDevice);
      IInputDevice* minusDevice = deviceOf(s.minusSideDevice);
      if (!plusDevice || !minusDevice) return 0.0f;
      IAxisDevice* buttons = axisDeviceOf(device);
      auto keyDown = [](IInputDevice* d, int key) {
        IKeyboardDevice* keyboard = keyboardOf(d);
        return keyboard && keyboard->isKeyDown(key);
      };
      bool up = s.plusSideDevice == c_keyboardBit
                    ? keyDown(plusDevice, s.plusSideKey)
                    : (buttons && buttons->isButtonDown(s.plusSideButton));
      bool down = s.minusSideDevice == c_keyboardBit
                      ? keyDown(minusDevice, s.minusSideKey)
                      : (buttons && buttons->isButtonDown(s.minusSideButton));
      s.ramp = rampStep(s.ramp, up, down, dt);
      result = s.ramp;
      break;
    }
    default:
      return 0.0f;
  }
  return s.invert ? -result : result;
}

bool ControlMap::triggerResult(TriggerSource& s, float dt) {
  IInputDevice* device = deviceOf(s.deviceFlags);
  if (!device) return false;
  switch (s.kind) {
    case 1: {
      IAxisDevice* axes = axisDeviceOf(device);
      if (!axes || s.repeat != 0.0f) return false;
      float x = axes->getAxis(s.axis, true);
      // A controller rests near the middle: it takes a real push to count.
      float threshold = device->getType() == IDTGameController ? c_controllerTriggerThreshold : 0.0f;
      return s.axisPart == 2 ? x < -threshold : x > threshold;
    }
    case 2:
    case 3: {
      bool down = controlDown(device, s.key, s.button);
      if (s.repeat == c_CMPushAndHold) return down;
      bool pressed = controlPressed(device, s.key, s.button);
      if (s.repeat == c_CMNonRepetive) return pressed;
      if (!down) {
        s.repeatTimer -= dt;
        return false;
      }
      if (s.repeatTimer <= 0.0 || pressed) {
        s.repeatTimer = s.repeat - dt;
        return true;
      }
      s.repeatTimer -= dt;
      return false;
    }
    default:
      return false;
  }
}

void ControlMap::update(float dt) {
  for (auto& [input, m] : m_axisMappings) {
    if (m->primary.deviceFlags == 0) continue;
    m->value = axisResult(m->primary, dt);
    m->fromAxis = m->primary.kind == 1;
    if (m->secondary.deviceFlags != 0) {
      float r = axisResult(m->secondary, dt);
      if (std::fabs(m->value) < std::fabs(r)) {
        m->value = r;
        m->fromAxis = m->secondary.kind == 1;
      }
    }
  }
  for (auto& [input, m] : m_triggerMappings) {
    if (m->primary.deviceFlags == 0) continue;
    bool state = triggerResult(m->primary, dt);
    if (m->secondary.deviceFlags != 0 && triggerResult(m->secondary, dt)) state = true;
    m->state = state;
  }
}

}  // namespace orka::tes2::io
