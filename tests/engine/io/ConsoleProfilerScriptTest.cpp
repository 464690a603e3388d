// A script times its work with the console profiler; with a counter of 1 MHz
// that moves 1 ms per read, its report equals the golden file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ConsoleTestFiles.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/core/Profiler.h"
#include "engine/io/OldConsole.h"
#include "tests/common/TempDir.h"

namespace orka::tes2::io {
namespace {

class SteppingClock : public IProfilerClock {
 public:
  uint64_t now = 0;
  uint64_t counter() override { return now += 1000; }
  uint64_t frequency() override { return 1000000; }
  bool processTimes(uint64_t& kernel, uint64_t& user) override {
    kernel = 0;
    user = now * 5;  // half of the wall time, in 100-ns units
    return true;
  }
  bool threadTimes(platform::KernelThreadHandle, uint64_t&, uint64_t&) override { return false; }
  bool threadStillRunning(platform::KernelThreadHandle) override { return false; }
};

TEST(ConsoleProfilerScript, ReportEqualsTheGoldenFile) {
  if (!consoleDictionary().findCommand("consoleProfiler", "report"))
    consoleDictionary().registerCommands(getModuleCommandList("core"));
  SteppingClock clock;
  Profiler& profiler = getConsoleProfiler();
  profiler.setClock(&clock);
  profiler.enable(false);
  profiler.reset();

  OldConsole console;
  ConsoleTestFiles files;
  files.diskRoot = "fixtures/profiler/";
  std::string result;
  console.execute("consoleProfiler.report", result, c_totalAccess);
  EXPECT_EQ(result, "No profiling data available\n");

  std::string report;
  ASSERT_TRUE(console.run("timing", {}, report));
  if (const char* update = std::getenv("ORKA_UPDATE_GOLDEN"); update && *update)
    std::ofstream("fixtures/profiler/timing.golden", std::ios::binary) << report;
  EXPECT_EQ(report, orka::test::readWholeFile("fixtures/profiler/timing.golden"));
  profiler.enable(false);
  profiler.setClock(nullptr);
}

// With the io library linked in, report files go through the file manager.
TEST(ProfilerReportFile, WritesThroughTheFileManager) {
  ConsoleTestFiles files;
  files.add("Profile01.txt", "");
  Profiler profiler;
  // The test file manager refuses every write, and nothing reaches the disk.
  EXPECT_FALSE(profiler.reportFile(0, 16, true));
  EXPECT_FALSE(std::ifstream("Profile01.txt").good());
  EXPECT_FALSE(std::ifstream("Profile02.txt").good());
}

}  // namespace
}  // namespace orka::tes2::io
