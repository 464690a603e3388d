#include "engine/net/SimpleObjectNetworkable.h"

#include <cmath>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/net/BitStream.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/NetworkGraphs.h"
#include "engine/net/NetworkableSupport.h"
#include "engine/world/IArmor.h"
#include "engine/world/IObject.h"
#include "engine/world/IPhysicsComponents.h"

namespace orka::tes2::net {

uint32_t SimpleObjectNetworkable::s_bitsWritten = 0;
uint32_t SimpleObjectNetworkable::s_bitsRead = 0;

namespace {

using world::IArmor;
using world::IObject;
using world::IPhysicsNode;

const Vec3 c_zero{};

// Baseline record: position, velocity, force, angular velocity, torque,
// friction torque, friction force (12 bytes each), rotation (16 bytes).
constexpr size_t c_recordPosition = 0;
constexpr size_t c_recordVelocity = 12;
constexpr size_t c_recordAngularVelocity = 36;

uint32_t maxHitPoints(IArmor* armor) {
  float max = armor->getMaxHitPoints();
  return max > 0.0f ? static_cast<uint32_t>(std::fmin(max, 65535.0f)) : 0u;
}

void sampleMotion(SimpleObjectNetworkable::Snapshot& s, IPhysicsNode* n) {
  s.velocity = n->getVelocity();
  s.force = n->getForce();
  s.angularVelocity = n->getAngularVelocity();
  s.torque = n->getTorque();
  s.frictionForce = n->getFrictionForce();
  s.frictionTorque = n->getFrictionTorque();
  s.atRest = n->isAtRest() ? 1 : 0;
}

}  // namespace

SimpleObjectNetworkable::~SimpleObjectNetworkable() {
  freeRing(m_ring);
  m_ring = nullptr;
}

IPhysicsNode* SimpleObjectNetworkable::node() const {
  IObject* object = getObject();
  return object ? static_cast<IPhysicsNode*>(object->getComponent(world::CIPhysicsNode, world::IID_IPhysicsNode))
                : nullptr;
}

IArmor* SimpleObjectNetworkable::armor() const {
  IObject* object = getObject();
  return object ? static_cast<IArmor*>(object->getComponent(world::CIArmor, world::IID_IArmor)) : nullptr;
}

bool SimpleObjectNetworkable::nodeMobile() const {
  IPhysicsNode* n = node();
  return n && n->isMobile();
}

void SimpleObjectNetworkable::sampleTransform(Snapshot& s) const {
  const Mat4& m = localTransform(getObject());
  s.rotation.fromMatrix(m);
  s.position = m.row(3);
}

void SimpleObjectNetworkable::place(const Quat& rotation, const Vec3& position) {
  placeObject(getObject(), rotation, position);
}

bool SimpleObjectNetworkable::attach(IObject* object) {
  Networkable::attach(object);
  if (!object) return false;
  m_ring = makeRing<Snapshot>();
  if (!m_ring) return false;
  Snapshot& first = m_ring[0];
  sampleTransform(first);
  IPhysicsNode* n = node();
  if (n && n->isMobile()) sampleMotion(first, n);
  if (IArmor* a = armor()) first.hitPoints = static_cast<int32_t>(std::ceil(a->getHitPoints()));
  first.team = 0;
  return true;
}

void SimpleObjectNetworkable::capture(uint32_t& mask) {
  IObject* object = getObject();
  if (!m_ring || !object || (object->getFlags() & world::OFDisabled)) return;
  const Snapshot& before = m_ring[m_newest];
  m_newest = (m_newest + 1) & (c_ringSize - 1);
  Snapshot& now = m_ring[m_newest];
  sampleTransform(now);
  // The object carries exactly what is sent.
  place(now.rotation, now.position);
  if (!sameQuat(now.rotation, before.rotation)) mask |= BRotation;
  if (!sameVec(now.position, before.position)) mask |= BPosition;
  IPhysicsNode* n = node();
  if (n && n->isMobile()) {
    sampleMotion(now, n);
    if (!sameVec(now.velocity, before.velocity)) mask |= BVelocity;
    if (!sameVec(now.force, before.force)) mask |= BForce;
    if (!sameVec(now.angularVelocity, before.angularVelocity)) mask |= BAngularVelocity;
    if (!sameVec(now.torque, before.torque)) mask |= BTorque;
    if (!sameVec(now.frictionForce, before.frictionForce)) mask |= BFrictionForce;
    if (!sameVec(now.frictionTorque, before.frictionTorque)) mask |= BFrictionTorque;
    if (now.atRest != before.atRest) mask |= BAtRest;
  }
  if (IArmor* a = armor()) {
    now.hitPoints = static_cast<int32_t>(std::ceil(a->getHitPoints()));
    if (now.hitPoints != before.hitPoints) mask |= BHitPoints;
  }
  now.team = object->getTeamByte();
  if (now.team != before.team) mask |= BTeam;
}

bool SimpleObjectNetworkable::write(BitStream& stream, BaselineBuffer* baseline, uint32_t mask, int32_t) {
  m_startPosition = stream.getPosition();
  if (!m_ring) return false;
  const Snapshot& s = m_ring[m_newest];
  stream.writeUInt(mask, c_maskBits);
  const bool mobile = nodeMobile();
  if (baseline) {
    const uint8_t* record = baselineRecord(*baseline, c_baselineUnits);
    if (!record) {
      stream.clearError();
      return false;
    }
    if (mask & BPosition)
      stream.writeRelativeVec3(s.position, baselineVec(record + c_recordPosition), c_positionPrecision);
    if (mask & BRotation) stream.writeQuat(s.rotation, c_rotationBits);
    if (mobile) {
      if (mask & BVelocity)
        stream.writeRelativeVec3(s.velocity, baselineVec(record + c_recordVelocity), c_velocityPrecision);
      if (mask & BForce) stream.writeRelativeVec3(s.force, c_zero, c_forcePrecision);
      if (mask & BAngularVelocity)
        stream.writeRelativeVec3(s.angularVelocity, baselineVec(record + c_recordAngularVelocity), c_velocityPrecision);
      if (mask & BTorque) stream.writeRelativeVec3(s.torque, c_zero, c_forcePrecision);
      if (mask & BFrictionForce) stream.writeRelativeVec3(s.frictionForce, c_zero, c_forcePrecision);
      if (mask & BFrictionTorque) stream.writeRelativeVec3(s.frictionTorque, c_zero, c_forcePrecision);
      if (mask & BAtRest) stream.writeBool(s.atRest != 0);
    }
    baseline->cursor = static_cast<uint16_t>(baseline->cursor + c_baselineUnits);
  } else {
    if (mask & BPosition) stream.writeRelativeToReference(s.position, c_positionPrecision);
    if (mask & BRotation) stream.writeQuat(s.rotation, c_rotationBits);
    if (mobile) {
      if (mask & BVelocity) stream.writeRelativeVec3(s.velocity, c_zero, c_velocityPrecision);
      if (mask & BForce) stream.writeRelativeVec3(s.force, c_zero, c_forcePrecision);
      if (mask & BAngularVelocity) stream.writeRelativeVec3(s.angularVelocity, c_zero, c_velocityPrecision);
      if (mask & BTorque) stream.writeRelativeVec3(s.torque, c_zero, c_forcePrecision);
      if (mask & BFrictionForce) stream.writeRelativeVec3(s.frictionForce, c_zero, c_forcePrecision);
      if (mask & BFrictionTorque) stream.writeRelativeVec3(s.frictionTorque, c_zero, c_forcePrecision);
      if (mask & BAtRest) stream.writeBool(s.atRest != 0);
    }
  }
  IArmor* a = armor();
  if (a && (mask & BHitPoints)) {
    if (s.hitPoints < 0)
      stream.writeRanged(0xFFFFFFFFu, 0, maxHitPoints(a));  // out of range: refused
    else
      stream.writeRanged(static_cast<uint32_t>(s.hitPoints), 0, maxHitPoints(a));
  }
  if (mask & BTeam) stream.writeUInt(s.team, 2);
  if (stream.hasError()) {
    stream.clearError();
    return false;
  }
  s_bitsWritten += bitsUsed(stream);
  return true;
}

void SimpleObjectNetworkable::read(BitStream& stream, float timeMs, bool reset, BaselineBuffer* baseline) {
  if (!m_ring) return;
  const bool wasFirst = !hasRead();
  int32_t previous = -1;
  int32_t slot = beginRead(stream, reset, true, previous);
  reset = reset || wasFirst || previous < 0;
  Snapshot& s = m_ring[slot];
  if (previous >= 0) s = m_ring[previous];
  s.time = timeMs;
  if (g_networkDescriptorManager && g_networkDescriptorManager->stateFlag()) s.clock = receiveClock();
  const uint32_t mask = stream.readUInt(c_maskBits);
  const bool mobile = nodeMobile();
  const uint8_t* record = nullptr;
  if (baseline) {
    record = baselineRecord(*baseline, c_baselineUnits);
    if (!record) {
      ORKA_LOG(DTError) << "error reading data";
      stream.clearError();
      return;
    }
  }
  const Vec3 positionRef = record ? baselineVec(record + c_recordPosition) : stream.reference();
  const Vec3 velocityRef = record ? baselineVec(record + c_recordVelocity) : c_zero;
  const Vec3 angularRef = record ? baselineVec(record + c_recordAngularVelocity) : c_zero;
  if (mask & BPosition) s.position = stream.readRelativeVec3(positionRef, c_positionPrecision);
  if (mask & BRotation) s.rotation = stream.readQuat(c_rotationBits);
  if (mobile) {
    if (mask & BVelocity) s.velocity = stream.readRelativeVec3(velocityRef, c_velocityPrecision);
    if (mask & BForce) s.force = stream.readRelativeVec3(c_zero, c_forcePrecision);
    if (mask & BAngularVelocity) s.angularVelocity = stream.readRelativeVec3(angularRef, c_velocityPrecision);
    if (mask & BTorque) s.torque = stream.readRelativeVec3(c_zero, c_forcePrecision);
    if (mask & BFrictionForce) s.frictionForce = stream.readRelativeVec3(c_zero, c_forcePrecision);
    if (mask & BFrictionTorque) s.frictionTorque = stream.readRelativeVec3(c_zero, c_forcePrecision);
    if (mask & BAtRest) s.atRest = stream.readBool() ? 1 : 0;
  }
  if (baseline) baseline->cursor = static_cast<uint16_t>(baseline->cursor + c_baselineUnits);
  IArmor* a = armor();
  if (a && (mask & BHitPoints)) s.hitPoints = static_cast<int32_t>(stream.readRanged(0, maxHitPoints(a)));
  if (mask & BTeam) s.team = static_cast<uint8_t>(stream.readUInt(2));
  if (stream.hasError()) {
    ORKA_LOG(DTError) << "error reading data";
    stream.clearError();
    return;
  }
  tes2::net::countNetworkableRead(s_bitsRead, bitsUsed(stream));
  IObject* object = getObject();
  if (!object) return;
  if (reset) {
    place(s.rotation, s.position);
    if (IPhysicsNode* n = node(); n && n->isMobile()) {
      if (mask & BVelocity) n->setVelocity(s.velocity);
      if (mask & BForce) n->setForce(s.force);
      if (mask & BAngularVelocity) n->setAngularVelocity(s.angularVelocity);
      if (mask & BTorque) n->setTorque(s.torque);
      if (mask & BFrictionForce) n->setFrictionForce(s.frictionForce);
      if (mask & BFrictionTorque) n->setFrictionTorque(s.frictionTorque);
      if ((mask & BAtRest) && !holdsLocalState()) {
        if (s.atRest)
          n->setRestCounter(-1);
        else
          n->wake();
      }
    }
    m_predictionState = -1;
  }
  if (!holdsLocalState() && a && (mask & BHitPoints)) a->setHitPoints(float(s.hitPoints));
  if (mask & BTeam) object->setTeamByte(s.team);
}

bool SimpleObjectNetworkable::saveBaseline(BaselineBuffer& baseline) {
  uint8_t* p = baselineRecord(baseline, c_baselineUnits);
  if (!p || !m_ring) return false;
  const Snapshot& s = m_ring[m_newest];
  p = putBaselineVec(p, s.position);
  p = putBaselineVec(p, s.velocity);
  p = putBaselineVec(p, s.force);
  p = putBaselineVec(p, s.angularVelocity);
  p = putBaselineVec(p, s.torque);
  p = putBaselineVec(p, s.frictionTorque);
  p = putBaselineVec(p, s.frictionForce);
  putBaselineFloat(p, s.rotation.x);
  putBaselineFloat(p + 4, s.rotation.y);
  putBaselineFloat(p + 8, s.rotation.z);
  putBaselineFloat(p + 12, s.rotation.w);
  baseline.cursor = static_cast<uint16_t>(baseline.cursor + c_baselineUnits);
  return true;
}

void SimpleObjectNetworkable::zeroMotionButVelocity(IPhysicsNode* n) {
  n->setForce(c_zero);
  n->setAngularVelocity(c_zero);
  n->setTorque(c_zero);
  n->setFrictionTorque(c_zero);
  n->setFrictionForce(c_zero);
}

void SimpleObjectNetworkable::predict(float nowMs) {
  if (!hasRead() || !m_ring || !getObject()) return;
  IPhysicsNode* n = node();
  const bool mobile = n && n->isMobile();
  const Snapshot& last = m_ring[m_newest];
  if (mobile) {
    if (last.atRest)
      n->setRestCounter(-1);
    else
      n->wake();
  }
  switch (effectivePredictionMode()) {
    case PMNone:
      place(last.rotation, last.position);
      if (mobile) zeroMotionButVelocity(n);
      break;
    case PMLinear:
      if (mobile) predictLinear(nowMs, n);
      break;
    case PMCubic:
      predictCubic(nowMs, mobile ? n : nullptr);
      break;
    default:
      break;
  }
}

void SimpleObjectNetworkable::predictLinear(float nowMs, IPhysicsNode* n) {
  const double delay = interpolationDelayMs();
  const double limit = extrapolationLimitMs();
  const double t = double(nowMs) - delay;
  Snapshot& last = m_ring[m_newest];
  if (m_count < 2) {
    last.velocity = c_zero;
  } else {
    const Snapshot& prev = m_ring[(m_newest - 1) & (c_ringSize - 1)];
    float dt = last.time - prev.time;
    last.velocity = dt > 0.0f ? (last.position - prev.position) * (1.0f / (dt * 0.001f)) : c_zero;
  }
  n->setVelocity(last.velocity);
  zeroMotionButVelocity(n);
  if (double(last.time) < t) {
    double e = t - double(last.time);
    if (e <= limit) {
      place(last.rotation, last.position + last.velocity * float(e * 0.001));
      m_predictionState = 1;
    } else {
      place(last.rotation, last.position);
      m_predictionState = 0;
    }
    return;
  }
  int32_t from = 0, to = 0;
  float f = 0.0f;
  if (findLinearPair(m_ring, m_count, m_oldest, t, from, to, f)) {
    const Snapshot& a = m_ring[from];
    const Snapshot& b = m_ring[to];
    Quat rotation;
    rotation.slerp(a.rotation, b.rotation, f);
    place(rotation, a.position + (b.position - a.position) * f);
    m_predictionState = 2;
    return;
  }
  place(last.rotation, last.position);
  m_predictionState = 0;
}

void SimpleObjectNetworkable::predictCubic(float nowMs, IPhysicsNode* n) {
  const double delay = interpolationDelayMs();
  const double limit = extrapolationLimitMs();
  const double t = std::trunc(double(nowMs) - delay);
  if (n) zeroMotionButVelocity(n);
  const Snapshot& last = m_ring[m_newest];
  if (t > double(last.time)) {
    double e = t - double(last.time);
    if (e <= limit && limit > 0.0)
      place(last.rotation, last.position + last.velocity * float(e / limit));
    else
      place(last.rotation, last.position);
    return;
  }
  int32_t from = 0, to = 0;
  if (m_count > 3 && double(m_ring[m_oldest].time) <= t && findPair(m_ring, t, from, to) && from != m_oldest &&
      to != m_newest) {
    const Snapshot& p = m_ring[(from - 1) & (c_ringSize - 1)];
    const Snapshot& a = m_ring[from];
    const Snapshot& b = m_ring[to];
    const Snapshot& next = m_ring[(to + 1) & (c_ringSize - 1)];
    double gap = double(b.time) - double(a.time);
    // Equal stamps give no fraction: the later snapshot holds.
    float f = gap > 0.0 ? float((t - double(a.time)) / gap) : 1.0f;
    Quat rotation;
    rotation.slerp(a.rotation, b.rotation, f);
    place(rotation, hermite(p.position, a.position, b.position, next.position, f));
    return;
  }
  place(last.rotation, last.position);
}

}  // namespace orka::tes2::net
