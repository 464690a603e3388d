// Starting and ending the query server, and its heartbeats to a sink that
// stands in for the master server.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "matchmaking/gamespy/QueryServer.h"
#include "tests/matchmaking/QueryServerHarness.h"

namespace orka::matchmaking::gamespy {
namespace {

using test::bindable;
using test::loopback;
using test::QueryServerHarness;

class QueryServerHeartbeats : public QueryServerHarness {
 protected:
  void SetUp() override {
    QueryServerHarness::SetUp();
    ASSERT_TRUE(sink.create(platform::Socket::Kind::Udp));
    ASSERT_TRUE(sink.bind(loopback(0)));
    platform::NetAddress bound;
    ASSERT_TRUE(sink.localAddress(bound));
    sinkPort = bound.port;
    sinkHost = "127.0.0.1";
  }

  QrMaster master() const { return {sinkHost.c_str(), sinkPort}; }

  // Heartbeats the sink holds; each checked to come from the query port.
  std::vector<std::string> heartbeats(int waitMs = 20) {
    std::vector<std::string> texts;
    while (sink.waitReadable(waitMs) == platform::NetStatus::Ok) {
      char buffer[512];
      size_t length = 0;
      platform::NetAddress from;
      if (sink.receiveFrom(buffer, sizeof buffer, from, length) != platform::NetStatus::Ok) break;
      EXPECT_EQ(from.port, port) << "heartbeats leave from the query port";
      texts.emplace_back(buffer, length);
      waitMs = 0;
    }
    return texts;
  }

  std::string beat(const std::string& tail = "") const {
    return "\\heartbeat\\" + std::to_string(port) + "\\gamename\\kestalgame2" + tail;
  }

  void poll() { QueryServer::processQueries(server); }

  platform::Socket sink;
  std::string sinkHost;
  int sinkPort = 0;
};

TEST_F(QueryServerHeartbeats, FirstUpdateStateChangeAndExit) {
  // The default query port when it is free; the next one otherwise.
  ASSERT_EQ(start("127.0.0.1", 23000, master()), QrOk);
  ASSERT_GE(port, 23000);
  poll();
  EXPECT_EQ(heartbeats(1000), std::vector<std::string>{beat()});
  if (port == 23000) {
    EXPECT_EQ(beat(), "\\heartbeat\\23000\\gamename\\kestalgame2");
  }
  QueryServer::sendStateChanged(server);
  EXPECT_EQ(heartbeats(1000), std::vector<std::string>{beat("\\statechanged\\1")});
  QueryServer::sendExiting(server);
  EXPECT_EQ(heartbeats(1000), std::vector<std::string>{beat("\\statechanged\\2")});
  stop();
  EXPECT_TRUE(bindable(port));
}

TEST_F(QueryServerHeartbeats, TenRepeatsThenEveryFiveMinutes) {
  ASSERT_EQ(start("127.0.0.1", 0, master()), QrOk);
  poll();
  ASSERT_EQ(heartbeats(1000).size(), 1u);
  for (int repeat = 1; repeat <= 10; ++repeat) {
    SCOPED_TRACE(repeat);
    test::g_testNow += 30000;
    poll();
    EXPECT_TRUE(heartbeats().empty()) << "not before 30 s have passed";
    test::g_testNow += 1;
    poll();
    EXPECT_EQ(heartbeats(1000), std::vector<std::string>{beat()});
  }
  test::g_testNow += 30001;
  poll();
  EXPECT_TRUE(heartbeats().empty()) << "no eleventh repeat";
  test::g_testNow += 300000 - 30001;
  poll();
  EXPECT_TRUE(heartbeats().empty());
  test::g_testNow += 1;
  poll();
  EXPECT_EQ(heartbeats(1000), std::vector<std::string>{beat()});
}

TEST_F(QueryServerHeartbeats, AQueryEndsTheRepeatsAndABackwardTickSendsAtOnce) {
  ASSERT_EQ(start("127.0.0.1", 0, master()), QrOk);
  poll();
  ASSERT_EQ(heartbeats(1000).size(), 1u);
  ASSERT_EQ(ask("\\basic\\").size(), 1u);
  test::g_testNow += 30001;
  poll();
  EXPECT_TRUE(heartbeats().empty());
  test::g_testNow -= 30002;
  poll();
  EXPECT_EQ(heartbeats(1000), std::vector<std::string>{beat()});
}

TEST_F(QueryServerHeartbeats, TakenPortAnnouncesTheNext) {
  platform::Socket blocker;
  ASSERT_TRUE(blocker.create(platform::Socket::Kind::Udp));
  // 23000 when it is free (held by us), else a free one the system picks.
  int taken = 23000;
  if (!blocker.bind(loopback(taken))) {
    ASSERT_TRUE(blocker.create(platform::Socket::Kind::Udp));
    ASSERT_TRUE(blocker.bind(loopback(0)));
    platform::NetAddress bound;
    ASSERT_TRUE(blocker.localAddress(bound));
    taken = bound.port;
  }
  const bool nextFree = bindable(taken + 1);
  ASSERT_EQ(start("127.0.0.1", taken, master()), QrOk);
  if (nextFree) {
    EXPECT_EQ(port, taken + 1);
  } else {
    EXPECT_GT(port, taken + 1);
    EXPECT_LT(port, taken + QrPortsTried);
  }
  poll();
  EXPECT_EQ(heartbeats(1000), std::vector<std::string>{beat()});
}

TEST_F(QueryServerHeartbeats, LanStepAndUnknownMasterSendNone) {
  ASSERT_EQ(start("127.0.0.1", 0, master()), QrOk);
  QueryServer::processLanQueries(server);
  EXPECT_TRUE(heartbeats().empty());
  sinkHost.clear();
  ASSERT_EQ(start("127.0.0.1", 0, master()), QrOk);
  poll();
  QueryServer::sendStateChanged(server);
  EXPECT_TRUE(heartbeats().empty());
  EXPECT_EQ(ask("\\basic\\").size(), 1u) << "queries are still answered";
}

bool lookupForTest(const std::string& name, std::vector<uint32_t>& addresses) {
  if (name != "query.test") return false;
  addresses = {0x0100007fu};  // 127.0.0.1 in network order
  return true;
}

class QueryServerStart : public QueryServerHarness {
 protected:
  void SetUp() override {
    QueryServerHarness::SetUp();
    previousLookup = platform::wsa::setHostLookup(&lookupForTest);
  }
  void TearDown() override {
    platform::wsa::setHostLookup(previousLookup);
    QueryServerHarness::TearDown();
  }
  platform::wsa::HostLookup previousLookup = nullptr;
};

TEST_F(QueryServerStart, AddressesAndFailures) {
  const struct {
    const char* address;
    int result;
    uint32_t boundIp;
  } table[] = {
      {"127.0.0.1", QrOk, 0x7f000001u},  // loopback stays loopback
      {"query.test", QrOk, 0x7f000001u},
      {nullptr, QrOk, 0},
      {"", QrOk, 0},
      {"no.such.test", QrNoPort, 0},
      {"255.255.255.255", QrOk, 0xffffffffu},  // taken as given
      {"192.0.2.1", QrNoPort, 0},              // not an address of this host
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.address ? row.address : "(none)");
    QueryServer* record = reinterpret_cast<QueryServer*>(this);
    const int result = qr_init(&record, row.address, 0, "kestalgame2", "k3Stal", nullptr, nullptr, nullptr, nullptr,
                               nullptr);
    EXPECT_EQ(result, row.result);
    if (result != QrOk) {
      EXPECT_EQ(record, nullptr);
      continue;
    }
    ASSERT_NE(record, nullptr);
    platform::wsa::SockAddrIn bound;
    ASSERT_EQ(platform::wsa::getSocketName(record->querySocket, bound), 0);
    EXPECT_EQ(platform::wsa::netToHost16(bound.port), record->queryPort);
    EXPECT_EQ(static_cast<uint32_t>(bound.address[0] << 24 | bound.address[1] << 16 | bound.address[2] << 8 |
                                    bound.address[3]),
              row.boundIp);
    EXPECT_EQ(record->queryCount, 1);
    EXPECT_EQ(record->heartbeatRepeats, 1);
    QueryServer::shutdown(record);
  }
}

// Run in a child: with every descriptor in use the query socket cannot be
// made; exits 0 when qr_init says so, leaves no record and releases the layer.
[[noreturn]] void startWithoutDescriptors() {
  rlimit limit{64, 64};
  ::setrlimit(RLIMIT_NOFILE, &limit);
  while (::open("/dev/null", O_RDONLY) >= 0) {
  }
  QueryServer* record = reinterpret_cast<QueryServer*>(&limit);
  const int result =
      qr_init(&record, "127.0.0.1", 0, "kestalgame2", "k3Stal", nullptr, nullptr, nullptr, nullptr, nullptr);
  const bool released = platform::wsa::cleanup() == platform::wsa::SocketFailed;
  std::_Exit(result == QrNoSocket && record == nullptr && released ? 0 : 1);
}

TEST_F(QueryServerStart, NoSocketLeftAnswersOneAndReleasesTheLayer) {
  EXPECT_EXIT(startWithoutDescriptors(), ::testing::ExitedWithCode(0), "");
}

TEST_F(QueryServerStart, ProcessWideRecordRestartClosesTheEarlierSocket) {
  QueryServer& shared = QueryServer::processRecord();
  ASSERT_EQ(qr_init(nullptr, "127.0.0.1", 0, "kestalgame2", "k3Stal", &test::ScriptedHost::onBasic, nullptr, nullptr,
                    nullptr, &host),
            QrOk);
  const int first = shared.queryPort;
  ASSERT_EQ(qr_init(nullptr, "127.0.0.1", 0, "kestalgame2", "k3Stal", &test::ScriptedHost::onBasic, nullptr, nullptr,
                    nullptr, &host),
            QrOk);
  const int second = shared.queryPort;
  EXPECT_TRUE(bindable(first));
  EXPECT_FALSE(bindable(second));

  port = second;
  send("\\basic\\");
  std::vector<std::string> replies;
  for (int i = 0; i < 100 && replies.empty(); ++i) {
    QueryServer::processLanQueries(nullptr);
    replies = drain(10);
  }
  EXPECT_EQ(replies, std::vector<std::string>{"\\gamename\\kestalgame2\\gamever\\1.0\\final\\\\queryid\\2.1"});

  QueryServer::shutdown(nullptr);
  EXPECT_TRUE(bindable(second));
  // Shut down twice, then polled: nothing happens, and the socket layer's
  // starts stay balanced (it is released, not released twice).
  QueryServer::shutdown(nullptr);
  QueryServer::processQueries(nullptr);
  QueryServer::sendExiting(nullptr);
  EXPECT_EQ(platform::wsa::openSocket(platform::wsa::AfInet, platform::wsa::SockDgram, 0), platform::wsa::InvalidSocket);
  EXPECT_EQ(platform::wsa::lastError(), platform::wsa::NotInitialised);
}

}  // namespace
}  // namespace orka::matchmaking::gamespy
