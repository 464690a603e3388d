#pragma once
// The fixed ring of datagrams behind a connection's send buffer and receive
// queue: every entry owns a 1472-byte area allocated once.
#include <cstdint>
#include <memory>

namespace orka::tes2::net {

struct PacketEntry {
  uint8_t* data = nullptr;
  uint32_t readOffset = 0;
  uint32_t length = 0;
  uint32_t time = 0;
  uint32_t sequence = 0;
  int32_t status = 0;
};

class PacketRing {
 public:
  // capacity must be a power of two; `what` names the ring in the
  // allocation failure message ("PacketBuffer", "PacketQueue").
  PacketRing(uint32_t capacity, const char* what);
  bool valid() const { return m_entries != nullptr; }

  // False when full, without entries, or the record is longer than 1472.
  // A record with a nonzero status keeps only the status.
  bool push(const PacketEntry& record);
  PacketEntry* front() { return m_count ? &m_entries[m_head] : nullptr; }
  bool pop();
  void clear() { m_count = m_head = m_tail = 0; }
  uint32_t count() const { return m_count; }
  uint32_t capacity() const { return m_capacity; }
  bool full() const { return m_count >= m_capacity; }

 private:
  std::unique_ptr<PacketEntry[]> m_entries;
  std::unique_ptr<uint8_t[]> m_block;
  uint32_t m_capacity = 0;
  uint32_t m_mask = 0;
  uint32_t m_count = 0;
  uint32_t m_head = 0;
  uint32_t m_tail = 0;
};

}  // namespace orka::tes2::net
