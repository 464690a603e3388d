// Query floods: one update serves a bounded number of datagrams and leaves
// the rest for the next, so a flood neither holds the game's frame nor keeps
// a real query tool from its answer.
#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "matchmaking/gamespy/QueryServer.h"
#include "tests/engine/net/ChildProcess.h"
#include "tests/matchmaking/QueryServerHarness.h"

namespace orka::matchmaking::gamespy {
namespace {

using test::QueryServerHarness;

class QueryServerFlood : public QueryServerHarness {};

TEST_F(QueryServerFlood, OneUpdateServesAtMost64AndTheRestWaitForTheNext) {
  ASSERT_EQ(start(), QrOk);
  for (int i = 0; i < 150; ++i) send(R"(\basic\)");
  // All of them wait at the server before its first update.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const int before = server->queryCount;
  for (int served : {64, 128, 150, 150}) {
    QueryServer::processQueries(server);
    EXPECT_EQ(server->queryCount - before, served);
  }
  EXPECT_EQ(drain(100).size(), 150u) << "every one answered in the end";
}

TEST_F(QueryServerFlood, QuakestatIsAnsweredWhileFourSendersFlood) {
  if (!tes2::test::haveProgram("quakestat")) GTEST_SKIP() << "quakestat is not installed";
  ASSERT_EQ(start(), QrOk);
  std::atomic<bool> stop{false};
  std::vector<std::thread> senders;
  for (int s = 0; s < 4; ++s) {
    senders.emplace_back([&] {
      platform::Socket socket;
      if (!socket.create(platform::Socket::Kind::Udp) || !socket.bind(test::loopback(0))) return;
      // Longer than any query: each costs the server a read and nothing more.
      const std::string junk(300, 'j');
      while (!stop) {
        size_t sent = 0;
        for (int i = 0; i < 8; ++i) socket.sendTo(junk.data(), junk.size(), test::loopback(port), sent);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  tes2::test::ChildProcess tool;
  const bool started = tool.start({"quakestat", "-gps", "127.0.0.1:" + std::to_string(port)});
  // The tool writes its table when it ends; it reports the answer's round trip.
  std::string output;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (started && std::chrono::steady_clock::now() < deadline && output.find("Kestal Test") == std::string::npos) {
    QueryServer::processQueries(server);
    output += tool.readOutput(0.001);
  }
  stop = true;
  for (std::thread& sender : senders) sender.join();
  tool.finish(2);
  ASSERT_TRUE(started);
  std::smatch row;
  ASSERT_TRUE(std::regex_search(output, row, std::regex(R"(North Ridge\s+(\d+) / (\d+)\s+Kestal Test)"))) << output;
  EXPECT_LT(std::stoi(row[1].str()), 2000) << "milliseconds to the answer: " << output;
}

}  // namespace
}  // namespace orka::matchmaking::gamespy
