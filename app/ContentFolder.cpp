#include "app/ContentFolder.h"

#include <cstdlib>

#include "engine/io/IFileManager.h"
#include "platform/sys/DynamicLibrary.h"
#include "platform/sys/Path.h"

namespace orka::ks {

std::string contentFolder() {
  if (const char* folder = std::getenv("KESTAL_CONTENT_FOLDER")) return folder;
  return platform::getExecutableFolder();
}

void useContentFolder(tes2::io::IFileManager& files) {
  const std::string folder = contentFolder();
  files.setMergeDirectories(folder.empty() ? std::vector<std::string>{} : std::vector<std::string>{folder});
}

std::string findModFile(const std::string& path) {
  const std::string folder = contentFolder();
  if (folder.empty() || platform::pathExists(path)) return path;
  const std::string made = folder + "/" + path;
  return platform::pathExists(made) ? made : path;
}

}  // namespace orka::ks
