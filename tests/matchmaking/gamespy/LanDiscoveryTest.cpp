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

// The host's interfaces as the tests see them: the loopback alone, so no
// test broadcasts onto a real network.
std::vector<wsa::InterfaceAddress> loopbackOnly() { return {{0x0100007fu, 0, true}}; }

uint32_t dotted(const char* text) {
  uint32_t address = 0;
  EXPECT_TRUE(wsa::parseInetAddress(text, address)) << text;
  return address;
}

struct LanDiscovery : ::testing::Test {
  LanDiscovery() {
    m_previousInterfaces = wsa::setInterfaceLister(&loopbackOnly);
    m_previous = platform::setTickSource(&testTick);
    ServerListEndpoints endpoints;
    wsa::parseInetAddress("127.0.0.1", endpoints.lanAddress);
    list = ServerList::create("kestalgame2", "kestalgame2", "Kq7mT2", 5, &Heard::onEvent, 1, &heard, endpoints);
  }
  ~LanDiscovery() override {
    ServerList::destroy(list);
    platform::setTickSource(m_previous);
    wsa::setInterfaceLister(m_previousInterfaces);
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
  wsa::InterfaceLister m_previousInterfaces = nullptr;
};

// The configured address first, then the loopback, then each interface's
// broadcast address; none twice, the loopback's own and zeros never.
TEST(LanTargets, TheConfiguredAddressTheLoopbackAndEveryBroadcastAddressOnce) {
  const wsa::InterfaceAddress lo{dotted("127.0.0.1"), 0, true};
  const wsa::InterfaceAddress eth0{dotted("192.168.1.5"), dotted("192.168.1.255"), false};
  const wsa::InterfaceAddress eth0b{dotted("192.168.1.6"), dotted("192.168.1.255"), false};
  const wsa::InterfaceAddress wlan{dotted("10.1.0.9"), dotted("10.1.255.255"), false};
  const wsa::InterfaceAddress tunnel{dotted("10.8.0.2"), 0, false};
  const struct {
    const char* configured;
    std::vector<wsa::InterfaceAddress> interfaces;
    std::vector<const char*> targets;
  } cases[] = {
      {"255.255.255.255", {}, {"255.255.255.255", "127.0.0.1"}},
      {"255.255.255.255", {lo}, {"255.255.255.255", "127.0.0.1"}},
      {"255.255.255.255",
       {lo, eth0, tunnel, wlan, eth0b},
       {"255.255.255.255", "127.0.0.1", "192.168.1.255", "10.1.255.255"}},
      {"127.0.0.1", {lo, eth0}, {"127.0.0.1", "192.168.1.255"}},
      {"192.168.1.255", {eth0}, {"192.168.1.255", "127.0.0.1"}},
  };
  for (const auto& c : cases) {
    std::vector<uint32_t> expected;
    for (const char* target : c.targets) expected.push_back(dotted(target));
    EXPECT_EQ(ServerList::lanTargets(dotted(c.configured), c.interfaces), expected) << c.configured;
  }
}

// A server of this host is one record whichever of the host's addresses it
// answered from; another host's server on the same port is a record of its own.
TEST(LanTargets, AnAnswerFromAnyOfThisHostsAddressesFindsTheServerOfAnother) {
  const std::vector<wsa::InterfaceAddress> interfaces = {{dotted("127.0.0.1"), 0, true},
                                                         {dotted("192.168.1.5"), dotted("192.168.1.255"), false}};
  ServerList* list = ServerList::create("kestalgame2", "kestalgame2", "Kq7mT2", 5, nullptr, 1, nullptr);
  ASSERT_NE(list, nullptr);
  ServerList::addServer(list, dotted("127.0.0.1"), 22000, GQueryStatus);
  ServerList::addServer(list, dotted("192.168.1.7"), 22000, GQueryStatus);
  const struct {
    const char* address;
    uint16_t port;
    int found;
  } cases[] = {
      {"127.0.0.1", 22000, 0},   {"192.168.1.5", 22000, 0}, {"127.0.1.1", 22000, 0},
      {"192.168.1.5", 22001, -1}, {"192.168.1.7", 22000, 1}, {"192.168.1.8", 22000, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ServerList::findLanServer(list, dotted(c.address), c.port, interfaces), c.found)
        << c.address << ":" << c.port;
  ServerList::destroy(list);
}

// With the configured broadcast unroutable (a host with no network) the
// loopback still gets its status queries, and a server answering from two
// of this host's addresses is listed once.
TEST_F(LanDiscovery, WithNoRouteToTheBroadcastTheLoopbackIsAskedAndAServerAnsweringTwiceIsListedOnce) {
  ServerList::destroy(list);
  ServerListEndpoints endpoints;
  endpoints.lanAddress = dotted("255.255.255.255");
  list = ServerList::create("kestalgame2", "kestalgame2", "Kq7mT2", 5, &Heard::onEvent, 1, &heard, endpoints);
  Udp server(22000);
  Udp sameHost(22000, 0x7f000003u);  // 127.0.0.3: another of this host's addresses
  ASSERT_TRUE(server.ok());
  ASSERT_TRUE(sameHost.ok());
  ASSERT_EQ(ServerList::lanUpdate(list, 1, 22000, 22000, 1), ListOk);
  ::usleep(20000);
  EXPECT_EQ(drain(server), std::vector<std::string>{"\\status\\"});
  wsa::SockAddrIn local;
  ASSERT_EQ(wsa::getSocketName(list->lanSocket, local), 0);
  const uint16_t back = wsa::netToHost16(local.port);
  server.send("\\hostname\\a\\final\\", back);
  sameHost.send("\\hostname\\a\\final\\", back);
  ::usleep(5000);
  step();
  EXPECT_EQ(listedPorts(), std::vector<int>{22000});
  EXPECT_STREQ(ServerList::serverAt(list, 0)->addressText, "127.0.0.1");
}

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
