#include "engine/net/NetworkableSupport.h"
#include "engine/net/SpringNetworkable.h"

#include <cmath>

#include "engine/iofile/BitStreamSettings.h"
#include "engine/net/BitStream.h"
#include "engine/net/NetworkableModule.h"
#include "engine/world/IObject.h"
#include "engine/world/physics/OwnedNode.h"
#include "engine/world/physics/SpringPhysicsNode.h"

namespace orka::tes2::net {

uint32_t SpringNetworkable::s_bitsWritten = 0;
uint32_t SpringNetworkable::s_bitsRead = 0;

namespace {

// Bits a component at levels 1..3 (sign included).
constexpr uint32_t c_narrowWidths[4] = {0, 12, 10, 8};


// The position in steps of the precision, against zero. The steps are the
// position divided by the precision: multiplying by the float reciprocal of
// 0.002 (499.99997) would make 0.1 a step short.
bool writePosition(BitStream& stream, const Vec3& v) {
  const float p = SpringNetworkable::c_precision;
  const float steps = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) / p;
  uint32_t level = 0;
  if (io::relativeCompressionEnabled) {
    for (uint32_t k = 3; k >= 1; --k) {
      if (float(1u << (c_narrowWidths[k] - 1)) > steps) {
        level = k;
        break;
      }
    }
  }
  if (!stream.writeUInt(level, 2)) return false;
  if (level == 0) return stream.writeVec3(v);
  return stream.writeSigned(static_cast<int32_t>(v.x / p), c_narrowWidths[level]) &&
         stream.writeSigned(static_cast<int32_t>(v.y / p), c_narrowWidths[level]) &&
         stream.writeSigned(static_cast<int32_t>(v.z / p), c_narrowWidths[level]);
}

}  // namespace

SpringNetworkable::~SpringNetworkable() {
  freeRing(m_ring);
  m_ring = nullptr;
}

world::SpringPhysicsNode* SpringNetworkable::node() const {
  world::IObject* object = getObject();
  return object ? dynamic_cast<world::SpringPhysicsNode*>(world::physicsNodeOf(object)) : nullptr;
}

bool SpringNetworkable::attach(world::IObject* object) {
  m_ring = attachRing<Snapshot>(object);
  if (!m_ring) return false;
  uint32_t discarded = 0;
  capture(discarded);
  return true;
}

void SpringNetworkable::capture(uint32_t& mask) {
  if (!m_ring) return;
  const Snapshot& before = m_ring[m_newest];
  Snapshot& now = m_ring[advanceNewest()];
  now = before;
  world::SpringPhysicsNode* n = node();
  if (!n) return;
  now.position = localTransform(getObject()).row(3);
  if (!sameVec(now.position, before.position)) mask |= BPosition;
  now.displacement = n->displacement;
  now.springValue = n->traction;
}

bool SpringNetworkable::write(BitStream& stream, BaselineBuffer*, uint32_t mask, int32_t) {
  m_startPosition = stream.getPosition();
  if (!m_ring) return false;
  const Snapshot& s = m_ring[m_newest];
  mask &= BPosition;
  stream.writeUInt(mask, 1);
  if (mask) {
    writePosition(stream, s.position);
    stream.writeSmallRelativeVec3(s.displacement, Vec3(), c_precision);
  }
  return finishWrite(stream, s_bitsWritten);
}

void SpringNetworkable::read(BitStream& stream, float timeMs, bool reset, BaselineBuffer*) {
  if (!m_ring) return;
  int32_t previous = -1;
  Snapshot& s = nextSnapshot(m_ring, stream, reset, true, previous);
  // A cut-off update leaves the snapshot as it was, for the client update too.
  const Snapshot kept = s;
  reset = previous < 0;
  s.time = timeMs;
  const uint32_t mask = stream.readUInt(1);
  if (mask) {
    s.position = stream.readSmallRelativeVec3(Vec3(), c_precision);
    s.displacement = stream.readSmallRelativeVec3(Vec3(), c_precision);
  }
  if (!finishRead(stream, s_bitsRead, &s, kept)) return;
  world::SpringPhysicsNode* n = node();
  if (!reset || !mask || !n || !g_enableSpringFix) return;
  getObject()->setRelativePosition(s.position);
  n->displacement = s.displacement;
  n->traction = s.springValue;
}

}  // namespace orka::tes2::net
