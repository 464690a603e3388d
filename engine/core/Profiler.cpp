#include "engine/core/Profiler.h"

#include <algorithm>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Graph.h"
#include "engine/core/StringUtil.h"

namespace orka::tes2 {

Hook<Profiler*> g_profiler{"g_profiler"};

// Launcher-profile assertion with the expression text as the profiler states it.
#define PROFILER_ASSERT(ok, expression, message)                                   \
  do {                                                                             \
    if (isLauncherProfile() && !(ok))                                              \
      DebugMessage(DTAssert, __FILE__, __LINE__, expression).stream() << message;  \
  } while (0)

namespace {

constexpr uint64_t c_firstWindowMin = 100000000000ull;
constexpr uint64_t c_laterWindowMin = 10000000ull;
constexpr uint64_t c_kernelMinReset = 1000000000000000000ull;   // 10^18
constexpr uint64_t c_userMinReset = 10000000000000000000ull;    // 10^19
constexpr uint64_t c_threadMinRegister = 10000000000ull;        // 10^10
constexpr uint32_t c_windowRuns = 30;

// Every graph of every profiler, in creation order, for drawing; not owning.
// Never destroyed, so profilers that end at exit can still leave it.
std::vector<Graph*>& graphList() {
  static auto* list = new std::vector<Graph*>();
  return *list;
}

void removeFromGraphList(Graph* graph) {
  auto& list = graphList();
  list.erase(std::remove(list.begin(), list.end(), graph), list.end());
}

class SystemProfilerClock : public IProfilerClock {
 public:
  // The frequency is read once and shared by every profiler.
  SystemProfilerClock() : m_frequency(static_cast<uint64_t>(platform::counterFrequency())) {}
  uint64_t counter() override { return static_cast<uint64_t>(platform::queryCounter()); }
  uint64_t frequency() override { return m_frequency; }
  bool processTimes(uint64_t& kernel, uint64_t& user) override {
    platform::CpuTimes times;
    if (!platform::processTimes(times)) return false;
    kernel = times.kernel;
    user = times.user;
    return true;
  }
  bool threadTimes(platform::KernelThreadHandle thread, uint64_t& kernel, uint64_t& user) override {
    platform::CpuTimes times;
    if (!platform::kernelThreadTimes(thread, times)) return false;
    kernel = times.kernel;
    user = times.user;
    return true;
  }
  bool threadStillRunning(platform::KernelThreadHandle thread) override {
    uint32_t code = 0;
    return platform::kernelThreadExitCode(thread, code) && code == platform::c_threadStillActive;
  }

 private:
  uint64_t m_frequency;
};

void resetCpuStatistics(ThreadInfo& info) {
  info.kernelSum = info.userSum = 0;
  info.kernelMax = info.userMax = 0;
  info.kernelMin = c_kernelMinReset;
  info.userMin = c_userMinReset;
}

void addCpuFrame(ThreadInfo& info, uint64_t kernel, uint64_t user) {
  uint64_t kd = kernel - info.kernelStart;
  uint64_t ud = user - info.userStart;
  info.kernelSum += kd;
  info.userSum += ud;
  info.kernelMin = std::min(info.kernelMin, kd);
  info.userMin = std::min(info.userMin, ud);
  info.kernelMax = std::max(info.kernelMax, kd);
  info.userMax = std::max(info.userMax, ud);
}

const TimerNode* findDepthFirst(const TimerNode& node, uint32_t id) {
  for (const auto& child : node.children) {
    if (!child) continue;
    if (child->id == id) return child.get();
    if (const TimerNode* found = findDepthFirst(*child, id)) return found;
  }
  return nullptr;
}

void clearTree(TimerNode& node) {
  node.clearStatistics();
  for (auto& child : node.children)
    if (child) clearTree(*child);
}

}  // namespace

IProfilerClock& systemProfilerClock() {
  static SystemProfilerClock clock;
  return clock;
}

// ---- TimerNode ----

TimerNode::TimerNode(uint32_t timerId) : id(timerId) {}

TimerNode::~TimerNode() {
  // The graph leaves the drawing list with its node, so nothing draws a freed graph.
  if (graph) {
    removeFromGraphList(graph);
    delete graph;
  }
}

void TimerNode::endRun(uint64_t ticks) {
  total += ticks;
  start = 0;
  max = std::max(max, ticks);
  min = std::min(min, ticks);
}

void TimerNode::closeWindowIfDue() {
  if (count % c_windowRuns != 0) return;
  maxSum += max;
  minSum += min;
  min = c_laterWindowMin;
  max = 0;
}

void TimerNode::clearStatistics() {
  total = count = 0;
  maxSum = minSum = max = 0;
  min = c_firstWindowMin;
}

uint64_t TimerNode::windowMin() const {
  return count >= c_windowRuns ? minSum / (count / c_windowRuns) : min;
}

uint64_t TimerNode::windowMax() const {
  return count >= c_windowRuns ? maxSum / (count / c_windowRuns) : max;
}

// ---- Profiler ----

Profiler::Profiler(IProfilerClock* clock) : m_clock(clock ? clock : &systemProfilerClock()) {
  m_timers[0].name = "GlobalTimer";
  m_nodeStack[0] = &m_global;
  m_currentTimerId.fill(NoTimerId);
}

Profiler::~Profiler() = default;

void Profiler::setClock(IProfilerClock* clock) { m_clock = clock ? clock : &systemProfilerClock(); }

void Profiler::emptyStack() {
  m_stackDepth = 0;
  m_currentTimerId.fill(NoTimerId);
}

void Profiler::enable(bool on) {
  m_enableRequest = on;
  if (on) {
    reset();
  } else {
    m_enabled = false;
    emptyStack();
  }
}

void Profiler::reset() {
  clearTree(m_global);
  m_frameCount = 0;
  resetCpuStatistics(m_process);
  for (auto it = m_threads.begin(); it != m_threads.end();) {
    if (m_clock->threadStillRunning(it->first)) {
      resetCpuStatistics(it->second);
      ++it;
    } else {
      it = m_threads.erase(it);
    }
  }
}

void Profiler::startGlobalTimer() {
  if (m_enableRequest != m_enabled && m_enableRequest) reset();
  m_enabled = m_enableRequest;
  if (!m_enabled) return;
  PROFILER_ASSERT(m_stackDepth == 0 && m_currentTimerId[m_stackDepth] == NoTimerId,
                  "m_stackDepth == 0 && m_currentTimerId[m_stackDepth] == NoTimerId",
                  "Faulty start of the global timer!");
  m_currentTimerId[m_stackDepth] = 0;
  m_global.start = m_clock->counter();
  m_global.count += 1;
  m_clock->processTimes(m_process.kernelStart, m_process.userStart);
  for (auto& [handle, info] : m_threads) m_clock->threadTimes(handle, info.kernelStart, info.userStart);
}

void Profiler::stopGlobalTimer() {
  if (!m_enabled) return;
  PROFILER_ASSERT(m_stackDepth == 0 && m_currentTimerId[m_stackDepth] == 0,
                  "m_stackDepth == 0 && m_currentTimerId[m_stackDepth] == 0",
                  "Faulty stop of the global timer! stackDepth: "
                  << m_stackDepth << ", m_currentTimerId[m_stackDepth]: " << m_currentTimerId[m_stackDepth]
                  << ", current started timer: " << timerName(m_currentTimerId[m_stackDepth]));
  m_currentTimerId[m_stackDepth] = NoTimerId;
  m_global.endRun(m_clock->counter() - m_global.start);
  m_global.closeWindowIfDue();
  m_frameCount += 1;
  uint64_t kernel = 0, user = 0;
  for (auto& [handle, info] : m_threads)
    if (m_clock->threadTimes(handle, kernel, user)) addCpuFrame(info, kernel, user);
  if (m_clock->processTimes(kernel, user)) addCpuFrame(m_process, kernel, user);
}

void Profiler::startTimer(uint32_t& idCell, const std::string& name) {
  if (idCell == NoTimerId) {
    uint32_t found = NoTimerId;
    for (uint32_t id = 0; id < m_numTimers; ++id)
      if (m_timers[id].name == name) found = id;
    if (found == NoTimerId) {
      // Every id is taken: the new name gets none and is not measured.
      if (m_numTimers >= MaxTimers) {
        PROFILER_ASSERT(m_numTimers < MaxTimers, "m_numTimers < MaxTimers", "Too many timers: " << m_numTimers);
        return;
      }
      found = m_numTimers++;
      PROFILER_ASSERT(m_numTimers < MaxTimers, "m_numTimers < MaxTimers", "Too many timers: " << m_numTimers);
    }
    idCell = found;
  }
  uint32_t id = idCell;
  if (id >= m_numTimers) return;
  TimerNode* parent = m_nodeStack[m_stackDepth];
  auto& slot = parent->children[id];
  if (!slot) {
    slot = std::make_unique<TimerNode>(id);
    m_timers[id].name = name;
  }
  if (!(m_timers[id].flags & TimerInfo::Enabled)) return;
  // The stack keeps its last entry free: 15 named timers at most.
  if (m_stackDepth + 1 >= MaxDepth) {
    PROFILER_ASSERT(false, "m_stackDepth < MaxDepth", "Too deep stack: timer " << name);
    return;
  }
  TimerNode* node = slot.get();
  node->start = m_clock->counter();
  node->count += 1;
  m_stackDepth += 1;
  m_nodeStack[m_stackDepth] = node;
  PROFILER_ASSERT(m_currentTimerId[m_stackDepth] == NoTimerId,
                  "m_currentTimerId[m_stackDepth] == NoTimerId", "Faulty start of the timer " << name);
  m_currentTimerId[m_stackDepth] = id;
}

void Profiler::stopTimer(uint32_t id) {
  if (id >= m_numTimers || !(m_timers[id].flags & TimerInfo::Enabled)) return;
  PROFILER_ASSERT(m_currentTimerId[m_stackDepth] == id, "m_currentTimerId[m_stackDepth] == timerId",
              "Faulty stop of the timer " << timerName(id) << ", current started timer: "
                                          << timerName(m_currentTimerId[m_stackDepth]));
  // No named timer runs: the global timer is not stopped here.
  if (m_stackDepth == 0) return;
  TimerNode* node = m_nodeStack[m_stackDepth];
  m_currentTimerId[m_stackDepth] = NoTimerId;
  uint64_t ticks = m_clock->counter() - node->start;
  node->endRun(ticks);
  if (node->graph) {
    double freq = static_cast<double>(m_clock->frequency());
    float value = freq > 0 ? static_cast<float>(static_cast<double>(ticks) * 1000.0 / freq) * node->graphScale
                           : 0.0f;
    node->graph->addSample(value);
  }
  node->closeWindowIfDue();
  m_stackDepth -= 1;
}

void Profiler::setFlag(uint32_t id, uint8_t flag, bool on) {
  if (id >= m_numTimers) return;
  if (on)
    m_timers[id].flags |= flag;
  else
    m_timers[id].flags &= static_cast<uint8_t>(~flag);
}

void Profiler::enableTimer(uint32_t id) { setFlag(id, TimerInfo::Enabled, true); }
void Profiler::disableTimer(uint32_t id) { setFlag(id, TimerInfo::Enabled, false); }
void Profiler::enableVTuneForTimer(uint32_t id) { setFlag(id, TimerInfo::VTune, true); }
void Profiler::disableVTuneForTimer(uint32_t id) { setFlag(id, TimerInfo::VTune, false); }

int Profiler::findTimerFromName(const std::string& text) const {
  for (uint32_t id = 0; id < m_numTimers; ++id)
    if (startsWithNoCase(m_timers[id].name, text, text.size())) return static_cast<int>(id);
  return -1;
}

void Profiler::enableTimerFromName(const std::string& text) {
  if (int id = findTimerFromName(text); id >= 0) enableTimer(static_cast<uint32_t>(id));
}
void Profiler::disableTimerFromName(const std::string& text) {
  if (int id = findTimerFromName(text); id >= 0) disableTimer(static_cast<uint32_t>(id));
}
void Profiler::enableVTuneForTimerFromName(const std::string& text) {
  if (int id = findTimerFromName(text); id >= 0) enableVTuneForTimer(static_cast<uint32_t>(id));
}
void Profiler::disableVTuneForTimerFromName(const std::string& text) {
  if (int id = findTimerFromName(text); id >= 0) disableVTuneForTimer(static_cast<uint32_t>(id));
}

void Profiler::enableAllTimers() {
  for (auto& info : m_timers) info.flags |= TimerInfo::Enabled;
}

void Profiler::disableAllTimers() {
  for (auto& info : m_timers) info.flags &= static_cast<uint8_t>(~TimerInfo::Enabled);
}

const TimerNode* Profiler::findNode(uint32_t id) const {
  if (id == m_global.id) return &m_global;
  return findDepthFirst(m_global, id);
}

void Profiler::enableGraphForTimer(uint32_t id, float scale, float red, float green, float blue) {
  if (id >= m_numTimers) return;
  TimerNode* node = const_cast<TimerNode*>(findNode(id));
  if (!node || node->graph) return;
  auto toByte = [](float component) {
    return static_cast<uint32_t>(std::clamp(component, 0.0f, 1.0f) * 255.0f);
  };
  uint32_t color = 0xff000000u | toByte(red) << 16 | toByte(green) << 8 | toByte(blue);
  Graph* graph = createGraph(200);
  graph->setRect(0, 200, 600, 400);
  graph->setColors(color, color, color);
  graph->setRange(0.0f, 20.0f);
  graph->setShowRange(true);
  node->graphScale = scale;
  graph->addSample(1.0f);
  node->graph = graph;
  graphList().push_back(graph);
}

void Profiler::disableGraphForTimer(uint32_t id) {
  if (id >= m_numTimers) return;
  TimerNode* node = const_cast<TimerNode*>(findNode(id));
  if (!node || !node->graph) return;
  removeFromGraphList(node->graph);
  delete node->graph;
  node->graph = nullptr;
}

void Profiler::updateGraphs() {
  for (Graph* graph : graphList()) graph->render();
}

void Profiler::registerThread(platform::KernelThreadHandle thread, uint32_t threadId, const std::string& name) {
  uint64_t kernel = 0, user = 0;
  if (!m_clock->threadTimes(thread, kernel, user)) return;
  ThreadInfo info;
  info.threadId = threadId;
  info.name = name;
  info.kernelStart = kernel;
  info.userStart = user;
  info.kernelMin = info.userMin = c_threadMinRegister;
  m_threads[thread] = info;
}

void Profiler::unregisterThread(platform::KernelThreadHandle thread) { m_threads.erase(thread); }

const std::string& Profiler::timerName(uint32_t id) const {
  static const std::string none = "<none>";
  return id < MaxTimers ? m_timers[id].name : none;
}

void createGlobalProfiler() {
  if (g_profiler) return;
  g_profiler = new Profiler();
  g_profiler->registerThread(platform::c_callingThreadHandle, platform::callingKernelThread(), "MainThread");
}

void destroyGlobalProfiler() {
  delete g_profiler;
  g_profiler = nullptr;
}

// ---- ProfilerScope ----

ProfilerScope::ProfilerScope(uint32_t* idCell, const char* name) : m_idCell(idCell) {
  if (g_profiler && g_profiler->isEnabled()) g_profiler->startTimer(*m_idCell, name);
}

ProfilerScope::~ProfilerScope() {
  if (g_profiler && g_profiler->isEnabled()) g_profiler->stopTimer(*m_idCell);
}

Profiler& getConsoleProfiler() {
  static Profiler profiler;
  return profiler;
}

}  // namespace orka::tes2
