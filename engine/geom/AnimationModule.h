#pragma once
// The animation module: registers the AnimationStateMachine console commands,
// creates the skeleton pools and defines the console constants c_True,
// c_False, c_AsmLooping and c_AsmPlayOnce. It has no classes or singletons.
#include "engine/core/ConsoleCommand.h"
#include "engine/core/ModuleBase.h"

namespace orka::tes2::geom {

class AnimationModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>&) override {}
  bool init() override;
  bool shutdown() override;
};

IModule* createAnimationModule();

// The command list of the AnimationStateMachine console object.
ConsoleCommandList& animationCommandList();

}  // namespace orka::tes2::geom
