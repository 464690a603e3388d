#include "engine/world/physics/FloatingBundle.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/world/IArmor.h"
#include "engine/world/ScriptText.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/FloatingBundlePhysicsNode.h"
#include "engine/world/physics/OwnedNode.h"

namespace orka::tes2::world {

namespace {
constexpr const char* P = "ObjectTemplate.";
}  // namespace

IObjectTemplate* FloatingBundleTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_FloatingBundleTemplate ? this : RotationalBundleTemplate::queryTemplateInterface(family);
}

IObject* FloatingBundleTemplate::createObject() { return new FloatingBundle(this); }

void FloatingBundleTemplate::createPhysicsNodeComponent(IObject* object) {
  PhysicsNode::attach<FloatingBundlePhysicsNode>(object, this);
}

bool FloatingBundleTemplate::writeScript(io::IBasicStream* out) {
  if (!RotationalBundleTemplate::writeScript(out)) return false;
  std::string text;
  auto line = [&](const char* name, float value, float byDefault) {
    if (value != byDefault) text += std::string(P) + name + " " + scriptNumber(value) + "\n";
  };
  line("setWaterHeight", waterHeight, 0.0f);
  line("setHullHeight", hullHeight, 1.0f);
  line("setFloatMaxLift", floatMaxLift, 10.0f);
  line("setFloatMinLift", floatMinLift, 10.0f);
  line("setDragModifier", dragModifier, 400.0f);
  line("setSinkingSpeedMod", sinkingSpeedMod, 1.0f);
  return writeAll(out, text);
}

const FloatingBundleTemplate* FloatingBundleImpl::floatingTemplate() const {
  return m_template ? static_cast<const FloatingBundleTemplate*>(
                          m_template->queryTemplateInterface(CLSID_FloatingBundleTemplate))
                    : nullptr;
}

void FloatingBundleImpl::update(float dt, uint32_t) {
  auto* node = dynamic_cast<FloatingBundlePhysicsNode*>(physicsNodeOf(this));
  if (!node) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "No physicsNodeComp!";
    return;
  }
  // The part never turns its own transform: the pitch only steers the lift.
  const FloatingBundleTemplate* t = floatingTemplate();
  if (t && getParent() && t->maxRotation.y > 0.0f) {
    updateRotationAxis(*t, 1, dt);
    floatControl = -rotation.y;
  }
  node->floatControl = floatControl;
}

void FloatingBundleImpl::handleEvent(int32_t event, intptr_t) {
  auto* node = dynamic_cast<FloatingBundlePhysicsNode*>(physicsNodeOf(this));
  if (!node) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "No pshyicsNodeComp!";
    return;
  }
  if (event != c_eventLeftCritical && event != c_eventCritical && event != c_eventDestroyed) return;
  // Only the vehicle's armor changing its own hit points counts.
  IArmor* armor = findArmor();
  if (!armor || !armor->isChangingHitPoints()) return;
  if (event == c_eventLeftCritical) {
    m_criticallyDamaged = false;
  } else if (event == c_eventDestroyed) {
    m_destroyed = true;
  } else {
    m_criticallyDamaged = true;
    IObject* root = getRootParent(this);
    Vec3 d = getPosition() - root->getPosition();
    float r = root->getRadius();
    // Parts toward one corner of the hull go down first; a root of no size counts as the middle.
    float s = r > 0.0f ? std::clamp((2.0f * r + d.x + d.z) / (4.0f * r), 0.0f, 1.0f) : 0.5f;
    const FloatingBundleTemplate* t = floatingTemplate();
    node->sinkSpeed = (s + 0.1f) * (t ? t->sinkingSpeedMod : 1.0f) * 0.05f;
  }
}

}  // namespace orka::tes2::world
