#include "engine/world/physics/Wing.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/world/IArmor.h"
#include "engine/world/ScriptText.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/OwnedNode.h"
#include "engine/world/physics/WingPhysicsNode.h"

namespace orka::tes2::world {

namespace {
constexpr const char* P = "ObjectTemplate.";

WingPhysicsNode* wingNodeOf(IObject* object) { return dynamic_cast<WingPhysicsNode*>(physicsNodeOf(object)); }
}  // namespace

IObjectTemplate* WingTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_WingTemplate ? this : RotationalBundleTemplate::queryTemplateInterface(family);
}

IObject* WingTemplate::createObject() { return new Wing(this); }

void WingTemplate::createPhysicsNodeComponent(IObject* object) {
  PhysicsNode::attach<WingPhysicsNode>(object);
}

bool WingTemplate::writeScript(io::IBasicStream* out) {
  if (!RotationalBundleTemplate::writeScript(out)) return false;
  std::string text;
  auto line = [&](const char* name, const std::string& value) { text += std::string(P) + name + " " + value + "\n"; };
  if (pitchOffset != 0.0f) line("setPitchOffset", scriptNumber(pitchOffset));
  line("setPositionOffset", scriptVector(positionOffset));
  if (wingLift != 1.0f) line("setWingLift", scriptNumber(wingLift));
  if (flapLift != 0.1f) line("setFlapLift", scriptNumber(flapLift));
  if (regulated) {
    line("setRegulateToLift", scriptNumber(regulateToLift));
    line("setWingToRegulatorRatio", scriptNumber(wingToRegulatorRatio));
  }
  return writeAll(out, text);
}

WingImpl::WingImpl(IObjectTemplate* objectTemplate) : RotationalBundleImpl(objectTemplate) {
  const WingTemplate* t = wingTemplate();
  currentWingLift = t ? t->wingLift : 1.0f;
  currentFlapLift = t ? t->flapLift : 0.1f;
  // The node was made while the object was still being built.
  if (WingPhysicsNode* node = wingNodeOf(this)) node->setWing(this);
}

const WingTemplate* WingImpl::wingTemplate() const {
  return m_template ? static_cast<const WingTemplate*>(m_template->queryTemplateInterface(CLSID_WingTemplate))
                    : nullptr;
}

float WingImpl::flapAngle() const {
  const WingTemplate* t = wingTemplate();
  float sum = currentWingLift + currentFlapLift;
  float share = sum != 0.0f ? currentFlapLift / sum : 0.0f;
  return rotation.y * share - (t ? t->pitchOffset : 0.0f);
}

void WingImpl::update(float dt, uint32_t) {
  WingPhysicsNode* node = wingNodeOf(this);
  if (!node) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "No physicsNodeComp!";
    return;
  }
  const WingTemplate* t = wingTemplate();
  if (!t) return;
  if (t->regulated) input.y = regulatorOutput;
  updateRotationAxis(*t, 1, dt);
  const Mat4& placement = getTemplateChildTransform();
  Mat4 turn;
  turn.makeRotationX(flapAngle());
  Mat4 relative;
  relative.multiply(turn, placement);
  setRelativeTransform(relative);
  node->liftFrame = getTransform();
  node->liftFrame.setRow(3, Vec3(), 1.0f);
  // What is drawn turns by the whole pitch.
  turn.makeRotationX(rotation.y);
  relative.multiply(turn, placement);
  setRelativeTransform(relative);
}

void WingImpl::handleEvent(int32_t event, intptr_t) {
  if (!wingNodeOf(this)) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "no physicsNodeComp!";
    return;
  }
  if (event != c_eventLeftCritical && event != c_eventCritical && event != c_eventDestroyed) return;
  IArmor* armor = findArmor();
  const WingTemplate* t = wingTemplate();
  if (!armor || !armor->isChangingHitPoints() || !t) return;
  if (event == c_eventLeftCritical) {
    m_criticallyDamaged = false;
    currentWingLift = t->wingLift;
    currentFlapLift = t->flapLift;
  } else if (event == c_eventDestroyed) {
    m_destroyed = true;
  } else {
    m_criticallyDamaged = true;
    IObject* root = getRootParent(this);
    float dx = getPosition().x - root->getPosition().x;
    float r = root->getRadius();
    // The share of the span from the left tip; a hit from the left hurts the right side.
    float k = r > 0.0f ? std::clamp((dx + r) / (2.0f * r), 0.1f, 1.0f) : 0.5f;
    if (armor->getLastHitVector()->x < 0.0f) k = 1.0f - k;
    currentWingLift = k * t->wingLift;
    currentFlapLift = k * t->flapLift;
  }
}

}  // namespace orka::tes2::world
