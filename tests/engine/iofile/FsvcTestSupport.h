#pragma once
// Helpers of the file-service tests: a temporary folder, a log collector, a
// small read-mostly file system over a folder on disk, and running tools.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/io/IDirectoryWatcher.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IFileSystem.h"
#include "tests/common/TempDir.h"
#include <map>

namespace orka::tes2::test {

using orka::test::readWholeFile;
using orka::test::TempDir;

// Runs a shell command line (test fixtures only); returns its standard output.
std::string runCommand(const std::string& commandLine, int* status = nullptr);

// Collects every log message while it lives (from any thread).
class LogCollector {
 public:
  LogCollector();
  ~LogCollector();
  std::vector<std::string> messages() const;
  bool contains(const std::string& part) const;
  void clear();
};

// An IFileSystem over a root folder: opening for reading gives a memory copy
// of the file, creating for writing a memory stream that is not kept; writes,
// deletes and listings act on the disk. Counts and records its opens.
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
  std::string lastOpen;  // "path|creation|access|flags"
  uint32_t refCount() const { return m_refCount; }

 private:
  ~FolderFileSystem() override = default;
  uint32_t m_refCount = 1;
  std::string m_root;
};

// A file manager that answers getFileInfo from a table and hands out a file
// system set by the test; every other operation fails.
class StubFileManager final : public RefCounted<io::IFileManager> {
 public:
  IBase* queryInterface(InterfaceId iid) override;

  io::IStream* open(const std::string&, int32_t, int32_t, uint32_t) override { return nullptr; }
  // exists, deleteFile, moveFile and copyFile go to `disk` when set.
  bool exists(const std::string& path) override { return disk ? disk->exists(path) : infos.count(path) != 0; }
  bool deleteFile(const std::string& path) override { return disk && disk->deleteFile(path); }
  bool moveFile(const std::string& from, const std::string& to) override { return disk && disk->moveFile(from, to); }
  bool copyFile(const std::string& from, const std::string& to, bool failIfExists) override {
    return disk && disk->copyFile(from, to, failIfExists);
  }
  bool readFile(const std::string&, void*, uint32_t, uint32_t& n) override { return (n = 0), false; }
  bool writeFile(const std::string&, const void*, uint32_t, bool) override { return false; }
  uint32_t listDirectory(const std::string&, bool, std::vector<io::FileInfo>& items) override {
    return static_cast<uint32_t>(items.size());
  }
  bool getFileInfo(const std::string& path, io::FileInfo& info) override;
  bool getFullPath(std::string&) override { return false; }
  void update() override {}
  void setFileSystem(io::IFileSystem* fs) override { fileSystem = fs; }
  io::IFileSystem* getFileSystem() override { return fileSystem; }
  void addArchiveHandler(io::IArchiveHandler*) override {}
  void removeArchiveHandler(io::IArchiveHandler*) override {}
  bool addPathOverload(const std::string& a, const std::string& b) override {
    calls.push_back("addPathOverload " + a + " " + b);
    return true;
  }
  bool removePathOverload(const std::string& a, const std::string& b) override {
    calls.push_back("removePathOverload " + a + " " + b);
    return false;
  }
  bool mountArchiveDirectory(const std::string& a, const std::string& b) override {
    calls.push_back("mountArchiveDirectory " + a + " " + b);
    return true;
  }
  bool removeArchiveDirectory(const std::string&) override { return false; }
  io::IFileSystem* openArchive(const std::string&, uint32_t) override { return nullptr; }
  bool mountArchive(const std::string&, const std::string&) override { return false; }
  void unmountAll() override {}
  void addMergeDirectory(const std::string&) override {}
  void setMergeDirectories(const std::vector<std::string>&) override {}

  std::map<std::string, io::FileInfo> infos;  // exact paths
  std::vector<std::string> infoQueries;
  io::IFileSystem* fileSystem = nullptr;  // not owned
  io::IFileSystem* disk = nullptr;        // not owned
  std::vector<std::string> calls;
};

// A file system that only watches directories and records the registrations.
class WatchingFileSystem final : public RefCounted<io::IFileSystem, io::IDirectoryWatcher> {
 public:
  IBase* queryInterface(InterfaceId iid) override;

  io::IStream* open(const std::string&, int32_t, int32_t, uint32_t) override { return nullptr; }
  bool exists(const std::string&) override { return false; }
  bool deleteFile(const std::string&) override { return false; }
  bool moveFile(const std::string&, const std::string&) override { return false; }
  bool copyFile(const std::string&, const std::string&, bool) override { return false; }
  bool readFile(const std::string&, void*, uint32_t, uint32_t& n) override { return (n = 0), false; }
  bool writeFile(const std::string&, const void*, uint32_t, bool) override { return false; }
  uint32_t listDirectory(const std::string&, bool, std::vector<io::FileInfo>& items) override {
    return static_cast<uint32_t>(items.size());
  }
  bool getFileInfo(const std::string&, io::FileInfo&) override { return false; }
  bool getFullPath(std::string&) override { return false; }
  void update() override {}

  bool watch(io::IDirectoryChangeListener* listener, const std::string& directory, bool subtree,
             uint32_t filter) override;
  void unwatch(io::IDirectoryChangeListener* listener) override;

  struct Watch {
    io::IDirectoryChangeListener* listener;
    std::string directory;
    bool subtree;
    uint32_t filter;
  };
  std::vector<Watch> watches;
  bool refuse = false;

 private:
  ~WatchingFileSystem() override;  // releases the listeners still registered
};

}  // namespace orka::tes2::test
