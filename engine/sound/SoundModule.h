#pragma once
// The sound library's module: its init makes the sound object pool, which
// lives for the rest of the process, and registers the Sound, EnvironmentSound
// and SoldierSound console commands.
#include "engine/core/ModuleBase.h"

namespace orka::tes2::sound {

class SoundModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>&) override {}
  bool init() override;
  bool shutdown() override;
};

IModule* createSoundModule();

}  // namespace orka::tes2::sound
