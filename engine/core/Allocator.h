#pragma once
// The engine allocator behind the global operator new and delete (which live in
// the orka_core_alloc library, linked only into programs). On the main thread,
// once the core module has switched them on, requests of up to 256 bytes come
// from eight small-object pools; everything else, and every request of another
// thread, comes from the C heap.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace orka::tes2 {

class StandardMemoryPool;

struct SmallPoolSlot {
  StandardMemoryPool* pool;
  uint32_t fitSize;  // the largest request the slot serves
};

constexpr int c_smallPoolSlots = 8;

// The thread that ran the core module's init; 0 (no thread) until then.
extern std::atomic<uint64_t> g_mainThreadId;
extern SmallPoolSlot g_smallPools[c_smallPoolSlots];
// 0 until the table is complete, then 8; while 0 the allocator bypasses the pools.
// Read and written only on the main thread.
extern int g_smallPoolCount;

// Counters that only grow (read by the statistics display).
extern std::atomic<uint64_t> g_heapAllocationCalls;  // requests passed to the C heap
extern std::atomic<uint64_t> g_heapAllocationBytes;  // their requested bytes
extern std::atomic<uint64_t> g_memoryPoolCount;      // standard pools constructed
extern std::atomic<uint64_t> g_memoryPoolBytes;      // block count x block size over them

// The C heap.
void* systemAlloc(size_t size);
void systemFree(void* address);

// The body of operator new: null when the C heap is exhausted.
void* engineAllocate(size_t size);
// The body of operator delete: pool blocks go back to their pool, anything else
// to the C heap. Null does nothing.
void engineFree(void* address);
// engineAllocate / engineFree with the pools bypassed for that one call: the
// pools' own storage always comes from (and goes back to) the C heap.
void* engineAllocateFromHeap(size_t size);
void engineFreeToHeap(void* address);

// Whether pool blocks released on other threads wait for the main thread.
bool hasDeferredFrees();

// Remembers the calling thread as the main thread and switches the small-object
// pools on (once; later calls only update the thread).
void setupSmallPools();

}  // namespace orka::tes2
