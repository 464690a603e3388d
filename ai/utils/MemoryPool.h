#pragma once
// A pool of equal-sized elements for the AI's many short-lived objects: each
// pooled class has one pool, which carves elements a block at a time, keeps
// released elements for that class alone and reuses them first in, first
// out. Requests of any other size pass through to the global allocator.
// Blocks are never given back while the program runs. Main thread only.
#include <cstddef>
#include <cstdint>
#include <new>

namespace orka::ks::ai {

class MemoryPool {
 public:
  // Elements are handed out on this boundary; a slot's link word in front of
  // its element is pointer-sized.
  static constexpr size_t c_alignment = 16;
  static constexpr int32_t c_noBlockLimit = -1;

  // Constant-initialised, so a pool is usable before any constructor runs.
  // A block holds at least one element.
  constexpr MemoryPool(uint32_t elementSize, uint32_t elementsPerBlock, int32_t maxBlocks = c_noBlockLimit)
      : m_elementSize(elementSize),
        m_elementsPerBlock(elementsPerBlock ? elementsPerBlock : 1),
        m_maxBlocks(maxBlocks) {}

  // An element of the pool when size is the element size (null when the
  // block limit is reached and none is free), else memory of that size from
  // the global allocator (null when it has none).
  void* allocate(size_t size);
  // Puts the element at the end of the free list when size is the element
  // size, else hands it to the global allocator. Answers whether the size was
  // the element size. Null is ignored.
  bool deallocate(void* pointer, size_t size);
  // For releases that do not know the size: the pool's own elements go back
  // to the free list, anything else to the global allocator.
  void deallocateAnySize(void* pointer);
  // True when the pointer is an element address inside one of the blocks.
  bool owns(const void* pointer) const;

  // Gives every block back to the global allocator and empties the pool. Only
  // for a pool none of whose elements is in use; the pools of the pooled
  // classes never do this (their blocks stay until the process ends).
  void freeBlocks();

  uint32_t getElementSize() const { return m_elementSize; }
  uint32_t getElementsPerBlock() const { return m_elementsPerBlock; }
  int32_t getMaxBlocks() const { return m_maxBlocks; }
  uint32_t getBlockCount() const { return m_blockCount; }
  // Walks the free list.
  size_t freeCount() const;
  // Distance between two neighbouring elements of a block.
  size_t slotStride() const;

 private:
  struct Slot {
    Slot* next;
  };
  void append(Slot* slot);
  size_t blockBytes() const;

  uint32_t m_elementSize;
  uint32_t m_elementsPerBlock;
  int32_t m_maxBlocks;
  uint32_t m_blockCount = 0;
  void* m_blocks = nullptr;  // the newest block; each block's first word links the one before
  Slot* m_freeHead = nullptr;
  Slot* m_freeTail = nullptr;
};

// Gives a class T its class-specific new and delete from a pool of its own,
// made on first use and never destroyed, so a release from another static
// destructor at exit still finds it. Derive T from PooledObject<T, n>. A
// derived class of another size goes to the global allocator both ways; a
// class deleted through a base pointer needs a virtual destructor, as always.
// new answers null instead of throwing when the pool is at its block limit.
template <class T, uint32_t ElementsPerBlock, int32_t MaxBlocks = MemoryPool::c_noBlockLimit>
class PooledObject {
 public:
  static MemoryPool& pool() {
    static_assert(alignof(T) <= MemoryPool::c_alignment, "pooled classes need at most 16-byte alignment");
    static MemoryPool s_pool(uint32_t(sizeof(T)), ElementsPerBlock, MaxBlocks);
    return s_pool;
  }
  static void* operator new(size_t size) noexcept { return pool().allocate(size); }
  static void* operator new(size_t size, const std::nothrow_t&) noexcept { return pool().allocate(size); }
  static void operator delete(void* pointer, size_t size) noexcept { pool().deallocate(pointer, size); }
  // Only reached when a constructor under new (std::nothrow) throws.
  static void operator delete(void* pointer, const std::nothrow_t&) noexcept { pool().deallocateAnySize(pointer); }
};

}  // namespace orka::ks::ai
