// Starting and stopping a timer against the two counter reads it needs, and a
// lexicon lookup against a plain hash map lookup of the same keys.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Lexicon.h"
#include "engine/core/Profiler.h"
#include "platform/sys/Time.h"

using namespace orka::tes2;

static void BM_CounterReadsOnly(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(orka::platform::queryCounter());
    benchmark::DoNotOptimize(orka::platform::queryCounter());
  }
}
BENCHMARK(BM_CounterReadsOnly);

static void BM_TimerStartStop(benchmark::State& state) {
  Profiler profiler;
  profiler.enable(true);
  profiler.startGlobalTimer();
  uint32_t cell = NoTimerId;
  for (auto _ : state) {
    profiler.startTimer(cell, "Bench");
    profiler.stopTimer(cell);
  }
  profiler.stopGlobalTimer();
}
BENCHMARK(BM_TimerStartStop);

namespace {
std::vector<uint8_t> lexiconFile(int rows) {
  std::vector<uint8_t> out;
  auto put32 = [&](int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  };
  auto putCell = [&](const std::string& text) {
    for (char c : text) out.push_back(static_cast<uint8_t>(c)), out.push_back(0);
    out.push_back(0), out.push_back(0);
  };
  put32(rows + 1);
  put32(2);
  putCell("Key");
  putCell("English");
  int32_t keys = 0, texts = 0;
  for (int r = 0; r < rows; ++r) {
    std::string key = "key_" + std::to_string(r), text = "text " + std::to_string(r);
    putCell(key);
    putCell(text);
    keys += static_cast<int32_t>(key.size() + 1);
    texts += static_cast<int32_t>(2 * (text.size() + 1));
  }
  put32(keys);
  put32(texts);
  return out;
}
}  // namespace

static void BM_LexiconLookup(benchmark::State& state) {
  auto* lexicon = new Lexicon();
  lexicon->loadFromMemory(lexiconFile(5000), "English");
  std::u16string out;
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lexicon->lookupWide("KEY_" + std::to_string(i++ % 5000), out));
  }
  lexicon->release();
}
BENCHMARK(BM_LexiconLookup);

static void BM_HashMapLookup(benchmark::State& state) {
  std::unordered_map<std::string, std::u16string> map;
  for (int r = 0; r < 5000; ++r) map["key_" + std::to_string(r)] = u"text";
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.find("key_" + std::to_string(i++ % 5000)));
  }
}
BENCHMARK(BM_HashMapLookup);

BENCHMARK_MAIN();
