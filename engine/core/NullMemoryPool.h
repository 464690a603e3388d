#pragma once
// A pool that is no pool: every block comes from and goes back to the engine allocator.
#include "engine/core/IMemoryPool.h"
#include "engine/core/RefCounted.h"

namespace orka::tes2 {

class NullMemoryPool final : public RefCounted<IMemoryPool> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return (iid == IID_IBase || iid == IID_IMemoryPool) ? this : nullptr;
  }
  void* allocate(size_t size, const char*, int) override { return allocate(size); }
  void* allocate(size_t size) override { return ::operator new(size); }
  void free(void* block, const char*, int) override { free(block); }
  void free(void* block) override { ::operator delete(block); }
  uint32_t init(uint32_t, uint32_t, bool) override { return 0; }

 private:
  ~NullMemoryPool() override = default;
};

}  // namespace orka::tes2
