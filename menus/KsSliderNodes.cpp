#include "menus/KsSliderNodes.h"

#include <algorithm>
#include <cmath>

#include "glyx/FieldVisitor.h"
#include "glyx/System.h"
#include "menus/MouseButtons.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(KsSliderNode, SliderNode)
ORKA_GLYX_DEFINE_CLASS(KsFixedSliderNode, SliderNode)

namespace {
constexpr float c_releaseCheckInterval = 0.25f;
}

bool KsSliderNode::update(System& system, NodeState& state, Area& area, float timeStep) {
  const bool dragging = state.hasFocus() && system.getLockCount() > 0;
  SliderNode::update(system, state, area, timeStep);
  if (data) {
    if (dragging) afterPointerSet(system);
    const float low = std::min(minimum, maximum), high = std::max(minimum, maximum);
    const float v = data->getFloat(system);
    data->setFloat(system, std::isnan(v) ? low : std::clamp(v, low, high));
  }
  if (dragging) {
    releaseCheckTimer += timeStep;
    if (releaseCheckTimer > c_releaseCheckInterval) {
      releaseCheckTimer = 0;
      if (primaryMouseButton() == MouseButtonState::Up && system.getLockCount() > 0)
        onButtonReleaseOutside(system, area, state, Select, 0);
    }
  }
  return true;
}

bool KsSliderNode::onButtonRelease(System& system, Area& area, NodeState& state, int button, int inputIndex) {
  if (button != Select || system.getLockCount() <= 0) return false;
  return SliderNode::onButtonRelease(system, area, state, button, inputIndex);
}

bool KsSliderNode::onButtonReleaseOutside(System& system, Area& area, NodeState& state, int button,
                                          int inputIndex) {
  if (button != Select || system.getLockCount() <= 0) return false;
  return SliderNode::onButtonReleaseOutside(system, area, state, button, inputIndex);
}

bool KsFixedSliderNode::describe(System& system, FieldVisitor& visitor) {
  return KsSliderNode::describe(system, visitor) && visitor.visitFloat(&interval, "Interval");
}

float KsFixedSliderNode::raiseToInterval(float v, float interval) {
  // A step of 0 or below would never reach a whole number of steps.
  if (!(interval > 0)) return v;
  if (!(v > 0)) return 0;
  return std::ceil(v / interval) * interval;
}

void KsFixedSliderNode::afterPointerSet(System& system) {
  data->setFloat(system, raiseToInterval(data->getFloat(system), interval));
}

}  // namespace orka::glyx
