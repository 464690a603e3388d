#pragma once
// A file manager for console tests: serves files from memory (marked as coming
// out of an archive or not) and else from the disk below a root folder, and
// sets openedFromArchive as the real file manager does.
#include <map>
#include <string>

#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/MemoryStream.h"
#include "tests/common/TempDir.h"

namespace orka::tes2::io {

class ConsoleTestFiles final : public IFileManager {
 public:
  struct File {
    std::string data;
    bool inArchive;
  };
  std::map<std::string, File> files;
  std::string diskRoot;  // "" serves no disk files
  int opens = 0;

  ConsoleTestFiles() {
    m_previous = g_fileManager;
    g_fileManager = this;
  }
  ~ConsoleTestFiles() { g_fileManager = m_previous; }

  void add(const std::string& path, const std::string& data, bool inArchive = false) {
    files[path] = {data, inArchive};
  }

  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IFileManager || iid == IID_IFileSystem || iid == IID_IBase ? this : nullptr;
  }

  IStream* open(const std::string& path, int32_t, int32_t, uint32_t) override {
    ++opens;
    openedFromArchive = false;
    std::string data;
    auto it = files.find(path);
    if (it != files.end()) {
      data = it->second.data;
      openedFromArchive = it->second.inArchive;
    } else {
      if (diskRoot.empty() || !orka::test::readWholeFile(diskRoot + path, data)) return nullptr;
    }
    auto* stream = new MemoryStream();
    stream->write(data.data(), static_cast<uint32_t>(data.size()));
    stream->seek(0, 0);
    return static_cast<IStream*>(stream->queryInterface(IID_IStream));
  }
  bool exists(const std::string& path) override { return files.count(path) != 0; }
  bool deleteFile(const std::string&) override { return false; }
  bool moveFile(const std::string&, const std::string&) override { return false; }
  bool copyFile(const std::string&, const std::string&, bool) override { return false; }
  bool readFile(const std::string&, void*, uint32_t, uint32_t&) override { return false; }
  bool writeFile(const std::string&, const void*, uint32_t, bool) override { return false; }
  uint32_t listDirectory(const std::string&, bool, std::vector<FileInfo>& items) override {
    return static_cast<uint32_t>(items.size());
  }
  bool getFileInfo(const std::string&, FileInfo&) override { return false; }
  bool getFullPath(std::string&) override { return false; }
  void update() override {}
  void setFileSystem(IFileSystem*) override {}
  IFileSystem* getFileSystem() override { return nullptr; }
  void addArchiveHandler(IArchiveHandler*) override {}
  void removeArchiveHandler(IArchiveHandler*) override {}
  bool addPathOverload(const std::string&, const std::string&) override { return true; }
  bool removePathOverload(const std::string&, const std::string&) override { return false; }
  bool mountArchiveDirectory(const std::string&, const std::string&) override { return true; }
  bool removeArchiveDirectory(const std::string&) override { return false; }
  IFileSystem* openArchive(const std::string&, uint32_t) override { return nullptr; }
  bool mountArchive(const std::string&, const std::string&) override { return false; }
  void unmountAll() override {}
  void addMergeDirectory(const std::string&) override {}
  void setMergeDirectories(const std::vector<std::string>&) override {}

 private:
  IFileManager* m_previous;
};

}  // namespace orka::tes2::io
