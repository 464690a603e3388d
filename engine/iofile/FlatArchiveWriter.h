#pragma once
// Building flat archives from data or from a folder of loose files, for tools
// and tests. Archives are written by the launcher's build only: these calls
// switch the process to the launcher profile while they write and restore the
// profile the process had. The archive gets its ".lst" list beside it.
#include <string>
#include <vector>

namespace orka::tes2::io {

struct FlatArchiveEntry {
  std::string name;  // "/" separators, relative to the game's root ("objects/a.con")
  std::string data;
};

// Writes a new archive at a disk path (folders made as needed) holding the
// entries, LZO-compressed in 32 KB blocks or stored. False when the archive
// cannot be created or an entry cannot be written.
bool writeFlatArchive(const std::string& archivePath, const std::vector<FlatArchiveEntry>& entries,
                      bool compressed);

// Packs every file below a folder under the entry name prefix + its path
// relative to the folder ("/" separators). False when the folder has no files.
bool packFolder(const std::string& folder, const std::string& archivePath, const std::string& prefix,
                bool compressed);

}  // namespace orka::tes2::io
