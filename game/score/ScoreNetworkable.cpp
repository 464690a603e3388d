#include "game/score/ScoreNetworkable.h"

#include <bit>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/net/BitStream.h"
#include "game/score/ScoreManager.h"

namespace orka::ks {

using tes2::net::BitStream;

namespace {

constexpr uint32_t c_teamValues = 11;
constexpr uint32_t c_winner = 22;
constexpr uint32_t c_victoryType = 23;

int32_t* teamFields(TeamRecord& t, uint32_t n) {
  int32_t* fields[c_teamValues] = {&t.deaths,     &t.kills,   &t.captures,  &t.defences,
                                   &t.objectives, &t.objectiveTKs, &t.attacks, &t.teamKills,
                                   &t.score,      &t.tickets, &t.roundsWon};
  return fields[n];
}

uint32_t widthOf(uint32_t value) {
  return value >= c_winner ? ScoreNetworkable::c_resultBits : ScoreNetworkable::c_counterBits;
}

}  // namespace

ScoreNetworkable::~ScoreNetworkable() { freeRing(m_ring); }

bool ScoreNetworkable::attach(tes2::world::IObject* object) {
  Networkable::attach(object);
  if (!m_ring) m_ring = makeRing<Snapshot>();
  if (!m_ring) return false;
  std::memset(m_ring, 0, sizeof(Snapshot) * c_ringSize);
  m_newest = m_oldest = 0;
  m_count = 1;
  return true;
}

void ScoreNetworkable::gather(Snapshot& out) const {
  std::memset(&out, 0, sizeof(out));
  if (!m_manager) return;
  for (uint32_t team = 0; team < 2; ++team)
    for (uint32_t n = 0; n < c_teamValues; ++n)
      out.values[team * c_teamValues + n] = *teamFields(m_manager->m_teams[team], n);
  out.values[c_winner] = m_manager->m_winner;
  out.values[c_victoryType] = m_manager->m_victoryType;
}

void ScoreNetworkable::capture(uint32_t& mask) {
  if (!m_ring) return;
  const int32_t previous = m_newest;
  m_newest = (m_newest + 1) & (c_ringSize - 1);
  if (m_count < c_ringSize) ++m_count;
  gather(m_ring[m_newest]);
  for (uint32_t n = 0; n < c_values; ++n)
    if (m_ring[m_newest].values[n] != m_ring[previous].values[n]) mask |= 1u << n;
}

bool ScoreNetworkable::write(BitStream& stream, tes2::net::BaselineBuffer*, uint32_t mask, int32_t) {
  if (!m_ring) return false;
  mask &= (1u << c_maskBits) - 1;
  if (stream.bitsLeftToWrite() < c_maskBits + 16u * static_cast<uint32_t>(std::popcount(mask))) return false;
  stream.writeUInt(mask, c_maskBits);
  const Snapshot& current = m_ring[m_newest];
  for (uint32_t n = 0; n < c_values; ++n)
    if (mask & (1u << n)) stream.writeSigned(current.values[n], widthOf(n));
  if (stream.hasError()) {
    stream.clearError();
    return false;
  }
  return true;
}

void ScoreNetworkable::read(BitStream& stream, float, bool reset, tes2::net::BaselineBuffer*) {
  if (!m_ring) return;
  int32_t previous = -1;
  const int32_t slot = beginRead(stream, reset, false, previous);
  Snapshot& s = m_ring[slot];
  if (previous >= 0)
    s = m_ring[previous];
  else
    gather(s);
  if (stream.bitsLeftToRead() < c_maskBits) {
    ORKA_LOG(tes2::DTError) << "Failed to read mask";
    return;
  }
  const uint32_t mask = stream.readUInt(c_maskBits);
  for (uint32_t n = 0; n < c_values; ++n)
    if (mask & (1u << n)) s.values[n] = stream.readSigned(widthOf(n));
  // A cut-off update would land zeros on good values: keep what the client had.
  if (stream.hasError()) {
    ORKA_LOG(tes2::DTError) << "read error";
    stream.clearError();
    if (previous >= 0) s = m_ring[previous];
    return;
  }
  apply(s, mask);
}

void ScoreNetworkable::apply(const Snapshot& in, uint32_t mask) {
  if (!m_manager) return;
  for (uint32_t team = 0; team < 2; ++team)
    for (uint32_t n = 0; n < c_teamValues; ++n)
      if (mask & (1u << (team * c_teamValues + n))) *teamFields(m_manager->m_teams[team], n) = in.values[team * c_teamValues + n];
  for (TeamRecord& t : m_manager->m_teams) t.setTickets(t.tickets);
  if (mask & (1u << c_winner)) m_manager->m_winner = static_cast<uint8_t>(in.values[c_winner]);
  if (mask & (1u << c_victoryType)) m_manager->m_victoryType = static_cast<uint8_t>(in.values[c_victoryType]);
}

}  // namespace orka::ks
