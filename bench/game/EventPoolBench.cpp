// A million score messages cloned, written, read and destroyed through the
// event pool, against the same records made with new and delete.
#include <benchmark/benchmark.h>

#include "bench/common/RatioReport.h"
#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/net/BitStream.h"
#include "game/events/GameEventTypes.h"
#include "game/events/ScoreEvents.h"

namespace {

using orka::ks::GEScoreMsg;
using orka::tes2::net::BitStream;
using orka::tes2::net::GameEvent;

constexpr int c_events = 1000000;

orka::tes2::net::GameEventCreator* scoreCreator() {
  static orka::tes2::net::GameEventCreator* creator = [] {
    orka::tes2::g_classManager->registerModule(orka::tes2::createCoreModule());
    orka::tes2::g_classManager->setDefaultClass(orka::tes2::IID_IMemoryPool, orka::tes2::CLSID_StandardMemoryPool);
    orka::ks::registerAllTypes();
    return orka::tes2::net::GameEventRegistry::instance().getCreator(GEScoreMsg::c_type);
  }();
  return creator;
}

// One round trip: the copy written, its bytes read into a fresh record.
template <class Clone, class Create, class Destroy>
void roundTrips(benchmark::State& state, Clone clone, Create create, Destroy destroy) {
  BitStream out(64), in(64);
  uint64_t checksum = 0;
  for (auto _ : state) {
    for (int i = 0; i < c_events; ++i) {
      GEScoreMsg source(3, uint8_t(i), uint8_t(i >> 8), uint32_t(i), i);
      GameEvent* copy = clone(source);
      out.reset();
      copy->write(out);
      in.loadForReading(out.data(), out.sizeInBytes());
      in.readUInt(GameEvent::c_typeBits);
      GameEvent* received = create();
      received->read(in);
      checksum += static_cast<GEScoreMsg*>(received)->weaponTemplateId;
      destroy(copy);
      destroy(received);
    }
  }
  benchmark::DoNotOptimize(checksum);
  state.SetItemsProcessed(int64_t(state.iterations()) * c_events);
}

void BM_Pool(benchmark::State& state) {
  auto* creator = scoreCreator();
  roundTrips(
      state, [&](const GEScoreMsg& s) { return creator->clone(s); }, [&] { return creator->create(); },
      [](GameEvent* e) { e->destroy(); });
}
BENCHMARK(BM_Pool)->Unit(benchmark::kMillisecond);

void BM_NewDelete(benchmark::State& state) {
  scoreCreator();
  roundTrips(
      state, [](const GEScoreMsg& s) -> GameEvent* { return new GEScoreMsg(s); },
      []() -> GameEvent* { return new GEScoreMsg(); }, [](GameEvent* e) { delete static_cast<GEScoreMsg*>(e); });
}
BENCHMARK(BM_NewDelete)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "BM_Pool", "event pool", "BM_NewDelete", "new/delete",
                                orka::bench::itemsPerSecond("events/s"));
  return 0;
}
