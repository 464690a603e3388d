#include "engine/world/physics/Spring.h"

#include "engine/world/IArmor.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/ScriptText.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/OwnedNode.h"
#include "engine/world/physics/SpringPhysicsNode.h"

namespace orka::tes2::world {

namespace {

constexpr const char* P = "ObjectTemplate.";
constexpr uint32_t c_projectileGroup = 8;
constexpr int32_t c_eventEntered = 2;
constexpr int32_t c_eventLeft = 3;
constexpr int32_t c_effectStart = 0;
constexpr int32_t c_effectStop = 1;

IEffectBundleTemplate* effectTemplateOf(IObject* object) {
  IObjectTemplate* t = object->getTemplate();
  if (!t || t->getClassId() != CLSID_EffectBundleTemplate) return nullptr;
  return static_cast<IEffectBundleTemplate*>(t->queryInterface(IID_IEffectBundleTemplate));
}

template <class Visit>
void forEachEffectChild(IObject* parent, Visit visit) {
  for (IObject* child = parent->getFirstChild(); child; child = child->getNextSibling())
    if (IEffectBundleTemplate* effects = effectTemplateOf(child)) visit(child, effects);
}

}  // namespace

SpringTemplate::SpringTemplate() { collisionGroups |= c_projectileGroup; }

IObjectTemplate* SpringTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_SpringTemplate ? this : BundleTemplate::queryTemplateInterface(family);
}

IObject* SpringTemplate::createObject() { return new Spring(this); }

void SpringTemplate::createPhysicsNodeComponent(IObject* object) {
  PhysicsNode::attach<SpringPhysicsNode>(object, damping, strength);
}

bool SpringTemplate::writeScript(io::IBasicStream* out) {
  if (!BundleTemplate::writeScript(out)) return false;
  std::string text;
  const Vec3& p = positionalFixation;
  if (p.x != 0.0f || p.y != 0.0f || p.z != 0.0f)
    text += std::string(P) + "setPositionalFixation " + scriptVector(p) + "\n";
  const Vec3& a = axisFixation;
  if (a.x != 0.0f || a.y != 1.0f || a.z != 0.0f)
    text += std::string(P) + "setAxisFixation " + scriptVector(a) + "\n";
  if (strength != 1.0f) text += std::string(P) + "setStrength " + scriptNumber(strength) + "\n";
  if (damping != 0.5f) text += std::string(P) + "setDamping " + scriptNumber(damping) + "\n";
  return writeAll(out, text);
}

SpringImpl::SpringImpl(IObjectTemplate* objectTemplate) : BundleImpl(objectTemplate) { setFlags(OFHasUpdate, 0); }

void SpringImpl::start() {
  BundleImpl::start();
  if (auto* node = dynamic_cast<SpringPhysicsNode*>(physicsNodeOf(this))) node->setRestPosition(getRelativePosition());
  forEachEffectChild(this, [](IObject* child, IEffectBundleTemplate*) { child->handleEvent(c_effectStop, 0); });
}

bool SpringImpl::handleCollision(IObject* other, const ObjectContact& contact) {
  collidedThisTick = true;
  contactMaterial = contact.otherMaterial;
  return BundleImpl::handleCollision(other, contact);
}

void SpringImpl::update(float, uint32_t) {
  if (!getFirstChild()) return;
  if (collidedThisTick) {
    if (contactMaterial != -1 && contactMaterial != activeMaterial) {
      int32_t now = contactMaterial;
      int32_t before = activeMaterial;
      forEachEffectChild(this, [now, before](IObject* child, IEffectBundleTemplate* effects) {
        bool starts = effects->worksOnMaterial(now);
        bool stops = before != -1 && effects->worksOnMaterial(before);
        if (starts && !stops) child->handleEvent(c_effectStart, 0);
        if (stops && !starts) child->handleEvent(c_effectStop, 0);
      });
      activeMaterial = contactMaterial;
    }
    collidedThisTick = false;
  } else if (activeMaterial != -1) {
    forEachEffectChild(this, [](IObject* child, IEffectBundleTemplate*) { child->handleEvent(c_effectStop, 0); });
    activeMaterial = -1;
  }
}

void SpringImpl::handleEvent(int32_t event, intptr_t value) {
  if (event == c_eventEntered) occupied = true;
  if (event == c_eventLeft) occupied = false;
  if (event != c_eventDestroyed) {
    BundleImpl::handleEvent(event, value);
    return;
  }
  // Only the armor's own change makes the spring soft; the event stops here.
  IArmor* armor = nullptr;
  for (IObject* node = this; node && !armor; node = node->getParent())
    armor = static_cast<IArmor*>(node->getComponent(CIArmor, CIArmor));
  if (!armor || !armor->isChangingHitPoints()) return;
  m_destroyed = true;
  if (auto* node = dynamic_cast<SpringPhysicsNode*>(physicsNodeOf(this))) {
    node->damping *= 0.25f;
    node->strength *= 0.25f;
  }
}

void SpringImpl::createNetworkable() {
  if (m_template && !m_template->getNetworkableInfo().empty()) createNetworkableOfClass(39004);
}

}  // namespace orka::tes2::world
