#include "engine/world/physics/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/io/InputMaps.h"
#include "engine/io/InputState.h"
#include "engine/world/IArmor.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/ISoundObject.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/EnginePhysicsNode.h"
#include "engine/world/physics/EngineTemplate.h"
#include "engine/world/physics/OwnedNode.h"

namespace orka::tes2::world {

Hook<bool (*)(IObject* object)> g_networkableActive{"g_networkableActive"};
bool g_startEngines = false;

namespace {

constexpr int32_t c_eventControlTaken = 4;
constexpr int32_t c_eventControlReleased = 5;

// Whether the nearest armor up the parents is the one whose change sent the event.
bool armorIsChanging(IObject* from) {
  for (IObject* node = from; node; node = node->getParent())
    if (auto* armor = static_cast<IArmor*>(node->getComponent(CIArmor, CIArmor))) return armor->isChangingHitPoints();
  return false;
}

bool controlObjectHasPlayer(IObject* from) {
  for (IObject* node = from; node; node = node->getParent())
    if (auto* control = static_cast<IPlayerControlObject*>(node->queryInterface(IID_IPlayerControlObject)))
      return control->getPlayer() != nullptr;
  return false;
}

}  // namespace

EngineImpl::EngineImpl(IObjectTemplate* objectTemplate) : RotationalBundleImpl(objectTemplate) {
  // Rockets and torpedoes run from their creation.
  if (const EngineTemplate* t = engineTemplate(); t && (t->engineType & ETRocket)) handleEvent(c_eventControlTaken, 0);
}

const EngineTemplate* EngineImpl::engineTemplate() const {
  return m_template ? static_cast<const EngineTemplate*>(m_template->queryTemplateInterface(CLSID_EngineTemplate))
                    : nullptr;
}

EnginePhysicsNode* EngineImpl::engineNode() {
  // Only the engine template's node class is an engine node.
  return dynamic_cast<EnginePhysicsNode*>(physicsNodeOf(this));
}

bool EngineImpl::hasHeat() const {
  const EngineTemplate* t = engineTemplate();
  return t && t->heatIncrement > 0.0f;
}
bool EngineImpl::isHeatBarInverse() const {
  const EngineTemplate* t = engineTemplate();
  return t && t->inverseHeatBar;
}
int32_t EngineImpl::getHeatBarType() const {
  const EngineTemplate* t = engineTemplate();
  return t ? t->heatBarType : 4;
}

void EngineImpl::handleInput(const io::InputState* state, float a, float b) {
  if (engineOn && !broken)
    RotationalBundleImpl::handleInput(state, a, b);
  else
    input = Vec3();  // a stopped or broken engine ignores the player
}

void EngineImpl::handleEvent(int32_t event, intptr_t value) {
  RotationalBundleImpl::handleEvent(event, value);
  switch (event) {
    case c_eventControlTaken:
      if (!broken) engineOn = true;
      break;
    case c_eventControlReleased: engineOn = false; break;
    case c_eventLeftCritical:
      if (armorIsChanging(this)) broken = false;
      if (controlObjectHasPlayer(this)) engineOn = true;
      break;
    case c_eventCritical:
    case c_eventDestroyed:
      engineOn = false;
      if (armorIsChanging(this)) broken = true;
      break;
    default: break;
  }
}

void EngineImpl::createNetworkable() {
  if (m_template && !m_template->getNetworkableInfo().empty()) createNetworkableOfClass(39011);
}

void EngineImpl::update(float dt, uint32_t) {
  const EngineTemplate* t = engineTemplate();
  if (!t) return;
  if (t->engineType & ETRocket) input.z = 1.0f;
  if (!getParent()) return;
  for (int axis = 0; axis < 3; ++axis) {
    float top = axis == 0 ? t->maxSpeed.x : axis == 1 ? t->maxSpeed.y : t->maxSpeed.z;
    if (top != 0.0f) updateRotationAxis(*t, axis, dt);
  }
  // Without a roll range there is no throttle, as without a yaw range no steering.
  float target = t->maxRotation.z != 0.0f ? rotation.z / t->maxRotation.z : 0.0f;
  float steer = t->maxRotation.x > 0.0f ? rotation.x / t->maxRotation.x : 0.0f;
  EnginePhysicsNode* node = engineNode();
  if (!node) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "No physicsNodeComp!";
    return;
  }
  if (node->gearChangeTimer > 0.0f)
    node->gearChangeTimer = std::max(node->gearChangeTimer - dt / t->gearChangeTime, 0.0f);
  node->reversing = (input.z < -0.1f && node->engineSpeed > 0.0f) || (input.z > 0.1f && node->engineSpeed < 0.0f);
  float speed = 0.0f;
  if (engineOn) {
    float e = node->engineSpeed;
    speed = std::clamp(e + (target - node->load - 0.5f * e) * 0.05f, -1.0f, 1.2f);
  } else {
    node->engineSpeed = 0.0f;
  }
  if (t->heatIncrement > 0.0f) {
    // Runs whether or not the engine is on, so a hot engine cools while stopped.
    heat += t->heatIncrement * std::fabs(speed);
    heat -= t->coolingFactor;
    if (heat >= 1.0f) {
      engineOn = false;
      heat = 1.0f;
      speed = 0.0f;
    } else if (heat < 0.0f) {
      heat = 0.0f;
    }
  }
  node->engineSpeed = speed;
  node->steering = steer;
  if (speed > t->gearUp && node->gearChangeTimer == 0.0f && node->gear < t->numberOfGears) ++node->gear;
  if (speed < t->gearDown && node->gear > 1) --node->gear;
  node->previousLoad = node->load;
  node->load = 0.0f;
  node->loadSamples = 0.0f;
  updateSound();
}

void EngineImpl::updateSound() {
  ISoundObject* sound = getSoundObject();
  if (!sound) return;
  IObject* root = getRootParent(this);
  IPhysicsNode* rootNode = physicsNodeOf(root);
  bool allowed = rootNode && rootNode->isSuspended();
  if (!allowed) allowed = !g_networkableActive || g_networkableActive(root);
  if (!(engineOn || g_startEngines) || !allowed) {
    sound->stop();
    return;
  }
  EnginePhysicsNode* node = engineNode();
  if (!node) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "No physicsNodeComp!";
    return;
  }
  float d = -getTransform().row(2).y;
  float dive = 0.0f;
  if (d >= 0.0f) dive = (1.5707964f - std::acos(std::min(d, 1.0f))) * 2.0f / 3.1415927f;
  sound->start();
  sound->setParameter(0, std::fabs(node->engineSpeed));
  sound->setParameter(1, dive);
  sound->setAttachedToListener(isAttachedToLocalListener());
}

}  // namespace orka::tes2::world
