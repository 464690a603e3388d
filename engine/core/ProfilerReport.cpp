// The profiler's text reports and report files.
#include <cstdarg>
#include <cstdio>
#include <map>
#include <vector>

#include "engine/core/Profiler.h"

namespace orka::tes2 {

namespace {

// printf-style append without a length limit (timer names can be long).
void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void appendf(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n > 0) {
    size_t at = out.size();
    out.resize(at + static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data() + at, static_cast<size_t>(n) + 1, format, args);
    out.resize(at + static_cast<size_t>(n));
  }
  va_end(args);
}

// A quotient that is 0 instead of infinite or undefined when nothing was measured.
double ratio(double a, double b) { return b != 0.0 ? a / b : 0.0; }

const char* c_cpuLine =
    "%-25s %2x: userTime/f = %5.2fms [%5.2f, %5.2f], kernelTime/f = %5.2fms  [%5.2f, %5.2f]\n";

void appendCpuLine(std::string& out, const char* name, uint32_t id, const ThreadInfo& t, uint32_t frames) {
  auto wholeMs = [](uint64_t hundredNs) { return static_cast<double>(hundredNs / 10000); };
  appendf(out, c_cpuLine, name, id, ratio(wholeMs(t.userSum), frames), wholeMs(t.userMin),
          wholeMs(t.userMax), ratio(wholeMs(t.kernelSum), frames), wholeMs(t.kernelMin),
          wholeMs(t.kernelMax));
}

void sumById(const TimerNode& node, std::array<uint64_t, Profiler::MaxTimers>& totals,
             std::array<uint64_t, Profiler::MaxTimers>& counts) {
  for (const auto& child : node.children) {
    if (!child) continue;
    totals[child->id] += child->total;
    counts[child->id] += child->count;
    sumById(*child, totals, counts);
  }
}

bool diskExists(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file) std::fclose(file);
  return file != nullptr;
}

bool diskWriteFile(const std::string& path, const void* bytes, uint32_t length, bool overwrite) {
  if (!overwrite && diskExists(path)) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes, 1, length, file) == length;
  return std::fclose(file) == 0 && ok;
}

ProfilerFileAccess s_fileAccess{diskExists, diskWriteFile};

}  // namespace

void setProfilerFileAccess(const ProfilerFileAccess& access) {
  s_fileAccess = access.exists && access.writeFile ? access : ProfilerFileAccess{diskExists, diskWriteFile};
}

double Profiler::ms(uint64_t ticks) const {
  return ratio(static_cast<double>(ticks) * 1000.0, static_cast<double>(m_clock->frequency()));
}

std::string Profiler::listTimers() const {
  std::string out;
  for (uint32_t id = 0; id < m_numTimers; ++id) {
    const TimerInfo& info = m_timers[id];
    appendf(out, "%-3d %-30s enable(%s), VTune(%s)\n", id, info.name.c_str(),
            info.flags & TimerInfo::Enabled ? "true" : "false",
            info.flags & TimerInfo::VTune ? "true" : "false");
  }
  return out;
}

double Profiler::listLevel(std::string& out, const TimerNode& node, const std::string& prefix,
                           uint32_t depth, float threshold, double scale, char unit) const {
  if (depth == 0) return 0.0;
  // Ordered by total, largest first; of equal totals the highest id wins.
  std::map<uint64_t, const TimerNode*> byTotal;
  for (const auto& child : node.children) {
    if (!child) continue;
    const TimerInfo& info = m_timers[child->id];
    if (!(info.flags & TimerInfo::Enabled) || info.name.empty()) continue;
    byTotal[child->total] = child.get();
  }
  double sum = 0.0;
  for (auto it = byTotal.rbegin(); it != byTotal.rend(); ++it) {
    const TimerNode& child = *it->second;
    double pctParent = ratio(static_cast<double>(child.total) * 100.0, static_cast<double>(node.total));
    double pctGlobal = ratio(static_cast<double>(child.total) * 100.0, static_cast<double>(m_global.total));
    sum += pctParent;
    if (pctGlobal < threshold) continue;
    const char* name = m_timers[child.id].name.c_str();
    appendf(out, "%-3d ", child.id);
    out += prefix;
    appendf(out, "%-35s % 3.4f ms/%c [% 3.4f, % 3.4f] % 3.2f c/%c %3.2f%% (%3.2f%%) \n", name,
            ms(child.total) * scale, unit, ms(child.windowMin()), ms(child.windowMax()),
            child.count * scale, unit, pctParent, pctGlobal);
    double below = listLevel(out, child, prefix + "| ", depth - 1, threshold, scale, unit);
    if (below > 0.0) {
      appendf(out, "%-3d ", child.id);
      out += prefix;
      appendf(out, "%-35s                %3.2f%% (sum)\n", name, below);
    }
  }
  return sum;
}

std::string Profiler::report(float threshold, int depth, bool perFrame) const {
  if (m_global.total == 0) return "No profiling data available\n";
  std::string out;
  double frames = m_frameCount;
  double freq = static_cast<double>(m_clock->frequency());
  double seconds = ratio(static_cast<double>(m_global.total), freq);
  double windowMin = static_cast<double>(m_global.windowMin());
  double windowMax = static_cast<double>(m_global.windowMax());
  double scale = perFrame ? ratio(1.0, frames) : ratio(1.0, seconds);
  char unit = perFrame ? 'f' : 's';
  if (m_frameCount > 0) {
    appendf(out, "Frames:           %u\n", m_frameCount);
    appendf(out, "Seconds:          %g\n", seconds);
    out += "------------------\n";
    appendf(out, "Average fps:      %g\n", ratio(frames, seconds));
    appendf(out, "Min     fps:      %g\n", ratio(freq, windowMax));
    appendf(out, "Max     fps:      %g\n", ratio(freq, windowMin));
    out += "------------------\n";
    appendf(out, "Average ms/frame: %g\n", ratio(seconds * 1000.0, frames));
    appendf(out, "Min     ms/frame: %g\n", ratio(windowMin * 1000.0, freq));
    appendf(out, "Max     ms/frame: %g\n", ratio(windowMax * 1000.0, freq));
    out += "------------------\n";
  }
  // The profiler keeps no value for the process line's number column.
  appendCpuLine(out, "Process", 0, m_process, m_frameCount);
  out += "\n";
  out += "Threads:\n";
  std::vector<uint32_t> printed;
  for (const auto& [handle, info] : m_threads) {
    if (info.name == "UnknownThread") continue;
    appendCpuLine(out, info.name.c_str(), info.threadId, info, m_frameCount);
    printed.push_back(info.threadId);
  }
  for (const auto& [handle, info] : m_threads) {
    if (info.name != "UnknownThread") continue;
    bool seen = false;
    for (uint32_t id : printed) seen = seen || id == info.threadId;
    if (!seen) appendCpuLine(out, info.name.c_str(), info.threadId, info, m_frameCount);
  }
  out += "\n";
  appendf(out, "%-3d %-35s % 3.4f ms/%c, % 3.4f%%\n\n", 0, "Global timer", ms(m_global.total) * scale, unit,
          100.0);
  double sum = listLevel(out, m_global, "", static_cast<uint32_t>(depth), threshold, scale, unit);
  appendf(out, "%-3d %-35s              %3.2f%% (sum)\n", 0, "Global timer", sum);
  return out;
}

std::string Profiler::reportPerTimer() const {
  std::string out;
  double scale = ratio(1.0, m_frameCount);
  appendf(out, "    %-30s % 3.4f ms/f % 3.2f c/f\n", "Global time", ms(m_global.total) * scale,
          m_global.count * scale);
  std::array<uint64_t, MaxTimers> totals{}, counts{};
  sumById(m_global, totals, counts);
  for (uint32_t id = 0; id < MaxTimers; ++id) {
    if (totals[id] == 0) continue;
    appendf(out, "%-3d %-30s % 3.2f c/f % 3.4f ms/f (%2.2f%%)\n", id, m_timers[id].name.c_str(),
            static_cast<double>(counts[id]) * scale, ms(totals[id]) * scale,
            ratio(static_cast<double>(totals[id]), static_cast<double>(m_global.total)) * 100.0);
  }
  return out;
}

bool Profiler::reportFile(float threshold, int depth, bool perFrame) const {
  std::string name;
  for (int n = 1;; ++n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "Profile%02d.txt", n);
    if (!s_fileAccess.exists(buffer)) {
      name = buffer;
      break;
    }
  }
  return reportFile(name, threshold, depth, perFrame);
}

bool Profiler::reportFile(const std::string& fileName, float threshold, int depth, bool perFrame) const {
  std::string text = report(threshold, depth, perFrame) + "\n\n" + reportPerTimer();
  return s_fileAccess.writeFile(fileName, text.data(), static_cast<uint32_t>(text.size()), true);
}

}  // namespace orka::tes2
