#include "engine/net/GhostRecords.h"

#include <cstddef>
#include <new>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/IMemoryPool.h"
#include "engine/net/ReplicationSession.h"
#include "platform/sys/Time.h"

namespace orka::tes2::net {

Hook<IReplicationSession*> g_replicationSession{"g_replicationSession"};

namespace {

template <class T>
struct RecordPool {
  static constexpr uint32_t blockSize() {
    return uint32_t((sizeof(T) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1));
  }
  bool create(uint32_t count) {
    if (!pool) pool = createMemoryPool(blockSize(), blockSize() * count);
    return pool != nullptr;
  }
  T* make() {
    if (!pool) {
      ORKA_LOG(DTError) << "mem err";
      return nullptr;
    }
    void* block = pool->allocate(sizeof(T));
    return block ? new (block) T() : nullptr;
  }
  void give(T* record) {
    if (!record) return;
    record->~T();
    if (pool) pool->free(record);
  }
  IMemoryPool* pool = nullptr;
};

RecordPool<GhostRecord> s_records;
RecordPool<GhostPacketRecord> s_packets;
RecordPool<GhostEntryNode> s_nodes;

}  // namespace

bool createGhostPools() {
  bool ok = s_records.create(c_ghostRecordCount);
  ok = s_packets.create(c_ghostPacketRecordCount) && ok;
  return s_nodes.create(c_ghostEntryNodeCount) && ok;
}

GhostRecord* newGhostRecord() { return s_records.make(); }
void freeGhostRecord(GhostRecord* record) { s_records.give(record); }
GhostPacketRecord* newGhostPacketRecord() { return s_packets.make(); }
void freeGhostPacketRecord(GhostPacketRecord* record) { s_packets.give(record); }
GhostEntryNode* newGhostEntryNode() { return s_nodes.make(); }
void freeGhostEntryNode(GhostEntryNode* node) { s_nodes.give(node); }

void setReplicationSession(IReplicationSession* session) { g_replicationSession = session; }
IReplicationSession* replicationSession() { return g_replicationSession; }

namespace {
ControlCorrection s_largestControlCorrection;
}  // namespace

void noteControlCorrection(float distance) {
  if (distance > s_largestControlCorrection.distance) s_largestControlCorrection = {distance, platform::counterSeconds()};
}

ControlCorrection takeLargestControlCorrection() { return std::exchange(s_largestControlCorrection, {}); }

}  // namespace orka::tes2::net
