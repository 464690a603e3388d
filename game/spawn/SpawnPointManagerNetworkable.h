#pragma once
// The spawn point manager's replicated face: each group's team, usability for
// humans and map position, 21 bits a changed group, kept in 16 snapshots of
// 32 records. Records go by the group's place in ascending number, so server
// and client must hold the same group numbers.
#include <cstdint>
#include <memory>

#include "engine/net/Networkable.h"

namespace orka::ks {

class KsSpawnPointManager;

class SpawnPointManagerNetworkable final : public tes2::net::Networkable {
 public:
  static constexpr int32_t c_kind = 40;
  static constexpr uint32_t c_maxGroups = 32;
  static constexpr uint32_t c_snapshots = 16;
  static constexpr uint32_t c_bitsPerGroup = 21;

  struct GroupRecord {
    int32_t team = 0;
    uint8_t usable = 0;
    uint8_t x = 0;
    uint8_t z = 0;
    uint8_t reserved = 0;
  };

  explicit SpawnPointManagerNetworkable(KsSpawnPointManager* manager) : m_manager(manager) {}

  // Allocates the store and fills snapshot 0; false without memory.
  bool attach(tes2::world::IObject* object) override;
  uint32_t getValidStateBits() override { return ~0u; }
  void capture(uint32_t& mask) override;
  bool write(tes2::net::BitStream& stream, tes2::net::BaselineBuffer* baseline, uint32_t mask,
             int32_t mode) override;
  void read(tes2::net::BitStream& stream, float timeMs, bool reset, tes2::net::BaselineBuffer* baseline) override;
  uint32_t getMinimumBits() override { return 0; }
  int32_t getKind() const { return c_kind; }

  // The manager goes before a face someone still holds.
  void detachManager() { m_manager = nullptr; }
  bool attached() const { return m_store != nullptr; }
  const GroupRecord& record(uint32_t snapshot, uint32_t n) const { return m_store[snapshot * c_maxGroups + n]; }
  uint32_t currentSnapshot() const { return m_current; }

  // Bits every read took; the network statistics sample and reset it.
  static uint32_t s_spawnPointBitsRead;

 protected:
  ~SpawnPointManagerNetworkable() override = default;

 private:
  // The groups that fit the layout; the rest are named in one error line.
  uint32_t replicatedGroups();
  void fillSnapshot(uint32_t snapshot);
  bool ensureStore();
  GroupRecord* snapshotAt(uint32_t snapshot) { return m_store.get() + snapshot * c_maxGroups; }

  KsSpawnPointManager* m_manager;
  std::unique_ptr<GroupRecord[]> m_store;
  uint32_t m_current = 0;
  uint32_t m_reportedGroupCount = 0;
};

}  // namespace orka::ks
