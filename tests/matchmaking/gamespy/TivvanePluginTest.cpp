// The built "Tivvane.so", loaded by the game's loader, finding game servers
// on the LAN ports of 127.0.0.1 (the discovery address its settings name).
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/matchmaking/gamespy/BrowserHarness.h"
#include "tests/matchmaking/gamespy/LoopbackUdp.h"

namespace orka::matchmaking::gamespy::test {
namespace {

struct TivvanePlugin : BrowserFolder {
  TivvanePlugin() {
    wsa::StartInfo info;
    started = wsa::startup(wsa::makeVersion(1, 1), info) == 0;
    writeSettings("lanDiscovery=127.0.0.1\n");
  }
  ~TivvanePlugin() override {
    if (started) wsa::cleanup();
  }
  void load() { ASSERT_TRUE(join.addJoinService("lan", plugins() + "Tivvane.so")); }
  // A sink on each LAN port not in `taken`.
  void addSinks(const std::vector<int>& taken) {
    for (int port = 22000; port <= 22010; ++port) {
      bool used = false;
      for (int t : taken) used |= t == port;
      if (!used) sinks[port] = std::make_unique<Udp>(static_cast<uint16_t>(port));
    }
  }
  // Datagrams each sink got; a sink whose port is in `answerRateLimited`
  // answers each with "\f\".
  void drainSinks(int answerRateLimited = 0) {
    for (auto& [port, sink] : sinks) {
      uint16_t from = 0;
      while (auto got = sink->receive(&from)) {
        heard[port].push_back(*got);
        if (port == answerRateLimited) sink->send("\\f\\", from);
      }
    }
  }
  bool idleAgain() const { return !game.states.empty() && game.states.back() == 1; }

  bool started = false;
  std::map<int, std::unique_ptr<Udp>> sinks;
  std::map<int, std::vector<std::string>> heard;
};

TEST_F(TivvanePlugin, ServersThatAnswerAreFoundAndQueriedOnlyThoseOfThisGameReported) {
  Responder first(22000, "First"), second(22004, "Second"), other(22002, "Other", "KestalGame2");
  ASSERT_EQ(first.port(), 22000);
  ASSERT_EQ(second.port(), 22004);
  ASSERT_EQ(other.port(), 22002);
  addSinks({22000, 22002, 22004});
  load();

  join.serverListFullUpdate("lan");
  EXPECT_TRUE(join.isUpdating("lan"));
  ASSERT_TRUE(pumpUntil([&] { return idleAgain(); }, 8, [&] {
    first.serve();
    second.serve();
    other.serve();
    drainSinks(22007);
  }));
  EXPECT_EQ(game.states, (std::vector<uint32_t>{4, 1}));
  EXPECT_FALSE(join.isUpdating("lan"));
  // Each answered the broadcast and then the query.
  EXPECT_EQ(first.answered(), 2);
  EXPECT_EQ(second.answered(), 2);
  EXPECT_EQ(other.answered(), 2);
  for (const auto& [port, datagrams] : heard)
    EXPECT_EQ(datagrams, std::vector<std::string>{"\\status\\"}) << port;
  EXPECT_EQ(heard.size(), 8u);

  ASSERT_EQ(game.reports.size(), 2u);
  EXPECT_EQ(join.serverCount, 2u);
  std::map<int, std::string> names;
  for (const auto& report : game.reports) {
    EXPECT_TRUE(report.isNew);
    EXPECT_EQ(report.server->service, "lan");
    names[report.server->serverId] = report.server->info.getValue("hostname");
  }
  EXPECT_EQ(names, (std::map<int, std::string>{{22000, "First"}, {22004, "Second"}}));
}

// A stopped list still steps to its end, so the request after it is taken.
TEST_F(TivvanePlugin, AnUpdateAfterAStopIsTakenOnceTheStoppedListEnds) {
  Responder server(22000, "Only");
  ASSERT_EQ(server.port(), 22000);
  load();

  join.serverListFullUpdate("lan");
  ASSERT_TRUE(pumpUntil([&] { return server.answered() == 1; }, 2, [&] { server.serve(); }));
  join.stopUpdate("lan");
  EXPECT_FALSE(join.isUpdating("lan"));
  ASSERT_TRUE(pumpUntil([&] { return idleAgain(); }, 6, [&] { server.serve(); }));
  EXPECT_EQ(game.states, (std::vector<uint32_t>{4, 1}));
  EXPECT_TRUE(game.reports.empty());
  EXPECT_EQ(server.answered(), 1);

  game.states.clear();
  join.serverListFullUpdate("lan");
  EXPECT_TRUE(join.isUpdating("lan"));
  ASSERT_TRUE(pumpUntil([&] { return idleAgain(); }, 8, [&] { server.serve(); }));
  EXPECT_EQ(server.answered(), 3);
  ASSERT_EQ(game.reports.size(), 1u);
  EXPECT_EQ(game.reports[0].server->info.getValue("hostname"), "Only");
  EXPECT_EQ(game.reports[0].server->firstNumber, 1);
}

// The loader's release destroys the service, whose list client closes the
// query and broadcast sockets of an update still running.
TEST_F(TivvanePlugin, UnloadingInTheMiddleOfAnUpdateLeavesNoSocketOpen) {
  const auto openDescriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{});
  };
  const auto before = openDescriptors();
  {
    RecordingGame other;
    JoinMatchmaking browser(&RecordingGame::onServer, &RecordingGame::onState, &other, 5, "kestalgame2",
                            "kestalgame2");
    ASSERT_TRUE(browser.addJoinService("lan", plugins() + "Tivvane.so"));
    browser.serverListFullUpdate("lan");
    browser.update();
    EXPECT_GE(openDescriptors(), before + 6);  // five query sockets and the broadcast one
  }
  EXPECT_EQ(openDescriptors(), before);
}

}  // namespace
}  // namespace orka::matchmaking::gamespy::test
