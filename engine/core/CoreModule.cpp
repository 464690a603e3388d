#include "engine/core/CoreModule.h"

#include "engine/core/Allocator.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/core/IndexableMemoryPool.h"
#include "engine/core/NullMemoryPool.h"
#include "engine/core/Profiler.h"
#include "engine/core/StandardMemoryPool.h"

namespace orka::tes2 {

void CoreModule::getClassList(std::vector<ClassEntry>& list) {
  list.push_back({CLSID_StandardMemoryPool, c_standardMemoryPoolName,
                  &createObject<StandardMemoryPool>});
  list.push_back({CLSID_IndexableMemoryPool, c_indexableMemoryPoolName,
                  &createObject<IndexableMemoryPool>});
  list.push_back({CLSID_NullMemoryPool, c_nullMemoryPoolName, &createObject<NullMemoryPool>});
}

bool CoreModule::init() {
  // 1. Core console commands (Debug, Memory, Profiler objects).
  consoleDictionary().registerCommands(getModuleCommandList("core"));

  // 2.-4. Main thread id, then the eight small-object pools, switched on.
  setupSmallPools();

  // 5. The global profiler, with this thread registered as "MainThread".
  createGlobalProfiler();
  return true;
}

bool CoreModule::shutdown() {
  // Command objects stay registered; the small-object pools live until the
  // process ends.
  destroyGlobalProfiler();
  return true;
}

IModule* createCoreModule() { return new CoreModule(); }

}  // namespace orka::tes2
