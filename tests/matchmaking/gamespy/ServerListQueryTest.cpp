// The query pump of the server list against UDP responders on 127.0.0.1 that
// the test drives by hand, under a test clock.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "matchmaking/gamespy/ServerList.h"
#include "platform/net/Socket.h"
#include "platform/net/Tick.h"
#include "tests/matchmaking/ListRecorder.h"

namespace orka::matchmaking::gamespy {
namespace {

uint32_t g_now = 1000;
uint32_t testTick() { return g_now; }

struct Responder {
  platform::Socket socket;
  uint16_t port = 0;
  platform::NetAddress asker;  // where the last query came from

  Responder() {
    socket.create(platform::Socket::Kind::Udp);
    socket.bind(platform::NetAddress::loopback(0));
    platform::NetAddress bound;
    socket.localAddress(bound);
    port = bound.port;
  }
  // The next query text, or "" when none comes within the time.
  std::string query(int waitMs = 1000) {
    if (socket.waitReadable(waitMs) != platform::NetStatus::Ok) return "";
    char buffer[256];
    size_t n = 0;
    if (socket.receiveFrom(buffer, sizeof buffer, asker, n) != platform::NetStatus::Ok) return "";
    return {buffer, n};
  }
  void say(const std::string& text, const platform::NetAddress& to) {
    size_t sent = 0;
    socket.sendTo(text.data(), text.size(), to, sent);
  }
};

class ServerListQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    g_now = 1000;
    platform::setTickSource(&testTick);
    list = test::makeList(recorder);
  }
  void TearDown() override {
    ServerList::destroy(list);
    platform::setTickSource(nullptr);
  }
  // Steps the list until the condition holds (real time limit 2 s).
  template <typename F>
  bool stepUntil(F done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      ServerList::process(list);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  void stepFor(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      ServerList::process(list);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  ServerRecord* record(uint16_t port) {
    return ServerList::serverAt(list, ServerList::findServer(list, 0x0100007f, port, ServerList::count(list)));
  }

  test::ListRecorder recorder;
  ServerList* list = nullptr;
};

TEST_F(ServerListQueries, SplitReplyStrangerAndSilentServer) {
  Responder answering, stranger, silent;
  ASSERT_EQ(ServerList::queryServer(list, "127.0.0.1", answering.port, 1, GQueryStatus), ListOk);
  ASSERT_EQ(ServerList::queryServer(list, "127.0.0.1", silent.port, 1, GQueryStatus), ListOk);
  ASSERT_EQ(list->state, ListQuerying);
  ServerList::process(list);
  ASSERT_EQ(answering.query(), "\\status\\");
  ASSERT_EQ(silent.query(), "\\status\\");
  EXPECT_EQ(test::busySlots(list), 2);

  // A reply from another port is ignored; the slot keeps waiting.
  stranger.say("\\hostname\\fake\\final\\", answering.asker);
  stepFor(50);
  EXPECT_TRUE(recorder.reports().empty());
  EXPECT_EQ(test::busySlots(list), 2);

  g_now += 20;
  answering.say("\\hostname\\Ridge", answering.asker);
  ASSERT_TRUE(stepUntil([&] { return record(answering.port)->ping != PingNotMeasured; }));
  EXPECT_TRUE(recorder.reports().empty()) << "no report before \\final\\";
  g_now += 30;
  answering.say("\\numplayers\\2\\final\\\\queryid\\1.1", answering.asker);
  ASSERT_TRUE(stepUntil([&] { return !recorder.reports().empty(); }));

  ServerRecord* answered = record(answering.port);
  ASSERT_EQ(recorder.reports().size(), 1u);
  EXPECT_EQ(recorder.reports()[0]->record, answered);
  EXPECT_EQ(answered->ping, 20) << "the ping of the first datagram";
  EXPECT_STREQ(ServerRecord::stringValue(answered, "hostname", ""), "Ridge");
  EXPECT_EQ(ServerRecord::intValue(answered, "numplayers", 0), 2);

  // The silent server is freed after 3000 ms, unreported, ping unmeasured.
  g_now += 2950;
  stepFor(30);
  EXPECT_EQ(test::busySlots(list), 1);
  g_now += 1;
  ASSERT_TRUE(stepUntil([&] { return list->state == ListIdle; }));
  EXPECT_EQ(recorder.reports().size(), 1u);
  EXPECT_EQ(record(silent.port)->ping, PingNotMeasured);
  EXPECT_EQ(recorder.states(), (std::vector<int>{ListQuerying, ListIdle}));
  for (const QuerySlot& slot : list->slots) EXPECT_EQ(slot.socket, wsa::InvalidSocket);
}

TEST_F(ServerListQueries, IdleQueryOfAListedServerAndBusyRefusals) {
  Responder first, second;
  ServerList::addKnownServer(list, "127.0.0.1", first.port, 12, "\\hostname\\One");
  ServerList::addKnownServer(list, "127.0.0.1", second.port, 34, "\\hostname\\Two");

  ASSERT_EQ(ServerList::queryServer(list, "127.0.0.1", first.port, 1, GQueryRules), ListOk);
  EXPECT_EQ(ServerList::count(list), 2);
  EXPECT_EQ(ServerList::serverAt(list, 0)->queryPort, first.port) << "the list keeps its order";
  EXPECT_EQ(ServerList::serverAt(list, 0)->ping, PingNotMeasured);

  ServerList::process(list);
  EXPECT_EQ(first.query(), "\\rules\\");
  EXPECT_EQ(second.query(100), "") << "only the asked server is queried";

  EXPECT_EQ(ServerList::clear(list), ListBusy);
  EXPECT_EQ(ServerList::updateList(list, 1, nullptr, GQueryStatus), ListBusy);
  // Asked again while busy: a server before the next index is queried next, with the new kind.
  EXPECT_EQ(ServerList::queryServer(list, "127.0.0.1", second.port, 1, GQueryInfo), ListOk);
  EXPECT_EQ(record(second.port)->queryKind, GQueryInfo);
  EXPECT_EQ(record(second.port)->ping, PingNotMeasured);
  ServerList::process(list);
  EXPECT_EQ(second.query(), "\\info\\");
  ServerList::halt(list);
  ASSERT_TRUE(stepUntil([&] { return list->state == ListIdle; }));
  EXPECT_EQ(ServerList::count(list), 2) << "a refused clear keeps the list";
  EXPECT_EQ(ServerList::clear(list), ListOk);
  EXPECT_EQ(ServerList::count(list), 0);
}

}  // namespace
}  // namespace orka::matchmaking::gamespy
