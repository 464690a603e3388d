// The texture converter against plain memory copies of the same byte counts:
// a 1024x1024 RGB 888 level widened to ARGB 8888, and a 1024x1024 DXT1 level
// decoded to ARGB 8888. Prints each rate and its ratio to the copy.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/common/RatioReport.h"
#include "engine/rend/TextureConverter.h"

using namespace orka::tes2;

namespace {

constexpr uint32_t c_size = 1024;

std::vector<uint8_t> randomBytes(size_t n) {
  std::mt19937 rng(1);
  std::vector<uint8_t> out(n);
  for (auto& b : out) b = uint8_t(rng());
  return out;
}

void runConversion(benchmark::State& state, TextureFormat from, uint32_t sourceBits) {
  std::vector<uint8_t> source = randomBytes(size_t(c_size) * c_size * sourceBits / 8);
  std::vector<uint8_t> destination(size_t(c_size) * c_size * 4);
  TextureConverter converter;
  TextureConversion c;
  c.width = c.height = c_size;
  c.sourceFormat = from, c.sourcePitch = int32_t(c_size * sourceBits / 8), c.source = source.data();
  c.destinationFormat = TF_ARGB_8888, c.destinationPitch = int32_t(c_size * 4), c.destination = destination.data();
  for (auto _ : state) {
    if (!converter.convert(c)) state.SkipWithError("conversion refused");
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(destination.size()));
}

void runCopy(benchmark::State& state) {
  std::vector<uint8_t> source = randomBytes(size_t(c_size) * c_size * 4);
  std::vector<uint8_t> destination(source.size());
  for (auto _ : state) {
    std::memcpy(destination.data(), source.data(), source.size());
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(destination.size()));
}

void BM_ConvertRgb888ToArgb8888(benchmark::State& state) { runConversion(state, TF_RGB_888, 24); }
void BM_DecodeDxt1ToArgb8888(benchmark::State& state) { runConversion(state, TF_S3TC1, 4); }
void BM_MemcpyLevel(benchmark::State& state) { runCopy(state); }

BENCHMARK(BM_ConvertRgb888ToArgb8888);
BENCHMARK(BM_DecodeDxt1ToArgb8888);
BENCHMARK(BM_MemcpyLevel);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orka::bench::RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double copy = reporter.rates["BM_MemcpyLevel"];
  for (const char* name : {"BM_ConvertRgb888ToArgb8888", "BM_DecodeDxt1ToArgb8888"}) {
    double rate = reporter.rates[name];
    if (rate > 0 && copy > 0)
      std::printf("%s: %.1f MB/s, memcpy: %.1f MB/s, ratio %.3f\n", name, rate / 1e6, copy / 1e6, rate / copy);
  }
  benchmark::Shutdown();
  return 0;
}
