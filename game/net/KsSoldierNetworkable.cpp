#include "game/net/KsSoldierNetworkable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/net/BitStream.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/NetworkGraphs.h"
#include "engine/net/NetworkableSupport.h"
#include "engine/world/IArmor.h"
#include "engine/world/IObject.h"
#include "engine/world/IPhysicsComponents.h"
#include "game/objects/KitPart.h"
#include "game/objects/KsSoldier.h"
#include "game/templates/KsSoldierTemplate.h"

namespace orka::ks {

using tes2::Quat;
using tes2::Vec3;
using tes2::net::BaselineBuffer;
using tes2::net::BitStream;
using tes2::world::IArmor;
using tes2::world::IPhysicsNode;

uint32_t KsSoldierNetworkable::s_bitsWritten = 0;
uint32_t KsSoldierNetworkable::s_bitsRead = 0;

namespace {

constexpr uint8_t c_sizeEstimates[KsSoldierNetworkable::c_maskBits] = {36, 96, 36, 36, 36, 16, 16,
                                                                       8,  8,  8,  32, 16, 16, 0};
constexpr float c_positionPrecision = 0.001f;
constexpr float c_velocityPrecision = 0.001f;
constexpr float c_forcePrecision = 0.0001f;
constexpr uint32_t c_rotationBits = 32;
constexpr uint32_t c_angleBits = 16;
constexpr uint32_t c_weaponStateBits = 15;
const Vec3 c_zero{};

// Baseline record: position, velocity, force, friction force (12 bytes
// each), rotation (16), point angle, turn angle (4 each).
constexpr size_t c_recordVelocity = 12;
constexpr size_t c_recordForce = 24;
constexpr size_t c_recordFrictionForce = 36;

IArmor* armorOf(tes2::world::IObject* object) {
  return static_cast<IArmor*>(object->getComponent(tes2::world::CIArmor, tes2::world::IID_IArmor));
}

IPhysicsNode* nodeOf(tes2::world::IObject* object) {
  return static_cast<IPhysicsNode*>(object->getComponent(tes2::world::CIPhysicsNode, tes2::world::IID_IPhysicsNode));
}

uint32_t maxHitPoints(IArmor* armor) {
  const float max = armor->getMaxHitPoints();
  return max > 0.0f ? static_cast<uint32_t>(std::fmin(max, 65535.0f)) : 0u;
}

// The number of animation states; without a machine 0, so that neither
// side codes the layers.
uint32_t animationStateCount() {
  tes2::geom::AnimationStateMachine* machine = tes2::geom::getAnimationStateMachine();
  if (!machine) {
    ORKA_LOG(tes2::DTError) << "No animstatemachine found";
    return 0;
  }
  return static_cast<uint32_t>(std::max(machine->getStateCount(), 0));
}

// The larger magnitude of a template's two limits.
float angleRange(const tes2::Vec2& limits) { return std::max(std::fabs(limits.x), std::fabs(limits.y)); }

bool writeAngle(BitStream& stream, float value, float range) {
  // A template without limits holds its angle at 0: that goes as the midpoint
  // instead of failing every write.
  if (range == 0.0f && value == 0.0f) return stream.writeUnitFloat(0.5f, c_angleBits);
  return stream.writeRangedFloat(value, c_angleBits, range);
}

ActiveKitPartImpl* firstActiveKitPart(KsSoldierImpl* soldier) {
  if (soldier->activeKitParts.empty()) return nullptr;
  return dynamic_cast<ActiveKitPartImpl*>(soldier->activeKitParts.front());
}

void zeroTurning(IPhysicsNode* n) {
  n->setAngularVelocity(c_zero);
  n->setTorque(c_zero);
  n->setFrictionTorque(c_zero);
}

}  // namespace

uint32_t KsSoldierNetworkable::sizeEstimate(uint32_t mask) {
  uint32_t estimate = c_maskBits;
  for (uint32_t bit = 0; bit < c_maskBits; ++bit)
    if (mask & (1u << bit)) estimate += c_sizeEstimates[bit];
  return estimate;
}

KsSoldierNetworkable::~KsSoldierNetworkable() { freeRing(m_ring); }

void KsSoldierNetworkable::sample(Snapshot& s, bool kinematics) const {
  KsSoldierImpl& soldier = *m_soldier;
  if (kinematics) {
    const tes2::Mat4& m = tes2::net::localTransform(m_soldier);
    s.rotation.fromMatrix(m);
    s.position = m.row(3);
    if (IPhysicsNode* n = nodeOf(m_soldier)) {
      s.velocity = n->getVelocity();
      s.force = n->getForce();
      s.frictionForce = n->getFrictionForce();
    }
  }
  s.turnAngle = soldier.headYaw;
  s.pointAngle = soldier.lookPitch;
  s.movement[0] = soldier.strafeSpeed;
  s.movement[1] = soldier.forwardSpeed;
  s.layers[0] = soldier.bodyStates[KsSoldierImpl::c_lowerBody].currentState;
  s.layers[1] = soldier.bodyStates[KsSoldierImpl::c_upperBody].currentState;
  if (IArmor* a = armorOf(m_soldier)) s.hitPoints = static_cast<int32_t>(std::ceil(a->getHitPoints()));
  s.activeItem = soldier.activeItem;
  s.weaponState = static_cast<uint16_t>(soldier.captureStateWord() & 0x7FFF);
  s.carried = soldier.support ? 1 : 0;
  ActiveKitPartImpl* part = firstActiveKitPart(m_soldier);
  s.kitPart = part && part->isThrusting() ? 1 : 0;
}

bool KsSoldierNetworkable::attach(tes2::world::IObject* object) {
  Networkable::attach(object);
  m_soldier = dynamic_cast<KsSoldierImpl*>(object);
  if (!m_soldier) return false;
  if (!m_ring) m_ring = makeRing<Snapshot>();
  if (!m_ring) return false;
  sample(m_ring[0], true);
  return true;
}

void KsSoldierNetworkable::capture(uint32_t& mask) {
  if (!m_ring || !m_soldier || (m_soldier->getFlags() & tes2::world::OFDisabled)) return;
  const Snapshot& before = m_ring[m_newest];
  m_newest = (m_newest + 1) & (c_ringSize - 1);
  Snapshot& now = m_ring[m_newest];
  // What is not sampled (kinematics inside a vehicle, hit points without an
  // armor) keeps the previous capture's value rather than an old ring entry.
  now = before;
  sample(now, m_soldier->getParent() == nullptr);
  if (!tes2::net::sameQuat(now.rotation, before.rotation)) mask |= BRotation;
  if (!tes2::net::sameVec(now.position, before.position)) mask |= BPosition;
  if (!tes2::net::sameVec(now.velocity, before.velocity)) mask |= BVelocity;
  if (!tes2::net::sameVec(now.force, before.force)) mask |= BForce;
  if (!tes2::net::sameVec(now.frictionForce, before.frictionForce)) mask |= BFrictionForce;
  if (now.turnAngle != before.turnAngle) mask |= BTurnAngle;
  if (now.pointAngle != before.pointAngle) mask |= BPointAngle;
  if (now.movement[0] != before.movement[0] || now.movement[1] != before.movement[1]) mask |= BMovement;
  if (now.layers[0] != before.layers[0]) mask |= BLowerLayer;
  if (now.layers[1] != before.layers[1]) mask |= BUpperLayer;
  if (now.hitPoints != before.hitPoints) mask |= BHitPoints;
  if (now.activeItem != before.activeItem) mask |= BActiveItem;
  if (now.weaponState != before.weaponState) mask |= BWeaponState;
  if (now.kitPart != before.kitPart) mask |= BKitPart;
}

bool KsSoldierNetworkable::write(BitStream& stream, BaselineBuffer* baseline, uint32_t mask, int32_t) {
  if (!m_ring || !m_soldier) return false;
  // A nearly full packet skips the soldier without a write and a rollback.
  if (stream.bitsLeftToWrite() < sizeEstimate(mask)) return false;
  m_startPosition = stream.getPosition();
  const Snapshot& s = m_ring[m_newest];
  stream.writeUInt(mask, c_maskBits);
  stream.writeBool((mask & BForce) && s.carried);
  const uint8_t* record = nullptr;
  if (baseline) {
    record = tes2::net::baselineRecord(*baseline, c_baselineUnits);
    if (!record) {
      stream.clearError();
      return false;
    }
  }
  if (mask & BPosition) {
    if (record)
      stream.writeRelativeVec3(s.position, tes2::net::baselineVec(record), c_positionPrecision);
    else
      stream.writeRelativeToReference(s.position, c_positionPrecision);
  }
  if (mask & BRotation) stream.writeQuat(s.rotation, c_rotationBits);
  const Vec3 velocityRef = record ? tes2::net::baselineVec(record + c_recordVelocity) : c_zero;
  const Vec3 forceRef = record ? tes2::net::baselineVec(record + c_recordForce) : c_zero;
  const Vec3 frictionRef = record ? tes2::net::baselineVec(record + c_recordFrictionForce) : c_zero;
  if (mask & BVelocity) stream.writeRelativeVec3(s.velocity, velocityRef, c_velocityPrecision);
  if (mask & BForce) stream.writeRelativeVec3(s.force, forceRef, c_forcePrecision);
  if (mask & BFrictionForce) stream.writeRelativeVec3(s.frictionForce, frictionRef, c_forcePrecision);
  if (baseline) baseline->cursor = static_cast<uint16_t>(baseline->cursor + c_baselineUnits);
  KsSoldierTemplate* t = m_soldier->soldierTemplate();
  if (mask & BTurnAngle) writeAngle(stream, s.turnAngle, t ? angleRange(t->turnLeftRightAngle) : 0.0f);
  if (mask & BPointAngle) writeAngle(stream, s.pointAngle, t ? angleRange(t->pointUpDownAngle) : 0.0f);
  if (mask & (BLowerLayer | BUpperLayer)) {
    const uint32_t states = animationStateCount();
    for (int layer = 0; layer < 2; ++layer) {
      if (!(mask & (layer == 0 ? BLowerLayer : BUpperLayer)) || states == 0) continue;
      // An unset state (-1) is out of range and fails the write.
      stream.writeRanged(static_cast<uint32_t>(s.layers[layer]), 0, states - 1);
    }
  }
  if (mask & BMovement)
    stream.writeUInt(uint32_t{static_cast<uint8_t>(s.movement[0])} | uint32_t{static_cast<uint8_t>(s.movement[1])} << 8,
                     16);
  if (mask & BHitPoints) {
    if (IArmor* a = armorOf(m_soldier)) stream.writeRanged(static_cast<uint32_t>(s.hitPoints), 0, maxHitPoints(a));
  }
  if (mask & BActiveItem) stream.writeUInt(static_cast<uint32_t>(s.activeItem), 32);
  if (mask & BWeaponState) stream.writeUInt(s.weaponState, c_weaponStateBits);
  if (mask & BKitPart) stream.writeBool(s.kitPart != 0);
  if (stream.hasError()) {
    stream.clearError();
    return false;
  }
  s_bitsWritten += bitsUsed(stream);
  return true;
}

void KsSoldierNetworkable::read(BitStream& stream, float timeMs, bool reset, BaselineBuffer* baseline) {
  if (!m_ring) return;
  const uint32_t start = stream.getPosition();
  const uint32_t mask = stream.readUInt(c_maskBits);
  const bool carried = stream.readBool();
  if (stream.hasError()) {
    ORKA_LOG(tes2::DTError) << "error reading data";
    stream.clearError();
    return;
  }
  auto* descriptors = tes2::net::g_networkDescriptorManager.get();
  if ((mask & BForce) && descriptors) descriptors->setReceivedCarried(carried ? 1 : 0);
  // While carried, a reset request keeps the history; the first read always resets.
  const bool first = !hasRead();
  const bool effectiveReset = first || (reset && !carried);
  int32_t previous = -1;
  const int32_t slot = beginRead(stream, effectiveReset, false, previous);
  m_startPosition = start;
  Snapshot& s = m_ring[slot];
  if (previous >= 0) s = m_ring[previous];
  s.time = timeMs;
  s.carried = carried ? 1 : 0;
  if (descriptors && descriptors->stateFlag()) s.clock = tes2::net::receiveClock();
  const uint8_t* record = nullptr;
  if (baseline) {
    record = tes2::net::baselineRecord(*baseline, c_baselineUnits);
    if (!record) {
      ORKA_LOG(tes2::DTError) << "error reading data";
      stream.clearError();
      return;
    }
  }
  if (mask & BPosition)
    s.position = stream.readRelativeVec3(record ? tes2::net::baselineVec(record) : stream.reference(),
                                         c_positionPrecision);
  if (mask & BRotation) s.rotation = stream.readQuat(c_rotationBits);
  if (mask & BVelocity)
    s.velocity = stream.readRelativeVec3(record ? tes2::net::baselineVec(record + c_recordVelocity) : c_zero,
                                         c_velocityPrecision);
  if (mask & BForce)
    s.force =
        stream.readRelativeVec3(record ? tes2::net::baselineVec(record + c_recordForce) : c_zero, c_forcePrecision);
  if (mask & BFrictionForce)
    s.frictionForce = stream.readRelativeVec3(
        record ? tes2::net::baselineVec(record + c_recordFrictionForce) : c_zero, c_forcePrecision);
  if (baseline) baseline->cursor = static_cast<uint16_t>(baseline->cursor + c_baselineUnits);
  KsSoldierTemplate* t = m_soldier ? m_soldier->soldierTemplate() : nullptr;
  if (mask & BTurnAngle) s.turnAngle = stream.readSignedUnitFloat(c_angleBits) * (t ? angleRange(t->turnLeftRightAngle) : 0.0f);
  if (mask & BPointAngle) s.pointAngle = stream.readSignedUnitFloat(c_angleBits) * (t ? angleRange(t->pointUpDownAngle) : 0.0f);
  if (mask & (BLowerLayer | BUpperLayer)) {
    const uint32_t states = animationStateCount();
    for (int layer = 0; layer < 2; ++layer) {
      if (!(mask & (layer == 0 ? BLowerLayer : BUpperLayer)) || states == 0) continue;
      s.layers[layer] = static_cast<int32_t>(stream.readRanged(0, states - 1));
    }
  }
  if (mask & BMovement) {
    const uint32_t bytes = stream.readUInt(16);
    s.movement[0] = static_cast<int8_t>(bytes & 0xFF);
    s.movement[1] = static_cast<int8_t>(bytes >> 8);
  }
  IArmor* armor = m_soldier ? armorOf(m_soldier) : nullptr;
  const bool hitPointsRead = armor && (mask & BHitPoints);
  if (hitPointsRead) s.hitPoints = static_cast<int32_t>(stream.readRanged(0, maxHitPoints(armor)));
  if (mask & BActiveItem) s.activeItem = static_cast<int32_t>(stream.readUInt(32));
  if (mask & BWeaponState) s.weaponState = static_cast<uint16_t>(stream.readUInt(c_weaponStateBits));
  if (mask & BKitPart) s.kitPart = stream.readBool() ? 1 : 0;
  if (stream.hasError()) {
    ORKA_LOG(tes2::DTError) << "error reading data";
    stream.clearError();
    return;
  }
  tes2::net::countNetworkableRead(s_bitsRead, bitsUsed(stream));
  if (!m_soldier) return;
  KsSoldierImpl& soldier = *m_soldier;
  if (effectiveReset || carried) {
    if (!soldier.getParent()) tes2::net::placeObject(m_soldier, s.rotation, s.position);
    if (mask & BPointAngle) soldier.lookPitch = s.pointAngle;
    if (mask & BTurnAngle) soldier.headYaw = s.turnAngle;
    if (mask & BMovement) {
      soldier.strafeSpeed = s.movement[0];
      soldier.forwardSpeed = s.movement[1];
    }
    if (!holdsLocalState() && (mask & BLowerLayer))
      soldier.setAnimationStateById(KsSoldierImpl::c_lowerBody, s.layers[0]);
    if (IPhysicsNode* n = nodeOf(m_soldier)) {
      if (mask & BVelocity) n->setVelocity(s.velocity);
      if (mask & BForce) n->setForce(s.force);
      if (mask & BFrictionForce) n->setFrictionForce(s.frictionForce);
      zeroTurning(n);
    }
  }
  if (!holdsLocalState()) {
    // The upper body follows only updates that are not the soldier's own control state.
    if ((mask & BUpperLayer) && !(mask & BForce))
      soldier.setAnimationStateById(KsSoldierImpl::c_upperBody, s.layers[1]);
    if (hitPointsRead) {
      const float h = float(s.hitPoints);
      const float d = armor->getHitPoints() - h;
      armor->setHitPoints(h);
      if (d != 0.0f) soldier.onHitPointsChanged(d);
      soldier.dead = armor->getHitPoints() <= 0.0f;
    }
    if (mask & BActiveItem) selectReceivedItem(static_cast<int8_t>(s.activeItem & 0xFF), true);
    if (mask & BWeaponState) soldier.applyStateWord(s.weaponState);
  }
  setKitPartMode((mask & BKitPart) && s.kitPart ? 0 : 1);
}

void KsSoldierNetworkable::selectReceivedItem(int32_t index, bool report) {
  // The index comes from the network: one beyond the item slots selects nothing.
  const int32_t slots = static_cast<int32_t>(m_soldier->getWeaponIds().size());
  if (index != -1 && (index < 0 || index >= slots)) {
    if (report) ORKA_LOG(tes2::DTError) << "received item index beyond the item slots: " << index;
    return;
  }
  m_soldier->setActiveItem(index);
}

void KsSoldierNetworkable::setKitPartMode(int32_t mode) {
  if (ActiveKitPartImpl* part = firstActiveKitPart(m_soldier)) part->setMode(mode);
}

bool KsSoldierNetworkable::saveBaseline(BaselineBuffer& baseline) {
  uint8_t* p = tes2::net::baselineRecord(baseline, c_baselineUnits);
  if (!p || !m_ring) return false;
  const Snapshot& s = m_ring[m_newest];
  p = tes2::net::putBaselineVec(p, s.position);
  p = tes2::net::putBaselineVec(p, s.velocity);
  p = tes2::net::putBaselineVec(p, s.force);
  p = tes2::net::putBaselineVec(p, s.frictionForce);
  tes2::net::putBaselineFloat(p, s.rotation.x);
  tes2::net::putBaselineFloat(p + 4, s.rotation.y);
  tes2::net::putBaselineFloat(p + 8, s.rotation.z);
  tes2::net::putBaselineFloat(p + 12, s.rotation.w);
  tes2::net::putBaselineFloat(p + 16, s.pointAngle);
  tes2::net::putBaselineFloat(p + 20, s.turnAngle);
  baseline.cursor = static_cast<uint16_t>(baseline.cursor + c_baselineUnits);
  return true;
}

void KsSoldierNetworkable::placeAt(const Quat& rotation, const Vec3& position) {
  if (!m_soldier->getParent()) tes2::net::placeObject(m_soldier, rotation, position);
}

void KsSoldierNetworkable::setPositionOnly(const Vec3& position) {
  if (!m_soldier->getParent()) m_soldier->setPosition(position);
}

void KsSoldierNetworkable::setAngles(float turn, float point) {
  m_soldier->headYaw = turn;
  m_soldier->lookPitch = point;
}

void KsSoldierNetworkable::estimateVelocity(Snapshot& last) const {
  last.velocity = c_zero;
  if (m_count < 2) return;
  const Snapshot& prev = m_ring[(m_newest - 1) & (c_ringSize - 1)];
  const float dt = last.time - prev.time;
  if (dt > 0.0f) last.velocity = (last.position - prev.position) * (1.0f / (dt * 0.001f));
}

void KsSoldierNetworkable::predict(float nowMs) {
  if (!hasRead() || !m_ring || !m_soldier) return;
  Snapshot& last = m_ring[m_newest];
  if (last.carried) {
    predictCarried(nowMs);
    return;
  }
  IPhysicsNode* n = nodeOf(m_soldier);
  switch (effectivePredictionMode()) {
    case tes2::net::PMNone:
      placeAt(last.rotation, last.position);
      setAngles(last.turnAngle, last.pointAngle);
      m_soldier->bodyStates[KsSoldierImpl::c_lowerBody].setState(last.layers[0]);
      m_soldier->bodyStates[KsSoldierImpl::c_upperBody].setState(last.layers[1]);
      m_soldier->applyStateWord(last.weaponState);
      if (n) {
        n->setVelocity(c_zero);
        n->setForce(c_zero);
        n->setFrictionForce(c_zero);
        zeroTurning(n);
      }
      break;
    case tes2::net::PMLinear:
      predictLinear(nowMs, n);
      break;
    case tes2::net::PMCubic:
      predictCubic(nowMs, n);
      break;
    default:
      break;
  }
}

void KsSoldierNetworkable::predictCarried(float nowMs) {
  Snapshot& last = m_ring[m_newest];
  if (nodeOf(m_soldier)) estimateVelocity(last);
  const double t = double(nowMs) - tes2::net::interpolationDelayMs();
  if (double(last.time) < t) {
    const double e = t - double(last.time);
    if (e <= tes2::net::extrapolationLimitMs()) {
      setPositionOnly(last.position + last.velocity * float(e * 0.001));
      return;
    }
  } else {
    int32_t from = 0, to = 0;
    float f = 0.0f;
    if (tes2::net::findLinearPair(m_ring, m_count, m_oldest, t, from, to, f)) {
      setPositionOnly(m_ring[from].position + (m_ring[to].position - m_ring[from].position) * f);
      return;
    }
  }
  setPositionOnly(last.position);
}

void KsSoldierNetworkable::predictLinear(float nowMs, IPhysicsNode* n) {
  KsSoldierImpl& soldier = *m_soldier;
  Snapshot& last = m_ring[m_newest];
  soldier.bodyStates[KsSoldierImpl::c_lowerBody].setState(last.layers[0]);
  if (soldier.dead) soldier.bodyStates[KsSoldierImpl::c_upperBody].setState(last.layers[1]);
  soldier.applyStateWord(last.weaponState);
  selectReceivedItem(static_cast<int8_t>(last.activeItem & 0xFF), false);
  if (n) {
    estimateVelocity(last);
    if (n->isMobile()) n->setVelocity(c_zero);
    n->setForce(c_zero);
    n->setFrictionForce(c_zero);
    zeroTurning(n);
  }
  const double t = double(nowMs) - tes2::net::interpolationDelayMs();
  if (double(last.time) < t) {
    const double e = t - double(last.time);
    if (e <= tes2::net::extrapolationLimitMs()) {
      placeAt(last.rotation, last.position + last.velocity * float(e * 0.001));
      m_predictionState = 1;
    } else {
      placeAt(last.rotation, last.position);
      m_predictionState = 0;
      setKitPartMode(1);
    }
    setAngles(last.turnAngle, last.pointAngle);
    return;
  }
  int32_t from = 0, to = 0;
  float f = 0.0f;
  if (tes2::net::findLinearPair(m_ring, m_count, m_oldest, t, from, to, f)) {
    const Snapshot& a = m_ring[from];
    const Snapshot& b = m_ring[to];
    Quat rotation;
    rotation.slerp(a.rotation, b.rotation, f);
    placeAt(rotation, a.position + (b.position - a.position) * f);
    setAngles(a.turnAngle + f * (b.turnAngle - a.turnAngle), a.pointAngle + f * (b.pointAngle - a.pointAngle));
    m_predictionState = 2;
    return;
  }
  placeAt(last.rotation, last.position);
  setAngles(last.turnAngle, last.pointAngle);
  m_predictionState = 0;
  setKitPartMode(1);
}

void KsSoldierNetworkable::predictCubic(float nowMs, IPhysicsNode* n) {
  const Snapshot& last = m_ring[m_newest];
  m_soldier->bodyStates[KsSoldierImpl::c_lowerBody].setState(last.layers[0]);
  m_soldier->bodyStates[KsSoldierImpl::c_upperBody].setState(last.layers[1]);
  if (n) {
    n->setVelocity(c_zero);
    n->setForce(c_zero);
    n->setFrictionForce(c_zero);
    zeroTurning(n);
  }
  const double t = double(nowMs) - tes2::net::interpolationDelayMs();
  const double limit = tes2::net::extrapolationLimitMs();
  if (t > double(last.time) && t - double(last.time) <= limit && limit > 0.0) {
    placeAt(last.rotation, last.position + last.velocity * float((t - double(last.time)) / limit));
    setAngles(last.turnAngle, last.pointAngle);
    return;
  }
  int32_t from = 0, to = 0;
  if (t <= double(last.time) && m_count > 3 && double(m_ring[m_oldest].time) <= t &&
      tes2::net::findSnapshotPair(m_ring, m_count, m_oldest, t, from, to) && from != m_oldest && to != m_newest) {
    const Snapshot& p = m_ring[(from - 1) & (c_ringSize - 1)];
    const Snapshot& a = m_ring[from];
    const Snapshot& b = m_ring[to];
    const Snapshot& next = m_ring[(to + 1) & (c_ringSize - 1)];
    const double gap = double(b.time) - double(a.time);
    // Equal stamps give no fraction: the later snapshot holds.
    const float f = gap > 0.0 ? float((t - double(a.time)) / gap) : 1.0f;
    Quat rotation;
    rotation.slerp(a.rotation, b.rotation, f);
    placeAt(rotation, tes2::net::hermite(p.position, a.position, b.position, next.position, f));
    setAngles(a.turnAngle + f * (b.turnAngle - a.turnAngle), a.pointAngle + f * (b.pointAngle - a.pointAngle));
    return;
  }
  placeAt(last.rotation, last.position);
  setAngles(last.turnAngle, last.pointAngle);
  setKitPartMode(1);
}

}  // namespace orka::ks
