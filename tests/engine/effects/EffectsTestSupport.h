#pragma once
// The tool folder world with the physics and effect modules added, a
// template writer helper and a settable frame clock.
#include <string>

#include "tests/engine/tool/ToolTestSupport.h"

namespace orka::tes2::world {
class IObjectTemplate;
}

namespace orka::tes2::effects::test {

extern int g_testFrame;

class EffectsTest : public tool::test::ToolFolderTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new, empty world that knows the effect kinds again.
  void restartWorld();
  // The template's script lines, or "<failed>".
  static std::string written(world::IObjectTemplate* objectTemplate);
  world::IObjectTemplate* findTemplate(const std::string& name);

 private:
  IModule* m_physics = nullptr;
};

}  // namespace orka::tes2::effects::test
