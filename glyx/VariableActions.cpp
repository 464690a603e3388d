#include "glyx/VariableActions.h"

#include <cmath>
#include <climits>

#include "glyx/FieldVisitor.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(CallFunctionAction, Action)
ORKA_GLYX_DEFINE_CLASS(CallFunctionVariableAction, CallFunctionAction)
ORKA_GLYX_DEFINE_CLASS(SetVariableAction, Action)
ORKA_GLYX_DEFINE_CLASS(SetStringAction, Action)
ORKA_GLYX_DEFINE_CLASS(ToggleVariableAction, Action)
ORKA_GLYX_DEFINE_CLASS(ModifyVariableAction, Action)
ORKA_GLYX_DEFINE_CLASS(SetVariableSoftAction, SetVariableAction)
ORKA_GLYX_DEFINE_CLASS(SetVariableSineAction, SetVariableSoftAction)
ORKA_GLYX_DEFINE_CLASS(SetVariableSinusAction, SetVariableSineAction)
ORKA_GLYX_DEFINE_CLASS(SetVariableArrayAction, SetVariableAction)

bool CallFunctionAction::describe(System& system, FieldVisitor& visitor) {
  return Action::describe(system, visitor) && visitor.visitFunction(system, &function, "Function");
}

bool CallFunctionAction::execute(System& system, Area&, NodeState&, const EventRecord&) {
  if (function) function->call(system);
  return false;
}

bool CallFunctionVariableAction::describe(System& system, FieldVisitor& visitor) {
  return CallFunctionAction::describe(system, visitor) && visitor.visitData(system, &result, "Result data");
}

bool CallFunctionVariableAction::execute(System& system, Area&, NodeState&, const EventRecord&) {
  if (!function) return false;
  bool called = function->call(system);
  if (result) result->setFloat(system, called ? 1.0f : 0.0f);
  return false;
}

bool SetVariableAction::describe(System& system, FieldVisitor& visitor) {
  return Action::describe(system, visitor) && visitor.visitData(system, &variable, "Variable") &&
         visitor.visitData(system, &data, "Data");
}

bool SetVariableAction::execute(System& system, Area&, NodeState&, const EventRecord&) {
  if (variable && data) variable->setFloat(system, data->getFloat(system));
  return false;
}

bool SetStringAction::describe(System& system, FieldVisitor& visitor) {
  return Action::describe(system, visitor) && visitor.visitData(system, &variable, "Variable") &&
         visitor.visitData(system, &data, "Data");
}

bool SetStringAction::execute(System& system, Area&, NodeState&, const EventRecord&) {
  if (!variable || !data) return false;
  char text[c_maxText + 1];
  data->getText(system, text, sizeof text);
  variable->setString(system, text);
  return false;
}

bool ToggleVariableAction::describe(System& system, FieldVisitor& visitor) {
  return Action::describe(system, visitor) && visitor.visitData(system, &variable, "Variable");
}

bool ToggleVariableAction::execute(System& system, Area&, NodeState&, const EventRecord&) {
  if (variable) variable->setFloat(system, variable->getFloat(system) == 0 ? 1.0f : 0.0f);
  return false;
}

bool ModifyVariableAction::describe(System& system, FieldVisitor& visitor) {
  return Action::describe(system, visitor) && visitor.visitData(system, &variable, "Variable") &&
         visitor.visitFloat(&modifyValue, "Modify value") && visitor.visitFloat(&limitValue, "Limit value");
}

bool ModifyVariableAction::execute(System& system, Area&, NodeState&, const EventRecord&) {
  if (!variable) return false;
  float sum = variable->getFloat(system) + modifyValue;
  if ((modifyValue > 0 && sum > limitValue) || (modifyValue < 0 && sum < limitValue)) sum = limitValue;
  variable->setFloat(system, sum);
  return false;
}

bool SetVariableSoftAction::describe(System& system, FieldVisitor& visitor) {
  return SetVariableAction::describe(system, visitor) && visitor.visitFloat(&speed, "Speed");
}

bool SetVariableSoftAction::execute(System& system, Area&, NodeState&, const EventRecord& event) {
  if (event.kind != Update || !variable || !data) return false;
  float current = variable->getFloat(system);
  float target = data->getFloat(system);
  if (target > current) {
    float next = current + stepFor(target - current, event.value);
    variable->setFloat(system, next > target ? target : next);
  } else if (target < current) {
    float next = current - stepFor(current - target, event.value);
    variable->setFloat(system, next < target ? target : next);
  }
  return false;
}

bool SetVariableSineAction::describe(System& system, FieldVisitor& visitor) {
  return SetVariableSoftAction::describe(system, visitor) && visitor.visitFloat(&brakingDistance, "Braking distance");
}

float SetVariableSineAction::stepFor(float distance, float timeStep) {
  // Not quite a quarter turn, so the last steps still move.
  constexpr float c_quarter = 1.57075f;
  float step = timeStep * speed;
  if (distance < brakingDistance) step *= std::cos(c_quarter - (distance / brakingDistance) * c_quarter);
  return step;
}

namespace {
void logSinusDeprecated(System& system) {
  system.log("Glyx: Warning: DEPRECATED, SetVariableSinusAction should be replaced with SetVariableSineAction");
}
}  // namespace

bool SetVariableSinusAction::onCreate(System& system) {
  logSinusDeprecated(system);
  return SetVariableSineAction::onCreate(system);
}

bool SetVariableSinusAction::read(System& system, IStream& in) {
  logSinusDeprecated(system);
  return SetVariableSineAction::read(system, in);
}

bool SetVariableArrayAction::describe(System& system, FieldVisitor& visitor) {
  return SetVariableAction::describe(system, visitor) && visitor.visitData(system, &index, "Index");
}

bool SetVariableArrayAction::execute(System& system, Area&, NodeState&, const EventRecord&) {
  if (!variable || !data || !index) return false;
  float value = data->getFloat(system);
  float at = index->getFloat(system);
  // Out-of-range indexes saturate instead of overflowing the conversion.
  int element = std::isnan(at) ? 0 : at >= static_cast<float>(INT_MAX) ? INT_MAX
                                   : at <= static_cast<float>(INT_MIN) ? INT_MIN : static_cast<int>(at);
  variable->setFloatAt(system, element, value);
  return false;
}

}  // namespace orka::glyx
