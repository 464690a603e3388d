// Sorting a browser's list of 20,000 servers by a text key and by an integer
// key, against std::sort of the same values in plain vectors. Each run shows
// both times (list_ms, vector_ms) and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "matchmaking/gamespy/ServerList.h"

namespace gs = orka::matchmaking::gamespy;

namespace {

constexpr int c_records = 20000;

struct Lists {
  gs::ServerList* list = nullptr;
  std::vector<std::string> names;
  std::vector<int> counts;

  Lists() {
    list = gs::ServerList::create("kestalgame2", "kestalgame2", "Kq7mT2", 5, nullptr, 1, nullptr);
    std::mt19937 random(2026);
    for (int i = 0; i < c_records; ++i) {
      gs::ServerRecord* record = gs::ServerList::addServer(list, static_cast<uint32_t>(i), 23000, gs::GQueryStatus);
      names.push_back("Server " + std::to_string(random() % 1000000));
      counts.push_back(static_cast<int>(random() % 2000001) - 1000000);
      const std::string count = std::to_string(counts.back());
      gs::ServerRecord::setKey(record, "hostname", 8, names.back().data(), names.back().size());
      gs::ServerRecord::setKey(record, "numplayers", 10, count.data(), count.size());
    }
  }
  ~Lists() { gs::ServerList::destroy(list); }
};

template <typename T>
double timeVectorSort(std::vector<T> values, std::mt19937& random) {
  std::shuffle(values.begin(), values.end(), random);
  const auto start = std::chrono::steady_clock::now();
  std::sort(values.begin(), values.end());
  benchmark::DoNotOptimize(values.data());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void sortBench(benchmark::State& state, const char* key, gs::GCompareMode mode) {
  static Lists lists;
  std::mt19937 random(7);
  double listSeconds = 0;
  double vectorSeconds = 0;
  for (auto _ : state) {
    std::shuffle(lists.list->servers.begin(), lists.list->servers.end(), random);
    const auto start = std::chrono::steady_clock::now();
    gs::ServerList::sort(lists.list, 1, key, mode);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    listSeconds += seconds;
    vectorSeconds += mode == gs::GCompareInteger ? timeVectorSort(lists.counts, random)
                                                 : timeVectorSort(lists.names, random);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["list_ms"] = listSeconds / runs * 1e3;
  state.counters["vector_ms"] = vectorSeconds / runs * 1e3;
  state.counters["ratio"] = vectorSeconds > 0 ? listSeconds / vectorSeconds : 0;
}

void BM_SortByText(benchmark::State& state) { sortBench(state, "hostname", gs::GCompareText); }
void BM_SortByInteger(benchmark::State& state) { sortBench(state, "numplayers", gs::GCompareInteger); }

}  // namespace

BENCHMARK(BM_SortByText)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByInteger)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
