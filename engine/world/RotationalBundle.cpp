#include "engine/world/RotationalBundle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/io/InputState.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/ISoundObject.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldFunctions.h"

namespace orka::tes2::world {

namespace {

constexpr int32_t c_eventControlEnded = 3;
constexpr ClassId c_landingGearTemplate = 38062;

float& at(Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
float at(const Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Moves value toward target by step without passing it.
float approach(float value, float target, float step) {
  if (target > value) return std::min(value + step, target);
  if (target < value) return std::max(value - step, target);
  return value;
}

}  // namespace

RotationalBundleImpl::RotationalBundleImpl(IObjectTemplate* objectTemplate) : BundleImpl(objectTemplate) {
  setFlags(OFHasUpdate, 0);
  setFlags(OFMobile, 0);
}

const RotationalBundleTemplate* RotationalBundleImpl::rotationalTemplate() const {
  return static_cast<const RotationalBundleTemplate*>(static_cast<const SimpleObjectTemplate*>(simpleTemplate()));
}

void RotationalBundleImpl::placeFromAngles() {
  const RotationalBundleTemplate* t = rotationalTemplate();
  Mat4 pivot = Mat4::identity();
  pivot.setRow(3, t->pivotPosition, 1.0f);
  Mat4 turn = Mat4::identity();
  turn.rotateByAngles(rotation);
  Mat4 relative;
  relative.multiply(pivot, turn);
  relative.multiply(relative, getTemplateChildTransform());
  setRelativeTransform(relative);
}

void RotationalBundleImpl::applyRotation() {
  const RotationalBundleTemplate* t = rotationalTemplate();
  if (t->automaticReset)
    for (int i = 0; i < 3; ++i) {
      if (at(rotation, i) > at(t->maxRotation, i))
        at(rotation, i) = at(t->maxRotation, i);
      else if (at(rotation, i) < at(t->minRotation, i))
        at(rotation, i) = at(t->minRotation, i);
    }
  needsInit = false;
  placeFromAngles();
}

void RotationalBundleImpl::updateRotationAxis(const RotationalBundleTemplate& t, int i, float dt) {
  float accel = at(t.acceleration, i);
  if (accel == 0.0f && at(t.continousRotationSpeed, i) == 0.0f) return;
  float u;
  float& saved = at(excessInput, i);
  if (t.rememberExcessInput && saved * at(input, i) >= 0.0f) {
    // Input beyond one unit a step is kept for later steps, up to 40 units ahead.
    saved = std::clamp(saved + at(input, i), -40.0f, 40.0f);
    u = std::clamp(saved, -1.0f, 1.0f);
    saved -= u;
  } else {
    u = at(input, i);
    saved = 0.0f;
  }
  float sign = accel > 0.0f ? 1.0f : accel < 0.0f ? -1.0f : 0.0f;
  float step = std::fabs(accel) * dt;
  float& angle = at(rotation, i);
  if (t.automaticReset) {
    angle = approach(angle, sign * u * at(t.maxRotation, i), step);
  } else {
    float& speed = at(rotationSpeed, i);
    speed = approach(speed, sign * u * at(t.maxSpeed, i), step);
    angle += dt * speed;
    angle += dt * at(t.continousRotationSpeed, i);
  }
  float high = at(t.maxRotation, i), low = at(t.minRotation, i);
  if (high != 0.0f || low != 0.0f) {
    if (angle > high)
      angle = high;
    else if (angle < low)
      angle = low;
    else
      atLimit = false;
  } else {
    if (angle > 180.0f) angle -= 360.0f;
    if (angle < -180.0f) angle += 360.0f;
    atLimit = false;
  }
}

void RotationalBundleImpl::update(float tickTime, uint32_t updateFlags) {
  BundleImpl::update(tickTime, updateFlags);
  const RotationalBundleTemplate* t = rotationalTemplate();
  if (getParent()) {
    if (needsInit) {
      needsInit = false;
      placeFromAngles();
      forward = getTransform().row(2);
    }
    const Vec3& top = t->maxSpeed;
    if (top.x == 0.0f && top.y == 0.0f && top.z == 0.0f) return;
    if (t->lesserYawEnabled) {
      IObject* root = getRootParent(this);
      auto* node = root ? static_cast<IPhysicsNode*>(root->getComponent(CIPhysicsNode, IID_IPhysicsNode)) : nullptr;
      if (!node) {
        ORKA_LOG(DTError) << "No physicsNodeComp!";
      } else {
        float speed = std::sqrt(node->getVelocity().lengthSquared());
        if (speed > t->lesserYawAtSpeed) rotation.x *= t->lesserYawAtSpeed / std::sqrt(speed);
      }
    }
    atLimit = true;
    Vec3 before = rotation;
    for (int i = 0; i < 3; ++i)
      if (at(t->maxSpeed, i) != 0.0f) updateRotationAxis(*t, i, tickTime);
    if (before.x != rotation.x || before.y != rotation.y || before.z != rotation.z) placeFromAngles();
    forward = getTransform().row(2);
  }
  updateRotationSound();
}

void RotationalBundleImpl::handleInput(const io::InputState* state, float, float) {
  // The player's input step hands each object its player input record.
  if (state) readInput(*reinterpret_cast<const io::PlayerInputState*>(state));
}

void RotationalBundleImpl::readInput(const io::PlayerInputState& state) {
  const RotationalBundleTemplate* t = rotationalTemplate();
  auto value = [&](int32_t id) {
    if (id < 0 || id >= io::c_PINone || !(state.inputMask & (uint64_t{1} << id))) return 0.0f;
    return state.values[id] * (isCriticallyDamaged() ? 0.2f : 1.0f);
  };
  input = {value(t->inputToYaw), value(t->inputToPitch), value(t->inputToRoll)};
}

void RotationalBundleImpl::handleEvent(int32_t event, intptr_t value) {
  if (event == c_eventControlEnded) input = {};
  BundleImpl::handleEvent(event, value);
}

void RotationalBundleImpl::createNetworkable() {
  if (m_template && !m_template->getNetworkableInfo().empty()) createNetworkableOfClass(39001);
}

void RotationalBundleImpl::updateRotationSound() {
  ISoundObject* sound = getSoundObject();
  const RotationalBundleTemplate* t = rotationalTemplate();
  if (!sound || !m_template || m_template->getClassId() == c_landingGearTemplate) return;
  float loudest = 0.0f;
  for (int i = 0; i < 3; ++i)
    loudest = std::max(loudest, std::fabs(at(t->continousRotationSpeed, i)) + std::fabs(at(rotationSpeed, i)));
  if (!atLimit && loudest > 0.0f) {
    sound->start();
    sound->setParameter(0, loudest);
    sound->setAttachedToListener(isAttachedToLocalListener());
  } else {
    sound->stop();
  }
}

}  // namespace orka::tes2::world
