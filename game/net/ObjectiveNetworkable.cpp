#include "game/net/ObjectiveNetworkable.h"

#include <algorithm>

#include "engine/core/Quat.h"
#include "engine/net/NetworkableSupport.h"
#include "engine/net/BitStream.h"
#include "engine/world/IObject.h"
#include "game/objects/Objective.h"

namespace orka::ks {

using tes2::Mat4;
using tes2::Quat;
using tes2::Vec3;
using tes2::net::BaselineBuffer;
using tes2::net::BitStream;

uint32_t ObjectiveNetworkable::s_bitsWritten = 0;
uint32_t ObjectiveNetworkable::s_bitsRead = 0;

ObjectiveNetworkable::~ObjectiveNetworkable() {
  freeRing(m_ring);
  m_ring = nullptr;
}

ObjectiveImpl* ObjectiveNetworkable::objective() const {
  return dynamic_cast<ObjectiveImpl*>(getObject());
}

void ObjectiveNetworkable::sample(Snapshot& s) const {
  s.position = tes2::net::localTransform(getObject()).row(3);
  if (ObjectiveImpl* o = objective()) s.progress = o->getProgress();
}

bool ObjectiveNetworkable::attach(tes2::world::IObject* object) {
  m_ring = attachRing<Snapshot>(object);
  if (!m_ring) return false;
  sample(m_ring[0]);
  return true;
}

void ObjectiveNetworkable::capture(uint32_t& mask) {
  if (!m_ring || !getObject()) return;
  const Snapshot& before = m_ring[m_newest];
  Snapshot& now = m_ring[advanceNewest()];
  now = before;
  sample(now);
  if (now.position.x != before.position.x || now.position.y != before.position.y ||
      now.position.z != before.position.z)
    mask |= BPosition;
  if (now.progress != before.progress) mask |= BProgress;
}

bool ObjectiveNetworkable::write(BitStream& stream, BaselineBuffer*, uint32_t mask, int32_t) {
  m_startPosition = stream.getPosition();
  if (!m_ring) return false;
  const Snapshot& s = m_ring[m_newest];
  mask &= BPosition | BProgress;
  stream.writeUInt(mask, c_maskBits);
  if (mask & BPosition) stream.writeVec3(s.position);
  if (mask & BProgress) stream.writeRangedFloat(s.progress, c_progressBits, 1.0f);
  return finishWrite(stream, s_bitsWritten);
}

void ObjectiveNetworkable::read(BitStream& stream, float timeMs, bool reset, BaselineBuffer*) {
  if (!m_ring) return;
  int32_t previous = -1;
  Snapshot& s = nextSnapshot(m_ring, stream, reset, false, previous);
  // A cut-off update leaves the snapshot as it was, for the client update too.
  const Snapshot kept = s;
  s.time = timeMs;
  const uint32_t mask = stream.readUInt(c_maskBits);
  if (mask & BPosition) s.position = stream.readVec3();
  // The 5-bit steps put 0 at -1/31; progress is never below 0 (nor above 1).
  if (mask & BProgress) s.progress = std::clamp(stream.readSignedUnitFloat(c_progressBits), 0.0f, 1.0f);
  if (!finishRead(stream, s_bitsRead, &s, kept) || !getObject()) return;
  if (mask & BPosition) {
    // Moved, not turned: the rotation it has now, through a quaternion.
    Quat rotation;
    rotation.fromMatrix(tes2::net::localTransform(getObject()));
    Mat4 m = rotation.toMatrix();
    m.setRow(3, s.position, 1.0f);
    tes2::net::setLocalTransform(getObject(), m);
  }
  if (mask & BProgress) {
    if (ObjectiveImpl* o = objective()) o->setReceivedProgress(s.progress);
  }
}

}  // namespace orka::ks
