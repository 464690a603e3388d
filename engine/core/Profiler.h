#pragma once
// Wall-clock profiling in a tree of named timers below one global timer that
// brackets a frame, with per-frame statistics, the CPU times of the process and
// of registered threads, on-screen graphs of chosen timers, and text reports.
// Every operation runs on the main thread; nothing is locked.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Hook.h"
#include "platform/sys/ProcessInfo.h"

namespace orka::tes2 {

class Graph;

// Where a profiler takes its times from. The system clock reads the
// high-resolution counter and the operating system's CPU times (100-ns units).
// Threads are named by their kernel id (platform::callingKernelThread).
class IProfilerClock {
 public:
  virtual ~IProfilerClock() = default;
  virtual uint64_t counter() = 0;
  virtual uint64_t frequency() = 0;
  virtual bool processTimes(uint64_t& kernel, uint64_t& user) = 0;
  virtual bool threadTimes(platform::KernelThreadHandle thread, uint64_t& kernel, uint64_t& user) = 0;
  virtual bool threadStillRunning(platform::KernelThreadHandle thread) = 0;
};
IProfilerClock& systemProfilerClock();

constexpr uint32_t NoTimerId = 512;

// Statistics of one timer under one parent. A window is 30 consecutive runs:
// the reports take the typical shortest and longest run from the window sums.
struct TimerNode {
  explicit TimerNode(uint32_t timerId);
  ~TimerNode();
  TimerNode(const TimerNode&) = delete;
  TimerNode& operator=(const TimerNode&) = delete;

  void endRun(uint64_t ticks);  // run statistics without the window test
  void closeWindowIfDue();
  void clearStatistics();
  uint64_t windowMin() const;
  uint64_t windowMax() const;

  uint64_t start = 0;
  uint64_t total = 0;
  uint64_t min = 100000000000ull;
  uint64_t max = 0;
  uint64_t maxSum = 0;
  uint64_t minSum = 0;
  uint32_t count = 0;
  uint32_t id;
  Graph* graph = nullptr;  // owned
  float graphScale = 10.0f;
  std::array<std::unique_ptr<TimerNode>, 256> children;
};

struct TimerInfo {
  enum : uint8_t { Enabled = 1, VTune = 2 };
  std::string name;
  uint8_t flags = Enabled;
};

struct ThreadInfo {
  uint32_t threadId = 0;
  std::string name;
  uint64_t kernelStart = 0, userStart = 0;
  uint64_t kernelSum = 0, userSum = 0;
  uint64_t kernelMin = 0, userMin = 0;
  uint64_t kernelMax = 0, userMax = 0;
};

class Profiler {
 public:
  static constexpr uint32_t MaxTimers = 256;
  static constexpr uint32_t MaxDepth = 16;

  explicit Profiler(IProfilerClock* clock = nullptr);
  ~Profiler();
  Profiler(const Profiler&) = delete;
  Profiler& operator=(const Profiler&) = delete;

  // Replaces the clock (null: the system clock).
  void setClock(IProfilerClock* clock);

  // On: requests profiling from the next frame start and clears the
  // statistics. Off: stops at once and empties the timer stack.
  void enable(bool on);
  bool isEnabled() const { return m_enabled; }
  void enableVTune(bool on) { m_vtune = on; }
  bool isVTuneEnabled() const { return m_vtune; }

  void reset();
  void startGlobalTimer();
  void stopGlobalTimer();
  // Starts the named timer under the innermost running one; a cell holding
  // NoTimerId receives the timer's id.
  void startTimer(uint32_t& idCell, const std::string& name);
  // Stops the innermost running timer.
  void stopTimer(uint32_t id);

  void enableTimer(uint32_t id);
  void disableTimer(uint32_t id);
  void enableVTuneForTimer(uint32_t id);
  void disableVTuneForTimer(uint32_t id);
  // The first timer whose name begins with the text, case ignored.
  void enableTimerFromName(const std::string& text);
  void disableTimerFromName(const std::string& text);
  void enableVTuneForTimerFromName(const std::string& text);
  void disableVTuneForTimerFromName(const std::string& text);
  void enableAllTimers();
  void disableAllTimers();

  void enableGraphForTimer(uint32_t id, float scale, float red, float green, float blue);
  void disableGraphForTimer(uint32_t id);
  // Draws every graph of every profiler.
  static void updateGraphs();

  std::string listTimers() const;
  std::string report(float threshold, int depth, bool perFrame) const;
  std::string reportPerTimer() const;
  // Writes both reports to the next free "Profile%02d.txt", or to the named
  // file; returns what writing the file returned.
  bool reportFile(float threshold, int depth, bool perFrame) const;
  bool reportFile(const std::string& fileName, float threshold, int depth, bool perFrame) const;

  // Adds or replaces a thread; nothing happens when its times cannot be read.
  void registerThread(platform::KernelThreadHandle thread, uint32_t threadId, const std::string& name);
  void unregisterThread(platform::KernelThreadHandle thread);

  // Read access for reports, tests and tools.
  const TimerNode& globalTimer() const { return m_global; }
  const TimerInfo& timerInfo(uint32_t id) const { return m_timers[id]; }
  uint32_t numTimers() const { return m_numTimers; }
  uint32_t stackDepth() const { return m_stackDepth; }
  uint32_t frameCount() const { return m_frameCount; }
  const std::map<uint32_t, ThreadInfo>& threads() const { return m_threads; }
  const ThreadInfo& processTimes() const { return m_process; }
  // The first node of the timer in a depth-first walk (the global timer for 0).
  const TimerNode* findNode(uint32_t id) const;

 private:
  void emptyStack();
  void setFlag(uint32_t id, uint8_t flag, bool on);
  int findTimerFromName(const std::string& text) const;
  const std::string& timerName(uint32_t id) const;
  double ms(uint64_t ticks) const;
  double listLevel(std::string& out, const TimerNode& node, const std::string& prefix,
                   uint32_t depth, float threshold, double scale, char unit) const;

  TimerNode m_global{0};
  std::array<TimerInfo, MaxTimers> m_timers;
  std::array<TimerNode*, MaxDepth> m_nodeStack{};
  std::array<uint32_t, MaxDepth> m_currentTimerId{};
  uint32_t m_stackDepth = 0;
  uint32_t m_frameCount = 0;
  bool m_enabled = false;
  bool m_enableRequest = false;
  bool m_vtune = false;
  uint32_t m_numTimers = 1;
  ThreadInfo m_process;
  std::map<uint32_t, ThreadInfo> m_threads;
  IProfilerClock* m_clock;
};

// How report files are found and written. The io library installs the file
// manager's `exists` and `writeFile`; until then plain files relative to the
// working folder are used.
struct ProfilerFileAccess {
  bool (*exists)(const std::string& path);
  bool (*writeFile)(const std::string& path, const void* bytes, uint32_t length, bool overwrite);
};
void setProfilerFileAccess(const ProfilerFileAccess& access);

// The global profiler: created by the core module's start-up, null before and
// after.
extern Hook<Profiler*> g_profiler;

// Creates the global profiler (switched off) and registers the calling thread
// as "MainThread" under the handle that always names the calling thread, so
// the thread that marks the frames is the one reported. Does nothing when it
// exists already.
void createGlobalProfiler();
// Destroys the global profiler and clears the pointer; nothing when there is none.
void destroyGlobalProfiler();

// The console profiler that the ConsoleProfiler commands drive; lives for the
// whole run.
Profiler& getConsoleProfiler();

// Times a block against the global profiler while it is enabled.
class ProfilerScope {
 public:
  ProfilerScope(uint32_t* idCell, const char* name);
  ~ProfilerScope();
  ProfilerScope(const ProfilerScope&) = delete;
  ProfilerScope& operator=(const ProfilerScope&) = delete;

 private:
  uint32_t* m_idCell;
};

}  // namespace orka::tes2
