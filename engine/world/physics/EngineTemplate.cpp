#include "engine/world/physics/EngineTemplate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/StringUtil.h"
#include "engine/world/IObject.h"
#include "engine/world/ScriptText.h"
#include "engine/world/physics/Engine.h"
#include "engine/world/physics/EnginePhysicsNode.h"

namespace orka::tes2::world {

namespace {
constexpr const char* P = "ObjectTemplate.";
}

const char* engineTypeName(int32_t type) {
  switch (type) {
    case 1: return "c_ETPlane";
    case 2: return "c_ETCar";
    case 6: return "c_ETTank";
    case 9: return "c_ETShip";
    case 17: return "c_ETRocket";
    case 25: return "c_ETTorpedo";
    default: return nullptr;
  }
}

float curveAt(const OverTimeDistribution& curve, float x) {
  float p = 100.0f * std::clamp(x, 0.0f, 1.0f);
  int i = static_cast<int>(p);
  if (i >= 100) return curve.at(100);
  float f = p - static_cast<float>(i);
  return curve.at(i) * (1.0f - f) + curve.at(i + 1) * f;
}

int32_t heatBarTypeOf(const std::string& word) {
  if (word == "R" || word == "r" || word == "0" || word == "4") return 4;
  if (word == "G" || word == "g" || word == "1" || word == "5") return 5;
  if (word == "B" || word == "b" || word == "2" || word == "6") return 6;
  return 4;
}

EngineTemplate::EngineTemplate() {
  for (auto [index, value] : {std::pair{0, 0.7f}, {10, 0.8f}, {30, 0.9f}, {60, 1.0f}, {85, 0.85f}, {100, 0.7f}})
    torqueCurve.set(index, value);
  for (auto [index, value] : {std::pair{20, 3.5f}, {40, 2.2f}, {60, 1.5f}, {80, 1.1f}, {100, 0.94f}})
    gearCurve.set(index, value);
}

IBase* EngineTemplate::queryInterface(InterfaceId iid) {
  if (iid == IID_IEngineTemplate) return static_cast<IEngineTemplate*>(this);
  return RotationalBundleTemplate::queryInterface(iid);
}

IObjectTemplate* EngineTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_EngineTemplate ? this : RotationalBundleTemplate::queryTemplateInterface(family);
}

IObject* EngineTemplate::createObject() { return new Engine(this); }

void EngineTemplate::createPhysicsNodeComponent(IObject* object) {
  PhysicsNode::attach<EnginePhysicsNode>(object, this);
}

void EngineTemplate::setEngineType(int32_t type) {
  if (type >= 0 && type <= c_maxEngineType) engineType = type;
}

void EngineTemplate::setNumberOfGears(int32_t gears) { numberOfGears = std::clamp(gears, 1, 5); }

bool EngineTemplate::writeScript(io::IBasicStream* out) {
  if (!RotationalBundleTemplate::writeScript(out)) return false;
  auto line = [](const char* name, const std::string& value) { return std::string(P) + name + " " + value + "\n"; };
  std::string text;
  // A type without a constant keeps its number, so it reads back; 0 stays empty.
  const char* typeName = engineTypeName(engineType);
  text += line("setEngineType", typeName ? typeName : engineType ? std::to_string(engineType) : "");
  text += line("setTorque", scriptNumber(torque));
  text += line("setDifferential", scriptNumber(differential));
  if (numberOfGears != 1) text += line("setNumberOfGears", std::to_string(numberOfGears));
  if (gearUp != 0.7f) text += line("setGearUp", scriptNumber(gearUp));
  if (gearDown != 0.3f) text += line("setGearDown", scriptNumber(gearDown));
  if (gearChangeTime != 1.0f) text += line("setGearChangeTime", scriptNumber(gearChangeTime));
  if (noPropellerEffectAtSpeed != 100.0f)
    text += line("setNoPropellerEffectAtSpeed", scriptNumber(noPropellerEffectAtSpeed));
  if (heatIncrement != -1.0f) {
    text += line("HeatIncrement", scriptNumber(heatIncrement));
    if (coolingFactor != 0.0f) text += line("CoolingFactor", scriptNumber(coolingFactor));
    if (heatBarType == 5) text += line("setHeatBarType", "G");
    if (heatBarType == 6) text += line("setHeatBarType", "B");
    if (inverseHeatBar) text += line("InverseHeatBar", "1");
  }
  return writeAll(out, text);
}

}  // namespace orka::tes2::world
