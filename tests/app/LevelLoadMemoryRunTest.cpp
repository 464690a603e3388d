// A rotating server keeps its memory (label "run"): the dedicated server on
// the sample co-operative level with its 16 bots loads the level 30 times in
// the same process through the operator's remote console; after each load
// the 16 bots are in and listed, and the resident memory after the 30th load
// is within 4 MB of that after the 5th (the first loads fill the caches and
// pools that every later one reuses).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/FreePort.h"
#include "tests/app/ModCopy.h"
#include "tests/app/RemoteConsoleClient.h"
#include "tests/app/ReportedObjects.h"
#include "tests/common/TempDir.h"

namespace orka::test::levelloadmemory {
namespace {

using namespace std::chrono_literals;

constexpr int c_loads = 30;
constexpr int c_measuredFrom = 5;
constexpr long c_slackKb = 4 * 1024;
const std::string c_levelStart = "Server game on kestal/levels/Harbour/,";

long residentKb(pid_t pid) {
  const std::string status = readWholeFile("/proc/" + std::to_string(pid) + "/status");
  const size_t at = status.find("VmRSS:");
  return at == std::string::npos ? -1 : std::strtol(status.c_str() + at + 6, nullptr, 10);
}

// The humans and bots the server's report lists (-1 each without a report).
std::pair<int, int> listedPlayers(pid_t pid, const std::string& outFile) {
  const int before = countOf(readWholeFile(outFile), "State end");
  ::kill(pid, SIGUSR1);
  std::string out;
  for (int i = 0; i < 200 && countOf(out = readWholeFile(outFile), "State end") <= before; ++i)
    std::this_thread::sleep_for(100ms);
  std::pair<int, int> listed{-1, -1};
  for (const std::string& line : lastReportLines(out))
    std::sscanf(line.c_str(), "State players %d bots %d", &listed.first, &listed.second);
  return listed;
}

class LevelLoadMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    ASSERT_TRUE(copyWholeMod(dir));
    gamePort = freePort(SOCK_DGRAM);
    consolePort = freePort(SOCK_STREAM);
    ASSERT_GT(gamePort, 0);
    ASSERT_GT(consolePort, 0);
    const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
    dir.write(settings, readWholeFile(dir.at(settings)) + "game.serverIP \"127.0.0.1\"\ngame.serverPort " +
                            std::to_string(gamePort) + "\n");
    dir.write("mods/Kestal/Settings/AdminSettings.con",
              "admin.enableRemoteConsole u p " + std::to_string(consolePort) + "\n");
    // Each load the same level, so that the loads compare.
    dir.write("mods/Kestal/Settings/maplist.con", "game.addLevel Harbour\ngame.setCurrentLevel Harbour\n");
  }
  void TearDown() override {
    if (server > 0) stopDedicatedServer(server);
  }

  std::string out() const { return readWholeFile(dir.at("out.txt")); }
  // The console's lines in one request; its answer.
  std::vector<std::string> ask(const std::vector<std::string>& lines) {
    std::vector<std::string> request{"ConsoleMessage 0"};
    request.insert(request.end(), lines.begin(), lines.end());
    std::vector<std::string> answer;
    remoteConsoleSession("127.0.0.1", consolePort, "u", "p", request, &answer);
    return answer;
  }
  // Waits until the level has started `levels` times, the AI counts 16 bots
  // and the server lists them and nobody else.
  ::testing::AssertionResult sixteenBotsOnLevel(int levels) {
    std::vector<std::string> count;
    std::pair<int, int> listed{-1, -1};
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < 180s) {
      if (::waitpid(server, nullptr, WNOHANG) == server) {
        server = -1;
        return ::testing::AssertionFailure() << "the server ended\n" << out();
      }
      if (countOf(out(), c_levelStart) == levels && (count = ask({"AI.getBotCount"})) == std::vector<std::string>{"16"} &&
          (listed = listedPlayers(server, dir.at("out.txt"))) == std::pair{0, 16})
        return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(250ms);
    }
    return ::testing::AssertionFailure() << "level " << levels << " started " << countOf(out(), c_levelStart)
                                         << " times; bot count " << (count.empty() ? "none" : count.front())
                                         << "; listed " << listed.first << " humans, " << listed.second << " bots\n"
                                         << out();
  }

  TempDir dir{"run-level-load-memory"};
  int gamePort = 0, consolePort = 0;
  pid_t server = -1;
};

TEST_F(LevelLoadMemory, ThirtyLevelLoadsWithSixteenBotsKeepTheServersMemory) {
  // The sanitizers' quarantine holds freed memory back on purpose, 256 MB of
  // it, which a dozen loads fill: without it the resident memory is the heap's.
  const char* given = std::getenv("ASAN_OPTIONS");
  const std::string before = given ? given : "";
  ::setenv("ASAN_OPTIONS", (before + ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0").c_str(), 1);
  server = startDedicatedServer(dir, dir.at("out.txt"));
  ::setenv("ASAN_OPTIONS", before.c_str(), 1);
  ASSERT_GT(server, 0);
  std::vector<long> resident;
  for (int load = 0; load <= c_loads; ++load) {
    ASSERT_TRUE(sixteenBotsOnLevel(load + 1)) << "after load " << load;
    resident.push_back(residentKb(server));
    // The level loads in a later frame; the bot count answers at once.
    if (load < c_loads) ask({"admin.runNextLevel", "AI.getBotCount"});
  }
  std::string table;
  for (size_t load = 0; load < resident.size(); ++load)
    table += "load " + std::to_string(load) + ": " + std::to_string(resident[load]) + " kB\n";
  // Growth is what a leak makes; the allocator may give back a few megabytes
  // at a load of its own choosing (4.7 MB at the sixth in one run), which
  // leaves the server the smaller.
  EXPECT_LE(resident[c_loads] - resident[c_measuredFrom], c_slackKb) << table;
  const int status = stopDedicatedServer(server);
  server = -1;
  const std::string text = out();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << text;
  EXPECT_EQ(countOf(text, "Sanitizer"), 0) << text;
}

}  // namespace
}  // namespace orka::test::levelloadmemory
