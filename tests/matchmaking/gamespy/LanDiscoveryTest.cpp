// LAN discovery of the server list client on 127.0.0.1 with a test clock:
// the broadcast burst, which answers name a server, and the listening window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "matchmaking/gamespy/ServerList.h"
#include "platform/net/Tick.h"
#include "tests/matchmaking/gamespy/LoopbackUdp.h"

namespace orka::matchmaking::gamespy::test {
namespace {

uint32_t g_now = 5000;
uint32_t testTick() { return g_now; }

struct Heard {
  std::vector<int> states;
  std::vector<int> reportedPorts;
  static void onEvent(ServerList* list, int message, void* instance, ServerRecord* record, int) {
    auto* self = static_cast<Heard*>(instance);
    if (message == ListMessageState) self->states.push_back(list->state);
    if (message == ListMessageServer) self->reportedPorts.push_back(record->queryPort);
  }
};

struct LanDiscovery : ::testing::Test {
  LanDiscovery() {
    m_previous = platform::setTickSource(&testTick);
    ServerListEndpoints endpoints;
    wsa::parseInetAddress("127.0.0.1", endpoints.lanAddress);
    list = ServerList::create("kestalgame2", "kestalgame2", "Kq7mT2", 5, &Heard::onEvent, 1, &heard, endpoints);
  }
  ~LanDiscovery() override {
    ServerList::destroy(list);
    platform::setTickSource(m_previous);
  }
  // Every datagram waiting at the sink now.
  static std::vector<std::string> drain(const Udp& sink) {
    std::vector<std::string> got;
    while (auto datagram = sink.receive()) got.push_back(*datagram);
    return got;
  }
  void step(int times = 3) {
    for (int i = 0; i < times; ++i) {
      ::usleep(2000);
      ServerList::process(list);
    }
  }
  std::vector<int> listedPorts() const {
    std::vector<int> ports;
    for (int i = 0; i < ServerList::count(list); ++i) ports.push_back(ServerList::serverAt(list, i)->queryPort);
    return ports;
  }

  Heard heard;
  ServerList* list = nullptr;
  platform::TickSource m_previous = nullptr;
};

TEST_F(LanDiscovery, ElevenPortsGetOneStatusEachAndOnlyAnswersWithAnEndNameAServer) {
  std::vector<std::unique_ptr<Udp>> sinks;
  for (int port = 22000; port <= 22010; ++port) {
    sinks.push_back(std::make_unique<Udp>(static_cast<uint16_t>(port)));
    ASSERT_TRUE(sinks.back()->ok()) << port;
  }
  ASSERT_EQ(ServerList::lanUpdate(list, 1, 22000, 22010, 1), ListOk);
  EXPECT_EQ(ServerList::lanUpdate(list, 1, 22000, 22010, 1), ListBusy);
  EXPECT_EQ(ServerList::clear(list), ListBusy);
  ::usleep(20000);
  for (auto& sink : sinks) EXPECT_EQ(drain(*sink), std::vector<std::string>{"\\status\\"});

  // Answers go to the list's broadcast socket.
  wsa::SockAddrIn local;
  ASSERT_EQ(wsa::getSocketName(list->lanSocket, local), 0);
  const uint16_t back = wsa::netToHost16(local.port);
  // A long answer with its end, then shorter ones without: what the long one
  // left in the receive buffer must not make them count.
  sinks[1]->send("\\hostname\\" + std::string(40, 'x') + "\\final\\", back);  // 22001: a server
  sinks[2]->send("\\f\\", back);                                // 22002: over its rate limit
  sinks[3]->send("\\hostname\\first half", back);               // 22003: first of a split answer
  ::usleep(5000);
  step();
  sinks[1]->send("\\hostname\\again\\final\\", back);  // 22001 again
  step();
  EXPECT_EQ(listedPorts(), std::vector<int>{22001});
  sinks[3]->send("\\numplayers\\2\\final\\", back);  // 22003: the rest
  step();
  EXPECT_EQ(listedPorts(), (std::vector<int>{22001, 22003}));
  EXPECT_EQ(heard.states, std::vector<int>{ListLanListening});

  g_now += 3000;
  step();
  EXPECT_EQ(heard.states, std::vector<int>{ListLanListening});
  g_now += 1;
  step();
  EXPECT_EQ(list->lanSocket, wsa::InvalidSocket);
  EXPECT_EQ(heard.states, (std::vector<int>{ListLanListening, ListQuerying}));
  // Only the two servers found are queried, each with "\status\".
  ::usleep(20000);
  for (size_t i = 0; i < sinks.size(); ++i) {
    const bool found = i == 1 || i == 3;
    EXPECT_EQ(drain(*sinks[i]), found ? std::vector<std::string>{"\\status\\"} : std::vector<std::string>{}) << i;
  }
}

// Answers may come from anyone: a step reads a bounded number of them, and a
// full list takes no more.
TEST_F(LanDiscovery, AFloodOfAnswersIsReadAFewAStepAndIgnoredOnceTheListIsFull) {
  ASSERT_EQ(ServerList::lanUpdate(list, 1, 22000, 22000, 1), ListOk);
  wsa::SockAddrIn local;
  ASSERT_EQ(wsa::getSocketName(list->lanSocket, local), 0);
  const uint16_t back = wsa::netToHost16(local.port);
  std::vector<std::unique_ptr<Udp>> answering;
  for (int i = 0; i < 100; ++i) {
    answering.push_back(std::make_unique<Udp>());
    answering.back()->send("\\final\\", back);
  }
  ::usleep(20000);
  ServerList::process(list);
  EXPECT_EQ(ServerList::count(list), ServerList::MaxDatagramsPerStep);
  ServerList::process(list);
  EXPECT_EQ(ServerList::count(list), 100) << "the rest in the next step";

  for (int port = 1; ServerList::count(list) < ServerList::MaxServers; ++port)
    ASSERT_NE(ServerList::addKnownServer(list, "127.0.0.1", static_cast<uint16_t>(port), 0, ""), nullptr);
  EXPECT_EQ(ServerList::addKnownServer(list, "127.0.0.1", 60000, 0, ""), nullptr);
  Udp late;
  late.send("\\final\\", back);
  ::usleep(5000);
  ServerList::process(list);
  EXPECT_EQ(ServerList::count(list), ServerList::MaxServers);
  EXPECT_EQ(ServerList::findServer(list, 0x0100007fu, late.port(), ServerList::count(list)), -1);
}

TEST_F(LanDiscovery, WithNoAnswerTheWindowEndsAndTheListIsIdleWithNothingReported) {
  ASSERT_EQ(ServerList::lanUpdate(list, 1, 22000, 22010, 1), ListOk);
  step();
  g_now += 3001;
  step();
  EXPECT_EQ(heard.states, (std::vector<int>{ListLanListening, ListQuerying, ListIdle}));
  EXPECT_TRUE(heard.reportedPorts.empty());
  EXPECT_EQ(ServerList::count(list), 0);
}

// Port ranges that wrap a 16-bit counter, or a step of 0, still end.
TEST_F(LanDiscovery, RangesAtThePortLimitAndAZeroStepEnd) {
  const struct {
    uint16_t first, last, step;
  } cases[] = {{65530, 65535, 1}, {65535, 65535, 7}, {22000, 22010, 0}};
  for (const auto& c : cases) {
    ASSERT_EQ(ServerList::lanUpdate(list, 1, c.first, c.last, c.step), ListOk);
    ServerList::halt(list);
    g_now += 3001;
    step();
    EXPECT_EQ(list->state, ListIdle);
  }
}

}  // namespace
}  // namespace orka::matchmaking::gamespy::test
