#pragma once
// The module of the sky and the weather data base: its init registers the
// Sky, Cloud, Weather and WPart commands and connects the sky's sun-light
// direction to the world. Its class list is the one place where the classes
// it hands the registry are listed.
#include "engine/core/ModuleBase.h"

namespace orka::tes2::sky {

class SkyModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override;
  bool init() override;
  bool shutdown() override;
};

IModule* createSkyModule();

}  // namespace orka::tes2::sky
