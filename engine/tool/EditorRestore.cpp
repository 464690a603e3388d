// The editor's folder restore: every file a folder holds as the file manager
// sees it (the mounted archives' included) written out as a plain file under
// the same path, so a level packed into its archive can be edited again.
#include <vector>

#include "engine/core/Debug.h"
#include "engine/io/FileInfo.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/StreamHolder.h"
#include "engine/iofile/PathSafety.h"
#include "engine/tool/Editor.h"

namespace orka::tes2::tool {

namespace {

bool readWhole(const std::string& path, std::vector<char>& bytes) {
  io::StreamHolder in;
  if (!in.open(path, io::FCOpenExisting, io::FARead, 0)) return false;
  bytes.clear();
  char chunk[65536];
  for (uint32_t n; (n = in.read(chunk, sizeof chunk)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
  return true;
}

}  // namespace

int32_t Editor::restoreFolder(const std::string& folder) {
  io::IFileManager* files = io::g_fileManager;
  // The value comes from the command line: it names a folder of the game's tree, nothing outside it.
  if (!files || folder.empty() || !io::isConfinedRelativePath(folder)) {
    ORKA_LOG(DTLog) << "Error: restoreFolder: refused folder \"" << folder << "\"";
    return -1;
  }
  std::string base = folder;
  if (base.back() != '/' && base.back() != '\\') base += '/';
  std::vector<io::FileInfo> items;
  files->listDirectory(base, true, items);
  int32_t restored = 0, failed = 0;
  std::vector<char> bytes;
  for (const io::FileInfo& item : items) {
    if (item.isDirectory) continue;
    const std::string path = base + item.name;
    // An archive's entry name is data too.
    bool written = io::isConfinedRelativePath(path) && readWhole(path, bytes);
    // The file system's write creates an empty file and answers false for it.
    if (written) written = files->writeFile(path, bytes.data(), uint32_t(bytes.size()), true) || bytes.empty();
    if (!written) {
      ORKA_LOG(DTLog) << "Error: restoreFolder: could not restore " << path;
      ++failed;
      continue;
    }
    ++restored;
  }
  ORKA_LOG(DTLog) << "restoreFolder " << folder << ": " << restored << (restored == 1 ? " file" : " files")
                  << " restored, " << failed << " failed";
  if (restored == 0 && failed == 0) ORKA_LOG(DTLog) << "Error: restoreFolder: " << folder << " holds no file";
  return failed == 0 && restored > 0 ? restored : -1;
}

}  // namespace orka::tes2::tool
