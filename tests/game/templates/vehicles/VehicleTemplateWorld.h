#pragma once
// The template script world with the game's console constants (c_Seat...), so
// the seat writer's lines read back.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/templates/weapons/TemplateScriptWorld.h"

namespace orka::ks::test {

class VehicleTemplateWorld : public TemplateScriptWorld {
 protected:
  void SetUp() override;
  // The lines of the bundle template the kinds start with.
  static std::string bundleLines(const std::string& name);
  // The names of the family's commands in the game's command list, in order.
  static std::vector<std::string> familyCommands(uint32_t family);
};

}  // namespace orka::ks::test
