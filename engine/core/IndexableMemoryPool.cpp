#include "engine/core/IndexableMemoryPool.h"

#include <cstring>
#include <new>

#include "engine/core/Debug.h"

namespace orka::tes2 {

IndexableMemoryPool::~IndexableMemoryPool() {
  if (m_overflow) m_overflow->release();
  ::operator delete(m_storage);
  ::operator delete(m_bitmap);
}

IBase* IndexableMemoryPool::queryInterface(InterfaceId iid) {
  return (iid == IID_IBase || iid == IID_IMemoryPool) ? this : nullptr;
}

uint32_t IndexableMemoryPool::init(uint32_t blockSize, uint32_t blockCount, bool flag) {
  m_blockSize = blockSize;
  m_blockCount = blockCount;
  m_highest = static_cast<int32_t>(blockCount) - 1;
  m_flag = flag;
  size_t words = blockCount / 32 + 1;
  m_storage = static_cast<char*>(::operator new(size_t{blockSize} * blockCount, std::nothrow));
  m_bitmap = static_cast<uint32_t*>(::operator new(words * sizeof(uint32_t), std::nothrow));
  if (m_bitmap) std::memset(m_bitmap, 0, words * sizeof(uint32_t));
  if (!m_storage || !m_bitmap) {
    // Without memory the pool holds no blocks; every request goes to overflow pools.
    m_blockCount = 0;
    m_highest = -1;
  }
  return m_blockSize * m_blockCount;
}

void* IndexableMemoryPool::allocate(size_t size) {
  int32_t index = m_lowest;
  while (index <= m_highest) {
    uint32_t word = m_bitmap[index / 32];
    if (index % 32 == 0 && word == 0xffffffffu) {
      index += 32;
      continue;
    }
    uint32_t bit = 1u << (index % 32);
    if (!(word & bit)) {
      m_bitmap[index / 32] = word | bit;
      m_lowest = index + 1;
      return m_storage + size_t(index) * m_blockSize;
    }
    ++index;
  }
  m_lowest = index;
  if (!m_overflow) {
    m_overflow = new (std::nothrow) IndexableMemoryPool();
    if (!m_overflow) return nullptr;
    m_overflow->init(m_blockSize, m_blockCount ? m_blockCount : 1, m_flag);
    m_overflow->m_parent = this;
  }
  return m_overflow->allocate(size);
}

void IndexableMemoryPool::free(void* block) {
  if (!block) return;
  const char* p = static_cast<const char*>(block);
  bool inside = m_storage && m_blockSize && p >= m_storage &&
                size_t(p - m_storage) / m_blockSize < m_blockCount;
  if (!inside) {
    if (m_overflow) {
      m_overflow->free(block);
    } else {
      ORKA_LOG(DTError) << "IndexableMemoryPool: freed block is not from this pool";
    }
    return;
  }
  int32_t index = static_cast<int32_t>(size_t(p - m_storage) / m_blockSize);
  m_bitmap[index / 32] &= ~(1u << (index % 32));
  if (index < m_lowest) m_lowest = index;
}

}  // namespace orka::tes2
