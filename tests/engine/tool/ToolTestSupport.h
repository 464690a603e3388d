#pragma once
// A world in a temporary game folder: the class registry with the core and
// world modules, an object manager, a template manager with the engine's
// type names, the file manager over the folder, and the main console with
// full rights running script lines.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/ClassManager.h"
#include "tests/engine/world/EndTestWorld.h"
#include "tests/common/TempDir.h"

namespace orka::tes2::io {
class FileManager;
class Win32FileSystem;
}  // namespace orka::tes2::io

namespace orka::tes2::world {
class IObjectTemplate;
}  // namespace orka::tes2::world

namespace orka::tes2::tool::test {

// The template's script as its writer puts it out.
std::string writtenScript(world::IObjectTemplate* objectTemplate);

class ToolFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new, empty world (objects, templates, active ones) in the same folder.
  void startWorld();
  void endWorld();
  // Runs the lines as a script and gives the printed results.
  std::string run(const std::string& lines);
  void writeFile(const std::string& name, const std::string& data) const;
  std::string readFile(const std::string& name) const;

  std::string m_root;

 private:
  std::optional<orka::test::TempDir> m_dir;
  std::string m_previousFolder;
  io::Win32FileSystem* m_fileSystem = nullptr;
  io::FileManager* m_manager = nullptr;
  IClassManager* m_registry = nullptr;
  tes2::world::test::PreviousWorld m_previous;
};

}  // namespace orka::tes2::tool::test
