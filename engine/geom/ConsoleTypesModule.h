#pragma once
// The module that gives the console type registry the names of the engine's
// vector types; it has no classes and no singletons.
#include "engine/core/ModuleBase.h"

namespace orka::tes2::geom {

class ConsoleTypesModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>&) override {}
  bool init() override;
};

IModule* createConsoleTypesModule();

}  // namespace orka::tes2::geom
