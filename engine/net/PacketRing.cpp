#include "engine/net/PacketRing.h"

#include <cstring>
#include <new>

#include "engine/core/Debug.h"
#include "engine/net/NetStatus.h"

namespace orka::tes2::net {

PacketRing::PacketRing(uint32_t capacity, const char* what) {
  m_entries.reset(new (std::nothrow) PacketEntry[capacity]);
  m_block.reset(new (std::nothrow) uint8_t[size_t{capacity} * c_maxDatagram]);
  if (!m_entries || !m_block) {
    ORKA_LOG(DTError) << "Failed to allocate memory for " << what;
    m_entries.reset();
    m_block.reset();
    return;
  }
  m_capacity = capacity;
  m_mask = capacity - 1;
  m_tail = 0;
  for (uint32_t i = 0; i < capacity; ++i) m_entries[i].data = m_block.get() + size_t{i} * c_maxDatagram;
}

bool PacketRing::push(const PacketEntry& record) {
  if (!m_entries || m_count >= m_capacity || record.length > c_maxDatagram) return false;
  uint32_t index = m_count == 0 ? m_head : (m_tail + 1) & m_mask;
  PacketEntry& entry = m_entries[index];
  entry.status = record.status;
  if (record.status != 0) {
    entry.length = 0;
    entry.readOffset = 0;
  } else {
    if (record.length) std::memcpy(entry.data, record.data, record.length);
    entry.length = record.length;
    entry.readOffset = record.readOffset;
    entry.time = record.time;
    entry.sequence = record.sequence;
  }
  m_tail = index;
  ++m_count;
  return true;
}

bool PacketRing::pop() {
  if (m_count == 0) return false;
  m_entries[m_head].length = 0;
  m_entries[m_head].sequence = 0;
  m_head = (m_head + 1) & m_mask;
  --m_count;
  return true;
}

}  // namespace orka::tes2::net
