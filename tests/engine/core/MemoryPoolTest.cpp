#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Allocator.h"
#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IndexableMemoryPool.h"
#include "engine/core/StandardMemoryPool.h"

using namespace orka::tes2;

namespace {

// A standard pool made directly, as the small-object table makes its own.
StandardMemoryPool* makePool(uint32_t blockSize, uint32_t totalBytes) {
  auto* pool = new StandardMemoryPool();
  pool->init(blockSize, totalBytes, false);
  return pool;
}

TEST(StandardMemoryPool, InitRoundsTheBlockSizeAndCountsBytes) {
  struct Case {
    uint32_t blockSize, totalBytes, expectBlock, expectCount, expectBytes;
  } cases[] = {{6, 540000, 8, 67500, 540000},
               {12, 4800000, 12, 400000, 4800000},
               {60, 15360, 60, 256, 15360},
               {13, 100, 16, 6, 96},
               {1, 64, 8, 8, 64}};  // never smaller than the free-list link
  for (const auto& c : cases) {
    uint64_t poolsBefore = g_memoryPoolCount, bytesBefore = g_memoryPoolBytes;
    auto* pool = new StandardMemoryPool();
    EXPECT_EQ(pool->init(c.blockSize, c.totalBytes, false), c.expectBytes) << c.blockSize;
    EXPECT_EQ(pool->blockSize(), c.expectBlock);
    EXPECT_EQ(pool->blockCount(), c.expectCount);
    EXPECT_EQ(g_memoryPoolCount - poolsBefore, 1u);
    EXPECT_EQ(g_memoryPoolBytes - bytesBefore, c.expectBytes);
    pool->release();
  }
}

TEST(StandardMemoryPool, AddressOrderFirstThenLastInFirstOut) {
  StandardMemoryPool* pool = makePool(60, 15360);
  auto* a = static_cast<char*>(pool->allocate(60));
  auto* b = static_cast<char*>(pool->allocate(60));
  auto* c = static_cast<char*>(pool->allocate(60));
  EXPECT_EQ(b, a + 60);
  EXPECT_EQ(c, b + 60);
  EXPECT_EQ(pool->usedCount(), 3u);
  pool->free(a);
  pool->free(c);
  EXPECT_EQ(pool->usedCount(), 1u);
  EXPECT_EQ(pool->allocate(60), c);
  EXPECT_EQ(pool->allocate(60), a);
  EXPECT_EQ(pool->allocate(60), c + 60);
  pool->release();
}

// A pool of megabytes that is used a little keeps the rest of its pages
// untouched (not resident): no free list is written through them ahead.
TEST(StandardMemoryPool, AFewBlocksOfALargePoolTouchOnlyTheirPages) {
  constexpr uint32_t c_bytes = 8u << 20;
  StandardMemoryPool* pool = makePool(64, c_bytes);
  std::vector<char*> blocks;
  for (int i = 0; i < 100; ++i) blocks.push_back(static_cast<char*>(pool->allocate(64)));
  for (char* block : blocks) std::memset(block, 0xAB, 64);
  const long page = ::sysconf(_SC_PAGESIZE);
  const auto start = reinterpret_cast<uintptr_t>(blocks.front()) & ~uintptr_t(page - 1);
  const size_t pages = (c_bytes + size_t(page) - 1) / size_t(page);
  std::vector<unsigned char> resident(pages);
  ASSERT_EQ(::mincore(reinterpret_cast<void*>(start), pages * size_t(page), resident.data()), 0);
  size_t touched = 0;
  for (unsigned char r : resident) touched += r & 1;
  // The 100 blocks (6,400 bytes) and the allocator's own first page.
  EXPECT_LE(touched, 4u) << "of " << pages;
  pool->release();
}

TEST(StandardMemoryPool, FullPoolGrowsAnOverflowChain) {
  StandardMemoryPool* pool = makePool(16, 64);  // 4 blocks
  std::vector<void*> blocks;
  for (int i = 0; i < 4; ++i) blocks.push_back(pool->allocate(16));
  EXPECT_EQ(pool->overflowPool(), nullptr);

  uint64_t poolsBefore = g_memoryPoolCount, bytesBefore = g_memoryPoolBytes;
  void* extra = pool->allocate(16);
  StandardMemoryPool* overflow = pool->overflowPool();
  ASSERT_NE(overflow, nullptr);
  EXPECT_EQ(overflow->parentPool(), pool);
  EXPECT_TRUE(overflow->ownsAddress(extra));
  EXPECT_FALSE(pool->ownsAddress(extra));
  EXPECT_EQ(g_memoryPoolCount - poolsBefore, 1u);
  EXPECT_EQ(g_memoryPoolBytes - bytesBefore, 64u);

  // Freeing through the first pool finds the owner in the chain.
  pool->free(extra);
  EXPECT_EQ(overflow->usedCount(), 0u);
  EXPECT_TRUE(releaseIfOwned(pool, blocks[0]));
  EXPECT_EQ(pool->usedCount(), 3u);
  int outside = 0;
  EXPECT_FALSE(releaseIfOwned(pool, &outside));
  for (size_t i = 1; i < blocks.size(); ++i) pool->free(blocks[i]);
  pool->release();  // takes the overflow chain with it
}

TEST(StandardMemoryPool, ForeignAddressGoesToTheHeap) {
  StandardMemoryPool* pool = makePool(32, 320);
  void* inPool = pool->allocate(32);
  void* heapBlock = systemAlloc(32);
  pool->free(heapBlock);  // not the pool's: released to the C heap, pool untouched
  EXPECT_EQ(pool->usedCount(), 1u);
  pool->free(inPool);
  pool->release();
}

TEST(IndexableMemoryPool, LowestFreeIndexFirstAndOverflow) {
  auto* pool = new IndexableMemoryPool();
  EXPECT_EQ(pool->init(10, 40, false), 400u);  // the second argument counts blocks
  std::vector<char*> blocks;
  for (int i = 0; i < 40; ++i) blocks.push_back(static_cast<char*>(pool->allocate(10)));
  for (int i = 1; i < 40; ++i) ASSERT_EQ(blocks[i], blocks[0] + 10 * i);
  pool->free(blocks[33]);
  pool->free(blocks[5]);
  EXPECT_EQ(pool->lowestCandidate(), 5);
  EXPECT_EQ(pool->allocate(10), blocks[5]);
  EXPECT_EQ(pool->allocate(10), blocks[33]);

  char* extra = static_cast<char*>(pool->allocate(10));
  ASSERT_NE(pool->overflowPool(), nullptr);
  EXPECT_TRUE(extra < blocks[0] || extra >= blocks[0] + 400);
  pool->free(extra);  // handed on to the overflow pool
  EXPECT_EQ(pool->overflowPool()->lowestCandidate(), 0);
  pool->release();
}

class CoreModulePools : public ::testing::Test {
 protected:
  void SetUp() override {
    module = createCoreModule();
    g_classManager->registerModule(module);
    g_classManager->setDefaultClass(IID_IMemoryPool, CLSID_StandardMemoryPool);
  }
  void TearDown() override {
    g_classManager->unregisterModule(module);
    module->release();
  }
  IModule* module = nullptr;
};

TEST_F(CoreModulePools, RegistersThePoolClasses) {
  struct Case {
    const char* name;
    ClassId id;
  } cases[] = {{"orka.tes2.MemoryPool.Standard", 40051},
               {"orka.tes2.MemoryPool.Indexable", 40050},
               {"orka.tes2.MemoryPool.Null", 40052}};
  for (const auto& c : cases) {
    ClassId id = 0;
    EXPECT_TRUE(g_classManager->getClassId(c.name, id)) << c.name;
    EXPECT_EQ(id, c.id);
    IBase* pool = g_classManager->createInstance(c.id, IID_IMemoryPool, nullptr);
    ASSERT_NE(pool, nullptr) << c.name;
    EXPECT_EQ(g_classManager->createInstance(c.id, 12345, nullptr), nullptr);
    pool->release();
  }
  EXPECT_EQ(module->queryInterface(40000), module);
  EXPECT_EQ(module->queryInterface(40003), module);
}

TEST_F(CoreModulePools, CreateMemoryPoolGivesAnInitialisedStandardPool) {
  IMemoryPool* pool = createMemoryPool(60, 15360, false, 0);
  ASSERT_NE(pool, nullptr);
  auto* standard = dynamic_cast<StandardMemoryPool*>(pool);
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(standard->blockSize(), 60u);
  EXPECT_EQ(standard->blockCount(), 256u);
  pool->release();

  IMemoryPool* null = createMemoryPool(8, 64, false, CLSID_NullMemoryPool);
  ASSERT_NE(null, nullptr);
  void* block = null->allocate(24);
  EXPECT_FALSE(releaseIfOwned(null, block));
  null->free(block);
  null->release();
  EXPECT_EQ(createMemoryPool(8, 64, false, 4242), nullptr);
}

}  // namespace
