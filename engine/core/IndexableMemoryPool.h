#pragma once
// A pool of fixed-size blocks tracked by an occupancy bitmap, searched from the
// lowest index that may be free. init's second argument is a block count. Not
// thread-safe.
#include "engine/core/IMemoryPool.h"
#include "engine/core/RefCounted.h"

namespace orka::tes2 {

class IndexableMemoryPool final : public RefCounted<IMemoryPool> {
 public:
  IndexableMemoryPool() = default;

  IBase* queryInterface(InterfaceId iid) override;

  void* allocate(size_t size, const char*, int) override { return allocate(size); }
  void* allocate(size_t size) override;
  void free(void* block, const char*, int) override { free(block); }
  void free(void* block) override;
  uint32_t init(uint32_t blockSize, uint32_t blockCount, bool flag) override;

  IndexableMemoryPool* overflowPool() const { return m_overflow; }
  int32_t lowestCandidate() const { return m_lowest; }

 private:
  ~IndexableMemoryPool() override;

  IndexableMemoryPool* m_overflow = nullptr;
  IndexableMemoryPool* m_parent = nullptr;
  int32_t m_lowest = 0;
  int32_t m_highest = -1;
  uint32_t m_blockSize = 0;
  uint32_t m_blockCount = 0;
  char* m_storage = nullptr;
  uint32_t* m_bitmap = nullptr;
  bool m_flag = false;
};

}  // namespace orka::tes2
