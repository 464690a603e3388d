#include "engine/net/NetworkableSupport.h"
#include "engine/net/FreeCameraNetworkable.h"

#include <cstring>

#include "engine/net/BitStream.h"
#include "engine/world/FreeCamera.h"
#include "engine/world/IObject.h"
#include "engine/world/ObjectFlags.h"

namespace orka::tes2::net {

uint32_t FreeCameraNetworkable::s_bitsWritten = 0;
uint32_t FreeCameraNetworkable::s_bitsRead = 0;

FreeCameraNetworkable::~FreeCameraNetworkable() {
  freeRing(m_ring);
  m_ring = nullptr;
}

world::FreeCameraImpl* FreeCameraNetworkable::camera() const {
  return dynamic_cast<world::FreeCameraImpl*>(getObject());
}

void FreeCameraNetworkable::sample(Snapshot& s) const {
  const Mat4& m = localTransform(getObject());
  s.rotation.fromMatrix(m);
  s.position = m.row(3);
  world::FreeCameraImpl* c = camera();
  s.followedPlayerId = c ? c->getFollowedPlayerId() : -1;
  s.freeCamera = world::g_enableFreeCamera ? 1 : 0;
}

void FreeCameraNetworkable::place(const Quat& rotation, const Vec3& position) {
  Mat4 m = rotation.toMatrix();
  m.setRow(3, position, 1.0f);
  setLocalTransform(getObject(), m);
}

bool FreeCameraNetworkable::attach(world::IObject* object) {
  m_ring = attachRing<Snapshot>(object);
  if (!m_ring) return false;
  sample(m_ring[0]);
  return true;
}

void FreeCameraNetworkable::capture(uint32_t& mask) {
  world::IObject* object = getObject();
  if (!m_ring || !object || (object->getFlags() & world::OFDisabled)) return;
  const Snapshot& before = m_ring[m_newest];
  Snapshot& now = m_ring[advanceNewest()];
  sample(now);
  if (!sameQuat(now.rotation, before.rotation)) mask |= BRotation;
  if (!sameVec(now.position, before.position)) mask |= BPosition;
  if (now.followedPlayerId != before.followedPlayerId) mask |= BFollowed;
  if (now.freeCamera != before.freeCamera) mask |= BSwitch;
}

bool FreeCameraNetworkable::write(BitStream& stream, BaselineBuffer*, uint32_t mask, int32_t) {
  m_startPosition = stream.getPosition();
  if (!m_ring) return false;
  const Snapshot& s = m_ring[m_newest];
  mask &= (1u << c_maskBits) - 1;
  stream.writeUInt(mask, c_maskBits);
  if (mask & BPosition) stream.writeRelativeToReference(s.position, c_positionPrecision);
  if (mask & BRotation) stream.writeQuat(s.rotation, c_rotationBits);
  if (mask & BFollowed) stream.writeSigned(s.followedPlayerId, c_followedBits);
  if (mask & BSwitch) stream.writeBool(s.freeCamera != 0);
  return finishWrite(stream, s_bitsWritten);
}

void FreeCameraNetworkable::read(BitStream& stream, float timeMs, bool reset, BaselineBuffer*) {
  if (!m_ring) return;
  int32_t previous = -1;
  Snapshot& s = nextSnapshot(m_ring, stream, reset, false, previous);
  // A cut-off update leaves the snapshot as it was, for the client update too.
  const Snapshot kept = s;
  reset = previous < 0;
  s.time = timeMs;
  const uint32_t mask = stream.readUInt(c_maskBits);
  if (mask & BPosition) s.position = stream.readRelativeVec3(stream.reference(), c_positionPrecision);
  if (mask & BRotation) s.rotation = stream.readQuat(c_rotationBits);
  if (mask & BFollowed) s.followedPlayerId = stream.readSigned(c_followedBits);
  if (mask & BSwitch) s.freeCamera = stream.readBool() ? 1 : 0;
  if (!finishRead(stream, s_bitsRead, &s, kept) || !getObject()) return;
  if (reset) place(s.rotation, s.position);
  if (mask & BFollowed) {
    if (world::FreeCameraImpl* c = camera()) c->setFollowedPlayerId(s.followedPlayerId);
  }
  if (mask & BSwitch) world::g_enableFreeCamera = s.freeCamera != 0;
}

void FreeCameraNetworkable::predict(float nowMs) {
  if (!hasRead() || !m_ring || !getObject()) return;
  Snapshot& last = m_ring[m_newest];
  if (m_count < 2) {
    last.velocity = Vec3();
  } else {
    const Snapshot& prev = m_ring[(m_newest - 1) & (c_ringSize - 1)];
    const float dt = last.time - prev.time;
    last.velocity = dt > 0.0f ? (last.position - prev.position) * (1.0f / (dt * 0.001f)) : Vec3();
  }
  const double t = double(nowMs) - interpolationDelayMs();
  if (double(last.time) < t) {
    const double e = t - double(last.time);
    if (e <= extrapolationLimitMs()) {
      place(last.rotation, last.position + last.velocity * float(e * 0.001));
      return;
    }
  } else {
    int32_t from = 0, to = 0;
    if (m_count > 1 && double(m_ring[m_oldest].time) <= t && findPair(m_ring, t, from, to)) {
      const Snapshot& a = m_ring[from];
      const Snapshot& b = m_ring[to];
      const double gap = double(b.time) - double(a.time);
      if (gap > 0.0 && gap < c_interpolationGapMs) {
        const float f = gap <= 1.0 ? 1.0f : float((t - double(a.time)) / gap);
        Quat rotation;
        rotation.slerp(a.rotation, b.rotation, f);
        place(rotation, a.position + (b.position - a.position) * f);
        return;
      }
    }
  }
  place(last.rotation, last.position);
}

}  // namespace orka::tes2::net
