// Console objects Profiler, ConsoleProfiler and Memory through the call protocol.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ProfilerTestClock.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/core/MemoryStatus.h"
#include "engine/core/Profiler.h"
#include "engine/core/Graph.h"

using namespace orka::tes2;
using orka::tes2::testing::TestProfilerClock;

namespace {

ConsoleDictionary& dictionary() {
  static ConsoleDictionary instance;
  static bool registered = instance.registerCommands(getModuleCommandList("core"));
  (void)registered;
  return instance;
}

// Calls object.command with the argument texts as a script line would; the
// result text, or the protocol's error message prefixed with "error: ".
std::string call(const std::string& object, const std::string& command,
                 const std::vector<std::string>& args = {}) {
  ConsoleCallCheck check;
  if (!checkConsoleCall(dictionary(), object, command, static_cast<int>(args.size()), c_totalAccess, false,
                        check))
    return "error: " + check.message;
  std::string result;
  return check.command->invoke(result, args.data(), static_cast<int>(args.size()));
}

std::map<std::string, std::string> g_files;
bool g_failWrites = false;
bool fakeExists(const std::string& path) { return g_files.count(path) != 0; }
bool fakeWrite(const std::string& path, const void* bytes, uint32_t length, bool) {
  if (g_failWrites) return false;
  g_files[path] = std::string(static_cast<const char*>(bytes), length);
  return true;
}

class ProfilerCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    destroyGlobalProfiler();
    setProfilerFileAccess({fakeExists, fakeWrite});
    g_files.clear();
    g_failWrites = false;
  }
  void TearDown() override {
    destroyGlobalProfiler();
    setProfilerFileAccess({nullptr, nullptr});
  }
  TestProfilerClock clock;
};

TEST_F(ProfilerCommandsTest, ProfilerCommandsExistOnlyWithTheGlobalProfiler) {
  EXPECT_EQ(call("profiler", "report"), "error: Unknown object or method!");
  createGlobalProfiler();
  ASSERT_NE(g_profiler, nullptr);
  ASSERT_EQ(g_profiler->threads().size(), 1u);
  EXPECT_EQ(g_profiler->threads().begin()->second.name, "MainThread");
  EXPECT_EQ(call("profiler", "report"), "No profiling data available\n");
  EXPECT_EQ(call("Profiler", "report", {"0", "16", "1"}), call("profiler", "report"));
  // Switching on takes effect at the next frame start.
  EXPECT_EQ(call("profiler", "enable", {"1"}), "");
  EXPECT_EQ(call("profiler", "enable"), "0");
  EXPECT_EQ(call("profiler", "enableVTune", {"1"}), "");
  EXPECT_EQ(call("profiler", "getEnableVTune"), "1");
  EXPECT_EQ(call("profiler", "listTimers"), "0   GlobalTimer                    enable(true), VTune(false)\n");
  EXPECT_EQ(call("profiler", "enableGraphForTimer", {"0", "1", "1"}),
            "error: Too few arguments, the min no of arguments is 5!");
  destroyGlobalProfiler();
  EXPECT_EQ(call("profiler", "listTimers"), "error: Unknown object or method!");
}

TEST_F(ProfilerCommandsTest, GraphForATimerThroughTheConsole) {
  createGlobalProfiler();
  g_profiler->setClock(&clock);
  g_profiler->enable(true);
  g_profiler->startGlobalTimer();
  uint32_t id = NoTimerId;
  g_profiler->startTimer(id, "Render");
  clock.now += 4000;
  g_profiler->stopTimer(id);
  g_profiler->stopGlobalTimer();
  EXPECT_EQ(call("profiler", "enableGraphForTimer", {"1", "2.5", "0", "1", "0"}), "");
  const Graph* graph = g_profiler->findNode(1)->graph;
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->sampleCount(), 200);
  EXPECT_EQ((std::vector<int>{graph->left(), graph->top(), graph->right(), graph->bottom()}),
            (std::vector<int>{0, 200, 600, 400}));
  EXPECT_EQ(graph->rangeMinimum(), 0.0f);
  EXPECT_EQ(graph->rangeMaximum(), 20.0f);
  EXPECT_EQ(graph->normalColor(), 0xff00ff00u);
  g_profiler->startGlobalTimer();
  g_profiler->startTimer(id, "Render");
  clock.now += 2000;
  g_profiler->stopTimer(id);
  g_profiler->stopGlobalTimer();
  // The first value filled the ring; 2 ms x 2.5 is the newest.
  const std::vector<float> samples = graph->samples();
  EXPECT_EQ(std::vector<float>(samples.end() - 2, samples.end()), (std::vector<float>{1.0f, 5.0f}));
  EXPECT_EQ(call("profiler", "disableGraphForTimer", {"1"}), "");
  EXPECT_EQ(g_profiler->findNode(1)->graph, nullptr);
}

TEST_F(ProfilerCommandsTest, ReportFileAnswersWhetherItWrote) {
  createGlobalProfiler();
  g_files["Profile01.txt"] = "";
  g_files["Profile02.txt"] = "";
  EXPECT_EQ(call("profiler", "reportFile"), "1");
  EXPECT_EQ(g_files.count("Profile03.txt"), 1u);
  EXPECT_EQ(g_files["Profile03.txt"], "No profiling data available\n\n\n" + g_profiler->reportPerTimer());
  g_failWrites = true;
  EXPECT_EQ(call("profiler", "reportFile", {"0", "16", "1"}), "0");
}

TEST_F(ProfilerCommandsTest, TimerSwitchesByIdAndName) {
  createGlobalProfiler();
  uint32_t id = NoTimerId;
  g_profiler->startTimer(id, "NetReceive");
  g_profiler->stopTimer(id);
  call("profiler", "disableTimerFromName", {"net"});
  EXPECT_FALSE(g_profiler->timerInfo(1).flags & TimerInfo::Enabled);
  call("profiler", "enableTimer", {"1"});
  EXPECT_TRUE(g_profiler->timerInfo(1).flags & TimerInfo::Enabled);
  call("profiler", "enableVTuneForTimer", {"1"});
  EXPECT_TRUE(g_profiler->timerInfo(1).flags & TimerInfo::VTune);
  call("profiler", "disableVTuneForTimerFromName", {"NETR"});
  EXPECT_FALSE(g_profiler->timerInfo(1).flags & TimerInfo::VTune);
  call("profiler", "disableAllTimers");
  EXPECT_FALSE(g_profiler->timerInfo(200).flags & TimerInfo::Enabled);
  call("profiler", "enableAllTimers");
  EXPECT_TRUE(g_profiler->timerInfo(200).flags & TimerInfo::Enabled);
  call("profiler", "disableTimer", {"-1"});  // no such timer
}

TEST_F(ProfilerCommandsTest, ConsoleProfilerTimesAScript) {
  Profiler& profiler = getConsoleProfiler();
  profiler.setClock(&clock);
  clock.stepPerRead = 1000;
  EXPECT_EQ(call("consoleProfiler", "enable", {"1"}), "");
  EXPECT_EQ(call("consoleProfiler", "enable"), "0");
  EXPECT_EQ(call("consoleProfiler", "startGlobalTimer"), "");
  EXPECT_EQ(call("consoleProfiler", "enable"), "1");
  std::string first = call("consoleProfiler", "startTimer", {"load"});
  std::string inner = call("consoleProfiler", "startTimer", {"parse"});
  // stopTimer stops the innermost timer whatever id it is given.
  call("consoleProfiler", "stopTimer", {first});
  EXPECT_EQ(profiler.stackDepth(), 1u);
  call("consoleProfiler", "stopTimer", {first});
  EXPECT_EQ(call("consoleProfiler", "startTimer", {"load"}), first);
  call("consoleProfiler", "stopTimer", {first});
  call("consoleProfiler", "stopGlobalTimer");
  EXPECT_EQ(call("consoleProfiler", "report"), profiler.report(0, 16, true));
  EXPECT_EQ(call("consoleProfiler", "report", {"90"}), profiler.report(90, 16, true));
  EXPECT_NE(call("consoleProfiler", "report", {"90"}), call("consoleProfiler", "report"));
  call("consoleProfiler", "enable", {"0"});
  profiler.setClock(nullptr);
  EXPECT_EQ(inner, std::to_string(std::stoul(first) + 1));
}

uint64_t g_total = 0, g_available = 0;
bool fakeMemory(uint64_t& total, uint64_t& available) {
  total = g_total;
  available = g_available;
  return true;
}

TEST(MemoryCommands, ReportsAndSwitches) {
  setPhysicalMemorySource(fakeMemory);
  g_total = 2048ull << 20;
  g_available = 2048ull << 20;
  resetMemoryStatus();
  g_available = 1536ull << 20;
  std::string info = call("memory", "info");
  EXPECT_EQ(info.substr(0, 29), "Used:      512.00M (512M 0k)\n");
  EXPECT_EQ(info, memoryInfoReport());
  setPhysicalMemorySource(nullptr);
  EXPECT_EQ(call("memory", "listAllocations", {"5"}), "No allocations.");
  EXPECT_EQ(call("memory", "listDiffAllocations"), "No allocations.");
  EXPECT_EQ(call("memory", "resetDiffAllocations"), "");
  EXPECT_EQ(call("memory", "systemMemoryReportById", {"9999"}), "");
  EXPECT_EQ(call("memory", "startTrace", {"3"}), "");
  EXPECT_EQ(call("memory", "newEnableBounderyChecking", {"1"}), "");
  EXPECT_EQ(call("memory", "newEnableBounderyChecking"), "1");
  EXPECT_TRUE(getMemoryDebugFlag(25));
  EXPECT_EQ(call("memory", "traceAllocations", {"24", "1"}), "");
  EXPECT_EQ(call("memory", "orkaNewEnableBounderyChecking"), "1");
  // Indexes outside the table are refused and write nothing.
  EXPECT_EQ(call("memory", "traceAllocations", {"32", "1"}), "traceAllocations: no flag 32 (0 to 31)");
  EXPECT_EQ(call("memory", "traceAllocations", {"-1", "1"}), "traceAllocations: no flag -1 (0 to 31)");
  call("memory", "traceAllocations", {"24", "0"});
  call("memory", "traceAllocations", {"25", "0"});
  for (int i = 0; i < c_memoryDebugFlagCount; ++i) EXPECT_FALSE(getMemoryDebugFlag(i)) << i;
}

}  // namespace
