#pragma once
// Fixed-size blocks from an engine memory pool, falling back to the general
// heap while no pool exists, so a missing pool never loses an object.
#include <cstddef>
#include <cstdint>

namespace orka::tes2 {
class IMemoryPool;
}

namespace orka::tes2::world {

class BlockPool {
 public:
  // Blocks are rounded up to the strictest fundamental alignment, so every
  // block of a pool is aligned for any object (1804 becomes 1808).
  BlockPool(size_t blockSize, uint32_t blocksPerPool)
      : m_blockSize((blockSize + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1)),
        m_blocks(blocksPerPool) {}
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;
  ~BlockPool();

  // Creates the pool when there is none; false when the registry cannot make one.
  bool create();
  // Gives the pool back once no block of it is held any more; until then it stays.
  void release();
  bool exists() const { return m_pool != nullptr; }

  // A block of at least size bytes (size above the block size comes from the heap).
  void* allocate(size_t size);
  void free(void* block);

 private:
  IMemoryPool* m_pool = nullptr;
  size_t m_blockSize;
  uint32_t m_blocks;
  int64_t m_live = 0;  // pool blocks handed out and not yet returned
  bool m_releaseWanted = false;
};

}  // namespace orka::tes2::world
