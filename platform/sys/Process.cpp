#include "platform/sys/Process.h"

#include "platform/sys/ChildProcess.h"

#include <filesystem>

namespace orka::platform {

bool startProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment) {
  return spawnProgram(argv, {.newProcessGroup = true, .extraEnvironment = extraEnvironment}) > 0;
}

std::string programFolder() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) return {};
  std::string folder = self.parent_path().string();
  return folder.empty() || folder.back() == '/' ? folder : folder + '/';
}

}  // namespace orka::platform
