// The restarter run as a program in a folder of its own, beside a stub game
// program, with its own key store; and the reading of its command line.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/sys/DisplayMode.h"
#include "platform/sys/KeyStore.h"
#include "tests/common/TempDir.h"
#include "umbrit/Restarter.h"
#include "tests/common/BuildPaths.h"

extern char** environ;

namespace orka::umbrit {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Ended within the time: true with the exit status (128 + signal for a signal).
bool waitForEnd(int pid, double seconds, int& status) {
  const auto start = Clock::now();
  while (secondsSince(start) < seconds) {
    int raw = 0;
    if (::waitpid(pid, &raw, WNOHANG) == pid) {
      status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

struct LogLine {
  int pid = 0;
  int session = 0;
  std::string argument;
};

class RestarterRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(m_dir.path().empty());
    m_folder = m_dir.path();
    fs::copy_file(ORKA_UMBRIT_PATH, m_folder + "/Umbrit");
    fs::copy_file(ORKA_STUB_KESTAL_PATH, m_folder + "/Kestal");
    fs::create_directories(m_folder + "/cache");
    ::setenv("XDG_CONFIG_HOME", (m_folder + "/config").c_str(), 1);
  }
  void TearDown() override {
    for (int pid : m_started) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    // The successors that the restarter started are no children of ours.
    for (const LogLine& line : logLines())
      if (line.pid != 0) ::kill(line.pid, SIGKILL);
    ::unsetenv("XDG_CONFIG_HOME");
  }

  // Started in the folder, without a display, with STUB_MODE set.
  int start(const std::vector<std::string>& argv, const std::string& stubMode) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
          entry.rfind("STUB_MODE=", 0) == 0)
        continue;
      env.push_back(entry);
    }
    env.push_back("STUB_MODE=" + stubMode);
    std::vector<char*> envp, args;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, m_folder.c_str());
    pid_t pid = -1;
    const int result = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) return -1;
    m_started.push_back(pid);
    return pid;
  }
  void forget(int pid) { std::erase(m_started, pid); }

  std::vector<LogLine> logLines() const {
    std::vector<LogLine> lines;
    std::ifstream in(m_folder + "/stub.log");
    std::string text;
    while (std::getline(in, text)) {
      LogLine line;
      std::istringstream fields(text);
      fields >> line.pid >> line.session;
      fields.get();
      std::getline(fields, line.argument);
      lines.push_back(line);
    }
    return lines;
  }

  void writeModeFile(uint32_t width, uint32_t height, size_t size = platform::c_displayModeRecordSize) {
    std::string bytes(size, '\0');
    const auto put = [&bytes](size_t at, uint32_t v) {
      for (int i = 0; i < 4 && at + i < bytes.size(); ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
    };
    put(36, platform::c_displayModeRecordSize);
    put(104, 32);
    put(108, width);
    put(112, height);
    std::ofstream(modeFile(), std::ios::binary) << bytes;
  }
  std::string modeFile() const { return m_folder + "/cache/orgDisplayMode.dat"; }
  std::string keyFile() const { return platform::KeyStore().keyFile(platform::c_initiatedKey); }

  test::TempDir m_dir{"umbrit"};
  std::string m_folder;
  std::vector<int> m_started;
};

TEST_F(RestarterRun, ReplacesTheGameAndEndsOnceTheNewWindowIsOpen) {
  writeModeFile(1024, 768);
  const int old = start({m_folder + "/Kestal"}, "wait");
  ASSERT_GT(old, 0);
  for (int i = 0; i < 250 && logLines().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(logLines().size(), 1u);
  const auto begin = Clock::now();
  const int restarter = start({m_folder + "/Umbrit", std::to_string(old), "+game Kestal +restart 1 "}, "signal");
  ASSERT_GT(restarter, 0);

  int status = 0;
  ASSERT_TRUE(waitForEnd(old, 5, status));
  forget(old);
  EXPECT_EQ(status, 128 + SIGKILL);
  EXPECT_LT(secondsSince(begin), 2.0);

  ASSERT_TRUE(waitForEnd(restarter, 20, status));
  forget(restarter);
  EXPECT_EQ(status, 0);
  // The key comes 1 s after the start, is seen at the 3 s look, then 2 s pass.
  EXPECT_GE(secondsSince(begin), 4.5);
  EXPECT_LT(secondsSince(begin), 12.0);

  EXPECT_FALSE(fs::exists(keyFile()));
  EXPECT_TRUE(fs::exists(modeFile()));
  const std::vector<LogLine> lines = logLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].argument, "+game Kestal +restart 1 ");
  EXPECT_EQ(lines[1].session, lines[1].pid);
  EXPECT_NE(lines[1].session, ::getsid(0));
}

// The game runs the restarter in its own place (the id it is given is its
// own): the new game stays in the terminal's session, the restarter waits
// for it past its window's opening instead of ending, and a termination sent
// to the id the shell knows reaches the game, whose end the restarter reports.
TEST_F(RestarterRun, InTheGamesPlaceItWaitsForTheNewGameAndPassesATerminationOn) {
  const int game = start({"sh", "-c", "exec \"$0\" $$ '+game Kestal +restart 1 '", m_folder + "/Umbrit"}, "signal");
  ASSERT_GT(game, 0);
  for (int i = 0; i < 250 && logLines().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::vector<LogLine> lines = logLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].argument, "+game Kestal +restart 1 ");
  EXPECT_EQ(lines[0].session, ::getsid(0));
  int status = 0;
  // The window opens after 1 s and is seen at the 3 s look: long after that it still waits.
  EXPECT_FALSE(waitForEnd(game, 7, status));
  EXPECT_FALSE(fs::exists(keyFile()));
  ASSERT_EQ(::kill(game, SIGTERM), 0);
  ASSERT_TRUE(waitForEnd(game, 5, status));
  forget(game);
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_NE(::kill(lines[0].pid, 0), 0);
}

TEST_F(RestarterRun, NewProgramEndingWithoutWindowPutsTheDesktopModeBack) {
  writeModeFile(1024, 768);
  const int other = start({"sleep", "30"}, "wait");
  ASSERT_GT(other, 0);
  const int restarter = start({m_folder + "/Umbrit", std::to_string(other), "+game Kestal +restart 1 "}, "exit");
  int status = 0;
  ASSERT_TRUE(waitForEnd(restarter, 20, status));
  forget(restarter);
  EXPECT_EQ(status, 4);

  EXPECT_FALSE(fs::exists(modeFile()));
  platform::DisplayModeRecord mode;
  ASSERT_TRUE(platform::readStoredDisplayMode(mode));
  EXPECT_EQ(mode.width, 1024u);
  EXPECT_EQ(mode.height, 768u);
  // Not the game program beside the restarter: never signalled.
  EXPECT_FALSE(waitForEnd(other, 0.1, status));
  ASSERT_EQ(logLines().size(), 1u);
}

TEST_F(RestarterRun, FailedStartAndBrokenModeFileEndAtOnce) {
  fs::remove(m_folder + "/Kestal");
  writeModeFile(1024, 768, 100);
  const auto begin = Clock::now();
  const int restarter = start({m_folder + "/Umbrit", "999999999 +game Kestal"}, "exit");
  int status = 0;
  ASSERT_TRUE(waitForEnd(restarter, 10, status));
  forget(restarter);
  EXPECT_EQ(status, 4);
  EXPECT_LT(secondsSince(begin), 3.0);
  // A short record is dropped, not stored.
  EXPECT_FALSE(fs::exists(modeFile()));
  platform::DisplayModeRecord mode;
  EXPECT_FALSE(platform::readStoredDisplayMode(mode));

  const int refused = start({m_folder + "/Umbrit", "12x", "+game Kestal"}, "exit");
  ASSERT_TRUE(waitForEnd(refused, 10, status));
  forget(refused);
  EXPECT_EQ(status, 3);
}

TEST(RestarterArguments, IdAndTextInTheirForms) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    int pid;
    std::string text;
  };
  const Case cases[] = {
      {{"4711", "+game Kestal +restart 1 "}, true, 4711, "+game Kestal +restart 1 "},
      {{"4711 +game Kestal +restart 1 "}, true, 4711, "+game Kestal +restart 1 "},
      {{"4711", "+game", "Kestal", "+restart", "1"}, true, 4711, "+game Kestal +restart 1"},
      {{"4711"}, true, 4711, ""},
      {{}, false, 0, ""},
      {{"", "+game Kestal"}, false, 0, ""},
      {{"-5", "+game Kestal"}, false, 0, ""},
      {{"0", "+game Kestal"}, false, 0, ""},
      {{"12abc +game Kestal"}, false, 0, ""},
      {{"99999999999999999999", "+game Kestal"}, false, 0, ""},
  };
  for (const Case& c : cases) {
    Arguments out;
    std::string error;
    EXPECT_EQ(parseArguments(c.args, out, error), c.ok) << (c.args.empty() ? "" : c.args[0]);
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(out.oldProcess, c.pid);
    EXPECT_EQ(out.programArguments, c.text);
  }
}

}  // namespace
}  // namespace orka::umbrit
