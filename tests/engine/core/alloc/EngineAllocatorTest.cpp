// Runs on the engine's own operator new/delete. Counter deltas are taken around
// raw ::operator new calls only, since the test framework allocates too.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <thread>
#include <vector>

#include "engine/core/Allocator.h"
#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/StandardMemoryPool.h"
#include "platform/sys/Thread.h"

using namespace orka::tes2;

namespace {

// Taken before main, while every request goes to the C heap.
void* g_earlyBlock = ::operator new(24);

int owningSlot(const void* p) {
  for (int i = 0; i < c_smallPoolSlots; ++i)
    if (StandardMemoryPool::chainOwns(g_smallPools[i].pool, p)) return i;
  return -1;
}

class EngineAllocator : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    IModule* core = createCoreModule();
    g_classManager->registerModule(core);
    core->init();  // this thread becomes the main thread, pools on
    core->release();
  }
};

TEST_F(EngineAllocator, CoreModuleInitSwitchesThePoolsOn) {
  EXPECT_EQ(g_mainThreadId.load(), orka::platform::currentThreadId());
  EXPECT_EQ(g_smallPoolCount, 8);
  const uint32_t fits[] = {6, 12, 20, 32, 64, 96, 128, 256};
  const uint32_t blocks[] = {8, 12, 20, 32, 64, 96, 128, 256};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(g_smallPools[i].fitSize, fits[i]);
    EXPECT_EQ(g_smallPools[i].pool->blockSize(), blocks[i]);
  }
}

TEST_F(EngineAllocator, RequestsGoToTheFirstFittingSlot) {
  struct Case {
    size_t size;
    int slot;
  } cases[] = {{0, 0},  {6, 0},   {7, 1},   {12, 1},  {13, 2},   {20, 2},   {21, 3},
               {32, 3}, {33, 4},  {64, 4},  {65, 5},  {128, 6},  {129, 7},  {256, 7},
               // sizes that may need 8- or 16-byte alignment skip the 4-aligned blocks
               {8, 3},  {16, 3}};
  for (const auto& c : cases) {
    void* p = ::operator new(c.size);
    EXPECT_EQ(owningSlot(p), c.slot) << c.size;
    size_t align = c.size == 0 ? 1 : (c.size & (~c.size + 1));
    if (align > 16) align = 16;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u) << c.size;
    ::operator delete(p);
  }
}

TEST_F(EngineAllocator, LargeRequestsGoToTheHeap) {
  uint64_t calls = g_heapAllocationCalls, bytes = g_heapAllocationBytes;
  void* p = ::operator new(257);
  uint64_t callsAfter = g_heapAllocationCalls, bytesAfter = g_heapAllocationBytes;
  EXPECT_EQ(callsAfter - calls, 1u);
  EXPECT_EQ(bytesAfter - bytes, 257u);
  EXPECT_EQ(owningSlot(p), -1);
  ::operator delete(p);
}

TEST_F(EngineAllocator, FreedBlocksAreReusedLastInFirstOut) {
  void* a = ::operator new(200);
  void* b = ::operator new(200);
  ::operator delete(a);
  ::operator delete(b);
  void* first = ::operator new(200);
  void* second = ::operator new(200);
  EXPECT_EQ(first, b);
  EXPECT_EQ(second, a);
  ::operator delete(first);
  ::operator delete(second);
}

TEST_F(EngineAllocator, ExhaustingTheFirstPoolCreatesAnOverflowPool) {
  StandardMemoryPool* last = g_smallPools[0].pool;
  size_t freeBlocks = 0;
  for (StandardMemoryPool* p = last; p; p = p->overflowPool()) {
    freeBlocks += p->blockCount() - p->usedCount();
    last = p;
  }
  std::vector<void*> blocks;
  blocks.reserve(freeBlocks + 1);  // over 256 bytes: the heap, not slot 0
  for (size_t i = 0; i < freeBlocks; ++i) blocks.push_back(::operator new(4));
  EXPECT_EQ(last->overflowPool(), nullptr);

  uint64_t pools = g_memoryPoolCount, poolBytes = g_memoryPoolBytes;
  void* extra = ::operator new(4);
  EXPECT_EQ(g_memoryPoolCount - pools, 1u);
  EXPECT_EQ(g_memoryPoolBytes - poolBytes, 540000u);
  StandardMemoryPool* overflow = last->overflowPool();
  ASSERT_NE(overflow, nullptr);
  EXPECT_TRUE(overflow->ownsAddress(extra));
  ::operator delete(extra);
  EXPECT_EQ(overflow->usedCount(), 0u);
  for (void* p : blocks) ::operator delete(p);
}

TEST_F(EngineAllocator, OtherThreadsUseTheHeap) {
  void* block = nullptr;
  uint64_t calls = 0, bytes = 0;
  std::thread worker([&] {
    uint64_t c0 = g_heapAllocationCalls, b0 = g_heapAllocationBytes;
    block = ::operator new(16);
    calls = g_heapAllocationCalls - c0;
    bytes = g_heapAllocationBytes - b0;
  });
  worker.join();
  EXPECT_EQ(calls, 1u);
  EXPECT_EQ(bytes, 16u);
  EXPECT_EQ(owningSlot(block), -1);
  ::operator delete(block);  // no pool owns it: back to the C heap
}

TEST_F(EngineAllocator, MainThreadBlockReleasedElsewhereReturnsToItsPool) {
  void* block = ::operator new(40);
  ASSERT_EQ(owningSlot(block), 4);
  uint32_t used = g_smallPools[4].pool->usedCount();
  std::thread worker([block] { ::operator delete(block); });
  worker.join();
  EXPECT_TRUE(hasDeferredFrees());
  void* next = ::operator new(40);  // the main thread takes the deferred block back first
  EXPECT_FALSE(hasDeferredFrees());
  EXPECT_EQ(next, block);
  EXPECT_EQ(g_smallPools[4].pool->usedCount(), used);
  ::operator delete(next);
}

TEST_F(EngineAllocator, EarlyHeapBlockIsFreedOnTheHeap) {
  EXPECT_EQ(owningSlot(g_earlyBlock), -1);
  ::operator delete(g_earlyBlock);
  g_earlyBlock = nullptr;
  ::operator delete(nullptr);
}

TEST_F(EngineAllocator, OverAlignedRequestsUseTheAlignedHeap) {
  struct alignas(64) Wide {
    char bytes[64];
  };
  auto* wide = new Wide();
  EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
  EXPECT_EQ(owningSlot(wide), -1);
  delete wide;
  auto* wides = new Wide[3];
  EXPECT_EQ(reinterpret_cast<uintptr_t>(wides) % 64, 0u);
  delete[] wides;
}

TEST_F(EngineAllocator, ImpossibleRequestThrowsOrGivesNull) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer aborts on impossible requests";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer aborts on impossible requests";
#endif
#endif
  EXPECT_THROW((void)::operator new(SIZE_MAX / 2), std::bad_alloc);
  EXPECT_EQ(::operator new(SIZE_MAX / 2, std::nothrow), nullptr);
}

}  // namespace
