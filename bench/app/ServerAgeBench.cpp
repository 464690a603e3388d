// The dedicated server on the sample level with its 16 bots, its frame time
// at minute 1 and at minute 30 of play, side by side: 1,800 frames each at
// the server's 30 frames a second, in real time (the game's steps follow the
// clock), so a run takes 32 minutes and more. A frame's time is its work:
// from the moment the frame's wait ends to its return. Spent objects that are
// never freed, lists that only grow, show as a later frame costing more.
// Prints both means, their ratio, and the server's objects at each measure.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "app/Setup.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPlayer.h"
#include "bench/common/SampleModCopy.h"

namespace {

using namespace orka;

constexpr int c_frames = 1800;
constexpr int c_bots = 16;
constexpr int c_framesAMinute = 30 * 60;
constexpr int c_lateMinute = 30;
constexpr auto c_maxStartTime = std::chrono::minutes(20);

ks::Setup* g_setup = nullptr;
long g_played = 0;  // frames since the bots were in
// The mean frame and the objects at each minute measured.
std::map<int64_t, std::pair<double, int>> g_measured;

double wallNow() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

int botsIn() {
  int bots = 0;
  if (tes2::world::g_playerManager)
    for (tes2::world::IPlayer* player : tes2::world::g_playerManager->getPlayerList()) bots += player->isBot() ? 1 : 0;
  return bots;
}

int objectsIn() {
  return tes2::world::g_objectManager ? int(tes2::world::g_objectManager->getAllObjects().size()) : 0;
}

// The frames from the start of the minute given: the play up to it is not
// timed. One run of the benchmarks plays both minutes in turn (the library
// runs its benchmarks once a process).
void serverFrames(benchmark::State& state) {
  const int64_t minute = state.range(0);
  while (g_played < minute * c_framesAMinute) {
    g_setup->frame();
    ++g_played;
  }
  double worked = 0.0;
  for (auto _ : state) {
    g_setup->frame();
    ++g_played;
    const double work = wallNow() - g_setup->lastFrameTime;
    worked += work;
    state.SetIterationTime(work);
  }
  g_measured[minute] = {worked / double(state.iterations()), objectsIn()};
  state.counters["objects"] = objectsIn();
}
BENCHMARK(serverFrames)
    ->Name("BM_ServerFrameAtMinute")
    ->Arg(1)
    ->Arg(c_lateMinute)
    ->Iterations(c_frames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  // One round for the whole run: no round end, no level change; on a port
  // of its own beside a server on the default one.
  const fs::path folder = bench::enterSampleModCopy(
      "server-age-bench", "Settings/ServerSettings.con",
      "game.serverGameStartDelay 1\ngame.serverGameRoundStartDelay 1\ngame.serverGameTime 0\n"
      "game.serverIP \"127.0.0.1\"\ngame.serverPort 14582\n");
  if (folder.empty()) return 1;
  benchmark::Initialize(&argc, argv);

  ks::Setup setup;
  setup.lockFps = 30.0f;
  setup.frameClock = wallNow;
  setup.frameSleep = [](int32_t) {};
  g_setup = &setup;
  const double started = wallNow();
  bool done = false;
  setup.frameStep = [&] {
    if (done) return false;
    const bool running = setup.frame();
    const bool ready = tes2::world::g_game && tes2::world::g_game->getGameStatus() == tes2::world::GSPlaying &&
                       botsIn() >= c_bots;
    if (ready) {
      benchmark::RunSpecifiedBenchmarks();
      done = true;
      return false;
    }
    if (wallNow() - started > std::chrono::duration<double>(c_maxStartTime).count()) {
      std::fprintf(stderr, "the level did not run with its bots in time\n");
      done = true;
      return false;
    }
    return running;
  };
  setup.run("+game Kestal +dedicated 1");
  fs::current_path("/");
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  const auto early = g_measured.find(1), late = g_measured.find(c_lateMinute);
  if (early == g_measured.end() || late == g_measured.end()) return 1;
  std::printf("frame with %d bots at minute 1: %.3f ms (%d objects); at minute %d: %.3f ms (%d objects); ratio %.2f\n",
              c_bots, early->second.first * 1000.0, early->second.second, c_lateMinute, late->second.first * 1000.0,
              late->second.second, late->second.first / early->second.first);
  return 0;
}
