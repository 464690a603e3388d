#pragma once
// Benchmarks that set their engine against a plain baseline in the same run:
// the reporter remembers the throughput of the benchmark whose name holds the
// subject key and of the one whose name holds the baseline key, and prints
// both with their ratio at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace orka::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter(std::string subjectKey, std::string baselineKey)
      : m_subjectKey(std::move(subjectKey)), m_baselineKey(std::move(baselineKey)) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto it = run.counters.find("bytes_per_second");
      if (it == run.counters.end()) continue;
      if (run.benchmark_name().find(m_subjectKey) != std::string::npos) subject = it->second.value;
      if (run.benchmark_name().find(m_baselineKey) != std::string::npos) baseline = it->second.value;
    }
  }
  double subject = 0;
  double baseline = 0;

 private:
  std::string m_subjectKey, m_baselineKey;
};

// Runs the benchmarks and prints both throughputs and their ratio.
inline void runAndPrintRatio(int argc, char** argv, const char* subjectKey, const char* subjectLabel,
                             const char* baselineKey, const char* baselineLabel) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(subjectKey, baselineKey);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.subject > 0 && reporter.baseline > 0)
    std::printf("%s: %.1f MB/s, %s: %.1f MB/s, ratio %.3f\n", subjectLabel, reporter.subject / 1e6, baselineLabel,
                reporter.baseline / 1e6, reporter.subject / reporter.baseline);
  benchmark::Shutdown();
}

}  // namespace orka::bench
