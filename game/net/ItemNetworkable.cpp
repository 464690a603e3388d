#include "game/net/ItemNetworkable.h"

#include "engine/core/Debug.h"
#include "engine/net/BitStream.h"
#include "engine/net/NetworkableSupport.h"
#include "engine/world/IObject.h"
#include "game/objects/Item.h"

namespace orka::ks {

using tes2::net::BitStream;

ItemNetworkable::Counters ItemNetworkable::s_counters;
ItemNetworkable::Counters KitNetworkable::s_counters;

namespace {

constexpr ItemNetworkable::Layout c_itemLayout{5, 0x1, 0x2, 0x4, 0x8, 0x10};
constexpr ItemNetworkable::Layout c_kitLayout{4, 0x1, 0x2, 0, 0x4, 0x8};
// The kit's owner goes as owner + 1 in 9 bits (-1..255), its team as
// team + 1 in 4 bits (-1..7).
constexpr uint32_t c_kitOwnerMax = 256;
constexpr uint32_t c_kitTeamMax = 8;

}  // namespace

ItemNetworkable::~ItemNetworkable() { freeRing(m_ring); }

const ItemNetworkable::Layout& ItemNetworkable::layout() const { return c_itemLayout; }
const ItemNetworkable::Layout& KitNetworkable::layout() const { return c_kitLayout; }

void ItemNetworkable::sample(Snapshot& s) const {
  s.position = tes2::net::localTransform(getObject()).row(3);
  s.owner = m_item->getOwnerId();
  s.type = m_item->getItemType();
  s.active = m_item->isActive() ? 1 : 0;
  s.team = m_item->getTeam();
}

bool ItemNetworkable::attach(tes2::world::IObject* object) {
  Networkable::attach(object);
  m_item = dynamic_cast<ItemImpl*>(object);
  if (!m_item) return false;
  if (!m_ring) m_ring = makeRing<Snapshot>();
  if (!m_ring) return false;
  sample(m_ring[0]);
  return true;
}

void ItemNetworkable::capture(uint32_t& mask) {
  if (!m_ring || !m_item) return;
  const Snapshot& before = m_ring[m_newest];
  m_newest = (m_newest + 1) & (c_ringSize - 1);
  Snapshot& now = m_ring[m_newest];
  sample(now);
  const Layout& l = layout();
  if (!tes2::net::sameVec(now.position, before.position)) mask |= l.position;
  if (now.owner != before.owner) mask |= l.owner;
  if (now.type != before.type) mask |= l.type;
  if (now.active != before.active) mask |= l.active;
  if (now.team != before.team) mask |= l.team;
}

bool ItemNetworkable::write(BitStream& stream, tes2::net::BaselineBuffer*, uint32_t mask, int32_t) {
  m_startPosition = stream.getPosition();
  if (!m_ring) return false;
  const Layout& l = layout();
  const Snapshot& s = m_ring[m_newest];
  stream.writeUInt(mask, l.maskBits);
  if (mask & l.position) stream.writeVec3(s.position);
  if (narrow()) {
    // Unsigned sums, so a negative word below -1 is out of range too.
    if (mask & l.owner) stream.writeRanged(static_cast<uint32_t>(s.owner) + 1u, 0, c_kitOwnerMax);
    if (mask & l.active) stream.writeBool(s.active != 0);
    if (mask & l.team) stream.writeRanged(static_cast<uint32_t>(s.team) + 1u, 0, c_kitTeamMax);
  } else {
    if (mask & l.owner) stream.writeUInt(static_cast<uint32_t>(s.owner), 32);
    if (mask & l.type) stream.writeUInt(static_cast<uint32_t>(s.type), 32);
    if (mask & l.active) stream.writeBool(s.active != 0);
    if (mask & l.team) stream.writeUInt(static_cast<uint32_t>(s.team), 32);
  }
  if (stream.hasError()) {
    stream.clearError();
    return false;
  }
  counters().written += bitsUsed(stream);
  return true;
}

void ItemNetworkable::read(BitStream& stream, float timeMs, bool reset, tes2::net::BaselineBuffer*) {
  if (!m_ring) return;
  int32_t previous = -1;
  const int32_t slot = beginRead(stream, reset, true, previous);
  Snapshot& s = m_ring[slot];
  if (previous >= 0) s = m_ring[previous];
  s.time = timeMs;
  const Layout& l = layout();
  const uint32_t mask = stream.readUInt(l.maskBits);
  if (mask & l.position) s.position = stream.readVec3();
  if (narrow()) {
    if (mask & l.owner) s.owner = static_cast<int32_t>(stream.readUInt(9)) - 1;
    if (mask & l.active) s.active = stream.readBool() ? 1 : 0;
    if (mask & l.team) s.team = static_cast<int32_t>(stream.readUInt(4)) - 1;
  } else {
    if (mask & l.owner) s.owner = static_cast<int32_t>(stream.readUInt(32));
    if (mask & l.type) s.type = static_cast<int32_t>(stream.readUInt(32));
    if (mask & l.active) s.active = stream.readBool() ? 1 : 0;
    if (mask & l.team) s.team = static_cast<int32_t>(stream.readUInt(32));
  }
  if (stream.hasError()) {
    ORKA_LOG(tes2::DTError) << "error reading data";
    stream.clearError();
    return;
  }
  counters().read += bitsUsed(stream);
  if (!m_item) return;
  if (mask & l.position) {
    // The object keeps its own rotation.
    tes2::Mat4 m = tes2::net::localTransform(getObject());
    m.setRow(3, s.position, 1.0f);
    tes2::net::setLocalTransform(getObject(), m);
  }
  if (mask & l.owner) m_item->setOwnerId(s.owner);
  if (mask & l.type) m_item->setItemType(s.type);
  if (mask & l.active) {
    if (s.active)
      m_item->activate();
    else
      m_item->deactivate();
  }
  if (mask & l.team) m_item->setTeam(s.team);
}

}  // namespace orka::ks
