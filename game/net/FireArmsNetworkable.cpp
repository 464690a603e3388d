#include "game/net/FireArmsNetworkable.h"

#include "engine/core/Debug.h"
#include "engine/net/BitStream.h"
#include "engine/world/IObject.h"
#include "engine/world/ObjectFlags.h"
#include "game/objects/FireArms.h"
#include "game/templates/FireArmsTemplate.h"

namespace orka::ks {

using tes2::net::BaselineBuffer;
using tes2::net::BitStream;

uint32_t FireArmsNetworkable::s_bitsWritten = 0;
uint32_t FireArmsNetworkable::s_bitsRead = 0;

namespace {

// A count and -1 travel as count + 1 within 0..limit + 1 (limit -1 leaves
// room for -1 only).
uint32_t rangeTop(int32_t limit) { return static_cast<uint32_t>(limit) + 1u; }

}  // namespace

FireArmsNetworkable::~FireArmsNetworkable() {
  freeRing(m_ring);
  m_ring = nullptr;
}

FireArmsImpl* FireArmsNetworkable::owner() const {
  auto* self = dynamic_cast<FireArmsImpl*>(getObject());
  return self ? self->getMagazineOwner() : nullptr;
}

void FireArmsNetworkable::sample(Snapshot& s) const {
  FireArmsImpl* f = owner();
  if (!f) return;
  const std::vector<int32_t>& magazines = f->getMagazines();
  s.ammunition = magazines.empty() ? 0 : magazines.front();
  const FireArmsTemplate* t = f->getFireArmsTemplate();
  s.magazines = !t || t->numOfMag == -1 ? -1 : static_cast<int32_t>(magazines.size());
}

bool FireArmsNetworkable::attach(tes2::world::IObject* object) {
  m_ring = attachRing<Snapshot>(object);
  if (!m_ring) return false;
  sample(m_ring[0]);
  return true;
}

void FireArmsNetworkable::capture(uint32_t& mask) {
  tes2::world::IObject* object = getObject();
  if (!m_ring || !object || (object->getFlags() & tes2::world::OFDisabled)) return;
  const Snapshot& before = m_ring[m_newest];
  Snapshot& now = m_ring[advanceNewest()];
  now = before;
  sample(now);
  if (now.ammunition != before.ammunition) mask |= BAmmunition;
  if (now.magazines != before.magazines) mask |= BMagazines;
}

bool FireArmsNetworkable::write(BitStream& stream, BaselineBuffer*, uint32_t mask, int32_t) {
  m_startPosition = stream.getPosition();
  FireArmsImpl* f = owner();
  const FireArmsTemplate* t = f ? f->getFireArmsTemplate() : nullptr;
  if (!m_ring || !t) return false;
  const Snapshot& s = m_ring[m_newest];
  mask &= BAmmunition | BMagazines;
  stream.writeUInt(mask, c_maskBits);
  if (mask & BAmmunition) stream.writeRanged(static_cast<uint32_t>(s.ammunition) + 1u, 0, rangeTop(t->magSize));
  if (mask & BMagazines) stream.writeRanged(static_cast<uint32_t>(s.magazines) + 1u, 0, rangeTop(t->numOfMag));
  return finishWrite(stream, s_bitsWritten);
}

void FireArmsNetworkable::read(BitStream& stream, float, bool reset, BaselineBuffer*) {
  if (!m_ring) return;
  int32_t previous = -1;
  Snapshot& s = nextSnapshot(m_ring, stream, reset, false, previous);
  // A cut-off update leaves the snapshot as it was, for the client update too.
  const Snapshot kept = s;
  FireArmsImpl* f = owner();
  const FireArmsTemplate* t = f ? f->getFireArmsTemplate() : nullptr;
  if (!t) return;
  const uint32_t mask = stream.readUInt(c_maskBits);
  if (mask & BAmmunition) s.ammunition = static_cast<int32_t>(stream.readRanged(0, rangeTop(t->magSize)) - 1u);
  if (mask & BMagazines) s.magazines = static_cast<int32_t>(stream.readRanged(0, rangeTop(t->numOfMag)) - 1u);
  if (!finishRead(stream, s_bitsRead, &s, kept)) return;
  std::vector<int32_t>& magazines = f->getMagazines();
  // A count of -1 (what a firearm without a magazine limit sends) resizes
  // nothing; nor does one beyond the limit, which no server can write.
  if ((mask & BMagazines) && t->numOfMag != -1) {
    if (s.magazines >= 0 && s.magazines <= t->numOfMag)
      magazines.resize(static_cast<size_t>(s.magazines), t->magSize);
    else
      ORKA_LOG(tes2::DTError) << "magazine count out of range: " << s.magazines;
  }
  if ((mask & BAmmunition) && t->magSize != -1 && s.magazines > 0 && !magazines.empty())
    magazines.front() = s.ammunition;
}

}  // namespace orka::ks
