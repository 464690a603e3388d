#pragma once
// Test helpers for files on disk: a fresh temporary folder removed with its
// content, writing a file into it, and reading a whole file back.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orka::test {

// The whole content of a file; false (and `out` untouched) when it cannot be opened.
inline bool readWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  out = content.str();
  return true;
}

// The whole content of a file, "" when it cannot be opened.
inline std::string readWholeFile(const std::string& path) {
  std::string content;
  readWholeFile(path, content);
  return content;
}

// A fresh folder "<prefix>-XXXXXX" under the system's temporary folder; its
// path is empty when none could be made.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "orka") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) m_path = pattern;
  }
  // ORKA_KEEP_TEST_DIRS=1 keeps the folders of a test run for a look afterwards.
  ~TempDir() {
    if (m_path.empty()) return;
    if (const char* keep = std::getenv("ORKA_KEEP_TEST_DIRS"); keep && *keep == '1') return;
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  bool ok() const { return !m_path.empty(); }
  const std::filesystem::path& path() const { return m_path; }
  std::string str() const { return m_path.string(); }
  // The full path of a name below the folder ("/" separators).
  std::string at(const std::string& relative) const { return str() + "/" + relative; }
  // Writes a file below the folder, creating its folders; returns its full path.
  std::string write(const std::string& relative, const std::string& content) const {
    std::filesystem::path target = m_path / relative;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << content;
    return target.string();
  }

 private:
  std::filesystem::path m_path;
};

}  // namespace orka::test
