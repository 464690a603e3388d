// The dedicated server on the sample level with its 16 bots against the same
// level with bots off (the conquest mode, whose start runs no AI), for 1,800
// frames each at the server's 30 frames a second. A frame's time is its work:
// from the moment the frame's wait ends to its return. Prints both mean frame
// times, their ratio, and the AI's mean time a frame against its budget of a
// fifth of a 1/30 s step. The bots-off run is this program again, run first
// with --no-bots, so each level loads into a process of its own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/Setup.h"
#include "engine/world/IGame.h"
#include "engine/world/IPlayer.h"
#include "game/server/GameServer.h"
#include "bench/common/SampleModCopy.h"

namespace {

using namespace orka;

constexpr int c_frames = 1800;
constexpr int c_bots = 16;
// Frames after the bots are there (or the level runs, without bots) before
// the measure: the start delays and the spawns.
constexpr int c_settleFrames = 600;
constexpr double c_aiBudget = 0.2 / 30.0;
constexpr auto c_maxStartTime = std::chrono::minutes(20);
// The line the bots-off run prints for the first run to read.
constexpr const char* c_meanLine = "mean frame seconds: ";

ks::Setup* g_setup = nullptr;
double g_meanFrame = 0.0;
double g_meanAI = 0.0;

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

ks::GameServer* gameServer() { return dynamic_cast<ks::GameServer*>(static_cast<tes2::world::IGame*>(tes2::world::g_game)); }

int botsIn() {
  int bots = 0;
  if (tes2::world::g_playerManager)
    for (tes2::world::IPlayer* player : tes2::world::g_playerManager->getPlayerList()) bots += player->isBot() ? 1 : 0;
  return bots;
}

void serverFrames(benchmark::State& state) {
  ks::GameServer* server = gameServer();
  const double aiBefore = server ? server->aiSeconds() : 0.0;
  double worked = 0.0;
  for (auto _ : state) {
    g_setup->frame();
    const double work = now() - g_setup->lastFrameTime;
    worked += work;
    state.SetIterationTime(work);
  }
  const double frames = double(state.iterations());
  g_meanFrame = worked / frames;
  g_meanAI = server ? (server->aiSeconds() - aiBefore) / frames : 0.0;
  state.counters["aiMsPerFrame"] = g_meanAI * 1000.0;
}
BENCHMARK(serverFrames)->Name("BM_ServerFrame")->Iterations(c_frames)->UseManualTime()->Unit(benchmark::kMillisecond);

// Runs the level in a copy of the sample mod and measures; false when it never ran.
bool runLevel(int argc, char** argv, bool bots) {
  namespace fs = std::filesystem;
  const fs::path folder = bench::enterSampleModCopy(
      "server-bots-bench", "Settings/ServerSettings.con",
      std::string("game.serverGameStartDelay 1\ngame.serverGameRoundStartDelay 1\ngame.serverGameTime 0\n") +
          (bots ? "" : "game.serverGamePlayMode GPM_CQ\n"));
  if (folder.empty()) return false;

  ks::Setup setup;
  // A frame a server step, so the AI's time a frame is its time a step.
  setup.lockFps = 30.0f;
  setup.frameClock = now;
  setup.frameSleep = [](int32_t) {};
  g_setup = &setup;
  const double started = now();
  int settled = 0;
  bool measured = false;
  setup.frameStep = [&] {
    if (measured) return false;
    const bool running = setup.frame();
    const bool ready = tes2::world::g_game && tes2::world::g_game->getGameStatus() == tes2::world::GSPlaying &&
                       (!bots || botsIn() >= c_bots);
    if (!ready) {
      if (now() - started < std::chrono::duration<double>(c_maxStartTime).count()) return running;
      std::fprintf(stderr, "the level did not run with its bots in time\n");
      measured = true;
      return false;
    }
    if (settled++ < c_settleFrames) return running;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    measured = true;
    return false;
  };
  setup.run("+game Kestal +dedicated 1");
  fs::current_path("/");
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return measured && g_meanFrame > 0.0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool noBots = argc > 1 && std::strcmp(argv[1], "--no-bots") == 0;
  if (noBots) {
    if (!runLevel(argc - 1, argv + 1, false)) return 1;
    std::printf("%s%.9f\n", c_meanLine, g_meanFrame);
    return 0;
  }
  // Bots off first, in a process of its own.
  double withoutBots = 0.0;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  if (FILE* child = ::popen(("'" + self + "' --no-bots").c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, child)) {
      if (std::strncmp(line, c_meanLine, std::strlen(c_meanLine)) == 0) withoutBots = std::atof(line + std::strlen(c_meanLine));
      std::fputs(line, stdout);
    }
    ::pclose(child);
  }
  if (!runLevel(argc, argv, true)) return 1;
  std::printf("frame with %d bots: %.3f ms; frame with bots off: %.3f ms; ratio %.2f\n", c_bots, g_meanFrame * 1000.0,
              withoutBots * 1000.0, withoutBots > 0.0 ? g_meanFrame / withoutBots : 0.0);
  std::printf("AI a frame: %.3f ms against a budget of %.3f ms (%.0f %%)\n", g_meanAI * 1000.0, c_aiBudget * 1000.0,
              100.0 * g_meanAI / c_aiBudget);
  return withoutBots > 0.0 ? 0 : 1;
}
