#include "platform/sys/Process.h"

#include <spawn.h>
#include <unistd.h>

#include <filesystem>

extern char** environ;

namespace orka::platform {

namespace {

std::string variableName(const std::string& entry) { return entry.substr(0, entry.find('=')); }

}  // namespace

bool startProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment) {
  if (argv.empty() || argv[0].empty()) return false;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  std::vector<std::string> envText;
  for (char** e = environ; e && *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
    for (const std::string& extra : extraEnvironment) replaced = replaced || variableName(extra) == variableName(entry);
    if (!replaced) envText.push_back(std::move(entry));
  }
  for (const std::string& extra : extraEnvironment)
    if (extra.find('=') != std::string::npos && extra.front() != '=') envText.push_back(extra);
  std::vector<char*> env;
  for (std::string& e : envText) env.push_back(e.data());
  env.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return false;
  }
  // The game's sockets and files stay with the game.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // A group of its own: a Ctrl-C meant for the ending process does not reach its successor.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  const int result = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), env.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return result == 0;
}

std::string programFolder() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) return {};
  std::string folder = self.parent_path().string();
  return folder.empty() || folder.back() == '/' ? folder : folder + '/';
}

}  // namespace orka::platform
