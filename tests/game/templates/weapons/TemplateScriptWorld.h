#pragma once
// A world for the game's template kinds: the class registry with the core,
// world and game template modules, an object and a template manager, the io
// constants (c_PI...) and the main console running script lines. No editor:
// its ObjectTemplate.type would shadow the fire arms' type.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/ClassManager.h"
#include "tests/engine/world/EndTestWorld.h"
#include "engine/world/IObjectTemplate.h"

namespace orka::ks::test {

class TemplateScriptWorld : public ::testing::Test {
 protected:
  void SetUp() override { startWorld(); }
  void TearDown() override { endWorld(); }

  // A new, empty world: no templates, none active.
  void startWorld();
  void endWorld();
  // Runs the lines as a script and gives the printed results.
  static std::string run(const std::string& lines);
  static tes2::world::IObjectTemplate* find(const std::string& name);
  template <class T>
  static T* find(const std::string& name) {
    return static_cast<T*>(find(name));
  }
  // The template's script through its script writer.
  static std::string script(const std::string& name);

 private:
  tes2::IClassManager* m_registry = nullptr;
  tes2::world::test::PreviousWorld m_previous;
};

}  // namespace orka::ks::test
