#include "engine/sound/Controller.h"

#include <cmath>

namespace orka::tes2::sound {

void ControllerInputs::setExtern(int32_t index, float value) {
  if (index < 0) return;
  if (m_extern.size() <= static_cast<size_t>(index)) m_extern.resize(static_cast<size_t>(index) + 1, 0.0f);
  m_extern[static_cast<size_t>(index)] = value;
}

float ControllerInputs::get(int32_t source, int32_t number) const {
  switch (source) {
    case CSDefault: return m_extern.empty() ? 0.0f : m_extern[0];
    case CSExtern:
      return number >= 0 && static_cast<size_t>(number) < m_extern.size() ? m_extern[static_cast<size_t>(number)]
                                                                           : 0.0f;
    case CSSpeed: return speed;
    case CSAcceleration: return acceleration;
    case CSDistance: return distance;
    case CSAltitude: return altitude;
    case CSTime: return time;
    case CSTimeRelease: return releaseTime;
    default: return 0.0f;
  }
}

bool Controller::setParam(uint32_t index, float value) {
  if (index >= m_params.size()) return false;
  m_params[index] = value;
  return true;
}

bool Controller::isOn() { return !m_trigger || evaluate() > 0.0f; }

float LinearController::evaluate() { return m_params[0] + m_params[1] * input(); }

float RampController::evaluate() {
  float* p = m_params.data();
  if (p[1] < p[0]) p[1] = p[0];
  float x = input();
  float x0 = p[0], x1 = p[1], y0 = p[2], dy = p[3];
  if (x <= x0) return x0 == x1 && x == x0 ? y0 + dy : y0;
  if (x >= x1) return y0 + dy;
  // Compared as floats: converting any float to an integer is not defined.
  float kind = std::trunc(p[4]);
  if (kind == 0.0f) return y0 + (x - x0) * dy / (x1 - x0);
  if (kind == 1.0f) return y0 + (1.0f - std::pow((x - x1) / (x0 - x1), p[5])) * dy;
  if (kind == 2.0f) return y0 + std::pow((x - x0) / (x1 - x0), p[5]) * dy;
  return 2.0f * y0;
}

ControllerGroup::~ControllerGroup() {
  for (Controller* c : m_controllers) delete c;
}

void ControllerGroup::apply(float& value) const {
  for (Controller* c : m_controllers) value *= c->evaluate();
}

bool ControllerGroup::hasSource(int32_t source) const {
  for (Controller* c : m_controllers)
    if (c->getSource() == source) return true;
  return false;
}

bool ControllerGroup::allOn() const {
  for (Controller* c : m_controllers)
    if (!c->isOn()) return false;
  return true;
}

}  // namespace orka::tes2::sound
