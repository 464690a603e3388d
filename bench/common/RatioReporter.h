#pragma once
// A console reporter that remembers the items-per-second rate of the run
// named "Raw..." and of the other one, so that a bench can print the ratio.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace orka::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto it = run.counters.find("items_per_second");
      if (it == run.counters.end()) continue;
      (run.benchmark_name().find("Raw") != std::string::npos ? raw : measured) = it->second.value;
    }
  }
  double measured = 0;
  double raw = 0;
};

}  // namespace orka::bench
