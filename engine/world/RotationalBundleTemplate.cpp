// Rotational bundle templates: their per-axis values, property commands and writer.
#include "engine/world/PlayerInputNames.h"
#include "engine/world/RotationalBundle.h"
#include "engine/world/ScriptText.h"
#include "engine/world/TemplateProperty.h"

namespace orka::tes2::world {

namespace {

ConsoleObject s_objectTemplate("ObjectTemplate", c_fullAccess);

constexpr const char* P = "ObjectTemplate.";

bool differs(const Vec3& v, float from) { return v.x != from || v.y != from || v.z != from; }

RotationalBundleTemplate* rotational(IObjectTemplate* t) { return static_cast<RotationalBundleTemplate*>(t); }

#define ROTATIONAL_VALUE(command, type, getter, setter, field)                                               \
  TemplateProperty s_##command(                                                                              \
      #command, CLSID_RotationalBundleTemplate, type,                                                        \
      [](ConsoleFunction& c, IObjectTemplate* t) { c.getter(rotational(t)->field); },                        \
      [](ConsoleFunction& c, IObjectTemplate* t) { rotational(t)->field = c.setter(0); });
#define ROTATIONAL_VEC3(command, field) ROTATIONAL_VALUE(command, "Math::Vec3", setResultVec3, argVec3, field)
#define ROTATIONAL_INT(command, field) ROTATIONAL_VALUE(command, "int", setResultInt, argInt, field)
#define ROTATIONAL_BOOL(command, field) ROTATIONAL_VALUE(command, "bool", setResultBool, argBool, field)

ROTATIONAL_VEC3(minRotation, minRotation)
ROTATIONAL_VEC3(maxRotation, maxRotation)
ROTATIONAL_VEC3(PivotPosition, pivotPosition)
ROTATIONAL_VEC3(maxSpeed, maxSpeed)
ROTATIONAL_VEC3(acceleration, acceleration)
ROTATIONAL_VEC3(continousRotationSpeed, continousRotationSpeed)
ROTATIONAL_INT(inputToYaw, inputToYaw)
ROTATIONAL_INT(inputToPitch, inputToPitch)
ROTATIONAL_INT(inputToRoll, inputToRoll)
ROTATIONAL_BOOL(automaticReset, automaticReset)
ROTATIONAL_BOOL(rememberExcessInput, rememberExcessInput)
TemplateProperty s_lesserYawAtSpeed(
    "lesserYawAtSpeed", CLSID_RotationalBundleTemplate, "float",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultFloat(rotational(t)->lesserYawAtSpeed); },
    [](ConsoleFunction& c, IObjectTemplate* t) { rotational(t)->setLesserYawAtSpeed(c.argFloat(0)); });
ROTATIONAL_BOOL(automaticYawStabilization, automaticYawStabilization)
ROTATIONAL_BOOL(automaticPitchStabilization, automaticPitchStabilization)

}  // namespace

IObjectTemplate* RotationalBundleTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_RotationalBundleTemplate ? this : BundleTemplate::queryTemplateInterface(family);
}

IObject* RotationalBundleTemplate::createObject() { return new RotationalBundle(this); }

void RotationalBundleTemplate::setLesserYawAtSpeed(float speed) {
  if (!(speed > 0.0f)) return;
  lesserYawAtSpeed = speed;
  lesserYawEnabled = true;
}

bool RotationalBundleTemplate::writeScript(io::IBasicStream* out) {
  if (!BundleTemplate::writeScript(out)) return false;
  std::string text;
  auto vector = [&](const char* name, const Vec3& v) { text += std::string(P) + name + " " + scriptVector(v) + "\n"; };
  auto flag = [&](const char* name, bool on) {
    if (on) text += std::string(P) + name + " 1\n";
  };
  auto inputLine = [&](const char* name, int32_t value) {
    if (value != 52) text += std::string(P) + name + " " + playerInputText(value) + "\n";
  };
  if (beyondWriteThreshold(minRotation)) vector("setMinRotation", minRotation);
  if (beyondWriteThreshold(maxRotation)) vector("setMaxRotation", maxRotation);
  if (beyondWriteThreshold(pivotPosition)) vector("setPivotPosition", pivotPosition);
  if (differs(maxSpeed, 1.0f)) vector("setMaxSpeed", maxSpeed);
  if (differs(acceleration, 0.1f)) vector("setAcceleration", acceleration);
  if (beyondWriteThreshold(continousRotationSpeed)) vector("setContinousRotationSpeed", continousRotationSpeed);
  inputLine("setInputToYaw", inputToYaw);
  inputLine("setInputToPitch", inputToPitch);
  inputLine("setInputToRoll", inputToRoll);
  flag("setAutomaticReset", automaticReset);
  flag("automaticYawStabilization", automaticYawStabilization);
  flag("automaticPitchStabilization", automaticPitchStabilization);
  if (lesserYawAtSpeed != 0.0f) text += std::string(P) + "setLesserYawAtSpeed " + scriptNumber(lesserYawAtSpeed) + "\n";
  flag("rememberExcessInput", rememberExcessInput);
  return writeAll(out, text);
}

}  // namespace orka::tes2::world
