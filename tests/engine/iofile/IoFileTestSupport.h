#pragma once
// Shared fixtures of the file tests: a fresh temporary folder per test, files
// written into it, and the log messages sent meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

  std::string m_root;
};

// Deterministic filler bytes: compressible but not trivial.
std::string makeData(size_t size, unsigned seed);

}  // namespace orka::tes2::io::test
