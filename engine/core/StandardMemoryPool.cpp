#include "engine/core/StandardMemoryPool.h"

#include <cstring>
#include <new>

#include "engine/core/Allocator.h"

namespace orka::tes2 {

namespace {
// Blocks of 12 or 20 bytes are only 4-aligned, so the link is copied, not cast.
void* readLink(const void* block) {
  void* next;
  std::memcpy(&next, block, sizeof(next));
  return next;
}
void writeLink(void* block, void* next) { std::memcpy(block, &next, sizeof(next)); }
}  // namespace

StandardMemoryPool::StandardMemoryPool() { g_memoryPoolCount.fetch_add(1, std::memory_order_relaxed); }

StandardMemoryPool::~StandardMemoryPool() {
  if (StandardMemoryPool* overflow = m_overflow.load()) overflow->release();
  if (char* storage = m_storage.load()) engineFreeToHeap(storage);
}

uint32_t StandardMemoryPool::release() {
  uint32_t count = --m_refCount;
  if (count != 0) return count;
  if (m_inSystemMemory) {
    this->~StandardMemoryPool();
    systemFree(this);
  } else {
    delete this;
  }
  return 0;
}

IBase* StandardMemoryPool::queryInterface(InterfaceId iid) {
  return (iid == IID_IBase || iid == IID_IMemoryPool) ? this : nullptr;
}

uint32_t StandardMemoryPool::init(uint32_t blockSize, uint32_t totalBytes, bool flag) {
  m_usedCount = 0;
  m_totalBytes = totalBytes;
  m_flag = flag;
  uint32_t rounded = (blockSize + 3u) & ~3u;
  m_blockSize = rounded < c_minBlockSize ? c_minBlockSize : rounded;
  m_blockCount = totalBytes / m_blockSize;
  uint32_t bytes = m_blockCount * m_blockSize;
  g_memoryPoolBytes.fetch_add(bytes, std::memory_order_relaxed);
  return bytes;
}

StandardMemoryPool* StandardMemoryPool::createOverflow(StandardMemoryPool* parent) {
  void* memory = systemAlloc(sizeof(StandardMemoryPool));
  if (!memory) return nullptr;
  auto* pool = new (memory) StandardMemoryPool();
  pool->m_inSystemMemory = true;
  pool->init(parent->m_blockSize, parent->m_totalBytes, parent->m_flag);
  pool->m_parent = parent;
  return pool;
}

void* StandardMemoryPool::allocate(size_t size) {
  if (m_usedCount >= m_blockCount) {
    StandardMemoryPool* overflow = m_overflow.load(std::memory_order_relaxed);
    if (!overflow) {
      overflow = createOverflow(this);
      m_overflow.store(overflow, std::memory_order_release);
    }
    return overflow ? overflow->allocate(size) : nullptr;
  }
  char* storage = m_storage.load(std::memory_order_relaxed);
  if (!storage) {
    // No link is written ahead: a pool of megabytes that a process fills a
    // little of (a dedicated server's) keeps only the pages it used resident.
    storage = static_cast<char*>(engineAllocateFromHeap(size_t{m_blockCount} * m_blockSize));
    if (!storage) return nullptr;
    m_fresh = 0;
    m_freeHead = nullptr;
    m_storage.store(storage, std::memory_order_release);
  }
  ++m_usedCount;
  // The blocks come in the order a list threaded through them all gave:
  // those given back last first, then the untouched ones in address order.
  if (void* block = m_freeHead) {
    m_freeHead = readLink(block);
    return block;
  }
  return storage + size_t{m_fresh++} * m_blockSize;
}

bool StandardMemoryPool::ownsAddress(const void* address) const {
  // The block area actually taken; it equals storage + total bytes whenever the
  // total is a whole number of blocks, and never reaches into foreign memory.
  const char* p = static_cast<const char*>(address);
  const char* storage = m_storage.load(std::memory_order_acquire);
  return storage && p >= storage && p < storage + size_t{m_blockCount} * m_blockSize;
}

bool StandardMemoryPool::takeBack(void* block) {
  if (!ownsAddress(block)) return false;
  writeLink(block, m_freeHead);
  m_freeHead = block;
  --m_usedCount;
  return true;
}

void StandardMemoryPool::free(void* block) {
  if (takeBack(block)) return;
  StandardMemoryPool* overflow = m_overflow.load(std::memory_order_relaxed);
  if (overflow && releaseIfOwned(overflow, block)) return;
  // No pool of the chain owns it: a C-heap block.
  if (block) systemFree(block);
}

bool StandardMemoryPool::releaseIfOwned(StandardMemoryPool* pool, void* address) {
  for (; pool; pool = pool->m_overflow.load(std::memory_order_relaxed))
    if (pool->takeBack(address)) return true;
  return false;
}

bool StandardMemoryPool::chainOwns(const StandardMemoryPool* pool, const void* address) {
  for (; pool; pool = pool->m_overflow.load(std::memory_order_acquire))
    if (pool->ownsAddress(address)) return true;
  return false;
}

}  // namespace orka::tes2
