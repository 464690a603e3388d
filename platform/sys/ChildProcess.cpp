#include "platform/sys/ChildProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

extern char** environ;

namespace orka::platform {

namespace {

std::string variableName(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// This process's environment with the extra entries (an extra entry replaces
// a variable of the same name).
std::vector<std::string> environmentWith(const std::vector<std::string>& extraEnvironment) {
  std::vector<std::string> envText;
  for (char** e = environ; e && *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
    for (const std::string& extra : extraEnvironment)
      replaced = replaced || variableName(extra) == variableName(entry);
    if (!replaced) envText.push_back(std::move(entry));
  }
  for (const std::string& extra : extraEnvironment)
    if (extra.find('=') != std::string::npos && extra.front() != '=') envText.push_back(extra);
  return envText;
}

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

bool replaceProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment) {
  if (argv.empty() || argv[0].empty()) return false;
  std::vector<std::string> argText = argv;
  std::vector<char*> args = pointersTo(argText);
  std::vector<std::string> envText = environmentWith(extraEnvironment);
  std::vector<char*> env = pointersTo(envText);
  // The game's sockets and files must not live on in the program that follows.
  ::close_range(3, ~0u, CLOSE_RANGE_CLOEXEC);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int number = 1; number < NSIG; ++number)
    if (number != SIGKILL && number != SIGSTOP) ::signal(number, SIG_DFL);
  ::execve(args[0], args.data(), env.data());
  return false;
}

int spawnProgram(const std::vector<std::string>& argv, const SpawnOptions& options) {
  if (argv.empty() || argv[0].empty()) return -1;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  std::vector<std::string> envText = environmentWith(options.extraEnvironment);
  std::vector<char*> env = pointersTo(envText);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return -1;
  }
  // The game's sockets and files stay with the game.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // A new session is also a new process group.
  int flags = 0;
  if (options.newSession) flags |= POSIX_SPAWN_SETSID;
  if (options.newProcessGroup && !options.newSession) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  if (options.defaultSignals) {
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    flags |= POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  }
  if (flags) posix_spawnattr_setflags(&attributes, static_cast<short>(flags));
  pid_t pid = -1;
  const bool search = options.searchPath && argv[0].find('/') == std::string::npos;
  const int result = search ? posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), env.data())
                            : posix_spawn(&pid, args[0], &actions, &attributes, args.data(), env.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return result == 0 ? static_cast<int>(pid) : -1;
}

ChildState pollChild(int pid, int* exitStatus) {
  if (pid <= 0) return ChildState::Unknown;
  int status = 0;
  const pid_t r = ::waitpid(pid, &status, WNOHANG);
  if (r == 0) return ChildState::Running;
  if (r != pid) return ChildState::Unknown;
  if (exitStatus) *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return ChildState::Ended;
}

std::string processProgramFile(int pid) {
  if (pid <= 0) return {};
  std::error_code ec;
  std::filesystem::path file = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
  return ec ? std::string() : file.string();
}

bool killProcess(int pid) { return pid > 0 && ::kill(pid, SIGKILL) == 0; }

}  // namespace orka::platform
