#include "engine/core/Allocator.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/core/StandardMemoryPool.h"
#include "platform/sys/Thread.h"

namespace orka::tes2 {

std::atomic<uint64_t> g_mainThreadId{0};
SmallPoolSlot g_smallPools[c_smallPoolSlots] = {};
int g_smallPoolCount = 0;

std::atomic<uint64_t> g_heapAllocationCalls{0};
std::atomic<uint64_t> g_heapAllocationBytes{0};
std::atomic<uint64_t> g_memoryPoolCount{0};
std::atomic<uint64_t> g_memoryPoolBytes{0};

namespace {

struct SlotSpec {
  uint32_t fitSize;
  uint32_t totalBytes;
};
constexpr SlotSpec c_slotSpecs[c_smallPoolSlots] = {
    {6, 540000}, {12, 4800000}, {20, 1000000}, {32, 4160000},
    {64, 5120000}, {96, 2880000}, {128, 768000}, {256, 3840000}};

// The alignment a slot's blocks are guaranteed: the block size's lowest set bit,
// at most the C heap's 16 bytes.
uint32_t s_slotAlignment[c_smallPoolSlots] = {};

// An object of size n may need the alignment of n's lowest set bit (at most 16).
inline uint32_t requiredAlignment(size_t size) {
  if (size == 0) return 1;
  size_t low = size & (~size + 1);
  return low > 16 ? 16u : static_cast<uint32_t>(low);
}

inline bool onMainThread() {
  return platform::currentThreadId() == g_mainThreadId.load(std::memory_order_relaxed);
}

// Set once the table is complete; other threads look at the table only after it.
std::atomic<bool> s_poolsPublished{false};

// Pool blocks released on other threads (the standard library's thread start
// frees its state block on the new thread). Pools are not thread-safe, so these
// wait here, linked through their first bytes, until the main thread takes them.
std::atomic<void*> s_deferredFrees{nullptr};

bool ownedBySmallPool(const void* address) {
  for (int i = 0; i < c_smallPoolSlots; ++i)
    if (StandardMemoryPool::chainOwns(g_smallPools[i].pool, address)) return true;
  return false;
}

void deferFree(void* block) {
  void* head = s_deferredFrees.load(std::memory_order_relaxed);
  do {
    std::memcpy(block, &head, sizeof(head));
  } while (!s_deferredFrees.compare_exchange_weak(head, block, std::memory_order_release,
                                                  std::memory_order_relaxed));
}

// Main thread, pools on: hands the blocks released elsewhere back to their pools.
void drainDeferredFrees() {
  void* block = s_deferredFrees.exchange(nullptr, std::memory_order_acquire);
  while (block) {
    void* next;
    std::memcpy(&next, block, sizeof(next));
    for (int i = 0; i < g_smallPoolCount; ++i)
      if (StandardMemoryPool::releaseIfOwned(g_smallPools[i].pool, block)) break;
    block = next;
  }
}

void* heapAllocate(size_t size) {
  g_heapAllocationCalls.fetch_add(1, std::memory_order_relaxed);
  g_heapAllocationBytes.fetch_add(size, std::memory_order_relaxed);
  return systemAlloc(size == 0 ? 1 : size);
}

}  // namespace

void* systemAlloc(size_t size) { return std::malloc(size); }
void systemFree(void* address) { std::free(address); }

void* engineAllocate(size_t size) {
  if (onMainThread() && g_smallPoolCount != 0) {
    if (s_deferredFrees.load(std::memory_order_relaxed)) drainDeferredFrees();
    // Blocks of 12 and 20 bytes are only 4-aligned; a request whose size is a
    // multiple of 8 or 16 moves on to the first slot that keeps its alignment.
    uint32_t align = requiredAlignment(size);
    for (int i = 0; i < g_smallPoolCount; ++i) {
      const SmallPoolSlot& slot = g_smallPools[i];
      if (size <= slot.fitSize && s_slotAlignment[i] >= align) return slot.pool->allocate(size);
    }
  }
  return heapAllocate(size);
}

void engineFree(void* address) {
  if (!address) return;
  if (onMainThread()) {
    if (g_smallPoolCount != 0) {
      for (int i = 0; i < g_smallPoolCount; ++i)
        if (StandardMemoryPool::releaseIfOwned(g_smallPools[i].pool, address)) return;
    }
  } else if (s_poolsPublished.load(std::memory_order_acquire) && ownedBySmallPool(address)) {
    // A main-thread block released on another thread must not reach the C heap.
    deferFree(address);
    return;
  }
  systemFree(address);
}

void* engineAllocateFromHeap(size_t size) {
  int saved = g_smallPoolCount;
  g_smallPoolCount = 0;
  void* block = engineAllocate(size);
  g_smallPoolCount = saved;
  return block;
}

void engineFreeToHeap(void* address) {
  int saved = g_smallPoolCount;
  g_smallPoolCount = 0;
  engineFree(address);
  g_smallPoolCount = saved;
}

void setupSmallPools() {
  // Blocks handed out on the main thread must come back on it, so once the
  // pools are on the main thread stays the one that switched them on.
  if (g_smallPoolCount != 0) return;
  g_mainThreadId.store(platform::currentThreadId(), std::memory_order_relaxed);
  if (!g_smallPools[c_smallPoolSlots - 1].pool) {
    for (int i = 0; i < c_smallPoolSlots; ++i) {
      auto* pool = new StandardMemoryPool();
      pool->init(c_slotSpecs[i].fitSize, c_slotSpecs[i].totalBytes, false);
      uint32_t low = pool->blockSize() & (~pool->blockSize() + 1);
      s_slotAlignment[i] = low > 16 ? 16 : low;
      g_smallPools[i] = {pool, c_slotSpecs[i].fitSize};
    }
  }
  g_smallPoolCount = c_smallPoolSlots;
  s_poolsPublished.store(true, std::memory_order_release);
}

bool hasDeferredFrees() { return s_deferredFrees.load(std::memory_order_acquire) != nullptr; }

}  // namespace orka::tes2
