#pragma once
// The AI's module: its class list holds the AI's one object kind, so that
// scripts can create its templates by name, and its init hands the AI's
// console commands to the console.
#include <vector>

#include "engine/core/ModuleBase.h"

namespace orka::ks::ai {

class AIModule final : public tes2::RefCountedModule {
 public:
  void getClassList(std::vector<tes2::ClassEntry>& list) override;
  // Registers the AI's commands and the "DummyObject" template type; true.
  bool init() override;
};

tes2::IModule* createAIModule();

}  // namespace orka::ks::ai
