// The built "Quorvel.so", loaded by the game's loader, listing servers from a
// fake master server and querying game servers, all on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "matchmaking/gamespy/ServerList.h"
#include "tests/matchmaking/gamespy/BrowserHarness.h"
#include "tests/matchmaking/FakeMaster.h"

namespace orka::matchmaking::gamespy::test {
namespace {

constexpr const char* c_key = "Kq7mT2";

std::string expectedHello() {
  return "\\gamename\\kestalgame2\\gamever\\2\\location\\0\\validate\\" + expectedValidation("ABCDEF", c_key) +
         "\\enctype\\2\\final\\\\queryid\\1.1\\";
}

// A "cmp" reply listing servers on 127.0.0.1, cut at random points, one cut
// inside the key header and one inside the second entry among them.
FakeMaster::Script listing(const std::vector<int>& ports, unsigned seed) {
  std::vector<std::pair<uint32_t, uint16_t>> servers;
  for (int port : ports) servers.emplace_back(0x7f000001u, static_cast<uint16_t>(port));
  FakeMaster::Script script;
  script.reply = encipherReply(c_key, textBytes("x7Q!m2pZ9k"), cmpBody(servers));
  std::mt19937 random(seed);
  std::set<size_t> cuts{3, 11 + 6 + 2};
  std::uniform_int_distribution<size_t> at(1, script.reply.size() - 1);
  while (cuts.size() < 12) cuts.insert(at(random));
  script.cuts.assign(cuts.begin(), cuts.end());
  script.gapMs = 3;
  return script;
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

// A listing that cannot start (no master named), one the master refuses and
// one it never answers each reach the game as a failed listing before the
// idle state, so the page can say why its list stays empty.
TEST_F(QuorvelPlugin, AMasterNotNamedRefusingOrSilentIsReportedAsAFailedListing) {
  wsa::StartInfo info;
  ASSERT_EQ(wsa::startup(wsa::makeVersion(1, 1), info), 0);
  FakeMaster::Script silent;
  silent.sendChallenge = false;
  FakeMaster quiet(silent);
  const struct {
    const char* name;
    std::string settings;
    std::vector<uint32_t> states;
  } cases[] = {
      {"no master", "masterServer=\n", {BrowseListFailed, BrowseIdle}},
      {"refused", "masterServer=127.0.0.1\nlistPort=1\n", {BrowseListing, BrowseListFailed, BrowseIdle}},
      {"silent", "masterServer=127.0.0.1\nlistPort=" + std::to_string(quiet.port) + "\n",
       {BrowseListing, BrowseListFailed, BrowseIdle}},
  };
  for (const auto& c : cases) {
    writeSettings(c.settings);
    ASSERT_TRUE(join.addJoinService(c.name, plugins() + "Quorvel.so")) << c.name;
    game.states.clear();
    join.serverListFullUpdate(c.name);
    // The handshake gives up after 5 s.
    EXPECT_TRUE(pumpUntil([&] { return !game.states.empty() && game.states.back() == BrowseIdle; }, 10)) << c.name;
    EXPECT_EQ(game.states, c.states) << c.name;
    EXPECT_FALSE(join.isUpdating(c.name)) << c.name;
  }
  quiet.finish();
  wsa::cleanup();
}

TEST_F(QuorvelPlugin, TwelveServersFromTheMasterAreQueriedFiveAtATimeAndMeasuredAgain) {
  wsa::StartInfo info;
  ASSERT_EQ(wsa::startup(wsa::makeVersion(1, 1), info), 0);
  for (int i = 1; i <= 12; ++i) {
    responders.push_back(std::make_unique<Responder>(0, "Server " + std::to_string(i)));
    ASSERT_TRUE(responders.back()->ok());
  }
  FakeMaster master(listing(ports(), 1234));
  loadWithMaster(master.port);

  join.serverListFullUpdate("gamespy");
  // Responders answer every third step, so queries pile up to the limit.
  int steps = 0, mostPending = 0;
  ASSERT_TRUE(pumpUntil([&] { return game.states.size() >= 3; }, 10, [&] {
    mostPending = std::max(mostPending, pendingQueries());
    if (++steps % 3 == 0) serveAll();
  }));
  master.finish();

  EXPECT_EQ(master.hello(), expectedHello());
  EXPECT_EQ(master.requests(), std::vector<std::string>{"\\list\\cmp\\gamename\\kestalgame2\\final\\"});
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
  FakeMaster master(std::vector<FakeMaster::Script>(2));  // both silent after the challenge
  loadWithMaster(master.port);

  join.serverListFullUpdate("gamespy");
  ASSERT_EQ(game.states, std::vector<uint32_t>{2});
  // The handshake runs in the service's updates.
  ASSERT_TRUE(pumpUntil([&] { return master.requests().size() == 1; }, 5));
  join.serverListInfoUpdate("gamespy", "numplayers>0", QTInfo);
  ASSERT_TRUE(pumpUntil([&] { return master.requests().size() == 2; }, 5));
  EXPECT_EQ(master.requests()[1], "\\list\\cmp\\gamename\\kestalgame2\\where\\numplayers>0\\final\\");
  EXPECT_EQ(master.hello(), expectedHello());
  // The halted listing's own changes were held back while the request waited.
  EXPECT_EQ(game.states, (std::vector<uint32_t>{2, 2}));
  EXPECT_TRUE(join.isUpdating("gamespy"));

  const auto start = Clock::now();
  join.stopUpdate("gamespy");
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
  EXPECT_FALSE(join.isUpdating("gamespy"));
  EXPECT_EQ(game.states, (std::vector<uint32_t>{2, 2, 4, 1}));
  master.finish();
}

}  // namespace
}  // namespace orka::matchmaking::gamespy::test
