#pragma once
// The program as a dedicated server in a test folder, in a child process with
// its output in a file of that folder; for the program tests (label "run").
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/common/ChildOfTest.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"
#include "platform/sys/ProcessInfo.h"

namespace orka::test {

// Starts "Kestal +game Kestal +dedicated 1" in the folder, with the silent
// sound driver, no display and no input; answers the child's pid (-1 when the
// fork failed). Without privileges, the child runs in a user namespace of its
// own that maps no user: it keeps its user's files and folders, as their
// owner, but no capability over them (root's included), so a folder without
// its owner's write right stays closed to it.
inline pid_t startDedicatedServer(const TempDir& dir, const std::string& output, bool withoutPrivileges = false) {
  const char* program = ORKA_KESTAL_PATH.c_str();
  const pid_t testPid = ::getpid();
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (withoutPrivileges && ::unshare(CLONE_NEWUSER) != 0) ::_exit(126);
  ::orka::test::endWithTheTest(testPid);
  if (::chdir(dir.str().c_str()) != 0) ::_exit(126);
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  ::unsetenv("DISPLAY");
  std::freopen("/dev/null", "r", stdin);
  std::freopen(output.c_str(), "w", stdout);
  ::dup2(::fileno(stdout), 2);
  ::execl(program, program, "+game", "Kestal", "+dedicated", "1", static_cast<char*>(nullptr));
  ::_exit(127);
}

// Whether the wait status is a plain exit with the code.
inline bool exitedWith(int status, int code) { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == code; }

// The log file a program started in the folder writes.
inline std::string serverLogPath(const TempDir& dir) {
  std::string host;
  platform::computerName(host);
  return dir.at("mods/Kestal/Logs/KsLog_" + host + ".log");
}

// SIGTERM, then SIGKILL 60 s later; the wait status, or -1 when it had to be
// killed. A sanitized server on a loaded machine can take seconds to end.
inline int stopDedicatedServer(pid_t pid) {
  using namespace std::chrono_literals;
  ::kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 3000; ++i) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(20ms);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return -1;
}

// Whether the text shows in the file within the time.
inline bool waitForText(const std::string& file, const std::string& text, std::chrono::seconds limit) {
  using namespace std::chrono_literals;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < limit) {
    if (readWholeFile(file).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(200ms);
  }
  return false;
}

// The server stops with the test, however it ends.
struct ServerProcess {
  ~ServerProcess() {
    if (pid > 0) stopDedicatedServer(pid);
  }
  // Starts the server on the folder (its output in "out.txt") and waits until it serves.
  ::testing::AssertionResult start(const TempDir& dir, std::chrono::seconds serving = std::chrono::seconds(120)) {
    pid = startDedicatedServer(dir, "out.txt");
    if (pid <= 0) return ::testing::AssertionFailure() << "the server did not start";
    if (!waitForText(dir.at("out.txt"), "Server game on", serving))
      return ::testing::AssertionFailure() << "the server does not serve\n" << readWholeFile(dir.at("out.txt"));
    return ::testing::AssertionSuccess();
  }
  // Starts the server on the folder (its output in "out.txt") and waits until
  // it serves and its scripts have reached the line that makes the plug-in
  // `marker` a second time, the scripts' way of showing how far they ran.
  ::testing::AssertionResult startThroughScript(const TempDir& dir, const std::string& marker,
                                                std::chrono::seconds serving = std::chrono::seconds(120),
                                                std::chrono::seconds scripted = std::chrono::seconds(60)) {
    if (::testing::AssertionResult serves = start(dir, serving); !serves) return serves;
    if (!waitForText(dir.at("out.txt"), "TemplatePlugIn '" + marker + "' already exists", scripted))
      return ::testing::AssertionFailure() << "the scripts did not reach '" << marker << "'\n"
                                           << readWholeFile(dir.at("out.txt"));
    return ::testing::AssertionSuccess();
  }
  int stop() {
    const int status = stopDedicatedServer(pid);
    pid = -1;
    return status;
  }
  pid_t pid = -1;
};

}  // namespace orka::test
