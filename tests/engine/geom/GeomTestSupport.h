#pragma once
// What the geometry tests share: the core and animation modules started once
// for the whole run, and a fixture whose temporary folder is the current
// directory and the root of a real file manager over the disk.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/common/TempDir.h"
#include "tests/engine/input/LogCapture.h"

namespace orka::tes2::io {
class FileManager;
class Win32FileSystem;
}  // namespace orka::tes2::io

namespace orka::tes2::geom::test {

class GeomFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void writeFile(const std::string& name, const std::string& data) const;
  std::string readFile(const std::string& name) const;
  // Runs lines as a script of the main console would; returns its output.
  std::string runScript(const std::string& lines);
  // Whether a logged message equals text.
  bool logged(const std::string& text) const;

  std::optional<orka::test::TempDir> m_dir;
  std::string m_root;
  std::string m_previousFolder;
  io::Win32FileSystem* m_fileSystem = nullptr;
  io::FileManager* m_manager = nullptr;
  tes2::test::LogCapture m_log;
};

}  // namespace orka::tes2::geom::test
