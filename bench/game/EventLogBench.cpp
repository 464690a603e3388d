// 100,000 events written to a compressed event log through the file manager,
// against zlib deflating the same text at level 9 straight from memory.
// Prints both rates (plain text per second) and their ratio.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/common/ArchiveReadSupport.h"
#include "bench/common/RatioReport.h"
#include "engine/io/IoClock.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/Win32FileSystem.h"
#include "game/log/EventLog.h"
#include "game/log/EventLogSources.h"

namespace {

using namespace orka;
using namespace orka::ks;

constexpr int c_events = 100000;

double g_clock = 0.0;
// A clock that steps by one server tick per reading, so every run writes the same text.
double tickingClock() { return g_clock += 1.0 / 30.0; }

class BenchSetup final : public IEventLogSetup {
 public:
  ServerSettings settings;
  const ServerSettings& getServerSettings() override { return settings; }
  std::string getModId() override { return "Kestal"; }
  std::string getActiveModName() override { return "Kestal"; }
  std::string getCurrentLevelName() override { return "Harbour"; }
};

struct Fixture {
  std::string root;
  tes2::io::Win32FileSystem* fileSystem = nullptr;
  tes2::io::FileManager* manager = nullptr;
  BenchSetup plainSetup;
  BenchSetup packedSetup;
  std::string text;  // the plain file of one run
};

void writeEvents(EventLog& log) {
  static const char* const weapons[] = {"AK47", "Thompson", "(none)", "Mosin & <Nagant>"};
  g_clock = 0.0;
  log.beginLog();
  log.beginRound();
  for (int i = 0; i < c_events; ++i) {
    log.beginEvent("scoreEvent", nullptr);
    log.addIntParam("player_id", i % 64);
    log.addVec3Param("player_location", tes2::Vec3(float(i % 1024) * 1.25f, 40.5f, float(i % 777) * -2.5f));
    log.writeStringParam("score_type", "Kill");
    log.addIntParam("victim_id", (i * 7) % 64);
    log.writeStringParam("weapon", weapons[i % 4]);
    log.endEvent();
  }
  log.endRound();
  log.endLog();
}

Fixture& fixture() {
  static Fixture f = [] {
    Fixture made;
    made.root = bench::makeTempRoot("/tmp/orka-eventlog-bench-XXXXXX");
    made.fileSystem = new tes2::io::Win32FileSystem();
    made.manager = new tes2::io::FileManager();
    made.manager->setFileSystem(made.fileSystem);
    tes2::io::g_fileManager = made.manager;
    tes2::io::setSystemTimeSource(&tickingClock);
    made.packedSetup.settings.eventLogCompression = true;
    {
      EventLog log(&made.plainSetup);
      if (!log.open(made.root + "/plain.xml")) std::abort();
      writeEvents(log);
    }
    made.text = bench::readWholeFile(made.root + "/plain.xml");
    if (made.text.empty()) std::abort();
    return made;
  }();
  return f;
}

void BM_EventLogCompressed(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    EventLog log(&f.packedSetup);
    if (!log.open(f.root + "/log.zxml")) std::abort();
    writeEvents(log);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.text.size()));
}
BENCHMARK(BM_EventLogCompressed)->Unit(benchmark::kMillisecond);

void BM_ZlibDeflateDirect(benchmark::State& state) {
  const Fixture& f = fixture();
  std::vector<unsigned char> out(compressBound(uLong(f.text.size())));
  for (auto _ : state) {
    z_stream zs{};
    deflateInit(&zs, 9);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(f.text.data()));
    zs.avail_in = uInt(f.text.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    benchmark::DoNotOptimize(deflate(&zs, Z_FINISH));
    deflateEnd(&zs);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.text.size()));
}
BENCHMARK(BM_ZlibDeflateDirect)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::runAndPrintRatio(argc, argv, "EventLogCompressed", "compressed event log", "ZlibDeflateDirect",
                          "zlib deflate alone");
  Fixture& f = fixture();
  tes2::io::setSystemTimeSource(nullptr);
  tes2::io::g_fileManager = nullptr;
  f.manager->release();
  f.fileSystem->release();
  bench::removeTree(f.root);
  return 0;
}
