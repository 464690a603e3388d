// The admin commands for a running server's views, bandwidth, tagged player
// and messages, typed as plain lines, with raw clients over 127.0.0.1 that
// show what each client is sent.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "engine/net/ConnectionRate.h"
#include "engine/net/MessageManager.h"
#include "engine/world/IGame.h"
#include "game/events/SessionEvents.h"
#include "game/module/GameConsoleObjects.h"
#include "tests/game/server/LoopbackClient.h"
#include "tests/game/server/ServerFixture.h"

namespace orka::ks::test {
namespace {

using namespace tes2;

class AdminServerViewCommands : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    if (!consoleDictionary().findCommand("admin", "tagPlayerId")) consoleDictionary().registerCommands(gameCommandList());
    ASSERT_TRUE(server->open());
    world::g_game = server;
  }
  void TearDown() override {
    world::g_game = nullptr;
    clients.clear();
    ServerFixture::TearDown();
  }

  // A line as typed into the console: access 1.
  std::string typed(const std::string& line) {
    std::string result;
    console.execute(line, result, 1);
    return result;
  }

  // Raw clients with the ids 0 .. n-1, each with a player of team 1 or 2, once
  // each has been sent the join's game rules.
  void join(int n) {
    for (int i = 0; i < n; ++i) {
      clients.push_back(std::make_unique<LoopbackClient>());
      ASSERT_TRUE(clients.back()->start(server->port));
      ASSERT_TRUE(until([&] { return clients.back()->connectStep() && server->record(i) != nullptr; }));
      players.push_back(server->attachPlayer(i, 1 + i % 2));
    }
    ASSERT_TRUE(until([&] {
      for (auto& c : clients)
        if (rulesEvents(*c) == 0) return false;
      return true;
    }));
  }
  bool until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) step();
    return done();
  }
  void step() {
    server->update(0, 1.0f / 30.0f);
    for (auto& c : clients) {
      c->connectStep();
      c->pump();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  void settle(int frames = 20) {
    for (int i = 0; i < frames; ++i) step();
  }
  static int rulesEvents(const LoopbackClient& c) {
    int n = 0;
    for (uint32_t type : c.types) n += type == GEGameSettings::c_type ? 1 : 0;
    return n;
  }
  // The server lines a client has been sent since the last call.
  static std::vector<std::string> messages(LoopbackClient& c) {
    std::vector<std::string> out;
    for (const LoopbackClient::ChatLine& line : c.chat) out.push_back(line.text);
    c.chat.clear();
    return out;
  }
  net::Connection& connectionOf(int id) { return *server->record(id)->connection; }

  io::OldConsole console;
  std::vector<std::unique_ptr<LoopbackClient>> clients;
  std::vector<KsPlayer*> players;
};

TEST_F(AdminServerViewCommands, AnswerLikeUnknownCommandsWithoutAServerGame) {
  world::g_game = nullptr;
  for (const char* line : {"admin.maxAllowedConnectionType", "admin.bandwidthChokeLimit 0", "admin.tagPlayerId",
                           "admin.allowNoseCam 1", "admin.externalViews", "admin.crossHairCenterPoint",
                           "admin.serverMessage hello"}) {
    EXPECT_EQ(typed(line), "Unknown object or method!") << line;
  }
}

TEST_F(AdminServerViewCommands, TheTagFollowsTheIdAndMinusOneClearsIt) {
  join(4);
  EXPECT_EQ(typed("admin.tagPlayerId"), "-1");
  EXPECT_EQ(typed("admin.tagPlayerId 3"), "");
  EXPECT_TRUE(players[3]->getTagMark());
  EXPECT_EQ(typed("admin.getTagPlayerId"), "3");
  EXPECT_EQ(typed("admin.setTagPlayerId 1"), "");
  EXPECT_FALSE(players[3]->getTagMark());
  EXPECT_TRUE(players[1]->getTagMark());
  // An id nobody has is kept all the same, with nobody tagged.
  EXPECT_EQ(typed("admin.tagPlayerId 9"), "");
  EXPECT_EQ(typed("admin.tagPlayerId"), "9");
  for (KsPlayer* p : players) EXPECT_FALSE(p->getTagMark());
  EXPECT_EQ(typed("admin.tagPlayerId 3"), "");
  EXPECT_EQ(typed("admin.tagPlayerId -1"), "");
  EXPECT_FALSE(players[3]->getTagMark());
  EXPECT_EQ(typed("admin.tagPlayerId"), "-1");
}

TEST_F(AdminServerViewCommands, EachViewFlagSendsTheRulesToEveryClientAlsoWhenUnchanged) {
  join(3);
  settle();
  struct Flag {
    const char* command;
    bool (world::IGameServer::*get)();
  };
  for (const Flag& flag : {Flag{"admin.allowNoseCam", &world::IGameServer::getAllowNoseCam},
                           Flag{"admin.externalViews", &world::IGameServer::getExternalViews},
                           Flag{"admin.crossHairCenterPoint", &world::IGameServer::getCrossHairCenterPoint}}) {
    for (const char* value : {"0", "0", "1"}) {
      SCOPED_TRACE(std::string(flag.command) + " " + value);
      std::vector<int> before;
      for (auto& c : clients) before.push_back(rulesEvents(*c));
      EXPECT_EQ(typed(std::string(flag.command) + " " + value), "");
      EXPECT_EQ(typed(flag.command), value);
      EXPECT_EQ((server->*flag.get)(), value[0] == '1');
      ASSERT_TRUE(until([&] {
        for (size_t i = 0; i < clients.size(); ++i)
          if (rulesEvents(*clients[i]) == before[i]) return false;
        return true;
      }));
      settle(5);
      for (size_t i = 0; i < clients.size(); ++i) EXPECT_EQ(rulesEvents(*clients[i]), before[i] + 1);
      const auto* rules = static_cast<const GEGameSettings*>(nullptr);
      for (net::GameEvent* e : clients[0]->events)
        if (e->getType() == GEGameSettings::c_type) rules = static_cast<const GEGameSettings*>(e);
      ASSERT_NE(rules, nullptr);
      EXPECT_EQ(bool(rules->noseCamAllowed), server->getAllowNoseCam());
      EXPECT_EQ(bool(rules->externalViews), server->getExternalViews());
      EXPECT_EQ(bool(rules->crossHairCenter), server->getCrossHairCenterPoint());
    }
  }
}

TEST_F(AdminServerViewCommands, ServerMessagesReachEveryPlayerCutTo63AndEmptyOnesNobody) {
  join(2);
  settle();
  std::vector<std::vector<std::string>> got(clients.size());
  auto collect = [&] {
    for (size_t i = 0; i < clients.size(); ++i)
      for (std::string& m : messages(*clients[i])) got[i].push_back(m);
  };
  collect();
  got.assign(clients.size(), {});
  const std::string text(80, 'x');
  EXPECT_EQ(typed("admin.serverMessage " + text), "");
  ASSERT_TRUE(until([&] {
    collect();
    return !got[0].empty() && !got[1].empty();
  }));
  for (auto& lines : got) EXPECT_EQ(lines, std::vector<std::string>{text.substr(0, 63)});

  EXPECT_EQ(typed("admin.serverMessage \"\""), "");
  settle();
  collect();
  for (auto& lines : got) EXPECT_EQ(lines.size(), 1u);
}

TEST_F(AdminServerViewCommands, TheFastestTypeLowersFasterClientsAndAMisspeltNameKeepsIt) {
  join(2);
  for (auto& c : clients) {
    GEConnectionType type;
    type.connectionType = uint8_t(net::CTLanT1);
    ASSERT_TRUE(c->send(type));
  }
  ASSERT_TRUE(until([&] {
    return connectionOf(0).connectionType() == net::CTLanT1 && connectionOf(1).connectionType() == net::CTLanT1;
  }));
  EXPECT_EQ(connectionOf(0).packetsPerSecond, 20);
  EXPECT_EQ(connectionOf(0).maxPacketSize, 640);
  EXPECT_EQ(typed("admin.maxAllowedConnectionType"), "CTLanT1");

  EXPECT_EQ(typed("admin.maxAllowedConnectionType CTCable128Kbps"), "");
  EXPECT_EQ(typed("admin.maxAllowedConnectionType"), "CTCable128Kbps");
  for (int id : {0, 1}) {
    EXPECT_EQ(connectionOf(id).connectionType(), net::CTCable128Kbps);
    EXPECT_EQ(connectionOf(id).packetsPerSecond, 20);
    EXPECT_EQ(connectionOf(id).maxPacketSize, 400);
  }
  for (const char* wrong : {"CTCable128kbps", "Cable", "5"}) {
    EXPECT_EQ(typed(std::string("admin.maxAllowedConnectionType ") + wrong), "");
    EXPECT_EQ(typed("admin.maxAllowedConnectionType"), "CTCable128Kbps") << wrong;
  }
  // A slower maximum lowers again; a faster one raises nobody.
  EXPECT_EQ(typed("admin.maxAllowedConnectionType CTModem56Kbps"), "");
  EXPECT_EQ(connectionOf(0).packetsPerSecond, 10);
  EXPECT_EQ(connectionOf(0).maxPacketSize, 350);
  EXPECT_EQ(typed("admin.maxAllowedConnectionType CTLanT1"), "");
  EXPECT_EQ(connectionOf(0).connectionType(), net::CTModem56Kbps);
}

TEST_F(AdminServerViewCommands, ABudgetOfZeroLeavesEveryRate) {
  join(2);
  for (int id : {0, 1}) ASSERT_TRUE(server->setConnectionType(id, net::CTLanT1));
  EXPECT_EQ(typed("admin.bandwidthChokeLimit 0"), "");
  EXPECT_EQ(typed("admin.bandwidthChokeLimit"), "0");
  for (int id : {0, 1}) {
    EXPECT_EQ(connectionOf(id).packetsPerSecond, 20);
    EXPECT_EQ(connectionOf(id).maxPacketSize, 640);
  }
  // 2 x 20 x 640 is above 10000: the rate comes down by 5; lowered rates stay under 0.
  EXPECT_EQ(typed("admin.bandwidthChokeLimit 10000"), "");
  EXPECT_EQ(typed("admin.bandwidthChokeLimit"), "10000");
  for (int id : {0, 1}) EXPECT_EQ(connectionOf(id).packetsPerSecond, 15);
  EXPECT_EQ(typed("admin.bandwidthChokeLimit 0"), "");
  for (int id : {0, 1}) {
    EXPECT_EQ(connectionOf(id).packetsPerSecond, 15);
    EXPECT_EQ(connectionOf(id).maxPacketSize, 640);
  }
  // The clients are told their new rate.
  ASSERT_TRUE(until([&] { return clients[0]->first<GEUpdateRate>() && clients[1]->first<GEUpdateRate>(); }));
  EXPECT_EQ(clients[0]->first<GEUpdateRate>()->rate, 15);
}

TEST_F(AdminServerViewCommands, ANewMaximumRebalancesUnderTheBudgetAlsoWhenNobodyIsLowered) {
  join(2);
  for (int id : {0, 1}) ASSERT_TRUE(server->setConnectionType(id, net::CTLanT1));
  // The first pass lowers the rate; 2 x 15 x 640 is still above the budget.
  EXPECT_EQ(typed("admin.bandwidthChokeLimit 10000"), "");
  EXPECT_EQ(connectionOf(0).maxPacketSize, 640);
  EXPECT_EQ(typed("admin.maxAllowedConnectionType CTLanT1"), "");
  for (int id : {0, 1}) {
    EXPECT_EQ(connectionOf(id).connectionType(), net::CTLanT1);
    EXPECT_EQ(connectionOf(id).packetsPerSecond, 15);
    EXPECT_EQ(connectionOf(id).maxPacketSize, 333);
  }
}

}  // namespace
}  // namespace orka::ks::test
