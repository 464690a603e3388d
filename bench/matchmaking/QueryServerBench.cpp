// The query server answers a status query from a fixed reply buffer: time per
// query and heap allocations per query (which should stay at zero).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "matchmaking/gamespy/QueryServer.h"
#include "platform/net/Socket.h"
#include "platform/net/Tick.h"

namespace gs = orka::matchmaking::gamespy;
namespace wsa = orka::platform::wsa;

namespace {

std::atomic<long> g_allocations{0};
uint32_t g_now = 1000;
uint32_t benchTick() { return g_now += 1000; }  // a second a query: never rate-limited

void players(char* buffer, int size, void* state) {
  int& part = *static_cast<int*>(state);
  if (part++ > 0) {
    part = 0;
    return;
  }
  int at = 0;
  for (int i = 0; i < 32 && at < size - 64; ++i)
    at += std::snprintf(buffer + at, static_cast<size_t>(size - at), "\\player_%d\\Player %d\\score_%d\\%d", i, i, i,
                        i * 3);
}

// A query server on a free loopback port over the bench clock; null (the
// benchmark skipped) when it cannot start.
gs::QueryServer* startQueryServer(benchmark::State& state) {
  orka::platform::setTickSource(&benchTick);
  static int part;
  part = 0;  // the players callbacks' place in a reply, kept while the server lives
  gs::QueryServer* server = nullptr;
  if (gs::qr_init(&server, "127.0.0.1", 0, "kestalgame2", "k3Stal", &players, &players, &players, &players, &part) !=
      gs::QrOk) {
    state.SkipWithError("no query server");
    return nullptr;
  }
  return server;
}

void status(benchmark::State& state) {
  gs::QueryServer* server = startQueryServer(state);
  if (!server) return;
  orka::platform::Socket sink;
  sink.create(orka::platform::Socket::Kind::Udp);
  sink.bind(orka::platform::NetAddress::loopback(0));
  sink.setNonBlocking(true);
  orka::platform::NetAddress bound;
  sink.localAddress(bound);
  wsa::SockAddrIn to;
  to.family = wsa::AfInet;
  to.port = wsa::hostToNet16(bound.port);
  to.address[0] = 127;
  to.address[3] = 1;
  const std::string query = "\\status\\\\secure\\abcdef";
  char drained[2048];
  long allocations = 0;
  for (auto _ : state) {
    const long before = g_allocations.load();
    gs::QueryServer::parseQuery(server, query.data(), static_cast<int>(query.size()), to);
    allocations += g_allocations.load() - before;
    size_t length = 0;
    orka::platform::NetAddress from;
    while (sink.receiveFrom(drained, sizeof drained, from, length) == orka::platform::NetStatus::Ok) {
    }
  }
  state.counters["allocations/query"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  gs::QueryServer::shutdown(server);
  orka::platform::setTickSource(nullptr);
}
BENCHMARK(status);

uint32_t g_floodNow = 1000;
uint32_t floodTick() { return ++g_floodNow; }  // a millisecond a query

// Forty senders asking a status query each in turn, a millisecond apart (a
// thousand queries a second): past the first burst most are weighed and
// left unanswered for the whole output's budget. Time per query, and the
// bytes a query draws on average (the budget's 32 per millisecond at most).
void statusFromFortySenders(benchmark::State& state) {
  gs::QueryServer* server = startQueryServer(state);
  if (!server) return;
  orka::platform::setTickSource(&floodTick);
  wsa::SockAddrIn to;
  to.family = wsa::AfInet;
  to.port = wsa::hostToNet16(9);  // discard: the answers go nowhere
  to.address[0] = 127;
  to.address[2] = 1;
  const std::string query = "\\status\\";
  uint8_t sender = 0;
  const uint64_t before = server->outputBytes;
  for (auto _ : state) {
    to.address[3] = static_cast<uint8_t>(1 + sender++ % 40);
    gs::QueryServer::parseQuery(server, query.data(), static_cast<int>(query.size()), to);
  }
  state.counters["bytes/query"] = benchmark::Counter(static_cast<double>(server->outputBytes - before),
                                                     benchmark::Counter::kAvgIterations);
  gs::QueryServer::shutdown(server);
  orka::platform::setTickSource(nullptr);
}
BENCHMARK(statusFromFortySenders);

// Sends `count` datagrams longer than any query to the port.
void flood(orka::platform::Socket& sender, uint16_t port, int count) {
  static const std::string junk(300, 'j');
  size_t sent = 0;
  for (int i = 0; i < count; ++i) sender.sendTo(junk.data(), junk.size(), orka::platform::NetAddress::loopback(port), sent);
}

// One update while a flood waits at the query port: it serves a bounded
// number of datagrams, so its time stays that of 64 reads however many wait.
// Beside it, the same 64 reads with plain recvfrom.
void floodedUpdate(benchmark::State& state) {
  gs::QueryServer* server = startQueryServer(state);
  if (!server) return;
  orka::platform::Socket sender;
  sender.create(orka::platform::Socket::Kind::Udp);
  sender.bind(orka::platform::NetAddress::loopback(0));
  const uint16_t port = static_cast<uint16_t>(server->queryPort);
  for (auto _ : state) {
    state.PauseTiming();
    flood(sender, port, static_cast<int>(state.range(0)));
    state.ResumeTiming();
    gs::QueryServer::processQueries(server);
    state.PauseTiming();
    // What the update left waits for the next one; drained outside the time.
    for (int i = 0; i < 16; ++i) gs::QueryServer::processQueries(server);
    state.ResumeTiming();
  }
  gs::QueryServer::shutdown(server);
  orka::platform::setTickSource(nullptr);
}
BENCHMARK(floodedUpdate)->Arg(64)->Arg(256);

void plainReads(benchmark::State& state) {
  orka::platform::Socket receiver, sender;
  receiver.create(orka::platform::Socket::Kind::Udp);
  receiver.bind(orka::platform::NetAddress::loopback(0));
  receiver.setNonBlocking(true);
  sender.create(orka::platform::Socket::Kind::Udp);
  sender.bind(orka::platform::NetAddress::loopback(0));
  orka::platform::NetAddress bound;
  receiver.localAddress(bound);
  char buffer[256];
  for (auto _ : state) {
    state.PauseTiming();
    flood(sender, bound.port, 64);
    state.ResumeTiming();
    for (int i = 0; i < 64; ++i) {
      size_t length = 0;
      orka::platform::NetAddress from;
      receiver.receiveFrom(buffer, sizeof buffer, from, length);
    }
  }
}
BENCHMARK(plainReads);

}  // namespace

// Counting replacements of the global allocation functions; they pair malloc
// with free, which g++ cannot see across the replacement.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
