#pragma once
// The core library's module: registers the three memory pool classes and, at
// init, switches the small-object pools on for the main thread.
#include "engine/core/ModuleBase.h"

namespace orka::tes2 {

constexpr const char* c_standardMemoryPoolName = "orka.tes2.MemoryPool.Standard";
constexpr const char* c_indexableMemoryPoolName = "orka.tes2.MemoryPool.Indexable";
constexpr const char* c_nullMemoryPoolName = "orka.tes2.MemoryPool.Null";

class CoreModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override;
  bool init() override;
  bool shutdown() override;

 private:
  ~CoreModule() override = default;
};

// A new core module with one reference owned by the caller.
IModule* createCoreModule();

}  // namespace orka::tes2
