#include "matchmaking/PluginFolder.h"

#include <filesystem>

#include "platform/sys/DynamicLibrary.h"
#include "platform/sys/Path.h"

namespace orka::matchmaking {

namespace {
std::string& installationOverride() {
  static std::string folder;
  return folder;
}

// The absolute, link-free form as far as the path exists; empty when it cannot be made.
std::string canonicalForm(const std::string& path) {
  std::string full;
  if (!platform::getFullPath(path, full)) return {};
  std::error_code error;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(full, error);
  return error ? std::string() : resolved.string();
}
}  // namespace

void setInstallationFolder(const std::string& folder) { installationOverride() = folder; }

std::string getInstallationFolder() {
  const std::string& folder = installationOverride();
  return folder.empty() ? platform::getExecutableFolder() : folder;
}

std::string getPluginFolder() { return getInstallationFolder() + "/MultiplayerServers/"; }

std::string checkedPluginPath(const std::string& path) {
  std::string root = canonicalForm(getPluginFolder());
  std::string candidate = canonicalForm(path);
  if (root.empty() || candidate.empty()) return {};
  if (root.back() != '/') root += '/';
  bool inside = candidate.size() > root.size() && candidate.compare(0, root.size(), root) == 0;
  return inside ? candidate : std::string();
}

}  // namespace orka::matchmaking
