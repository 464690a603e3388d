// What the running dedicated server costs: the program itself, started as
// ./run.sh starts it ("Kestal +game Kestal +dedicated 1") on a copy of the
// sample mod, idle (the conquest mode, no bots, nobody connected) and with the
// sample's 16 bots. After the level settles, the server's CPU time over a
// fixed stretch (KESTAL_COST_SECONDS, default 60), its threads' run time from
// /proc, and the frames it ran from its own report. Prints CPU seconds per
// simulated minute, the CPU a frame, and its ratio to the in-process
// game-frame benchmark's mean frame (app_server_bots_bench; its figures are
// given with --idle-frame-ms and --bots-frame-ms, by default those of
// docs/server-costs.md). Not run by the test suite: it takes two settled minutes
// of the real program.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "bench/common/SampleModCopy.h"
#include "tests/common/BuildPaths.h"

namespace {

using namespace std::chrono_literals;

double g_idleFrameMs = 0.08;
double g_botsFrameMs = 0.38;

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int countOf(const std::string& text, const std::string& what) {
  int count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

// The scheduler's run time of all the server's threads, to the nanosecond;
// -1 without it. The kernel's utime and stime are sampled at its timer tick,
// which a server waking 60 times a second for a fraction of a millisecond
// may or may not be running at: side by side with this they read from a tenth
// to all of its run time.
double runSeconds(pid_t pid) {
  std::error_code error;
  double total = 0.0;
  bool any = false;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    unsigned long long nanoseconds = 0;
    if (std::sscanf(readAll((task.path() / "schedstat").string()).c_str(), "%llu", &nanoseconds) != 1) continue;
    total += double(nanoseconds) / 1e9;
    any = true;
  }
  return any ? total : -1.0;
}

double cpuSeconds(pid_t pid) {
  if (const double run = runSeconds(pid); run >= 0.0) return run;
  const std::string stat = readAll("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  unsigned long user = 0, system = 0;
  // utime and stime, fields 14 and 15, follow the state (field 3).
  if (close == std::string::npos ||
      std::sscanf(stat.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2)
    return -1.0;
  return double(user + system) / double(::sysconf(_SC_CLK_TCK));
}

// The running server's report (SIGUSR1): its frames and bots; false when none came.
struct Report {
  long long frames = -1;
  int bots = -1;
};
bool report(pid_t pid, const std::string& out, Report& into) {
  const int before = countOf(readAll(out), "State end");
  ::kill(pid, SIGUSR1);
  for (int i = 0; i < 200; ++i) {
    const std::string text = readAll(out);
    if (countOf(text, "State end") > before) {
      const size_t begin = text.rfind("State begin");
      int humans = 0;
      const char* frames = std::strstr(text.c_str() + begin, "State frames ");
      const char* players = std::strstr(text.c_str() + begin, "State players ");
      if (frames) std::sscanf(frames, "State frames %lld", &into.frames);
      if (players) std::sscanf(players, "State players %d bots %d", &humans, &into.bots);
      return true;
    }
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

int settingOr(const char* name, int fallback) {
  const char* given = std::getenv(name);
  return given && std::atoi(given) > 0 ? std::atoi(given) : fallback;
}

void runServer(benchmark::State& state, bool bots) {
  const int seconds = settingOr("KESTAL_COST_SECONDS", 60);
  const int settle = settingOr("KESTAL_COST_SETTLE_SECONDS", 30);
  const std::string lines = std::string("game.serverIP \"127.0.0.1\"\ngame.serverPort ") + (bots ? "23297" : "23296") +
                            "\n" + (bots ? "" : "game.serverGamePlayMode GPM_CQ\n");
  const std::filesystem::path folder =
      orka::bench::enterSampleModCopy(bots ? "dedicated-cost-bots" : "dedicated-cost-idle", "Settings/ServerSettings.con", lines);
  if (folder.empty()) {
    state.SkipWithError("no copy of the sample mod");
    return;
  }
  const std::string out = (folder / "out.txt").string();
  // The program picks its sound output as ./run.sh leaves it to.
  ::unsetenv("ALSOFT_DRIVERS");
  // KESTAL_COST_PROGRAM: another build's program on the same copy, for a before and after.
  const char* other = std::getenv("KESTAL_COST_PROGRAM");
  const std::string program = other && *other ? other : ORKA_KESTAL_PATH;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::unsetenv("DISPLAY");
    std::freopen("/dev/null", "r", stdin);
    std::freopen(out.c_str(), "w", stdout);
    ::dup2(::fileno(stdout), 2);
    ::execl(program.c_str(), program.c_str(), "+game", "Kestal", "+dedicated", "1", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  auto stop = [&] {
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 600; ++i) {
      if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
      std::this_thread::sleep_for(100ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  };
  // The level up (and, with bots, the 16 of them in the game), then the settling.
  Report seen;
  bool ready = false;
  for (int i = 0; i < 240 && !ready; ++i) {
    std::this_thread::sleep_for(1s);
    if (::waitpid(pid, nullptr, WNOHANG) == pid) break;
    if (readAll(out).find("Server game on") == std::string::npos) continue;
    ready = report(pid, out, seen) && (!bots || seen.bots == 16);
  }
  if (!ready) {
    stop();
    state.SkipWithError(bots ? "the server never had its 16 bots" : "the server never started its level");
    return;
  }
  std::this_thread::sleep_for(std::chrono::seconds(settle));
  Report first, last;
  double cpu = 0.0;
  for (auto _ : state) {
    report(pid, out, first);
    const double cpuBefore = cpuSeconds(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    cpu = cpuSeconds(pid) - cpuBefore;
    report(pid, out, last);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  stop();
  const double frames = double(last.frames - first.frames);
  const double perMinute = cpu * 60.0 / double(seconds);
  const double msPerFrame = frames > 0 ? cpu * 1000.0 / frames : 0.0;
  state.counters["cpuSecondsPerMinute"] = perMinute;
  state.counters["coreShare%"] = 100.0 * cpu / double(seconds);
  state.counters["frames"] = frames;
  state.counters["cpuMsPerFrame"] = msPerFrame;
  state.counters["ratioToFrameBench"] = msPerFrame / (bots ? g_botsFrameMs : g_idleFrameMs);
  std::error_code error;
  std::filesystem::current_path("/tmp", error);
  std::filesystem::remove_all(folder, error);
}

void idleServer(benchmark::State& state) { runServer(state, false); }
void botsServer(benchmark::State& state) { runServer(state, true); }
BENCHMARK(idleServer)->Name("BM_DedicatedServerIdle")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(botsServer)->Name("BM_DedicatedServer16Bots")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--idle-frame-ms=", 16) == 0) g_idleFrameMs = std::atof(argv[i] + 16);
    if (std::strncmp(argv[i], "--bots-frame-ms=", 16) == 0) g_botsFrameMs = std::atof(argv[i] + 16);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
