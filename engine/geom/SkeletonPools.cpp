#include "engine/geom/SkeletonPools.h"

#include <new>

#include "engine/core/Debug.h"
#include "engine/core/IMemoryPool.h"

namespace orka::tes2::geom {

namespace {

struct Pool {
  IMemoryPool* pool = nullptr;
  int live = 0;  // blocks handed out and not yet returned
};

Pool s_small, s_large, s_skeletons;

void* allocateFrom(Pool& pool, size_t size) {
  if (!pool.pool) {
    ORKA_LOG(DTError) << "mem err";
    return nullptr;
  }
  void* block = pool.pool->allocate(size);
  if (block) ++pool.live;
  return block;
}

bool freeTo(Pool& pool, void* block) {
  if (!pool.pool || !releaseIfOwned(pool.pool, block)) return false;
  --pool.live;
  return true;
}

bool create(Pool& pool, size_t blockSize, uint32_t blocks) {
  if (pool.pool) return true;
  pool.pool = createMemoryPool(static_cast<uint32_t>(blockSize), static_cast<uint32_t>(blockSize) * blocks);
  return pool.pool != nullptr;
}

// A pool whose blocks are still held stays, so that their owners can return them.
void release(Pool& pool, const char* name) {
  if (!pool.pool) return;
  if (pool.live > 0) {
    ORKA_LOG(DTError) << "Skeleton pool " << name << " still holds " << pool.live << " blocks";
    return;
  }
  pool.pool->release();
  pool.pool = nullptr;
}

}  // namespace

bool createSkeletonPools() {
  bool small = create(s_small, sizeof(Bone) * Skeleton::c_smallPoolBones, 1024);
  bool large = create(s_large, sizeof(Bone) * Skeleton::c_maxBones, 256);
  bool skeletons = create(s_skeletons, sizeof(Skeleton), 256);
  return small && large && skeletons;
}

void releaseSkeletonPools() {
  release(s_small, "small bones");
  release(s_large, "large bones");
  release(s_skeletons, "skeletons");
}

void* allocateBoneBlock(int count, BonePool& pool) {
  bool small = count <= Skeleton::c_smallPoolBones;
  void* block = allocateFrom(small ? s_small : s_large,
                             sizeof(Bone) * (small ? Skeleton::c_smallPoolBones : Skeleton::c_maxBones));
  if (block) {
    pool = small ? BonePool::Small : BonePool::Large;
    return block;
  }
  pool = BonePool::Heap;
  return ::operator new(sizeof(Bone) * static_cast<size_t>(count));
}

void freeBoneBlock(void* block, BonePool pool) {
  if (!block) return;
  if (pool == BonePool::Small && freeTo(s_small, block)) return;
  if (pool == BonePool::Large && freeTo(s_large, block)) return;
  ::operator delete(block);
}

void* Skeleton::operator new(size_t size) {
  if (void* block = allocateFrom(s_skeletons, size)) return block;
  return ::operator new(size);
}

void Skeleton::operator delete(void* block) {
  if (!block || freeTo(s_skeletons, block)) return;
  ::operator delete(block);
}

}  // namespace orka::tes2::geom
