// The game server's tick with 32 clients connected over 127.0.0.1, each
// player's soldier walking: the CPU time of one tick (the server's update with
// one fixed step, on its thread; not the clients' reading) and the bytes each
// client receives per second, per connection type. Each figure is set against
// its budget: the tick against the 1/30 s step, the bytes against the type's
// packets per second times packet size. Under load the clients answer late
// and the server sends less; compare runs on a quiet machine.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/InputMaps.h"
#include "engine/io/InputState.h"
#include "engine/net/ConnectionRate.h"
#include "engine/net/Networkable.h"
#include "engine/world/IPhysicsComponents.h"
#include "game/events/ObjectEvents.h"
#include "game/events/SessionEvents.h"
#include "game/server/DamageObjects.h"
#include "tests/game/server/ServerLevel.h"

namespace {

using namespace orka;
using ks::test::LoopbackClient;

constexpr int c_clients = 32;
constexpr float c_step = 1.0f / 30.0f;

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The server level of the server tests, with 31 more clients beside its own.
class ThirtyTwoClients final : public ks::test::ServerLevel {
 public:
  void TestBody() override {}
  bool start() {
    SetUp();
    if (!server || !player) return failed("the server level");
    server->setMaxNrOfPlayers(c_clients);
    // Soldiers are replicated as on the sample level; the level player's own
    // soldier, made before, is made again.
    replicate("USSoldier", "SoldierInfo", 3.0f);
    tes2::world::IObject* own = spawn("USSoldier", soldierStart());
    if (!own || !tes2::net::networkableOf(own)) return failed("a replicated soldier");
    server->enterVehicle(player, own, true, false);
    clients.push_back(client.get());
    for (int i = 1; i < c_clients; ++i) {
      others.push_back(std::make_unique<LoopbackClient>());
      LoopbackClient& other = *others.back();
      ks::KsPlayer* joiner = joinAnother(other, "Walker" + std::to_string(i), 1 + i % 2, others);
      if (!joiner) return failed("a join");
      // Side by side along x, a few metres apart.
      tes2::world::IObject* soldier = spawn("USSoldier", soldierStart() + tes2::Vec3{3.0f * float(i), 0.0f, 0.0f});
      if (!soldier) return failed("a soldier");
      server->enterVehicle(joiner, soldier, true, false);
      clients.push_back(&other);
    }
    for (tes2::world::IPlayer* each : tes2::world::g_playerManager->getPlayerList()) {
      players.push_back(each->getId());
      if (tes2::world::IObject* soldier = each->getVehicle()) soldiers.push_back(soldier);
    }
    return true;
  }
  static bool failed(const char* what) {
    std::fprintf(stderr, "no %s\n", what);
    return false;
  }
  void finish() {
    others.clear();
    TearDown();
  }
  void setType(int32_t type) {
    for (auto& [id, record] : server->connections()) server->setConnectionType(id, type);
  }
  // One tick: every player holds forward; the CPU time of the server's
  // update (on this thread) in seconds.
  double tick() {
    tes2::io::PlayerInputState forward;
    forward.setHasInput(tes2::io::c_PIThrottle, true);
    forward.setInput(tes2::io::c_PIThrottle, 1.0f);
    for (int32_t id : players) server->addPlayerInput(id, forward);
    // The test level's soldiers have no feet on its ground: each walks a
    // circle of its own, 4 m/s, at a fixed height.
    ++m_ticks;
    for (size_t i = 0; i < soldiers.size(); ++i) {
      const float angle = float(m_ticks) * c_step * 0.4f + float(i);
      soldiers[i]->setPosition(soldierStart() + tes2::Vec3{3.0f * float(i) + 10.0f * std::cos(angle), 0.0f,
                                                           10.0f * std::sin(angle)});
      if (tes2::world::IPhysicsNode* node = ks::physicsNodeOf(soldiers[i])) node->setVelocity(tes2::Vec3{});
    }
    s_now += c_step;
    const double begin = threadSeconds();
    server->update(1, c_step);
    const double spent = threadSeconds() - begin;
    for (LoopbackClient* each : clients) each->pump();
    return spent;
  }
  tes2::world::IObject* walker() { return player->getVehicle(); }
  uint64_t receivedBytes() const {
    uint64_t total = 0;
    for (const LoopbackClient* each : clients) total += each->receivedBytes;
    return total;
  }

  std::vector<std::unique_ptr<LoopbackClient>> others;
  std::vector<LoopbackClient*> clients;
  std::vector<int32_t> players;
  std::vector<tes2::world::IObject*> soldiers;

 private:
  int64_t m_ticks = 0;
};

ThirtyTwoClients* g_level = nullptr;

void BM_ServerTick32Clients(benchmark::State& state) {
  const auto type = int32_t(state.range(0));
  g_level->setType(type);
  // The first second after a change settles the rates.
  for (int i = 0; i < 30; ++i) g_level->tick();
  const uint64_t before = g_level->receivedBytes();
  int64_t ticks = 0;
  double spent = 0.0;
  for (auto _ : state) {
    const double seconds = g_level->tick();
    state.SetIterationTime(seconds);
    spent += seconds;
    ++ticks;
  }
  const double seconds = double(ticks) * double(c_step);
  const double perClient = double(g_level->receivedBytes() - before) / c_clients / seconds;
  tes2::net::ConnectionRate rate{};
  tes2::net::connectionRate(type, rate);
  const double budget = double(rate.serverPacketsPerSecond) * double(rate.serverPacketBytes);
  state.counters["tick_ms"] = 1000.0 * spent / double(ticks);
  state.counters["of_tick_budget"] = spent / seconds;
  state.counters["bytes_per_client_s"] = perClient;
  state.counters["budget_bytes_s"] = budget;
  state.counters["of_budget"] = perClient / budget;
}
// Modem 56k, cable 256k, LAN.
BENCHMARK(BM_ServerTick32Clients)->Arg(2)->Arg(4)->Arg(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ThirtyTwoClients level;
  if (!level.start()) {
    std::fprintf(stderr, "the server with %d clients did not start\n", c_clients);
    level.finish();
    return 1;
  }
  g_level = &level;
  tes2::world::IObject* walker = level.walker();
  const tes2::Vec3 from = walker->getPosition();
  benchmark::RunSpecifiedBenchmarks();
  const tes2::Vec3 to = walker->getPosition();
  std::printf("one soldier went from %g/%g/%g to %g/%g/%g\n", from.x, from.y, from.z, to.x, to.y, to.z);
  std::printf("budgets: a tick %.2f ms (one fixed step); bytes per client per second as the type's rates allow\n",
              1000.0 * double(c_step));
  g_level = nullptr;
  level.finish();
  benchmark::Shutdown();
  return 0;
}
