#pragma once
// What the library modules share: they answer to the module's interface ids
// and, unless they say otherwise, declare no singletons and have nothing to do
// at init and shutdown.
#include <vector>

#include "engine/core/ClassManager.h"
#include "engine/core/RefCounted.h"

namespace orka::tes2 {

class ModuleBase : public IModule {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return (iid == IID_IBase || iid == IID_IModule || iid == IID_IModuleAlt) ? this : nullptr;
  }
  void getSingletonList(std::vector<SingletonEntry>&) override {}
  bool init() override { return true; }
  bool shutdown() override { return true; }
};

// A module made with new and deleted by its last release.
using RefCountedModule = RefCounted<ModuleBase>;

}  // namespace orka::tes2
