#include "engine/iofile/FlatArchiveWriter.h"

#include "engine/core/BuildProfile.h"
#include "engine/core/StringUtil.h"
#include "engine/iofile/FlatArchive.h"
#include "engine/iofile/Win32FileSystem.h"

namespace orka::tes2::io {

namespace {

// Switches to the launcher profile for its lifetime.
class LauncherProfileScope {
 public:
  LauncherProfileScope() : m_previous(getBuildProfile()) { setBuildProfile(BuildProfile::Launcher); }
  ~LauncherProfileScope() { setBuildProfile(m_previous); }

 private:
  BuildProfile m_previous;
};

}  // namespace

bool writeFlatArchive(const std::string& archivePath, const std::vector<FlatArchiveEntry>& entries,
                      bool compressed) {
  LauncherProfileScope launcher;
  auto* fileSystem = new Win32FileSystem();
  auto* handler = new FlatArchiveHandler();
  IFileSystem* opened = handler->openArchive(archivePath, fileSystem, 1, std::string());
  bool ok = opened != nullptr;
  if (opened) {
    auto* archive = static_cast<FlatArchive*>(static_cast<IArchive*>(opened));
    if (compressed && archive->setCompression(1) != 0) ok = false;
    for (const FlatArchiveEntry& entry : entries) {
      if (!ok) break;
      ok = archive->writeFile(entry.name, entry.data.data(), static_cast<uint32_t>(entry.data.size()), true);
    }
    opened->release();
  }
  handler->release();
  fileSystem->release();
  return ok;
}

bool packFolder(const std::string& folder, const std::string& archivePath, const std::string& prefix,
                bool compressed) {
  auto* fileSystem = new Win32FileSystem();
  std::vector<FileInfo> items;
  fileSystem->listDirectory(folder, true, items);
  std::vector<FlatArchiveEntry> entries;
  std::string base = toDirectoryPath(folder, '/');
  for (const FileInfo& item : items) {
    if (item.isDirectory) continue;
    FlatArchiveEntry entry;
    entry.name = prefix + unifySeparatorsCopy(item.name, '/');
    entry.data.resize(item.size);
    uint32_t got = 0;
    if (!fileSystem->readFile(base + item.name, entry.data.data(), item.size, got) || got != item.size) {
      if (item.size != 0) {
        fileSystem->release();
        return false;
      }
    }
    entries.push_back(std::move(entry));
  }
  fileSystem->release();
  if (entries.empty()) return false;
  return writeFlatArchive(archivePath, entries, compressed);
}

}  // namespace orka::tes2::io
