#pragma once
// Per-class pools of the plan classes: each statement and condition class
// allocates from a pool of its own (no block limit), with the block size of
// its class. A derived class of another size passes through to the global
// allocator both ways.
#include "ai/utils/MemoryPool.h"

namespace orka::ks::ai {

template <class T, uint32_t ElementsPerBlock>
using PlanPool = PooledObject<T, ElementsPerBlock>;

// Writes "Unallowed delete." at assert level from AIUtils/MemoryPool.
void reportUnallowedDelete();

// The pool of the constant conditions reports a release of another size
// (only a misuse: no class of the system derives from them) before it hands
// the memory to the global allocator.
template <class T, uint32_t ElementsPerBlock>
class ReportingPlanPool : public PooledObject<T, ElementsPerBlock> {
 public:
  using PooledObject<T, ElementsPerBlock>::pool;
  static void* operator new(size_t size) noexcept { return pool().allocate(size); }
  static void* operator new(size_t size, const std::nothrow_t&) noexcept { return pool().allocate(size); }
  static void operator delete(void* pointer, size_t size) noexcept {
    if (pointer && size != pool().getElementSize()) {
      reportUnallowedDelete();
      ::operator delete(pointer);
      return;
    }
    pool().deallocate(pointer, size);
  }
  static void operator delete(void* pointer, const std::nothrow_t&) noexcept { pool().deallocateAnySize(pointer); }
};

}  // namespace orka::ks::ai

// Makes the class's own pool the one its new and delete use.
#define ORKA_PLAN_POOLED(Class, n)                         \
 public:                                                   \
  using ::orka::ks::ai::PlanPool<Class, n>::operator new;  \
  using ::orka::ks::ai::PlanPool<Class, n>::operator delete;
#define ORKA_PLAN_REPORTING_POOLED(Class, n)                        \
 public:                                                            \
  using ::orka::ks::ai::ReportingPlanPool<Class, n>::operator new;  \
  using ::orka::ks::ai::ReportingPlanPool<Class, n>::operator delete;
