// The AI's element pools: carving blocks, first-in first-out reuse, the block
// limit, pass-through of other sizes and the class-specific new and delete.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ai/utils/MemoryPool.h"

namespace orka::ks::ai {
namespace {

// A pool that gives its blocks back when the test ends.
struct ScopedPool : MemoryPool {
  using MemoryPool::MemoryPool;
  ~ScopedPool() { freeBlocks(); }
};

char* at(void* p) { return static_cast<char*>(p); }

TEST(MemoryPoolTest, FirstAllocationCarvesABlockWhoseOtherSlotsFollowInAddressOrder) {
  ScopedPool pool(24, 5);
  char* first = at(pool.allocate(24));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(pool.getBlockCount(), 1u);
  EXPECT_EQ(pool.freeCount(), 4u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % MemoryPool::c_alignment, 0u);
  EXPECT_EQ(pool.slotStride(), 48u);  // a 16-byte link word, the element rounded up to 16
  for (int i = 1; i < 5; ++i) EXPECT_EQ(at(pool.allocate(24)), first + i * pool.slotStride()) << i;
  EXPECT_EQ(pool.freeCount(), 0u);
  EXPECT_EQ(pool.getBlockCount(), 1u);
  // The sixth carves the next block.
  EXPECT_NE(pool.allocate(24), nullptr);
  EXPECT_EQ(pool.getBlockCount(), 2u);
  EXPECT_EQ(pool.freeCount(), 4u);
}

TEST(MemoryPoolTest, ReleasedElementsComeBackAfterTheBlocksFreeSlotsInReleaseOrder) {
  ScopedPool pool(24, 5);
  void* a = pool.allocate(24);
  void* b = pool.allocate(24);
  EXPECT_TRUE(pool.deallocate(a, 24));
  EXPECT_TRUE(pool.deallocate(b, 24));
  std::vector<void*> next;
  for (int i = 0; i < 5; ++i) next.push_back(pool.allocate(24));
  const size_t stride = pool.slotStride();
  EXPECT_EQ(next, (std::vector<void*>{at(a) + 2 * stride, at(a) + 3 * stride, at(a) + 4 * stride, a, b}));
  EXPECT_EQ(pool.getBlockCount(), 1u);
}

TEST(MemoryPoolTest, CappedPoolRefusesPastItsLastBlockAndServesAgainAfterARelease) {
  ScopedPool pool(16, 4096, 28);
  std::vector<void*> elements;
  for (int i = 0; i < 114'688; ++i) {
    void* p = pool.allocate(16);
    ASSERT_NE(p, nullptr) << i;
    elements.push_back(p);
  }
  EXPECT_EQ(pool.getBlockCount(), 28u);
  EXPECT_EQ(pool.allocate(16), nullptr);  // element 114,689
  pool.deallocate(elements[1000], 16);
  EXPECT_EQ(pool.allocate(16), elements[1000]);
  EXPECT_EQ(pool.allocate(16), nullptr);
}

TEST(MemoryPoolTest, OtherSizesAndNullLeaveThePoolAsItWas) {
  ScopedPool pool(24, 5);
  void* kept = pool.allocate(24);
  const size_t freeBefore = pool.freeCount();
  void* other = pool.allocate(100);
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(pool.owns(other));
  EXPECT_FALSE(pool.deallocate(other, 100));  // to the global allocator; ASan checks the pairing
  EXPECT_TRUE(pool.deallocate(nullptr, 24));
  EXPECT_FALSE(pool.deallocate(nullptr, 8));
  EXPECT_EQ(pool.freeCount(), freeBefore);
  EXPECT_EQ(pool.getBlockCount(), 1u);
  EXPECT_TRUE(pool.owns(kept));
  EXPECT_FALSE(pool.owns(at(kept) + 1));
}

struct Pooled : PooledObject<Pooled, 5> {
  virtual ~Pooled() = default;
  int64_t value = 7;
};
struct Larger : Pooled {
  char extra[40] = {};
};

TEST(MemoryPoolTest, PooledClassUsesItsPoolAndADerivedClassOfAnotherSizeTheGlobalAllocator) {
  MemoryPool& pool = Pooled::pool();
  EXPECT_EQ(pool.getElementSize(), sizeof(Pooled));
  Pooled* a = new Pooled;
  EXPECT_TRUE(pool.owns(a));
  const uint32_t blocks = pool.getBlockCount();
  const size_t free = pool.freeCount();

  Pooled* larger = new Larger;
  EXPECT_FALSE(pool.owns(larger));
  delete larger;  // the deleting destructor passes the larger size
  EXPECT_EQ(pool.getBlockCount(), blocks);
  EXPECT_EQ(pool.freeCount(), free);

  delete a;
  EXPECT_EQ(pool.freeCount(), free + 1);
  Pooled* none = nullptr;
  delete none;
  EXPECT_EQ(pool.freeCount(), free + 1);
  Pooled* b = new (std::nothrow) Pooled;
  EXPECT_TRUE(pool.owns(b));
  EXPECT_EQ(b->value, 7);
  delete b;
}

struct Capped : PooledObject<Capped, 2, 1> {
  int value = 0;
};

TEST(MemoryPoolTest, NewOfAPooledClassAnswersNullAtTheBlockLimit) {
  Capped* a = new Capped;
  Capped* b = new Capped;
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  Capped* refused = new Capped;
  EXPECT_EQ(refused, nullptr);
  delete a;
  Capped* c = new Capped;
  EXPECT_EQ(c, a);
  delete b;
  delete c;
}

}  // namespace
}  // namespace orka::ks::ai
