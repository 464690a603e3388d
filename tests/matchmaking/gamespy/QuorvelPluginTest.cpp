// The built "Quorvel.so", loaded by the game's loader, listing servers from a
// fake master server and querying game servers, all on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "matchmaking/gamespy/ListCipher.h"
#include "matchmaking/gamespy/ServerList.h"
#include "matchmaking/gamespy/ValidationCoder.h"
#include "tests/matchmaking/gamespy/BrowserHarness.h"
#include "tests/matchmaking/gamespy/FakeMaster.h"

namespace orka::matchmaking::gamespy::test {
namespace {

constexpr const char* c_key = "Kq7mT2";

// What the client must send for the challenge "ABCDEF", worked out here.
std::string expectedHello() {
  uint8_t proof[6];
  std::memcpy(proof, "ABCDEF", 6);
  const auto* key = reinterpret_cast<const uint8_t*>(c_key);
  keyedScramble(key, 6, proof, 6);
  for (int i = 0; i < 6; ++i) proof[i] ^= key[i];
  char text[encodedLength(6) + 1];
  encodeText(proof, 6, text);
  return std::string("\\gamename\\kestalgame2\\gamever\\2\\location\\0\\validate\\") + text +
         "\\enctype\\2\\final\\\\queryid\\1.1\\";
}

// A "cmp" reply for servers on 127.0.0.1: the key header, then the entries
// and the end marker enciphered with the key.
std::string cmpReply(const std::vector<int>& ports) {
  const std::string keyBytes = "x7Q!m2pZ9k";
  std::string header(1, static_cast<char>(keyBytes.size() ^ ServerList::ListHeaderXor));
  for (size_t i = 0; i < keyBytes.size(); ++i)
    header += static_cast<char>(i < 6 ? keyBytes[i] ^ c_key[i] : keyBytes[i]);
  std::string body;
  for (int port : ports) {
    body += std::string("\x7f\x00\x00\x01", 4);
    body += static_cast<char>(port >> 8);
    body += static_cast<char>(port & 0xff);
  }
  body += "\\final\\";
  ListCipher cipher;
  cipher.init(reinterpret_cast<const uint8_t*>(keyBytes.data()), keyBytes.size());
  cipher.apply(reinterpret_cast<uint8_t*>(body.data()), body.size());
  return header + body;
}

// The reply cut at random points, one cut inside the key header and one
// inside the second entry among them.
std::vector<std::string> cutAtRandom(const std::string& reply, unsigned seed) {
  std::mt19937 random(seed);
  std::set<size_t> cuts{3, 11 + 6 + 2};
  std::uniform_int_distribution<size_t> at(1, reply.size() - 1);
  while (cuts.size() < 12) cuts.insert(at(random));
  std::vector<std::string> pieces;
  size_t from = 0;
  for (size_t cut : cuts) {
    pieces.push_back(reply.substr(from, cut - from));
    from = cut;
  }
  pieces.push_back(reply.substr(from));
  return pieces;
}

struct QuorvelPlugin : BrowserFolder {
  void loadWithMaster(uint16_t port) {
    writeSettings("masterServer=127.0.0.1\nlistPort=" + std::to_string(port) + "\n");
    ASSERT_TRUE(join.addJoinService("gamespy", plugins() + "Quorvel.so"));
  }
  // Queries waiting at the responders right now.
  int pendingQueries() const {
    wsa::SocketSet set;
    for (const auto& responder : responders)
      if (responder->socket() != wsa::InvalidSocket) wsa::setAdd(set, responder->socket());
    return set.count == 0 ? 0 : std::max(0, wsa::pollReadable(&set));
  }
  void serveAll() {
    for (const auto& responder : responders) responder->serve();
  }
  std::vector<int> ports() const {
    std::vector<int> out;
    for (const auto& responder : responders) out.push_back(responder->port());
    return out;
  }

  std::vector<std::unique_ptr<Responder>> responders;
};

TEST_F(QuorvelPlugin, TwelveServersFromTheMasterAreQueriedFiveAtATimeAndMeasuredAgain) {
  wsa::StartInfo info;
  ASSERT_EQ(wsa::startup(wsa::makeVersion(1, 1), info), 0);
  for (int i = 1; i <= 12; ++i) {
    responders.push_back(std::make_unique<Responder>(0, "Server " + std::to_string(i)));
    ASSERT_TRUE(responders.back()->ok());
  }
  FakeMaster master;
  ASSERT_TRUE(master.ok());
  FakeMaster::Session session;
  session.replyPieces = cutAtRandom(cmpReply(ports()), 1234);
  master.start({session});
  loadWithMaster(master.port());

  join.serverListFullUpdate("gamespy");
  // Responders answer every third step, so queries pile up to the limit.
  int steps = 0, mostPending = 0;
  ASSERT_TRUE(pumpUntil([&] { return game.states.size() >= 3; }, 10, [&] {
    mostPending = std::max(mostPending, pendingQueries());
    if (++steps % 3 == 0) serveAll();
  }));
  master.stop();

  const std::vector<std::string> sent = master.received();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], expectedHello() + "\\list\\cmp\\gamename\\kestalgame2\\final\\");
  EXPECT_EQ(game.states, (std::vector<uint32_t>{2, 4, 1}));
  EXPECT_LE(mostPending, 5);
  EXPECT_GT(mostPending, 1);
  ASSERT_EQ(game.reports.size(), 12u);
  EXPECT_EQ(game.reports.back().progress, 100u);
  std::set<int> ids;
  for (size_t i = 0; i < game.reports.size(); ++i) {
    const auto& report = game.reports[i];
    EXPECT_TRUE(report.isNew);
    if (i > 0) {
      EXPECT_GE(report.progress, game.reports[i - 1].progress);
    }
    ids.insert(report.server->firstNumber);
    EXPECT_EQ(report.server->service, "gamespy");
    EXPECT_EQ(report.server->address, "127.0.0.1");
    EXPECT_NE(report.server->info.getValue("ping"), "9999");
    EXPECT_EQ(report.server->players.getIndexedValue(1, "playername"), "Bo");
  }
  EXPECT_EQ(ids, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(join.serverCount, 12u);
  ServerData* fifth = serverAt("127.0.0.1", responders[4]->port());
  ASSERT_NE(fifth, nullptr);
  EXPECT_EQ(fifth->info.getValue("hostname"), "Server 5");

  // Every listed server is asked again; the stopped one keeps "9999".
  const int stoppedPort = responders[6]->port();
  responders[6]->stop();
  game.reports.clear();
  game.states.clear();
  join.serverListInfoUpdate("gamespy", "", QTInfo);
  ASSERT_TRUE(pumpUntil([&] { return !game.states.empty() && game.states.back() == 1; }, 10, [&] { serveAll(); }));
  EXPECT_EQ(game.states, (std::vector<uint32_t>{4, 1}));
  std::set<int> measured;
  for (const auto& report : game.reports) {
    EXPECT_FALSE(report.isNew);
    measured.insert(report.server->serverId);
  }
  EXPECT_EQ(measured.size(), 11u);
  EXPECT_EQ(measured.count(stoppedPort), 0u);
  ServerData* stopped = serverAt("127.0.0.1", stoppedPort);
  ASSERT_NE(stopped, nullptr);
  EXPECT_EQ(stopped->info.getValue("ping"), "9999");
  EXPECT_NE(fifth->info.getValue("ping"), "9999");
  wsa::cleanup();
}

TEST_F(QuorvelPlugin, AFilteredRequestWhileListingIsReplayedAndAStopNeedsNoBytesFromTheMaster) {
  FakeMaster master;
  ASSERT_TRUE(master.ok());
  FakeMaster::Session silent;
  silent.holdOpen = true;
  master.start({silent, silent});
  loadWithMaster(master.port());

  join.serverListFullUpdate("gamespy");
  ASSERT_EQ(game.states, std::vector<uint32_t>{2});
  join.serverListInfoUpdate("gamespy", "numplayers>0", QTInfo);
  const auto replayed = [&] {
    const auto sent = master.received();
    return sent.size() == 2 && sent[1].find("\\list\\") != std::string::npos;
  };
  ASSERT_TRUE(pumpUntil(replayed, 5));
  EXPECT_EQ(master.received()[1],
            expectedHello() + "\\list\\cmp\\gamename\\kestalgame2\\where\\numplayers>0\\final\\");
  // The halted listing's own changes were held back while the request waited.
  EXPECT_EQ(game.states, (std::vector<uint32_t>{2, 2}));
  EXPECT_TRUE(join.isUpdating("gamespy"));

  const auto start = Clock::now();
  join.stopUpdate("gamespy");
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
  EXPECT_FALSE(join.isUpdating("gamespy"));
  EXPECT_EQ(game.states, (std::vector<uint32_t>{2, 2, 4, 1}));
  master.stop();
}

}  // namespace
}  // namespace orka::matchmaking::gamespy::test
