// Profiler graphs, thread and process CPU times, and report files.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ProfilerTestClock.h"
#include "engine/core/Profiler.h"
#include "engine/core/Graph.h"

using namespace orka::tes2;
using orka::tes2::testing::TestProfilerClock;

namespace {

Graph* makeCountingGraph(uint16_t samples);

class ProfilerGraphTest : public ::testing::Test {
 protected:
  ProfilerGraphTest() : profiler(&clock) { setGraphFactory(makeCountingGraph); }
  ~ProfilerGraphTest() override { setGraphFactory(nullptr); }
  void timed(const std::string& name, uint64_t ticks) {
    uint32_t id = NoTimerId;
    profiler.startTimer(id, name);
    clock.now += ticks;
    profiler.stopTimer(id);
  }
  TestProfilerClock clock;
  Profiler profiler;
};

int g_drawn = 0;
// A graph that counts its renders, made through the graph factory as the renderer's would be.
class CountingGraph : public Graph {
 public:
  using Graph::Graph;
  void render() override { ++g_drawn; }
};
Graph* makeCountingGraph(uint16_t samples) { return new CountingGraph(samples); }

// The newest samples of a graph's ring, oldest first.
std::vector<float> newest(const Graph* graph, size_t count) {
  const std::vector<float> all = graph->samples();
  return std::vector<float>(all.end() - static_cast<std::ptrdiff_t>(count), all.end());
}

TEST_F(ProfilerGraphTest, GraphOfATimerRecordsItsStops) {
  profiler.enable(true);
  profiler.startGlobalTimer();
  timed("Render", 2000);
  profiler.enableGraphForTimer(5, 1, 1, 1, 1);  // no such timer
  profiler.enableGraphForTimer(1, 2.0f, 1.0f, 0.5f, 0.0f);
  const Graph* graph = profiler.findNode(1)->graph;
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->sampleCount(), 200);
  EXPECT_EQ(graph->left(), 0);
  EXPECT_EQ(graph->top(), 200);
  EXPECT_EQ(graph->right(), 600);
  EXPECT_EQ(graph->bottom(), 400);
  EXPECT_EQ(graph->rangeMinimum(), 0.0f);
  EXPECT_EQ(graph->rangeMaximum(), 20.0f);
  EXPECT_TRUE(graph->showsRange());
  EXPECT_EQ(graph->normalColor(), 0xffff7f00u);
  EXPECT_EQ(graph->lowColor(), 0xffff7f00u);
  EXPECT_EQ(graph->highColor(), 0xffff7f00u);
  // A second call keeps the first graph.
  profiler.enableGraphForTimer(1, 9.0f, 0, 0, 0);
  EXPECT_EQ(profiler.findNode(1)->graph, graph);
  // Milliseconds times the scale: 3 ms x 2.
  timed("Render", 3000);
  EXPECT_EQ(newest(graph, 2), (std::vector<float>{1.0f, 6.0f}));

  g_drawn = 0;
  Profiler::updateGraphs();
  EXPECT_EQ(g_drawn, 1);
  profiler.disableGraphForTimer(1);
  EXPECT_EQ(profiler.findNode(1)->graph, nullptr);
  Profiler::updateGraphs();
  EXPECT_EQ(g_drawn, 1);
}

TEST_F(ProfilerGraphTest, GlobalTimerGraphGetsOnlyItsFirstValueAndDiesWithItsProfiler) {
  {
    Profiler other(&clock);
    other.enableGraphForTimer(0, 1, 0, 0, 1);
    other.enable(true);
    other.startGlobalTimer();
    clock.now += 1000;
    other.stopGlobalTimer();
    EXPECT_EQ(other.findNode(0)->graph->samples(), std::vector<float>(200, 1.0f));
  }
  // The destroyed profiler's graph is no longer drawn.
  g_drawn = 0;
  Profiler::updateGraphs();
  EXPECT_EQ(g_drawn, 0);
}

TEST(Graph, RingSeedingAndRefusedSettings) {
  Graph graph(3);
  EXPECT_FALSE(graph.setRect(10, 0, 10, 5));
  EXPECT_FALSE(graph.setRect(0, 5, 10, 5));
  EXPECT_TRUE(graph.setRect(1, 2, 3, 4));
  EXPECT_FALSE(graph.setRect(5, 0, 1, 9));
  EXPECT_EQ(graph.left(), 1);
  EXPECT_FALSE(graph.setThresholds(2.0f, 2.0f));
  EXPECT_FALSE(graph.setDetail(11));
  EXPECT_TRUE(graph.setDetail(10));
  graph.addSample(7.0f);  // the first sample fills the ring
  EXPECT_EQ(graph.samples(), (std::vector<float>{7.0f, 7.0f, 7.0f}));
  for (float v : {1.0f, 2.0f, 3.0f, 4.0f}) graph.addSample(v);
  EXPECT_EQ(graph.samples(), (std::vector<float>{2.0f, 3.0f, 4.0f}));
  EXPECT_EQ(graph.smallestSeen(), 1.0f);
  EXPECT_EQ(graph.largestSeen(), 4.0f);
  graph.resetRange();
  EXPECT_FALSE(graph.isSeeded());
  graph.addSample(9.0f);
  EXPECT_EQ(graph.samples(), (std::vector<float>{9.0f, 9.0f, 9.0f}));
}

TEST_F(ProfilerGraphTest, ThreadAndProcessTimesPerFrame) {
  clock.threads[7] = {0, 0, true};
  clock.threads[9] = {0, 0, true};
  clock.threads[3] = {0, 0, true};
  profiler.registerThread(7, 0x1a, "NetServerThread");
  profiler.registerThread(9, 0x1a, "UnknownThread");  // same id as a named thread: not printed
  profiler.registerThread(3, 0x2b, "UnknownThread");
  profiler.registerThread(42, 0x3c, "Gone");        // times unreadable: ignored
  EXPECT_EQ(profiler.threads().size(), 3u);
  profiler.enable(true);
  // Frame 1: 20 ms user, 10 ms kernel; frame 2: 40 ms user, 0 kernel.
  profiler.startGlobalTimer();
  clock.now += 1000;
  clock.threads[7].user += 200000;
  clock.threads[7].kernel += 100000;
  clock.process.user += 200000;
  profiler.stopGlobalTimer();
  profiler.startGlobalTimer();
  clock.now += 1000;
  clock.threads[7].user += 400000;
  clock.process.user += 400000;
  profiler.stopGlobalTimer();
  const ThreadInfo& net = profiler.threads().at(7);
  EXPECT_EQ(net.userSum, 600000u);
  EXPECT_EQ(net.userMin, 200000u);
  EXPECT_EQ(net.userMax, 400000u);
  EXPECT_EQ(net.kernelMin, 0u);
  std::string report = profiler.report(0, 16, true);
  EXPECT_NE(report.find("Process                    0: userTime/f = 30.00ms [20.00, 40.00], kernelTime/f =  0.00ms  [ 0.00,  0.00]\n\n"),
            std::string::npos);
  // Named threads first, then the unknown ones whose id was not printed.
  EXPECT_NE(report.find("Threads:\n"
                        "NetServerThread           1a: userTime/f = 30.00ms [20.00, 40.00], kernelTime/f =  5.00ms  [ 0.00, 10.00]\n"
                        "UnknownThread             2b: userTime/f =  0.00ms"),
            std::string::npos) << report;
  EXPECT_EQ(report.find("UnknownThread             1a"), std::string::npos);

  // A thread that has ended disappears at the next reset.
  clock.threads[3].alive = false;
  profiler.reset();
  EXPECT_EQ(profiler.threads().count(3), 0u);
  EXPECT_EQ(profiler.threads().at(7).userSum, 0u);
  EXPECT_EQ(profiler.threads().at(7).kernelMin, 1000000000000000000ull);
  profiler.unregisterThread(7);
  EXPECT_EQ(profiler.threads().count(7), 0u);
}

std::map<std::string, std::string> g_files;
bool g_failWrites = false;
bool fakeExists(const std::string& path) { return g_files.count(path) != 0; }
bool fakeWrite(const std::string& path, const void* bytes, uint32_t length, bool overwrite) {
  if (g_failWrites || !overwrite) return false;
  g_files[path] = std::string(static_cast<const char*>(bytes), length);
  return true;
}

TEST_F(ProfilerGraphTest, ReportFileTakesTheNextFreeNumber) {
  setProfilerFileAccess({fakeExists, fakeWrite});
  g_files = {{"Profile01.txt", ""}, {"Profile02.txt", ""}};
  g_failWrites = false;
  profiler.enable(true);
  profiler.startGlobalTimer();
  timed("Work", 500);
  clock.now += 500;
  profiler.stopGlobalTimer();
  EXPECT_TRUE(profiler.reportFile(0, 16, true));
  ASSERT_EQ(g_files.count("Profile03.txt"), 1u);
  EXPECT_EQ(g_files["Profile03.txt"], profiler.report(0, 16, true) + "\n\n" + profiler.reportPerTimer());
  EXPECT_TRUE(profiler.reportFile("named.txt", 0, 16, true));
  EXPECT_EQ(g_files.count("named.txt"), 1u);
  g_failWrites = true;
  EXPECT_FALSE(profiler.reportFile(0, 16, true));
  setProfilerFileAccess({nullptr, nullptr});
}

TEST_F(ProfilerGraphTest, ReportsBeforeAnyFrameDivideByNothing) {
  profiler.startGlobalTimer();
  EXPECT_EQ(profiler.reportPerTimer(), "    Global time                     0.0000 ms/f  0.00 c/f\n");
}

}  // namespace
