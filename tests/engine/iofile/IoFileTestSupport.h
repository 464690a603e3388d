#pragma once
// Shared fixtures of the file tests: a fresh temporary folder per test, files
// written into it, and the log messages sent meanwhile.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/common/TempDir.h"

namespace orka::tes2::io {
class FileManager;
class FlatArchiveHandler;
class Win32FileSystem;
}  // namespace orka::tes2::io

namespace orka::tes2::io::test {

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The absolute path of a name inside the temporary folder ("/" separators).
  std::string path(const std::string& name) const { return m_root + "/" + name; }
  // Writes a file (folders made as needed).
  void writeDiskFile(const std::string& name, const std::string& data) const;
  std::string readDiskFile(const std::string& name) const;
  // Log messages of every level received since SetUp.
  const std::vector<std::string>& messages() const;
  bool logged(const std::string& part) const;

  std::optional<orka::test::TempDir> m_dir;
  std::string m_root;
};

// A temporary folder and a file manager over the disk that knows flat archives.
class FileManagerFolderTest : public TempFolderTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  Win32FileSystem* m_fileSystem = nullptr;
  FlatArchiveHandler* m_handler = nullptr;
  FileManager* m_manager = nullptr;
};

// Deterministic filler bytes: compressible but not trivial.
std::string makeData(size_t size, unsigned seed);

}  // namespace orka::tes2::io::test
