// An idle remote console's step, as a dedicated server makes it each frame
// with nobody connected: asking the listener for a connection (one accept
// that finds none) against the step after a frame's sleep on the listener
// that saw nobody come, which asks nothing. The sleep itself (the frame's,
// taken anyway) is outside the timing.
#include <benchmark/benchmark.h>

#include "engine/net/RemoteConsoleServer.h"

namespace {

using orka::tes2::net::RemoteConsoleServer;

void BM_IdleStepAskingTheListener(benchmark::State& state) {
  RemoteConsoleServer server("127.0.0.1", 0, "bench", "bench-password");
  if (!server.step()) {
    state.SkipWithError("the listener did not open");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(server.step());
}
BENCHMARK(BM_IdleStepAskingTheListener);

void BM_IdleStepAfterTheFramesSleep(benchmark::State& state) {
  RemoteConsoleServer server("127.0.0.1", 0, "bench", "bench-password");
  if (!server.step()) {
    state.SkipWithError("the listener did not open");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    server.sleepUntilConnection(1);
    state.ResumeTiming();
    benchmark::DoNotOptimize(server.step());
  }
}
// Each iteration sleeps its millisecond untimed: a fixed count keeps the run short.
BENCHMARK(BM_IdleStepAfterTheFramesSleep)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
