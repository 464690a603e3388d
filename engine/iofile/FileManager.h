#pragma once
// The file manager: every file of the program is opened, tested, listed and
// read through it. It tries the path itself and then each merge directory
// joined with it; for a read, the archives mounted on the deepest mounted
// directory above a candidate are asked in mount order before the disk. An
// archive is mounted from the first candidate of its folder that holds it.
// Main thread only; sets the process-wide flag openedFromArchive.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/io/IFileManager.h"

namespace orka::tes2::io {

constexpr ClassId CLSID_FileManager = 0x9f94b3fc;

class FileManager final : public RefCounted<IFileManager> {
 public:
  FileManager() = default;
  FileManager(const FileManager&) = delete;
  FileManager& operator=(const FileManager&) = delete;

  IBase* queryInterface(InterfaceId iid) override;

  // Tries each candidate; null when none opens. Clears openedFromArchive at
  // each candidate and sets it when an archive delivers the stream.
  IStream* open(const std::string& path, int32_t creation, int32_t access, uint32_t flags) override;
  bool exists(const std::string& path) override;
  bool deleteFile(const std::string& path) override;
  bool moveFile(const std::string& from, const std::string& to) override;
  bool copyFile(const std::string& from, const std::string& to, bool failIfExists) override;
  bool readFile(const std::string& path, void* buffer, uint32_t maxBytes, uint32_t& bytesRead) override;
  bool writeFile(const std::string& path, const void* buffer, uint32_t count, bool overwrite) override;
  uint32_t listDirectory(const std::string& path, bool recursive, std::vector<FileInfo>& items) override;
  // Asks the archives of the path's mount, then the file system.
  bool getFileInfo(const std::string& path, FileInfo& info) override;
  bool getFullPath(std::string& path) override;
  void update() override;

  void setFileSystem(IFileSystem* fileSystem) override;
  IFileSystem* getFileSystem() override { return m_fileSystem; }
  void addArchiveHandler(IArchiveHandler* handler) override;
  void removeArchiveHandler(IArchiveHandler* handler) override;
  bool addPathOverload(const std::string& source, const std::string& target) override;
  bool removePathOverload(const std::string& source, const std::string& target) override;
  bool mountArchiveDirectory(const std::string& baseDirectory, const std::string& subPath) override;
  bool removeArchiveDirectory(const std::string& name) override;
  IFileSystem* openArchive(const std::string& path, uint32_t mode) override;
  bool mountArchive(const std::string& baseDirectory, const std::string& archiveName) override;
  void unmountAll() override;
  void addMergeDirectory(const std::string& directory) override { m_mergeDirectories.push_back(directory); }
  void setMergeDirectories(const std::vector<std::string>& directories) override {
    m_mergeDirectories = directories;
  }
  std::string findOnDisk(const std::string& path) override;

  const std::vector<std::string>& getMergeDirectories() const { return m_mergeDirectories; }
  const std::string& getExtensionList() const { return m_extensionList; }
  // The archives mounted on a directory (no trailing "/"), or null.
  const std::vector<IFileSystem*>* getMount(const std::string& directory) const;
  // The paths of the mounted flat archives whose directory was damaged.
  std::vector<std::string> damagedArchives() const;

  // The directory of a candidate with "/" separators and a trailing "/"; empty without separator.
  static std::string candidateDirectory(const std::string& candidate);
  // Collapses "//", drops one leading "/" and resolves "/../" as the mount lookup does.
  static std::string normaliseDirectory(const std::string& directory);

 private:
  // Opens an archive through the first handler that takes its extension.
  IFileSystem* openArchiveAt(const std::string& path, uint32_t mode, const std::string& mountDirectory);
  // Mounts the archive at base + name, base being one of a base's candidates.
  bool mountArchiveFrom(const std::string& base, const std::string& archiveName);
  struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  struct ArchiveDirectory {
    std::string name;
    std::vector<std::string> values;
  };

  ~FileManager() override;
  std::vector<std::string> candidates(const std::string& path) const;
  // The archives serving a directory: the deepest mounted ancestor; null when none.
  std::vector<IFileSystem*>* findMount(const std::string& directory);
  void rebuildExtensionList();

  std::map<std::string, std::vector<IFileSystem*>, NoCaseLess> m_mounts;
  IFileSystem* m_fileSystem = nullptr;
  std::vector<IArchiveHandler*> m_handlers;
  std::vector<ArchiveDirectory> m_archiveDirectories;
  std::multimap<std::string, std::string, NoCaseLess> m_pathOverloads;
  std::string m_extensionList;
  std::vector<std::string> m_mergeDirectories;
};

}  // namespace orka::tes2::io
