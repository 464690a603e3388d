#include "game/net/ControlPointNetworkable.h"

#include "engine/core/Debug.h"
#include "engine/net/BitStream.h"
#include "game/templates/ControlPoint.h"

namespace orka::ks {

using tes2::net::BaselineBuffer;
using tes2::net::BitStream;

uint32_t ControlPointNetworkable::s_bitsWritten = 0;
uint32_t ControlPointNetworkable::s_bitsRead = 0;

ControlPointNetworkable::~ControlPointNetworkable() {
  freeRing(m_ring);
  m_ring = nullptr;
}

void ControlPointNetworkable::sample(Snapshot& s) const {
  if (!m_point) return;
  s.team = m_point->getOwner();
  s.held = m_point->isActive() ? 1 : 0;
}

bool ControlPointNetworkable::attach(tes2::world::IObject* object) {
  m_point = dynamic_cast<ControlPointImpl*>(object);
  m_ring = attachRing<Snapshot>(object);
  if (!m_ring) return false;
  sample(m_ring[0]);
  return true;
}

void ControlPointNetworkable::capture(uint32_t& mask) {
  if (!m_ring) return;
  const Snapshot& before = m_ring[m_newest];
  Snapshot& now = m_ring[advanceNewest()];
  now = before;
  sample(now);
  if (now.team != before.team) mask |= BTeam;
  if (now.held != before.held) mask |= BHeld;
}

bool ControlPointNetworkable::write(BitStream& stream, BaselineBuffer*, uint32_t mask, int32_t) {
  m_startPosition = stream.getPosition();
  if (!m_ring) return false;
  const Snapshot& s = m_ring[m_newest];
  mask &= BTeam | BHeld;
  stream.writeUInt(mask, c_maskBits);
  if (mask & BTeam) stream.writeSigned(s.team, c_teamBits);
  if (mask & BHeld) stream.writeBool(s.held != 0);
  return finishWrite(stream, s_bitsWritten);
}

void ControlPointNetworkable::read(BitStream& stream, float, bool reset, BaselineBuffer*) {
  if (!m_ring) return;
  int32_t previous = -1;
  Snapshot& s = nextSnapshot(m_ring, stream, reset, false, previous);
  // A cut-off update leaves the snapshot as it was, for the client update too.
  const Snapshot kept = s;
  const uint32_t mask = stream.readUInt(c_maskBits);
  int32_t team = s.team;
  if (mask & BTeam) team = stream.readSigned(c_teamBits);
  if (mask & BHeld) s.held = stream.readBool() ? 1 : 0;
  if (!finishRead(stream, s_bitsRead, "read error", &s, kept) || !m_point) return;
  if (mask & BTeam) {
    // The wire holds -7..7; only the teams that exist are taken.
    if (team < c_lowestTeam || team > c_highestTeam) {
      ORKA_LOG(tes2::DTError) << "control point team out of range: " << team;
    } else {
      s.team = team;
      m_point->setOwner(team);
    }
  }
  if (mask & BHeld) m_point->setActiveFlag(s.held != 0);
}

}  // namespace orka::ks
