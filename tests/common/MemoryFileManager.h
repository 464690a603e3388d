#pragma once
// A file manager for tests and fuzz targets: serves files from memory (marked
// as coming out of an archive or not), else from the disk below a root folder
// when one is set, and sets openedFromArchive as the real file manager does.
// It installs itself as the process's file manager while it lives.
#include <map>
#include <string>
#include <vector>

#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/MemoryStream.h"
#include "tests/common/MappableMemoryStream.h"
#include "tests/common/TempDir.h"

namespace orka::test {

class MemoryFileManager final : public tes2::io::IFileManager {
 public:
  struct File {
    std::string data;
    bool inArchive = false;
  };
  std::map<std::string, File> files;
  std::string diskRoot;  // "" serves no disk files
  int opens = 0;
  // Opens beyond this many fail, so inputs that fan out into many runs stay short.
  int openLimit = 1 << 30;
  // Streams that can be mapped, as disk files opened for reading are.
  bool mappable = false;

  MemoryFileManager() : m_previous(tes2::io::g_fileManager) { tes2::io::g_fileManager = this; }
  ~MemoryFileManager() { tes2::io::g_fileManager = m_previous; }
  MemoryFileManager(const MemoryFileManager&) = delete;
  MemoryFileManager& operator=(const MemoryFileManager&) = delete;

  void add(const std::string& path, const std::string& data, bool inArchive = false) {
    files[path] = {data, inArchive};
  }

  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    using namespace tes2::io;
    return iid == IID_IFileManager || iid == IID_IFileSystem || iid == tes2::IID_IBase ? this : nullptr;
  }

  tes2::io::IStream* open(const std::string& path, int32_t, int32_t, uint32_t) override {
    using namespace tes2::io;
    ++opens;
    openedFromArchive = false;
    if (openLimit <= 0) return nullptr;
    --openLimit;
    std::string data;
    auto it = files.find(path);
    if (it != files.end()) {
      data = it->second.data;
      openedFromArchive = it->second.inArchive;
    } else if (diskRoot.empty() || !readWholeFile(diskRoot + path, data)) {
      return nullptr;
    }
    if (mappable) return new MappableMemoryStream(data);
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
  uint32_t listDirectory(const std::string&, bool, std::vector<tes2::io::FileInfo>& items) override {
    return static_cast<uint32_t>(items.size());
  }
  bool getFileInfo(const std::string&, tes2::io::FileInfo&) override { return false; }
  bool getFullPath(std::string&) override { return false; }
  void update() override {}
  void setFileSystem(tes2::io::IFileSystem*) override {}
  tes2::io::IFileSystem* getFileSystem() override { return nullptr; }
  void addArchiveHandler(tes2::io::IArchiveHandler*) override {}
  void removeArchiveHandler(tes2::io::IArchiveHandler*) override {}
  bool addPathOverload(const std::string&, const std::string&) override { return true; }
  bool removePathOverload(const std::string&, const std::string&) override { return false; }
  bool mountArchiveDirectory(const std::string&, const std::string&) override { return true; }
  bool removeArchiveDirectory(const std::string&) override { return false; }
  tes2::io::IFileSystem* openArchive(const std::string&, uint32_t) override { return nullptr; }
  bool mountArchive(const std::string&, const std::string&) override { return false; }
  void unmountAll() override {}
  void addMergeDirectory(const std::string&) override {}
  void setMergeDirectories(const std::vector<std::string>&) override {}


 private:
  tes2::io::IFileManager* m_previous;
};

}  // namespace orka::test
