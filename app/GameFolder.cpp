#include "app/GameFolder.h"

#include <unistd.h>

#include <filesystem>

#include "platform/sys/DynamicLibrary.h"
#include "platform/sys/Path.h"
#include "platform/sys/UserFolders.h"

namespace orka::ks {

std::string enterGameFolder(const std::string& modPath) {
  if (platform::isFolder(modPath)) return {};
  const std::string own = platform::getExecutableFolder();
  if (own.empty() || !platform::pathExists(own + "/" + modPath + "init.con")) return {};
  return platform::setCurrentFolder(own) ? own : std::string();
}

std::string writableGamePath(const std::string& path) {
  if (::access(".", W_OK) == 0) return path;
  const std::string documents = platform::documentsFolder();
  if (documents.empty()) return path;
  const std::filesystem::path copy = documents + "/Fraymark/" + path;
  std::error_code error;
  std::filesystem::create_directories(copy.parent_path(), error);
  return copy.string();
}

}  // namespace orka::ks
