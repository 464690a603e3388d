#include "game/spawn/SpawnPointManagerNetworkable.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/geom/ITerrain.h"
#include "engine/net/BitStream.h"
#include "game/spawn/KsSpawnPointManager.h"

namespace orka::ks {

using tes2::net::BitStream;

uint32_t SpawnPointManagerNetworkable::s_spawnPointBitsRead = 0;

namespace {

constexpr uint32_t c_teamBits = 4;
constexpr uint32_t c_unassignedTeamOnWire = 15;
constexpr float c_inverse255 = 0.003921569f;

// The null terrain answers -1: no level, no scale.
void worldSizes(float& x, float& z) {
  x = tes2::geom::gTerrain ? std::max(tes2::geom::gTerrain->getWorldSizeX(), 0.0f) : 0.0f;
  z = tes2::geom::gTerrain ? std::max(tes2::geom::gTerrain->getWorldSizeZ(), 0.0f) : 0.0f;
}

// A coordinate as a fraction of the world size; without a world size there is nothing to scale by.
uint8_t quantise(float value, float worldSize) {
  if (worldSize == 0.0f) return 0;
  if (value > worldSize) return 255;
  if (value < 0.0f) return 0;
  return static_cast<uint8_t>(value / worldSize * 255.0f);
}

uint32_t lowBits(uint32_t count) { return count >= 32 ? ~0u : (1u << count) - 1u; }

}  // namespace

uint32_t SpawnPointManagerNetworkable::replicatedGroups() {
  if (!m_manager) return 0;
  const auto& groups = m_manager->groups();
  const auto total = static_cast<uint32_t>(groups.size());
  if (total <= c_maxGroups) {
    m_reportedGroupCount = 0;
    return total;
  }
  if (total != m_reportedGroupCount) {
    m_reportedGroupCount = total;
    std::ostringstream rest;
    uint32_t n = 0;
    for (const auto& entry : groups)
      if (n++ >= c_maxGroups) rest << ' ' << entry.first;
    ORKA_LOG(tes2::DTError) << "SpawnPointManager: only " << c_maxGroups
                            << " spawn groups are replicated, not the groups" << rest.str();
  }
  return c_maxGroups;
}

void SpawnPointManagerNetworkable::fillSnapshot(uint32_t snapshot) {
  GroupRecord* records = snapshotAt(snapshot);
  std::fill(records, records + c_maxGroups, GroupRecord());
  if (!m_manager) return;
  const uint32_t count = replicatedGroups();
  float sizeX = 0.0f, sizeZ = 0.0f;
  worldSizes(sizeX, sizeZ);
  uint32_t n = 0;
  for (const auto& entry : m_manager->groups()) {
    if (n >= count) break;
    SpawnGroup& group = *entry.second;
    const tes2::Vec3 position = group.getPosition();
    GroupRecord& r = records[n++];
    r.team = group.team;
    r.usable = group.canSpawn(false) ? 1 : 0;
    r.x = quantise(position.x, sizeX);
    r.z = quantise(position.z, sizeZ);
  }
}

bool SpawnPointManagerNetworkable::ensureStore() {
  if (m_store) return true;
  m_store.reset(new (std::nothrow) GroupRecord[c_snapshots * c_maxGroups]);
  return m_store != nullptr;
}

bool SpawnPointManagerNetworkable::attach(tes2::world::IObject* object) {
  Networkable::attach(object);
  if (!ensureStore()) return false;
  m_current = 0;
  fillSnapshot(0);
  return true;
}

void SpawnPointManagerNetworkable::capture(uint32_t& mask) {
  if (!m_store) return;
  const uint32_t previous = m_current;
  m_current = (m_current + 1) % c_snapshots;
  fillSnapshot(m_current);
  const GroupRecord* before = snapshotAt(previous);
  const GroupRecord* now = snapshotAt(m_current);
  for (uint32_t n = 0; n < c_maxGroups; ++n) {
    if (before[n].team != now[n].team || before[n].usable != now[n].usable || before[n].x != now[n].x ||
        before[n].z != now[n].z)
      mask |= 1u << n;
  }
}

bool SpawnPointManagerNetworkable::write(BitStream& stream, tes2::net::BaselineBuffer*, uint32_t mask, int32_t) {
  if (!m_store) return false;
  const uint32_t count = replicatedGroups();
  mask &= lowBits(count);
  if (mask != 0 && stream.bitsLeftToWrite() < count + c_bitsPerGroup * static_cast<uint32_t>(std::popcount(mask)))
    return false;
  if (count > 0) stream.writeUInt(mask, count);
  const GroupRecord* records = snapshotAt(m_current);
  for (uint32_t n = 0; n < count; ++n) {
    if (!(mask & (1u << n))) continue;
    stream.writeUInt(static_cast<uint32_t>(records[n].team) & 0xfu, c_teamBits);
    stream.writeBool(records[n].usable != 0);
    stream.writeUInt(records[n].x, 8);
    stream.writeUInt(records[n].z, 8);
  }
  if (stream.hasError()) {
    stream.clearError();
    return false;
  }
  return true;
}

void SpawnPointManagerNetworkable::read(BitStream& stream, float, bool reset, tes2::net::BaselineBuffer*) {
  if (!ensureStore()) {
    ORKA_LOG(tes2::DTError) << "SpawnPointManager: no memory for the replicated spawn groups";
    return;
  }
  int32_t previous = -1;
  const auto slot = static_cast<uint32_t>(beginRead(stream, reset, false, previous));
  if (previous >= 0) std::memcpy(snapshotAt(slot), snapshotAt(static_cast<uint32_t>(previous)),
                                 sizeof(GroupRecord) * c_maxGroups);
  m_current = slot;
  GroupRecord* records = snapshotAt(slot);
  const uint32_t count = replicatedGroups();
  const uint32_t mask = count > 0 ? stream.readUInt(count) : 0;
  for (uint32_t n = 0; n < count; ++n) {
    if (!(mask & (1u << n))) continue;
    const uint32_t team = stream.readUInt(c_teamBits);
    records[n].team = team == c_unassignedTeamOnWire ? -1 : static_cast<int32_t>(team);
    records[n].usable = stream.readBool() ? 1 : 0;
    records[n].x = static_cast<uint8_t>(stream.readUInt(8));
    records[n].z = static_cast<uint8_t>(stream.readUInt(8));
  }
  const bool broken = stream.hasError();
  if (broken) stream.clearError();
  s_spawnPointBitsRead += bitsUsed(stream);
  // A cut-off update would hand out teams and positions of zero bits.
  if (broken) {
    ORKA_LOG(tes2::DTError) << "SpawnPointManager: truncated spawn group update ignored";
    return;
  }
  if (mask == 0 || !m_manager) return;
  float sizeX = 0.0f, sizeZ = 0.0f;
  worldSizes(sizeX, sizeZ);
  uint32_t n = 0;
  for (const auto& entry : m_manager->groups()) {
    if (n >= count) break;
    const GroupRecord& r = records[n];
    if (mask & (1u << n++)) {
      SpawnGroup& group = *entry.second;
      if (group.enableToChangeTeam) group.team = r.team;
      group.active = r.usable != 0;
      group.position = tes2::Vec3(sizeX * static_cast<float>(r.x) * c_inverse255, 0.0f,
                                  sizeZ * static_cast<float>(r.z) * c_inverse255);
    }
  }
}

}  // namespace orka::ks
