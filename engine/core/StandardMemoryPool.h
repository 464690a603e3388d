#pragma once
// A pool of fixed-size blocks threaded on a free list that lives inside the free
// blocks. The block area is taken from the C heap at the first allocation; a
// full pool grows a chain of overflow pools of the same size. Not thread-safe:
// the small-object pools are used on the main thread only.
#include <atomic>

#include "engine/core/IMemoryPool.h"

namespace orka::tes2 {

class StandardMemoryPool final : public IMemoryPool {
 public:
  StandardMemoryPool();

  uint32_t addRef() override { return ++m_refCount; }
  uint32_t release() override;
  IBase* queryInterface(InterfaceId iid) override;

  void* allocate(size_t size, const char*, int) override { return allocate(size); }
  void* allocate(size_t size) override;
  void free(void* block, const char*, int) override { free(block); }
  void free(void* block) override;
  uint32_t init(uint32_t blockSize, uint32_t totalBytes, bool flag) override;

  // The first pool of the chain starting at pool whose block area holds the
  // address takes the block back; false when none does.
  static bool releaseIfOwned(StandardMemoryPool* pool, void* address);
  bool ownsAddress(const void* address) const;
  // Whether any pool of the chain holds the address. Only reads, and safe on any
  // thread: the block area and the overflow link are published once, atomically.
  static bool chainOwns(const StandardMemoryPool* pool, const void* address);

  uint32_t blockSize() const { return m_blockSize; }
  uint32_t blockCount() const { return m_blockCount; }
  uint32_t usedCount() const { return m_usedCount; }
  StandardMemoryPool* overflowPool() const { return m_overflow.load(std::memory_order_acquire); }
  StandardMemoryPool* parentPool() const { return m_parent; }

  // Blocks hold the free-list link, so they are never smaller than a pointer.
  static constexpr uint32_t c_minBlockSize = sizeof(void*);

 private:
  ~StandardMemoryPool() override;
  static StandardMemoryPool* createOverflow(StandardMemoryPool* parent);
  bool takeBack(void* block);

  uint32_t m_refCount = 1;
  uint32_t m_blockSize = 0;
  uint32_t m_totalBytes = 0;
  bool m_flag = false;
  bool m_inSystemMemory = false;  // overflow pools live in systemAlloc memory
  std::atomic<StandardMemoryPool*> m_overflow{nullptr};
  StandardMemoryPool* m_parent = nullptr;
  std::atomic<char*> m_storage{nullptr};
  // Blocks given back, most recent first; blocks from `m_fresh` on were never
  // handed out, so their pages are touched only when first used.
  void* m_freeHead = nullptr;
  uint32_t m_fresh = 0;
  uint32_t m_usedCount = 0;
  uint32_t m_blockCount = 0;
};

}  // namespace orka::tes2
