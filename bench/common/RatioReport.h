#pragma once
// Benchmarks that set their engine against a plain baseline in the same run:
// the reporter remembers the throughput of the benchmark whose name holds the
// subject key and of the one whose name holds the baseline key, and prints
// both with their ratio at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace orka::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter(std::string subjectKey, std::string baselineKey, std::string counter = "bytes_per_second")
      : m_subjectKey(std::move(subjectKey)), m_baselineKey(std::move(baselineKey)), m_counter(std::move(counter)) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto it = run.counters.find(m_counter);
      if (it == run.counters.end()) continue;
      if (run.benchmark_name().find(m_subjectKey) != std::string::npos) subject = it->second.value;
      if (run.benchmark_name().find(m_baselineKey) != std::string::npos) baseline = it->second.value;
    }
  }
  double subject = 0;
  double baseline = 0;

 private:
  std::string m_subjectKey, m_baselineKey, m_counter;
};

// Remembers one counter of every run by benchmark name, for benchmarks that
// set several subjects against baselines.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  explicit RateReporter(std::string counter = "bytes_per_second") : m_counter(std::move(counter)) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto it = run.counters.find(m_counter);
      if (it != run.counters.end()) rates[run.benchmark_name()] = it->second.value;
    }
  }
  std::map<std::string, double> rates;

 private:
  std::string m_counter;
};

// What a rate is counted in: bytes printed as MB/s by default, or items
// (set with SetItemsProcessed) printed whole under their own name.
struct RateUnit {
  const char* counter = "bytes_per_second";
  double scale = 1e6;
  const char* name = "MB/s";
};
inline constexpr RateUnit itemsPerSecond(const char* name) { return {"items_per_second", 1.0, name}; }

// Runs the benchmarks and prints both rates and their ratio.
inline void runAndPrintRatio(int argc, char** argv, const char* subjectKey, const char* subjectLabel,
                             const char* baselineKey, const char* baselineLabel, RateUnit unit = {}) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(subjectKey, baselineKey, unit.counter);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const int digits = unit.scale > 1 ? 1 : 0;
  if (reporter.subject > 0 && reporter.baseline > 0)
    std::printf("%s: %.*f %s, %s: %.*f %s, ratio %.3f\n", subjectLabel, digits, reporter.subject / unit.scale,
                unit.name, baselineLabel, digits, reporter.baseline / unit.scale, unit.name,
                reporter.subject / reporter.baseline);
  benchmark::Shutdown();
}

}  // namespace orka::bench
