// One frame of the client on the sample level, in this process on the
// headless device, drawn from
// the level's waiting camera over the quay with a soldier of each team, the
// jeep, the armoured vehicle, a pine and a house placed before it and shadows
// on. The same frames are drawn once through the render-state cache and once
// with the cache passing every set straight to the device. Prints the draw
// calls and device state sets a frame of each, both frame rates and their ratio.
// Then sixteen more soldiers running on the spot in the same view: each
// frame poses and skins their skeletons from the run clip, so that frame
// against the first shows what the animated soldiers cost. Then a muzzle
// flash and a bullet's dust at each of them, going on through the measure,
// for what the fire's effects add (the cards drawn in the last frame shown).
// Last, the local player looks over all of it through the eyes of a soldier
// behind them, with his own first-person rifle and hands.
// The window still wants a display to take the focus in:
//   xvfb-run -a bench/app/app_client_frame_bench
// With ORKA_BENCH_OPENGL=1 the frames go to the OpenGL device instead, in a
// 1280 x 720 window (the display must hold it), so that under Xvfb they show
// what Mesa's software renderer makes of them:
//   ORKA_BENCH_OPENGL=1 xvfb-run -a -s '-screen 0 1280x720x24' bench/app/app_client_frame_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/Setup.h"
#include "bench/common/RatioReport.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/ParticleSystem.h"
#include "engine/io/OldConsole.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/world/IGame.h"
#include "engine/world/IObject.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/WorldFunctions.h"
#include "platform/d3d8/HeadlessD3D8.h"
#include "bench/common/SampleModCopy.h"

namespace {

using namespace orka;
namespace RSC = tes2::RenderStateCache;

// The objects of the picture tests' views, before the waiting camera.
constexpr const char* c_busyViewLines =
    "Object.create GermanSoldier\nObject.absolutePosition 509/10/448\n"
    "Object.create USSoldier\nObject.absolutePosition 515/10/448\n"
    "Object.create Jeep\nObject.absolutePosition 506/10/452\nObject.rotation 90/0/0\n"
    "Object.create Tank\nObject.absolutePosition 519/10/454\nObject.rotation 90/0/0\n"
    "Object.create Pine\nObject.absolutePosition 505/10/450\n"
    "Object.create House\nObject.absolutePosition 521/10/458\n"
    "Shadow.setShadows 1\n";
// Frames the level runs before the objects are placed (its templates are
// read after its terrain), and then before the measure.
constexpr int c_placeFrame = 60;
constexpr int c_settleFrames = 180;
// The time the level gets to load in before the run gives up.
constexpr auto c_maxStartTime = std::chrono::minutes(20);

ks::Setup* g_setup = nullptr;
std::shared_ptr<d3d8::HeadlessControl> g_control;

void drawFrames(benchmark::State& state, bool passThrough) {
  RSC::setPassThrough(passThrough);
  const uint64_t draws = g_control ? g_control->drawCalls : 0, sets = g_control ? g_control->stateCalls : 0;
  for (auto _ : state) benchmark::DoNotOptimize(g_setup->frame());
  RSC::setPassThrough(false);
  const double frames = double(state.iterations());
  // The OpenGL device counts nothing.
  if (g_control) {
    state.counters["draws"] = double(g_control->drawCalls - draws) / frames;
    state.counters["stateSets"] = double(g_control->stateCalls - sets) / frames;
  }
  // The cards of the last frame drawn.
  state.counters["particles"] = double(tes2::geom::ParticleSystemGeometry::drawnParticleCount());
  state.SetItemsProcessed(state.iterations());
}

// Sixteen soldiers, eight of each team, in two rows across the view, each in
// a state of the run clip looping with no way out (a soldier nobody drives
// would leave the running state for standing).
std::string runningSoldierLines() {
  std::string lines =
      "AnimationStateMachine.createState Lb_RunOnTheSpot\n"
      "AnimationStateMachine.addAnimation Animations/Soldier/Run.baf 1 1\n";
  for (int i = 0; i < 16; ++i) {
    lines += std::string("Object.create ") + (i % 2 ? "USSoldier" : "GermanSoldier") + "\nObject.absolutePosition " +
             std::to_string(500 + 3 * (i % 8)) + "/10/" + std::to_string(446 + 4 * (i / 8)) +
             "\nObject.setAnimationState 0 Lb_RunOnTheSpot\n";
  }
  return lines;
}

// A muzzle flash at each running soldier's rifle height and a bullet's dust
// on the ground beside him, both going on for the measure: the flash's
// emitter puts out its cards as it does in a shot, the dust's a tenth as
// many a second as in a strike (with their lives, a score of cards stand at
// each soldier at a time).
std::string fireEffectLines() {
  std::string lines =
      "ObjectTemplate.active MuzzleFlash\nObjectTemplate.timeToLive CRD_NONE/600/0/0\n"
      "ObjectTemplate.active MuzzleFlashEmitter\nObjectTemplate.timeToLive CRD_NONE/600/0/0\n"
      "ObjectTemplate.startAtCreation 1\n"
      "ObjectTemplate.active e_hitDust\nObjectTemplate.timeToLive CRD_NONE/600/0/0\n"
      "ObjectTemplate.active HitDustEmitter\nObjectTemplate.timeToLive CRD_NONE/600/0/0\n"
      "ObjectTemplate.intensity CRD_NONE/16/0/0\nObjectTemplate.startAtCreation 1\n";
  for (int i = 0; i < 16; ++i) {
    const std::string x = std::to_string(500 + 3 * (i % 8)), z = std::to_string(446 + 4 * (i / 8));
    lines += "Object.create MuzzleFlash\nObject.absolutePosition " + x + ".5/11.4/" + z + "\n";
    lines += "Object.create e_hitDust\nObject.absolutePosition " + x + "/10/" + z + ".5\n";
  }
  return lines;
}

// Placed once, on the first call, then a second of frames for them to start.
void placeOnce(bool& placed, const std::string& lines) {
  if (placed) return;
  std::string output;
  tes2::io::getMainConsole()->executeText(lines, output, false, false, false, true, true);
  for (int i = 0; i < 30; ++i) g_setup->frame();
  placed = true;
}

void BM_ClientFrame_StateCache(benchmark::State& state) { drawFrames(state, false); }
void BM_ClientFrame_NoStateCache(benchmark::State& state) { drawFrames(state, true); }
// Run after the others: the soldiers it places stay. They are placed once
// (the function is called again for each trial count).
void BM_ClientFrame_SixteenRunningSoldiers(benchmark::State& state) {
  static bool placed = false;
  placeOnce(placed, runningSoldierLines());
  drawFrames(state, false);
}
// After the running soldiers, with them.
void BM_ClientFrame_SixteenRunningSoldiersFireEffects(benchmark::State& state) {
  static bool placed = false;
  placeOnce(placed, fireEffectLines());
  drawFrames(state, false);
}
// Last of all, the local player takes a soldier standing behind the rows
// and looks through his eyes over them: his own first-person rifle and
// hands are drawn too.
void BM_ClientFrame_InHisOwnEyesOverThem(benchmark::State& state) {
  static bool placed = false;
  if (!placed) {
    std::string output;
    tes2::io::getMainConsole()->executeText("Object.create GermanSoldier\nObject.absolutePosition 510/10/436\n", output,
                                            false, false, false, true, true);
    tes2::world::IObject* soldier = tes2::world::readObjectReference(output);
    tes2::world::IPlayer* local = tes2::world::g_playerManager ? tes2::world::g_playerManager->getLocalPlayer() : nullptr;
    auto* control = soldier ? static_cast<tes2::world::IPlayerControlObject*>(
                                  soldier->queryInterface(tes2::world::IID_IPlayerControlObject))
                            : nullptr;
    if (control && local)
      control->setPlayer(local, true);
    else
      std::fprintf(stderr, "the local player could not take a soldier: the view stays the waiting camera's\n");
    for (int i = 0; i < 30; ++i) g_setup->frame();
    placed = true;
  }
  drawFrames(state, false);
}
BENCHMARK(BM_ClientFrame_StateCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientFrame_NoStateCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientFrame_SixteenRunningSoldiers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientFrame_SixteenRunningSoldiersFireEffects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientFrame_InHisOwnEyesOverThem)->Unit(benchmark::kMillisecond);

// The level is loaded (its terrain is the one drawn) and its game runs.
bool levelRunning() { return tes2::world::g_game && tes2::geom::gTerrain; }

// A copy of the sample mod that starts its single-player game on the level
// without the menus.
}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "no display: run this under xvfb-run\n");
    return 1;
  }
  const fs::path folder = bench::enterSampleModCopy("client-frame-bench", "init.con", "game.useMenu 0\n");
  if (folder.empty()) return 1;
  const char* openGl = std::getenv("ORKA_BENCH_OPENGL");
  if (openGl && std::string(openGl) == "1") {
    // The profile the window opens at, found before any in the user's documents folder.
    ::setenv("XDG_DOCUMENTS_DIR", folder.c_str(), 1);
    std::error_code error;
    fs::create_directories("Settings/Profiles/Bench", error);
    std::ofstream("Settings/Profile.con") << "game.setProfile Bench\n";
    std::ofstream("Settings/Profiles/Bench/Video.con") << "game.setGameDisplayMode 1280 720 32 0\n";
  } else {
    g_control = d3d8::installHeadlessDirect3D();
    g_control->recording = false;
  }

  ks::Setup setup;
  setup.lockFps = 1.0e6f;
  g_setup = &setup;
  const auto started = std::chrono::steady_clock::now();
  int settled = 0;
  bool measured = false;
  setup.frameStep = [&] {
    if (measured) return false;
    const bool running = setup.frame();
    if (!levelRunning()) {
      if (std::chrono::steady_clock::now() - started < c_maxStartTime) return running;
      std::fprintf(stderr, "the level's game did not start in time\n");
      measured = true;
      return false;
    }
    if (settled++ == c_placeFrame) {
      std::string output;
      tes2::io::getMainConsole()->executeText(c_busyViewLines, output, false, false, false, true, true);
    }
    if (settled < c_settleFrames) return running;
    if (const tes2::DisplayMode* mode = tes2::gRenderer ? tes2::gRenderer->getDisplayMode() : nullptr)
      std::printf("frames of %d x %d on the %s device\n", mode->width, mode->height, g_control ? "headless" : "OpenGL");
    bench::runAndPrintRatio(argc, argv, "_StateCache", "frame with the state cache", "NoStateCache",
                            "frame with every set sent", bench::itemsPerSecond("frames/s"));
    std::fflush(stdout);
    measured = true;
    return false;
  };
  setup.run("+game Kestal");
  fs::current_path("/");
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return measured ? 0 : 1;
}
