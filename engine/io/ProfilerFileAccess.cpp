// The profiler's report files go through the file manager once the io library
// is linked in: a free "Profile%02d.txt" is found with exists and written with
// writeFile. Without a file manager nothing is written.
#include "engine/core/Profiler.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"

namespace orka::tes2::io {
namespace {

bool fileManagerExists(const std::string& path) { return g_fileManager && g_fileManager->exists(path); }

bool fileManagerWrite(const std::string& path, const void* bytes, uint32_t length, bool overwrite) {
  return g_fileManager && g_fileManager->writeFile(path, bytes, length, overwrite);
}

struct InstallProfilerFileAccess {
  InstallProfilerFileAccess() { setProfilerFileAccess({fileManagerExists, fileManagerWrite}); }
} s_install;

}  // namespace
}  // namespace orka::tes2::io
