#pragma once
// Helpers of the file-service tests: a temporary folder, a log collector, a
// small read-mostly file system over a folder on disk, and running tools.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/IFileSystem.h"

namespace orka::tes2::test {

// A fresh folder under the system's temporary folder, removed with its content.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return m_path; }
  std::string str() const { return m_path.string(); }
  // Writes a file below the folder, creating its folders; returns its full path.
  std::string write(const std::string& relative, const std::string& content) const;

 private:
  std::filesystem::path m_path;
};

std::string readWholeFile(const std::string& path);

// Runs a shell command line (test fixtures only); returns its standard output.
std::string runCommand(const std::string& commandLine, int* status = nullptr);

// Collects every log message while it lives.
class LogCollector {
 public:
  LogCollector();
  ~LogCollector();
  const std::vector<std::string>& messages() const;
  bool contains(const std::string& part) const;
  void clear();
};

// An IFileSystem over a root folder: opening for reading gives a memory copy
// of the file; writes, deletes and listings act on the disk. Counts its opens.
class FolderFileSystem final : public io::IFileSystem {
 public:
  explicit FolderFileSystem(std::string root) : m_root(std::move(root)) {}

  uint32_t addRef() override { return ++m_refCount; }
  uint32_t release() override;
  IBase* queryInterface(InterfaceId iid) override;

  io::IStream* open(const std::string& path, int32_t creation, int32_t access, uint32_t flags) override;
  bool exists(const std::string& path) override;
  bool deleteFile(const std::string& path) override;
  bool moveFile(const std::string& from, const std::string& to) override;
  bool copyFile(const std::string& from, const std::string& to, bool failIfExists) override;
  bool readFile(const std::string& path, void* buffer, uint32_t maxBytes, uint32_t& bytesRead) override;
  bool writeFile(const std::string& path, const void* buffer, uint32_t count, bool overwrite) override;
  uint32_t listDirectory(const std::string& path, bool recursive, std::vector<io::FileInfo>& items) override;
  bool getFileInfo(const std::string& path, io::FileInfo& info) override;
  bool getFullPath(std::string& path) override;
  void update() override {}

  std::filesystem::path resolve(const std::string& path) const;
  int opens = 0;
  uint32_t refCount() const { return m_refCount; }

 private:
  ~FolderFileSystem() override = default;
  uint32_t m_refCount = 1;
  std::string m_root;
};

}  // namespace orka::tes2::test
