// A dedicated server's frame step (limiter, menu frame, input steps, text
// statistics, file services) without a menu and with the server's menu host,
// which reports the server on the LAN through the built host plug-in, so each
// of its frames also polls the LAN query port. The clock is a counter, so the
// limiter never waits; no game runs. Prints both frame rates, their ratio and
// what the menu host adds to the process's resident memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "app/ServerMenu.h"
#include "app/Setup.h"
#include "bench/common/RatioReport.h"
#include "matchmaking/PluginFolder.h"
#include "tests/common/BuildPaths.h"

namespace {

using namespace orka;

double g_now = 0.0;

long residentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

ks::Setup* g_setup = nullptr;
std::unique_ptr<ks::IKsMenu> g_serverMenu;

void runFrames(benchmark::State& state, bool withMenu) {
  ks::Setup& setup = *g_setup;
  if (withMenu) setup.menu = std::move(g_serverMenu);
  for (auto _ : state) benchmark::DoNotOptimize(setup.frame());
  if (withMenu) g_serverMenu = std::move(setup.menu);
  state.SetItemsProcessed(state.iterations());
}

void BM_DedicatedFrame_NoMenu(benchmark::State& state) { runFrames(state, false); }
void BM_DedicatedFrame_MenuHost(benchmark::State& state) { runFrames(state, true); }
BENCHMARK(BM_DedicatedFrame_NoMenu);
BENCHMARK(BM_DedicatedFrame_MenuHost);

}  // namespace

int main(int argc, char** argv) {
  ks::Setup setup;
  setup.dedicated = true;
  setup.displayActive = false;
  setup.lockFps = 1.0e6f;
  setup.frameClock = [] { return g_now += 0.0001; };
  setup.frameSleep = [](int32_t) {};
  g_setup = &setup;

  // The plug-ins the program would load: the build's, beside the program.
  matchmaking::setInstallationFolder(ORKA_BUILD_DIR + "/app");
  const long before = residentKilobytes();
  g_serverMenu = std::make_unique<ks::ServerMenu>(setup);
  g_serverMenu->startHosting("127.0.0.1", 14567, false);
  const long after = residentKilobytes();
  std::printf("menu host with LAN reporting: %ld KB of resident memory\n", after - before);

  bench::runAndPrintRatio(argc, argv, "MenuHost", "frame with the menu host", "NoMenu", "frame without a menu",
                          bench::itemsPerSecond("frames/s"));
  g_serverMenu.reset();
  matchmaking::setInstallationFolder("");
  return 0;
}
