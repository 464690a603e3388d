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

// The axis and trigger tables work alike: a record per input, each with a
// primary and a secondary source.
template <class Mapping>
using MappingTable = std::map<int, std::unique_ptr<Mapping>>;

template <class Mapping>
decltype(Mapping::primary)* sourceIn(MappingTable<Mapping>& mappings, int input, bool secondary) {
  auto found = mappings.find(input);
  if (found != mappings.end()) {
    return secondary ? &found->second->secondary : &found->second->primary;
  }
  if (secondary) return nullptr;
  auto& record = mappings[input];
  record = std::make_unique<Mapping>();
  return &record->primary;
}

template <class Mapping>
const Mapping* findIn(const MappingTable<Mapping>& mappings, int input) {
  auto found = mappings.find(input);
  return found == mappings.end() ? nullptr : found->second.get();
}

// Fills the sources of a pair of inputs, telling `fill` part 1 for the first
// and 2 for the second; false when either is missing (the other is still filled).
template <class Source, class Fill>
bool fillPair(Source* first, Source* second, Fill fill) {
  if (first) fill(*first, 1);
  if (second) fill(*second, 2);
  return first && second;
}

}  // namespace

IBase* ControlMap::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IControlMap) return this;
  return nullptr;
}

AxisSource* ControlMap::axisSourceFor(int input, bool secondary) {
  return sourceIn(m_axisMappings, input, secondary);
}

TriggerSource* ControlMap::triggerSourceFor(int input, bool secondary) {
  return sourceIn(m_triggerMappings, input, secondary);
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
  AxisSource* horizontal = axisSourceFor(horizontalInput, false);
  AxisSource* vertical = axisSourceFor(verticalInput, false);
  return fillPair(horizontal, vertical, [&](AxisSource& s, int part) {
    s.deviceFlags = deviceFlags;
    s.kind = 4;
    s.pov = pov;
    s.povHorizontal = part == 1;
    s.invert = invert;
  });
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
  AxisSource* positive = axisSourceFor(positiveInput, secondary);
  AxisSource* negative = axisSourceFor(negativeInput, secondary);
  return fillPair(positive, negative, [&](AxisSource& s, int part) {
    s.deviceFlags = deviceFlags;
    s.kind = 1;
    s.axisPart = part;
    s.axis = axis;
    s.invert = invert;
  });
}

bool ControlMap::addAxisToTriggerMapping(int positiveInput, int negativeInput, int deviceFlags,
                                         int axis, bool secondary, int, int) {
  TriggerSource* positive = triggerSourceFor(positiveInput, secondary);
  TriggerSource* negative = triggerSourceFor(negativeInput, secondary);
  return fillPair(positive, negative, [&](TriggerSource& s, int part) {
    s.deviceFlags = deviceFlags;
    s.kind = 1;
    s.axisPart = part;
    s.axis = axis;
    s.repeat = 0.0f;
  });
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
  const AxisMapping* mapping = findAxisMapping(input);
  return mapping ? mapping->value : 0.0f;
}

bool ControlMap::getAxisFlag(int input) {
  const AxisMapping* mapping = findAxisMapping(input);
  return mapping && mapping->fromAxis;
}

bool ControlMap::getTriggerState(int input) {
  const TriggerMapping* mapping = findTriggerMapping(input);
  return mapping && mapping->state;
}

const AxisMapping* ControlMap::findAxisMapping(int input) const { return findIn(m_axisMappings, input); }

const TriggerMapping* ControlMap::findTriggerMapping(int input) const {
  return findIn(m_triggerMappings, input);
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
