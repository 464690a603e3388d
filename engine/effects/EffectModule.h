#pragma once
// The effect module: the effect template classes for the class registry, the
// pools of effect objects, the effect console commands and the template type
// names scripts create effects under.
#include "engine/core/ModuleBase.h"

namespace orka::tes2::effects {

class EffectModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override;
  bool init() override;
  bool shutdown() override;
};

IModule* createEffectModule();

// The object pools of the module; init creates them (a failed one stays missing).
bool createEffectPools();
void releaseEffectPools();
// The template type names with the object template manager (again after a new manager).
void registerEffectTemplateTypes();

}  // namespace orka::tes2::effects
