#include "engine/world/BlockPool.h"

#include <new>

#include "engine/core/IMemoryPool.h"

namespace orka::tes2::world {

BlockPool::~BlockPool() {
  if (m_pool) m_pool->release();
}

bool BlockPool::create() {
  m_releaseWanted = false;
  if (m_pool) return true;
  m_pool = createMemoryPool(static_cast<uint32_t>(m_blockSize), static_cast<uint32_t>(m_blockSize) * m_blocks);
  return m_pool != nullptr;
}

void BlockPool::release() {
  if (!m_pool) return;
  if (m_live > 0) {
    m_releaseWanted = true;
    return;
  }
  m_pool->release();
  m_pool = nullptr;
}

void* BlockPool::allocate(size_t size) {
  if (m_pool && size <= m_blockSize) {
    if (void* block = m_pool->allocate(size)) {
      ++m_live;
      return block;
    }
  }
  return ::operator new(size);
}

void BlockPool::free(void* block) {
  if (!block) return;
  if (m_pool && releaseIfOwned(m_pool, block)) {
    if (--m_live == 0 && m_releaseWanted) release();
    return;
  }
  ::operator delete(block);
}

}  // namespace orka::tes2::world
