#include "game/net/ProjectileNetworkable.h"

#include "engine/core/Debug.h"
#include "engine/net/BitStream.h"
#include "engine/net/NetworkGraphs.h"
#include "engine/net/NetworkableInfo.h"
#include "engine/net/NetworkableSupport.h"
#include "engine/world/IGame.h"
#include "engine/world/IObject.h"
#include "engine/world/IPhysicsComponents.h"
#include "game/templates/Projectile.h"

namespace orka::ks {

using tes2::Quat;
using tes2::Vec3;
using tes2::net::BitStream;
using tes2::world::IPhysicsNode;

uint32_t ProjectileNetworkable::s_bitsWritten = 0;
uint32_t ProjectileNetworkable::s_bitsRead = 0;

namespace {

constexpr float c_precision = 0.01f;
constexpr uint32_t c_rotationBits = 12;
constexpr double c_interpolationGapMs = 500.0;
const Vec3 c_zero{};

IPhysicsNode* nodeOf(tes2::world::IObject* object) {
  return object ? static_cast<IPhysicsNode*>(
                      object->getComponent(tes2::world::CIPhysicsNode, tes2::world::IID_IPhysicsNode))
                : nullptr;
}

void zeroMotion(IPhysicsNode* n) {
  n->setVelocity(c_zero);
  n->setForce(c_zero);
  n->setAngularVelocity(c_zero);
  n->setTorque(c_zero);
  n->setFrictionTorque(c_zero);
  n->setFrictionForce(c_zero);
}

}  // namespace

ProjectileNetworkable::~ProjectileNetworkable() { freeRing(m_ring); }

void ProjectileNetworkable::sample(Snapshot& s) const {
  const tes2::Mat4& m = tes2::net::localTransform(getObject());
  s.rotation.fromMatrix(m);
  s.position = m.row(3);
  s.finished = m_projectile->isFinished() ? 1 : 0;
  s.placed = m_projectile->isStuck() ? 1 : 0;
}

void ProjectileNetworkable::place(const Quat& rotation, const Vec3& position) {
  tes2::net::placeObject(getObject(), rotation, position);
}

bool ProjectileNetworkable::attach(tes2::world::IObject* object) {
  Networkable::attach(object);
  m_projectile = dynamic_cast<ProjectileImpl*>(object);
  if (!m_projectile) return false;
  if (!m_ring) m_ring = makeRing<Snapshot>();
  if (!m_ring) return false;
  Snapshot& first = m_ring[0];
  sample(first);
  first.origin = first.position;
  first.reference = -1;
  first.sequence = 0;
  first.state = 0;
  m_filter = m_projectile->getDamageType() == c_followedKind ? ~0u : c_ordinaryGroups;
  return true;
}

void ProjectileNetworkable::capture(uint32_t& mask) {
  if (!m_ring || !m_projectile) return;
  const Snapshot& before = m_ring[m_newest];
  m_newest = (m_newest + 1) & (c_ringSize - 1);
  Snapshot& now = m_ring[m_newest];
  sample(now);
  now.sequence = m_projectile->getLaunchCount() % 16;
  now.origin = m_projectile->launchPosition;
  now.reference = m_projectile->ownerPlayerId;
  now.state = m_projectile->ownerTeam;
  if (!tes2::net::sameQuat(now.rotation, before.rotation)) mask |= BRotation;
  if (!tes2::net::sameVec(now.position, before.position)) mask |= BPosition;
  if (now.finished != before.finished) mask |= BFinished;
  if (now.placed != before.placed) mask |= BPlaced;
  if (now.sequence != before.sequence) mask |= BSequence;
  if (!tes2::net::sameVec(now.origin, before.origin)) mask |= BOrigin;
  if (now.reference != before.reference) mask |= BReference;
  if (now.state != before.state) mask |= BState;
}

bool ProjectileNetworkable::write(BitStream& stream, tes2::net::BaselineBuffer*, uint32_t mask, int32_t) {
  m_startPosition = stream.getPosition();
  if (!m_ring) return false;
  const Snapshot& s = m_ring[m_newest];
  mask &= m_filter;
  stream.writeUInt(mask, 8);
  if (mask & BPosition) stream.writeRelativeToReference(s.position, c_precision);
  if (mask & BRotation) stream.writeQuat(s.rotation, c_rotationBits);
  if (mask & BFinished) stream.writeBool(s.finished != 0);
  if (mask & BPlaced) stream.writeBool(s.placed != 0);
  if (mask & BOrigin) stream.writeRelativeToReference(s.origin, c_precision);
  // The narrow words go as their low bits.
  if (mask & BSequence) stream.writeUInt(static_cast<uint32_t>(s.sequence), 4);
  if (mask & BReference) stream.writeUInt(static_cast<uint32_t>(s.reference), 8);
  if (mask & BState) stream.writeUInt(static_cast<uint32_t>(s.state), 2);
  if (stream.hasError()) {
    stream.clearError();
    return false;
  }
  s_bitsWritten += bitsUsed(stream);
  return true;
}

void ProjectileNetworkable::read(BitStream& stream, float timeMs, bool reset, tes2::net::BaselineBuffer*) {
  if (!m_ring) return;
  const bool wasFirst = !hasRead();
  int32_t previous = -1;
  const int32_t slot = beginRead(stream, reset, true, previous);
  reset = reset || wasFirst || previous < 0;
  Snapshot& s = m_ring[slot];
  if (previous >= 0) s = m_ring[previous];
  const int32_t previousSequence = s.sequence;
  s.time = timeMs;
  const uint32_t mask = stream.readUInt(8);
  if (mask & BPosition) s.position = stream.readRelativeVec3(stream.reference(), c_precision);
  if (mask & BRotation) s.rotation = stream.readQuat(c_rotationBits);
  if (mask & BFinished) s.finished = stream.readBool() ? 1 : 0;
  if (mask & BPlaced) s.placed = stream.readBool() ? 1 : 0;
  if (mask & BOrigin) s.origin = stream.readRelativeVec3(stream.reference(), c_precision);
  if (mask & BSequence) s.sequence = static_cast<int32_t>(stream.readUInt(4));
  if (mask & BReference) s.reference = static_cast<int32_t>(stream.readUInt(8));
  if (mask & BState) s.state = static_cast<int32_t>(stream.readUInt(2));
  if (stream.hasError()) {
    ORKA_LOG(tes2::DTError) << "error READING data";
    stream.clearError();
    return;
  }
  tes2::net::countNetworkableRead(s_bitsRead, bitsUsed(stream));
  if (!m_projectile) return;
  const int32_t flights = m_projectile->getLaunchCount();
  if (reset) {
    place(s.rotation, s.position);
    if (IPhysicsNode* n = nodeOf(getObject())) zeroMotion(n);
    if (s.finished)
      m_projectile->remove();
    else
      m_projectile->launch();
  } else {
    // A new flight: the earlier one is over.
    if (s.sequence != previousSequence) m_projectile->remove();
    if (!s.finished) m_projectile->launch();
  }
  const bool launched = m_projectile->getLaunchCount() != flights;
  m_projectile->launchPosition = s.origin;
  if ((mask & BPlaced) && s.placed) place(s.rotation, s.position);
  m_projectile->ownerPlayerId = s.reference;
  m_projectile->ownerTeam = s.state;
  if (launched && m_projectile->getDamageType() == c_followedKind && tes2::world::g_game)
    tes2::world::g_game->addObject(getObject());
}

void ProjectileNetworkable::predict(float nowMs) {
  if (!hasRead() || !m_ring || !m_projectile || m_projectile->isFinished()) return;
  const tes2::net::PredictionMode mode = m_info ? m_info->getPredictionMode() : tes2::net::PMNone;
  if (mode == tes2::net::PMNone) {
    const Snapshot& last = m_ring[m_newest];
    place(last.rotation, last.position);
    if (IPhysicsNode* n = nodeOf(getObject())) zeroMotion(n);
  } else if (mode == tes2::net::PMLinear) {
    predictLinear(nowMs);
  }
}

void ProjectileNetworkable::predictLinear(float nowMs) {
  const double t = double(nowMs) - tes2::net::interpolationDelayMs();
  const double limit = tes2::net::extrapolationLimitMs();
  Snapshot& last = m_ring[m_newest];
  IPhysicsNode* n = nodeOf(getObject());
  if (n && n->isMobile()) {
    last.velocity = c_zero;
    if (m_count >= 2) {
      const Snapshot& prev = m_ring[(m_newest - 1) & (c_ringSize - 1)];
      const float dt = last.time - prev.time;
      if (dt > 0.0f) last.velocity = (last.position - prev.position) * (1.0f / (dt * 0.001f));
    }
    n->setVelocity(last.velocity);
    n->setForce(c_zero);
    n->setAngularVelocity(c_zero);
    n->setTorque(c_zero);
    n->setFrictionTorque(c_zero);
    n->setFrictionForce(c_zero);
  }
  if (t > double(last.time)) {
    const double e = t - double(last.time);
    if (e <= limit)
      place(last.rotation, last.position + last.velocity * float(e * 0.001));
    else
      place(last.rotation, last.position);
    return;
  }
  const Snapshot& prev = m_ring[(m_newest - 1) & (c_ringSize - 1)];
  int32_t from = 0, to = 0;
  float f = 0.0f;
  if (double(last.time) - double(prev.time) < c_interpolationGapMs &&
      tes2::net::findLinearPair(m_ring, m_count, m_oldest, t, from, to, f)) {
    const Snapshot& a = m_ring[from];
    const Snapshot& b = m_ring[to];
    Quat rotation;
    rotation.slerp(a.rotation, b.rotation, f);
    place(rotation, a.position + (b.position - a.position) * f);
    return;
  }
  place(last.rotation, last.position);
}

}  // namespace orka::ks
