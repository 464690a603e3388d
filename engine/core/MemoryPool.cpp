#include "engine/core/ClassManager.h"
#include "engine/core/IMemoryPool.h"
#include "engine/core/StandardMemoryPool.h"

namespace orka::tes2 {

IMemoryPool* createMemoryPool(uint32_t blockSize, uint32_t totalBytes, bool flag, ClassId classId) {
  if (!g_classManager) return nullptr;
  IBase* object = classId != 0 ? g_classManager->createInstance(classId, IID_IMemoryPool, nullptr)
                               : g_classManager->createDefault(IID_IMemoryPool, nullptr);
  auto* pool = static_cast<IMemoryPool*>(object);
  if (pool) pool->init(blockSize, totalBytes, flag);
  return pool;
}

bool releaseIfOwned(IMemoryPool* pool, void* address) {
  // Only standard pools own address ranges.
  auto* standard = dynamic_cast<StandardMemoryPool*>(pool);
  return standard && StandardMemoryPool::releaseIfOwned(standard, address);
}

}  // namespace orka::tes2
