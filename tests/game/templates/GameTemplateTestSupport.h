#pragma once
// The game's template kinds on a world in a temporary game folder: the tool
// fixture with the game template module registered, its commands and type
// names in place, and the skeleton pools.
#include <string>

#include "engine/world/IObjectTemplate.h"
#include "tests/engine/tool/ToolTestSupport.h"

namespace orka::ks::test {

class GameTemplateTest : public tes2::tool::test::ToolFolderTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  template <class T>
  T* find(const std::string& name) {
    tes2::world::IObjectTemplate* t = tes2::world::g_objectTemplateManager->findTemplate(name);
    return t ? static_cast<T*>(t) : nullptr;
  }
  static std::string script(tes2::world::IObjectTemplate* t) { return tes2::tool::test::writtenScript(t); }
  bool fileExists(const std::string& name) const;
};

}  // namespace orka::ks::test
