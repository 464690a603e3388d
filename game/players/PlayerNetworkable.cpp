#include "game/players/PlayerNetworkable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/net/BitStream.h"
#include "engine/net/NetworkGraphs.h"
#include "game/players/KsPlayer.h"

namespace orka::ks {

using tes2::net::BitStream;

namespace {

constexpr uint32_t c_spawnGroup = 0x2;
constexpr uint32_t c_tagMark = 0x4;
constexpr uint32_t c_firstCounter = 0x8;  // deaths; the next seven counters follow
constexpr uint32_t c_score = 0x800;
constexpr uint32_t c_needsMedic = 0x1000;
constexpr uint32_t c_respawn = 0x2000;
constexpr uint32_t c_fire = 0x4000;
constexpr uint32_t c_altFire = 0x8000;
constexpr uint32_t c_ping = 0x10000;
constexpr uint32_t c_selection = 0x40000;
constexpr uint32_t c_timeOutside = 0x80000;
constexpr uint32_t c_firstPlace = 0x100000;  // then second and third
constexpr uint32_t c_kit = 0x800000;

constexpr int32_t c_counterMax = 255;
constexpr int32_t c_scoreMax = 32767;
constexpr int32_t c_pingMax = 1023;
constexpr int32_t c_spawnGroupMax = 127;
constexpr int32_t c_respawnMax = 127;
constexpr int32_t c_selectionMax = 18;

int32_t clampTo(int32_t value, int32_t low, int32_t high) { return std::clamp(value, low, high); }

// Whole seconds of a float, within 0..high (NaN counts as 0).
int32_t wholeSeconds(float seconds, int32_t high) {
  if (!(seconds > 0.0f)) return 0;
  return seconds >= static_cast<float>(high) ? high : static_cast<int32_t>(std::floor(seconds));
}

void writeRanged(BitStream& s, int32_t v, int32_t max) { s.writeRanged(static_cast<uint32_t>(v), 0, static_cast<uint32_t>(max)); }
// The field widths hold more than the ranges; a sound server never sends it.
int32_t readRanged(BitStream& s, int32_t max) {
  return std::min(static_cast<int32_t>(s.readRanged(0, static_cast<uint32_t>(max))), max);
}

}  // namespace

PlayerNetworkable::~PlayerNetworkable() { freeRing(m_ring); }

bool PlayerNetworkable::attach(tes2::world::IObject* object) {
  Networkable::attach(object);
  if (!m_ring) m_ring = makeRing<Snapshot>();
  if (!m_ring) return false;
  std::memset(m_ring, 0, sizeof(Snapshot) * c_ringSize);
  m_newest = m_oldest = 0;
  m_count = 1;
  gather(m_ring[0]);
  return true;
}

void PlayerNetworkable::gather(Snapshot& out) const {
  std::memset(&out, 0, sizeof(out));
  if (!m_player) return;
  KsPlayer& p = *m_player;
  const PlayerCounters& r = p.m_round;
  const int32_t counters[8] = {r.deaths, r.kills, r.captures, r.defences, r.objectives, r.objectiveTKs, r.attacks, r.teamKills};
  // Clamped so that one large value cannot refuse every later update.
  for (int n = 0; n < 8; ++n) out.counters[n] = clampTo(counters[n], 0, c_counterMax);
  out.counters[8] = clampTo(r.score, -c_scoreMax, c_scoreMax);
  for (int n = 0; n < 3; ++n) out.places[n] = clampTo(p.m_places[n], 0, c_counterMax);
  if (IInputSelection* target = p.inputSelection()) {
    out.selection = target->getSelection();
    out.selectionFlag = target->getSelectionFlag() ? 1 : 0;
  }
  out.spawnGroup = p.m_spawnGroup < 0 || p.m_spawnGroup > c_spawnGroupMax ? 0 : p.m_spawnGroup;
  out.respawnSeconds = wholeSeconds(p.m_respawnTime, c_respawnMax);
  out.ping = clampTo(p.m_ping, 0, c_pingMax);
  out.timeOutside = wholeSeconds(p.m_timeOutside, c_counterMax);
  out.kit = clampTo(p.m_kit, 0, c_counterMax);
  out.tagMark = p.m_tagMark;
  out.needsMedic = p.m_needsMedic;
  out.fireHeld = p.m_fireHeld;
  out.altFireHeld = p.m_altFireHeld;
  out.ready = p.m_ready;
}

void PlayerNetworkable::capture(uint32_t& mask) {
  if (!m_ring) return;
  const Snapshot& before = m_ring[m_newest];
  const int32_t slot = (m_newest + 1) & (c_ringSize - 1);
  Snapshot& now = m_ring[slot];
  gather(now);
  m_newest = slot;
  if (m_count < c_ringSize) ++m_count;
  auto changed = [&mask](bool differs, uint32_t bit) {
    if (differs) mask |= bit;
  };
  changed(now.spawnGroup != before.spawnGroup, c_spawnGroup);
  changed(now.tagMark != before.tagMark, c_tagMark);
  for (int n = 0; n < 8; ++n) changed(now.counters[n] != before.counters[n], c_firstCounter << n);
  changed(now.counters[8] != before.counters[8], c_score);
  changed(now.needsMedic != before.needsMedic, c_needsMedic);
  changed(now.fireHeld != before.fireHeld, c_fire);
  changed(now.altFireHeld != before.altFireHeld, c_altFire);
  changed(now.ping != before.ping, c_ping);
  changed(now.respawnSeconds != before.respawnSeconds, c_respawn);
  changed(now.selection != before.selection || now.selectionFlag != before.selectionFlag, c_selection);
  changed(now.timeOutside != before.timeOutside, c_timeOutside);
  for (int n = 0; n < 3; ++n) changed(now.places[n] != before.places[n], c_firstPlace << n);
  changed(now.kit != before.kit, c_kit);
}

bool PlayerNetworkable::write(BitStream& stream, tes2::net::BaselineBuffer*, uint32_t mask, int32_t) {
  if (!m_ring) return false;
  stream.clearError();
  mask &= (1u << c_maskBits) - 2;  // bit 0x1 carries nothing
  const Snapshot& s = m_ring[m_newest];
  stream.writeUInt(mask, c_maskBits);
  if (mask & c_spawnGroup) writeRanged(stream, s.spawnGroup, c_spawnGroupMax);
  if (mask & c_tagMark) stream.writeBool(s.tagMark);
  for (int n = 0; n < 8; ++n)
    if (mask & (c_firstCounter << n)) writeRanged(stream, s.counters[n], c_counterMax);
  if (mask & c_score) stream.writeSigned(s.counters[8], 16);
  if (mask & c_needsMedic) stream.writeBool(s.needsMedic);
  if (mask & c_fire) stream.writeBool(s.fireHeld);
  if (mask & c_altFire) stream.writeBool(s.altFireHeld);
  if (mask & c_ping) writeRanged(stream, s.ping, c_pingMax);
  if (mask & c_respawn) writeRanged(stream, s.respawnSeconds, c_respawnMax);
  if (mask & c_selection) {
    writeRanged(stream, s.selection, c_selectionMax);
    stream.writeBool(s.selectionFlag);
  }
  if (mask & c_timeOutside) writeRanged(stream, s.timeOutside, c_counterMax);
  for (int n = 0; n < 3; ++n)
    if (mask & (c_firstPlace << n)) writeRanged(stream, s.places[n], c_counterMax);
  if (mask & c_kit) writeRanged(stream, s.kit, c_counterMax);
  stream.writeBool(s.ready);
  if (stream.hasError()) {
    stream.clearError();
    return false;
  }
  return true;
}

void PlayerNetworkable::read(BitStream& stream, float timeMs, bool reset, tes2::net::BaselineBuffer*) {
  if (!m_ring) return;
  int32_t previous = -1;
  const int32_t slot = beginRead(stream, reset, false, previous);
  Snapshot& s = m_ring[slot];
  if (previous >= 0)
    s = m_ring[previous];
  else
    gather(s);
  s.time = timeMs;
  // Short of 24 bits the read itself reports error 2.
  const uint32_t mask = stream.readUInt(c_maskBits);
  if (!stream.hasError()) {
    if (mask & c_spawnGroup) s.spawnGroup = readRanged(stream, c_spawnGroupMax);
    if (mask & c_tagMark) s.tagMark = stream.readBool();
    for (int n = 0; n < 8; ++n)
      if (mask & (c_firstCounter << n)) s.counters[n] = readRanged(stream, c_counterMax);
    if (mask & c_score) s.counters[8] = stream.readSigned(16);
    if (mask & c_needsMedic) s.needsMedic = stream.readBool();
    if (mask & c_fire) s.fireHeld = stream.readBool();
    if (mask & c_altFire) s.altFireHeld = stream.readBool();
    if (mask & c_ping) s.ping = readRanged(stream, c_pingMax);
    if (mask & c_respawn) s.respawnSeconds = readRanged(stream, c_respawnMax);
    if (mask & c_selection) {
      s.selection = readRanged(stream, c_selectionMax);
      s.selectionFlag = stream.readBool();
    }
    if (mask & c_timeOutside) s.timeOutside = readRanged(stream, c_counterMax);
    for (int n = 0; n < 3; ++n)
      if (mask & (c_firstPlace << n)) s.places[n] = readRanged(stream, c_counterMax);
    if (mask & c_kit) s.kit = readRanged(stream, c_counterMax);
    s.ready = stream.readBool();
  }
  // A cut-off update would land zeros on good values: keep what the client had.
  if (stream.hasError()) {
    ORKA_LOG(tes2::DTError) << "read error";
    stream.clearError();
    if (previous >= 0) s = m_ring[previous];
    return;
  }
  tes2::net::addReplicationBits(tes2::net::c_playerStatisticsBits, bitsUsed(stream));
  apply(s, mask);
}

void PlayerNetworkable::apply(const Snapshot& s, uint32_t mask) {
  if (!m_player) return;
  KsPlayer& p = *m_player;
  if (mask != 0) {
    PlayerCounters& r = p.m_round;
    int32_t* counters[8] = {&r.deaths, &r.kills, &r.captures, &r.defences, &r.objectives, &r.objectiveTKs, &r.attacks, &r.teamKills};
    if (mask & c_spawnGroup) p.m_spawnGroup = s.spawnGroup;
    if (mask & c_tagMark) p.m_tagMark = s.tagMark != 0;
    for (int n = 0; n < 8; ++n)
      if (mask & (c_firstCounter << n)) *counters[n] = s.counters[n];
    if (mask & c_score) r.score = s.counters[8];
    if (mask & c_needsMedic) p.setTimedIndicator1(s.needsMedic != 0);
    if (mask & c_fire) p.m_fireHeld = s.fireHeld != 0;
    if (mask & c_altFire) p.m_altFireHeld = s.altFireHeld != 0;
    if (mask & c_ping) p.m_ping = s.ping;
    if (mask & c_respawn) p.m_respawnTime = static_cast<float>(s.respawnSeconds);
    if (mask & c_selection)
      if (IInputSelection* target = p.inputSelection()) target->select(s.selection, 0, s.selectionFlag != 0);
    if (mask & c_timeOutside) p.m_timeOutside = static_cast<float>(s.timeOutside);
    for (int n = 0; n < 3; ++n)
      if (mask & (c_firstPlace << n)) p.m_places[n] = s.places[n];
    if (mask & c_kit) p.m_kit = s.kit;
  }
  p.m_ready = s.ready != 0;
}

}  // namespace orka::ks
