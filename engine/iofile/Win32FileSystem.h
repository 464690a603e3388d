#pragma once
// The file system of the disk, under the file manager: opens files as streams
// (buffered for plain reads), serves overlapped transfers, lists folders and
// watches folders for changes (IDirectoryWatcher on a second face). Paths may
// start with the prefixes temp:\, pers:\ and user:\, replaced by their folders.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/io/IDirectoryWatcher.h"
#include "engine/io/IFileSystem.h"

namespace orka::platform {
class DirWatch;
}

namespace orka::tes2::io {

constexpr ClassId CLSID_Win32FileSystem = 0xc08658fb;

class Win32FileSystem final : public RefCounted<IFileSystem, IDirectoryWatcher> {
 public:
  Win32FileSystem();
  Win32FileSystem(const Win32FileSystem&) = delete;
  Win32FileSystem& operator=(const Win32FileSystem&) = delete;

  IBase* queryInterface(InterfaceId iid) override;

  IStream* open(const std::string& path, int32_t creation, int32_t access, uint32_t flags) override;
  bool exists(const std::string& path) override;
  bool deleteFile(const std::string& path) override;
  bool moveFile(const std::string& from, const std::string& to) override;
  bool copyFile(const std::string& from, const std::string& to, bool failIfExists) override;
  bool readFile(const std::string& path, void* buffer, uint32_t maxBytes, uint32_t& bytesRead) override;
  bool writeFile(const std::string& path, const void* buffer, uint32_t count, bool overwrite) override;
  uint32_t listDirectory(const std::string& path, bool recursive, std::vector<FileInfo>& items) override;
  bool getFileInfo(const std::string& path, FileInfo& info) override;
  bool getFullPath(std::string& path) override;
  // Polls the watched folders and tells the listeners of those that changed.
  void update() override;

  bool watch(IDirectoryChangeListener* listener, const std::string& directory, bool watchSubtree,
             uint32_t filter) override;
  void unwatch(IDirectoryChangeListener* listener) override;

  void setFolder(const std::string& folder) { m_folder = folder; }
  const std::string& getFolder() const { return m_folder; }
  void setTempFolder(const std::string& folder) { m_tempFolder = folder; }
  const std::string& getTempFolder() const { return m_tempFolder; }
  void setPersonalFolder(const std::string& folder) { m_personalFolder = folder; }
  const std::string& getPersonalFolder() const { return m_personalFolder; }

  // The path with "\" separators and its temp:\, pers:\ or user:\ prefix
  // replaced; drive paths and other paths stay as they are.
  std::string resolvePath(const std::string& path) const;

  // Creates every folder on the way to a file ("a\b\c.txt" makes a and a\b).
  static void createFolderChain(const std::string& resolvedPath);

 private:
  ~Win32FileSystem() override;

  struct WatchEntry {
    IDirectoryChangeListener* listener;
    std::string directory;
    bool watchSubtree;
    uint32_t filter;
    std::unique_ptr<platform::DirWatch> handle;
  };

  std::vector<WatchEntry> m_watches;
  std::string m_folder;
  std::string m_tempFolder;
  std::string m_personalFolder;
  std::string m_userFolder;
};

}  // namespace orka::tes2::io
