#include "engine/core/Profiler.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ProfilerTestClock.h"
#include "engine/core/Debug.h"
#include "engine/core/Graph.h"

using namespace orka::tes2;
using orka::tes2::testing::TestProfilerClock;

namespace {

class ProfilerTest : public ::testing::Test {
 protected:
  ProfilerTest() : profiler(&clock) {}

  uint32_t start(const std::string& name) {
    uint32_t id = NoTimerId;
    profiler.startTimer(id, name);
    return id;
  }
  // One frame: the body runs after `before` ticks; the frame ends `after` ticks later.
  void frame(uint64_t length) {
    profiler.startGlobalTimer();
    clock.now += length;
    profiler.stopGlobalTimer();
  }
  void timed(const std::string& name, uint64_t ticks) {
    uint32_t id = start(name);
    clock.now += ticks;
    profiler.stopTimer(id);
  }

  TestProfilerClock clock;
  Profiler profiler;
};

TEST_F(ProfilerTest, NoDataBeforeAFrameEnds) {
  EXPECT_EQ(profiler.report(0, 16, true), "No profiling data available\n");
  profiler.enable(true);
  profiler.startGlobalTimer();
  EXPECT_EQ(profiler.report(0, 16, true), "No profiling data available\n");
}

TEST_F(ProfilerTest, IdsFollowNamesAndNodesFollowCallPaths) {
  profiler.enable(true);
  profiler.startGlobalTimer();
  uint32_t a = start("A");
  uint32_t b = start("B");
  profiler.stopTimer(b);
  profiler.stopTimer(a);
  uint32_t b2 = start("B");
  profiler.stopTimer(b2);
  uint32_t again = start("A");
  profiler.stopTimer(again);
  profiler.stopGlobalTimer();
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(b, 2u);
  EXPECT_EQ(b2, 2u);
  EXPECT_EQ(again, 1u);
  EXPECT_EQ(profiler.numTimers(), 3u);
  const TimerNode& global = profiler.globalTimer();
  ASSERT_TRUE(global.children[1] && global.children[2] && global.children[1]->children[2]);
  EXPECT_EQ(global.children[1]->count, 2u);
  EXPECT_EQ(global.children[1]->children[2]->count, 1u);
  EXPECT_EQ(profiler.listTimers(),
            "0   GlobalTimer                    enable(true), VTune(false)\n"
            "1   A                              enable(true), VTune(false)\n"
            "2   B                              enable(true), VTune(false)\n");
}

TEST_F(ProfilerTest, FrameReportLayout) {
  clock.process = {20000, 40000};
  profiler.enable(true);
  for (int i = 0; i < 2; ++i) {
    profiler.startGlobalTimer();
    timed("Render", 3000);
    uint32_t update = start("Update");
    timed("Physics", 1000);
    clock.now += 1000;
    profiler.stopTimer(update);
    clock.now += 5000;
    clock.process.user += 100000;  // 10 ms of user time per frame
    profiler.stopGlobalTimer();
  }
  EXPECT_EQ(profiler.report(0, 16, true),
            "Frames:           2\n"
            "Seconds:          0.02\n"
            "------------------\n"
            "Average fps:      100\n"
            "Min     fps:      100\n"
            "Max     fps:      100\n"
            "------------------\n"
            "Average ms/frame: 10\n"
            "Min     ms/frame: 10\n"
            "Max     ms/frame: 10\n"
            "------------------\n"
            "Process                    0: userTime/f = 10.00ms [10.00, 10.00], kernelTime/f =  0.00ms  [ 0.00,  0.00]\n"
            "\n"
            "Threads:\n"
            "\n"
            "0   Global timer                         10.0000 ms/f,  100.0000%\n"
            "\n"
            "1   Render                               3.0000 ms/f [ 3.0000,  3.0000]  1.00 c/f 30.00% (30.00%) \n"
            "2   Update                               2.0000 ms/f [ 2.0000,  2.0000]  1.00 c/f 20.00% (20.00%) \n"
            "3   | Physics                              1.0000 ms/f [ 1.0000,  1.0000]  1.00 c/f 50.00% (10.00%) \n"
            "2   Update                                             50.00% (sum)\n"
            "0   Global timer                                     50.00% (sum)\n");
  EXPECT_EQ(profiler.reportPerTimer(),
            "    Global time                     10.0000 ms/f  1.00 c/f\n"
            "1   Render                          1.00 c/f  3.0000 ms/f (30.00%)\n"
            "2   Update                          1.00 c/f  2.0000 ms/f (20.00%)\n"
            "3   Physics                         1.00 c/f  1.0000 ms/f (10.00%)\n");
  // Per second instead of per frame.
  std::string perSecond = profiler.report(0, 16, false);
  EXPECT_NE(perSecond.find("0   Global timer                         1000.0000 ms/s,  100.0000%\n"),
            std::string::npos);
  EXPECT_NE(perSecond.find(" 100.00 c/s "), std::string::npos);
}

TEST_F(ProfilerTest, WindowsOfThirtyRuns) {
  profiler.enable(true);
  // 29 frames of 10 ms and one of 40 ms close the first window; the next
  // window holds 5 ms frames.
  for (int i = 0; i < 29; ++i) frame(10000);
  EXPECT_EQ(profiler.globalTimer().windowMin(), 10000u);
  frame(40000);
  EXPECT_EQ(profiler.globalTimer().maxSum, 40000u);
  EXPECT_EQ(profiler.globalTimer().minSum, 10000u);
  EXPECT_EQ(profiler.globalTimer().min, 10000000u);  // later windows start here
  for (int i = 0; i < 30; ++i) frame(5000);
  EXPECT_EQ(profiler.globalTimer().windowMin(), (10000u + 5000u) / 2);
  EXPECT_EQ(profiler.globalTimer().windowMax(), (40000u + 5000u) / 2);
  // A window begun but not closed counts with nothing added yet.
  frame(5000);
  EXPECT_EQ(profiler.globalTimer().windowMax(), (40000u + 5000u) / 2);
  profiler.startGlobalTimer();
  EXPECT_EQ(profiler.globalTimer().count, 62u);
}

TEST_F(ProfilerTest, DisabledTimersAreNeitherMeasuredNorPushed) {
  profiler.enable(true);
  profiler.startGlobalTimer();
  timed("Shown", 1000);
  timed("Hidden", 1000);
  profiler.stopGlobalTimer();
  profiler.disableTimer(2);
  profiler.startGlobalTimer();
  uint32_t hidden = start("Hidden");
  EXPECT_EQ(profiler.stackDepth(), 0u);
  profiler.stopTimer(hidden);
  EXPECT_EQ(profiler.stackDepth(), 0u);
  clock.now += 1000;
  profiler.stopGlobalTimer();
  EXPECT_EQ(profiler.globalTimer().children[2]->count, 1u);
  std::string report = profiler.report(0, 16, true);
  EXPECT_EQ(report.find("Hidden"), std::string::npos);
  EXPECT_NE(report.find("Shown"), std::string::npos);

  // Switched off before a name is first started, a timer starts out disabled.
  profiler.disableAllTimers();
  profiler.startGlobalTimer();
  start("Late");
  EXPECT_EQ(profiler.stackDepth(), 0u);
  profiler.stopGlobalTimer();
  profiler.enableAllTimers();
  for (uint32_t id = 0; id < Profiler::MaxTimers; ++id)
    EXPECT_TRUE(profiler.timerInfo(id).flags & TimerInfo::Enabled);
}

TEST_F(ProfilerTest, FromNameMatchesPrefixWithoutCase) {
  profiler.enable(true);
  profiler.startGlobalTimer();
  timed("Render", 1);
  timed("NetReceive", 1);
  timed("NetSend", 1);
  profiler.stopGlobalTimer();
  struct Case { const char* text; uint32_t id; } cases[] = {
      {"net", 2}, {"NET", 2}, {"netS", 3}, {"ren", 1}, {"", 0}};
  for (const auto& c : cases) {
    profiler.disableTimerFromName(c.text);
    EXPECT_FALSE(profiler.timerInfo(c.id).flags & TimerInfo::Enabled) << c.text;
    profiler.enableTimerFromName(c.text);
    EXPECT_TRUE(profiler.timerInfo(c.id).flags & TimerInfo::Enabled) << c.text;
    profiler.enableVTuneForTimerFromName(c.text);
    EXPECT_TRUE(profiler.timerInfo(c.id).flags & TimerInfo::VTune) << c.text;
    profiler.disableVTuneForTimerFromName(c.text);
    EXPECT_FALSE(profiler.timerInfo(c.id).flags & TimerInfo::VTune) << c.text;
  }
  profiler.disableTimerFromName("nothing");
  profiler.disableTimer(99);  // no such timer: ignored
  for (uint32_t id = 0; id < 4; ++id) EXPECT_TRUE(profiler.timerInfo(id).flags & TimerInfo::Enabled);
}

TEST_F(ProfilerTest, LevelListingThresholdDepthAndEqualTotals) {
  profiler.enable(true);
  profiler.startGlobalTimer();
  timed("Small", 1000);
  timed("TwinA", 2000);
  timed("TwinB", 2000);
  uint32_t outer = start("Outer");
  timed("Inner", 1000);
  clock.now += 2000;
  profiler.stopTimer(outer);
  clock.now += 2000;
  profiler.stopGlobalTimer();
  // Total 10 ms: Small 10%, twins 20% each, Outer 30% with Inner 10%.
  std::string all = profiler.report(0, 16, true);
  // Of two equal totals only the higher id is listed and summed.
  EXPECT_EQ(all.find("TwinA"), std::string::npos);
  EXPECT_NE(all.find("3   TwinB"), std::string::npos);
  EXPECT_NE(all.find("Global timer                                     60.00% (sum)\n"), std::string::npos);
  EXPECT_NE(all.find("5   | Inner"), std::string::npos);

  std::string above = profiler.report(15, 16, true);
  EXPECT_EQ(above.find("Small"), std::string::npos);
  EXPECT_EQ(above.find("Inner"), std::string::npos);
  EXPECT_NE(above.find("Outer"), std::string::npos);
  // Children below the threshold still count in the parent's sum.
  EXPECT_NE(above.find("4   Outer                                              33.33% (sum)\n"),
            std::string::npos);

  std::string one = profiler.report(0, 1, true);
  EXPECT_EQ(one.find("Inner"), std::string::npos);
  EXPECT_EQ(one.find("Outer                                              "), std::string::npos);
  std::string none = profiler.report(0, 0, true);
  EXPECT_EQ(none.find("Small"), std::string::npos);
  EXPECT_NE(none.find("Global timer                                     0.00% (sum)\n"), std::string::npos);
  // A negative depth sets no limit.
  EXPECT_EQ(profiler.report(0, -1, true), all);
}

TEST_F(ProfilerTest, SameTimerUnderTwoParents) {
  profiler.enable(true);
  profiler.startGlobalTimer();
  uint32_t a = start("A");
  timed("Leaf", 1000);
  profiler.stopTimer(a);
  uint32_t b = start("B");
  timed("Leaf", 3000);
  profiler.stopTimer(b);
  clock.now += 6000;
  profiler.stopGlobalTimer();
  std::string report = profiler.report(0, 16, true);
  EXPECT_NE(report.find("2   | Leaf                                 1.0000"), std::string::npos);
  EXPECT_NE(report.find("2   | Leaf                                 3.0000"), std::string::npos);
  EXPECT_NE(profiler.reportPerTimer().find("2   Leaf                            2.00 c/f  4.0000 ms/f (40.00%)\n"),
            std::string::npos);
}

TEST_F(ProfilerTest, EnablingWaitsForTheNextFrameAndDisablingEmptiesTheStack) {
  profiler.startGlobalTimer();  // off: nothing happens
  profiler.enable(true);
  EXPECT_FALSE(profiler.isEnabled());
  profiler.stopGlobalTimer();
  EXPECT_EQ(profiler.frameCount(), 0u);
  frame(1000);
  EXPECT_TRUE(profiler.isEnabled());
  EXPECT_EQ(profiler.frameCount(), 1u);
  profiler.startGlobalTimer();
  start("A");
  start("B");
  EXPECT_EQ(profiler.stackDepth(), 2u);
  profiler.enable(false);
  EXPECT_FALSE(profiler.isEnabled());
  EXPECT_EQ(profiler.stackDepth(), 0u);
  // Switching on again clears the statistics at once and at the next frame start.
  profiler.enable(true);
  EXPECT_EQ(profiler.frameCount(), 0u);
  EXPECT_EQ(profiler.globalTimer().total, 0u);
  frame(1000);
  EXPECT_EQ(profiler.frameCount(), 1u);
}

TEST_F(ProfilerTest, LimitsLeaveTablesAndStackIntact) {
  setBuildProfile(BuildProfile::Launcher);
  static std::vector<std::string> messages;
  messages.clear();
  auto record = [](int, const std::string&, const std::string&, int, const std::string& expression,
                   const std::string& message, const std::string&) {
    messages.push_back(expression + " | " + message);
  };
  setDebugHandler(DTAssert, record);
  profiler.enable(true);
  profiler.startGlobalTimer();
  // Fifteen nested timers fit; the sixteenth is refused.
  std::vector<uint32_t> ids;
  for (int i = 0; i < 15; ++i) ids.push_back(start("T" + std::to_string(i)));
  EXPECT_EQ(profiler.stackDepth(), 15u);
  start("TooDeep");
  EXPECT_EQ(profiler.stackDepth(), 15u);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "m_stackDepth < MaxDepth | Too deep stack: timer TooDeep");
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) profiler.stopTimer(*it);
  EXPECT_EQ(profiler.stackDepth(), 0u);
  // A stop with no named timer running changes nothing.
  profiler.stopTimer(ids[0]);
  EXPECT_EQ(profiler.stackDepth(), 0u);
  messages.clear();
  // Every id up to 255 can be handed out; further names get none.
  while (profiler.numTimers() < Profiler::MaxTimers) timed("N" + std::to_string(profiler.numTimers()), 1);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.back(), "m_numTimers < MaxTimers | Too many timers: 256");
  EXPECT_EQ(profiler.stackDepth(), 0u);
  uint32_t none = start("OneTooMany");
  EXPECT_EQ(none, NoTimerId);
  EXPECT_EQ(profiler.numTimers(), Profiler::MaxTimers);
  setDebugHandler(DTAssert, nullptr);
  setBuildProfile(BuildProfile::Game);
}

}  // namespace

namespace {

TEST(ProfilerScope, TimesOnlyWhileTheGlobalProfilerIsOn) {
  TestProfilerClock clock;
  destroyGlobalProfiler();
  static uint32_t cell = NoTimerId;
  { ProfilerScope scope(&cell, "OldConsole_execute"); }  // no profiler: nothing happens
  createGlobalProfiler();
  g_profiler->setClock(&clock);
  { ProfilerScope scope(&cell, "OldConsole_execute"); }  // switched off: nothing happens
  EXPECT_EQ(cell, NoTimerId);
  g_profiler->enable(true);
  g_profiler->startGlobalTimer();
  {
    ProfilerScope scope(&cell, "OldConsole_execute");
    EXPECT_EQ(g_profiler->stackDepth(), 1u);
    clock.now += 250;
  }
  EXPECT_EQ(g_profiler->stackDepth(), 0u);
  g_profiler->stopGlobalTimer();
  EXPECT_EQ(cell, 1u);
  EXPECT_EQ(g_profiler->findNode(1)->total, 250u);
  destroyGlobalProfiler();
  EXPECT_EQ(g_profiler, nullptr);
}

TEST(ProfilerAssertions, FaultyGlobalTimerUseIsReported) {
  static std::vector<std::string> messages;
  messages.clear();
  setBuildProfile(BuildProfile::Launcher);
  setDebugHandler(DTAssert, [](int, const std::string&, const std::string&, int, const std::string& expression,
                               const std::string& message, const std::string&) {
    messages.push_back(expression + " | " + message);
  });
  TestProfilerClock clock;
  Profiler profiler(&clock);
  profiler.enable(true);
  profiler.startGlobalTimer();
  profiler.startGlobalTimer();  // a frame is open already
  uint32_t id = NoTimerId;
  profiler.startTimer(id, "Open");
  profiler.stopGlobalTimer();  // a named timer still runs
  profiler.stopTimer(5);       // no such timer: ignored silently
  uint32_t other = NoTimerId;
  profiler.startTimer(other, "Other");
  profiler.stopTimer(id);  // not the innermost timer
  setDebugHandler(DTAssert, nullptr);
  setBuildProfile(BuildProfile::Game);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0],
            "m_stackDepth == 0 && m_currentTimerId[m_stackDepth] == NoTimerId | Faulty start of the global timer!");
  EXPECT_EQ(messages[1],
            "m_stackDepth == 0 && m_currentTimerId[m_stackDepth] == 0 | Faulty stop of the global timer! "
            "stackDepth: 1, m_currentTimerId[m_stackDepth]: 1, current started timer: Open");
  EXPECT_EQ(messages[2],
            "m_currentTimerId[m_stackDepth] == timerId | Faulty stop of the timer Open, current started timer: Other");
}

}  // namespace
