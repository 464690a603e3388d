// The host service's answers: the game's storages written piece by piece as
// the query server asks for them, and the service's life cycle.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "matchmaking/MatchmakingObjects.h"
#include "matchmaking/gamespy/Pellorin.h"
#include "tests/common/TempDir.h"

namespace orka::matchmaking::gamespy {
namespace {

using Request = void (Pellorin::*)(char*, int);

struct HostService : ::testing::Test {
  HostService() {
    folder.write("GameSpyKeyMap.ini", "players.name=player;\nbasic.gamename=game;\n");
    folder.write("Matchmaking.ini", "masterServer=\n");
  }
  std::unique_ptr<Pellorin> started(const std::string& name = "gamespy") {
    auto service = std::make_unique<Pellorin>(name, &host, "127.0.0.1", 0, folder.str() + "/");
    service->start();
    return service;
  }
  // The pieces of one answer as the query server takes them: calls until one
  // leaves the buffer empty (that empty one included).
  static std::vector<std::string> answer(Pellorin& service, Request request, int length) {
    std::vector<std::string> pieces;
    std::vector<char> buffer(static_cast<size_t>(length));
    for (int call = 0; call < 20; ++call) {
      buffer.assign(buffer.size(), '\0');
      (service.*request)(buffer.data(), length);
      pieces.emplace_back(buffer.data());
      if (pieces.back().empty()) break;
    }
    return pieces;
  }

  orka::test::TempDir folder{"orka-pellorin"};
  HostMatchmaking host{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "kestalgame2", "kestalgame2"};
  DataStorage& basic = host.answers.basic;
  DataStorage& players = host.answers.players;
  DataStorage& teams = host.answers.teams;
  DataStorage& rules = host.answers.rules;
};

using Pieces = std::vector<std::string>;

TEST_F(HostService, AnswersComeNewestFirstInPiecesThatFit) {
  struct Case {
    const char* name;
    std::function<void(HostService&)> fill;
    Request request;
    int length;
    Pieces expected;
  };
  const std::string huge(1400, 'h');
  const Case cases[] = {
      {"three fit", [](HostService& t) { t.basic.setValue("a", "1"); t.basic.setValue("b", "2");
                                         t.basic.setValue("c", "3"); },
       &Pellorin::basicRequest, 1400, {"\\c\\3\\b\\2\\a\\1", ""}},
      {"the third goes on", [](HostService& t) { t.basic.setValue("a", "1"); t.basic.setValue("b", "2");
                                                 t.basic.setValue("c", "3"); },
       &Pellorin::basicRequest, 9, {"\\c\\3\\b\\2", "\\a\\1", ""}},
      {"keys through the key map", [](HostService& t) { t.basic.setValue("gamename", "kestalgame2"); },
       &Pellorin::basicRequest, 1400, {"\\game\\kestalgame2", ""}},
      {"players then teams", [](HostService& t) { t.players.setIndexedValue(0, "name", "Ann");
                                                  t.players.setIndexedValue(1, "name", "Bo");
                                                  t.teams.setIndexedValue(0, "side", "Axis"); },
       &Pellorin::playersRequest, 1400, {"\\player_1\\Bo\\player_0\\Ann\\side_0\\Axis", ""}},
      {"teams that do not fit go on", [](HostService& t) { t.players.setIndexedValue(0, "name", "Ann");
                                                           t.teams.setIndexedValue(0, "t", "axis");
                                                           t.teams.setIndexedValue(1, "t", "allied"); },
       &Pellorin::playersRequest, 30, {"\\player_0\\Ann\\t_1\\allied", "\\t_0\\axis", ""}},
      {"a pair longer than the buffer is dropped",
       [huge](HostService& t) { t.rules.setValue("a", "1"); t.rules.setValue("big", huge.c_str());
                                t.rules.setValue("c", "3"); },
       &Pellorin::rulesRequest, 1400, {"\\c\\3\\a\\1", ""}},
      {"a backslash cannot open a pair",
       [](HostService& t) { t.players.setIndexedValue(0, "name", "x\\hostname\\Evil"); },
       &Pellorin::playersRequest, 1400, {"\\player_0\\x_hostname_Evil", ""}},
      {"an empty storage ends at once", [](HostService&) {}, &Pellorin::rulesRequest, 1400, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    basic.clear();
    players.clear();
    teams.clear();
    rules.clear();
    c.fill(*this);
    auto service = started();
    ASSERT_TRUE(service->active());
    EXPECT_EQ(answer(*service, c.request, c.length), c.expected);
  }
}

TEST_F(HostService, AnEmptyStorageLeavesTheNextAnswerWhole) {
  basic.setValue("gamename", "kestalgame2");
  players.setIndexedValue(0, "name", "Ann");
  teams.setIndexedValue(0, "teamname", "axis");
  auto service = started();
  // "\status\" order: basic, info, rules, players; info and rules are empty.
  EXPECT_EQ(answer(*service, &Pellorin::basicRequest, 1400), (Pieces{"\\game\\kestalgame2", ""}));
  EXPECT_EQ(answer(*service, &Pellorin::infoRequest, 1400), Pieces{""});
  EXPECT_EQ(answer(*service, &Pellorin::rulesRequest, 1400), Pieces{""});
  EXPECT_EQ(answer(*service, &Pellorin::playersRequest, 1400), (Pieces{"\\player_0\\Ann\\teamname_0\\axis", ""}));
}

TEST_F(HostService, ASavedPairThatChangedEndsTheAnswer) {
  rules.setValue("a", "1");
  rules.setValue("b", "2");
  auto service = started();
  char buffer[9] = {};
  service->rulesRequest(buffer, 5);
  EXPECT_STREQ(buffer, "\\b\\2");
  rules.setValue("a", "changed");
  buffer[0] = '\0';
  service->rulesRequest(buffer, 5);
  EXPECT_STREQ(buffer, "");
  // Nothing of the lost answer is left to swallow the next one.
  basic.setValue("k", "v");
  EXPECT_EQ(answer(*service, &Pellorin::basicRequest, 1400), (Pieces{"\\k\\v", ""}));
}

TEST_F(HostService, TheAnswerCallbacksRefillBeforeEveryPiece) {
  struct Counts {
    int basic = 0, players = 0, teams = 0;
  } counts;
  HostMatchmaking counted([](void* u, int32_t) { ++static_cast<Counts*>(u)->basic; }, nullptr,
                          [](void* u, int32_t) { ++static_cast<Counts*>(u)->players; },
                          [](void* u, int32_t) { ++static_cast<Counts*>(u)->teams; }, nullptr, &counts,
                          "kestalgame2", "kestalgame2");
  Pellorin service("gamespy", &counted, "127.0.0.1", 0, folder.str() + "/");
  char buffer[64] = "untouched";
  service.basicRequest(buffer, sizeof buffer);  // inactive: nothing at all
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_EQ(counts.basic, 0);
  service.start();
  answer(service, &Pellorin::basicRequest, 1400);
  answer(service, &Pellorin::playersRequest, 1400);
  EXPECT_EQ(counts.basic, 1);  // an empty storage: one call ends it
  EXPECT_EQ(counts.players, 1);
  EXPECT_EQ(counts.teams, 1);
}

TEST_F(HostService, ActiveOnlyBetweenStartAndStop) {
  Pellorin service("gamespy", &host, "127.0.0.1", 0, folder.str() + "/");
  EXPECT_FALSE(service.active());
  EXPECT_EQ(service.getName(), "gamespy");
  service.stop();  // inactive: nothing to do
  service.start();
  EXPECT_TRUE(service.active());
  service.start();  // already started: still the one record
  EXPECT_TRUE(service.active());
  service.stop();
  EXPECT_FALSE(service.active());
  service.start();  // a later start tries again
  EXPECT_TRUE(service.active());
}

TEST_F(HostService, AStartThatCannotBindStaysInactiveAndSaysSo) {
  // A host name that resolves nowhere gives no address to bind.
  Pellorin service("gamespy", &host, "no-such-host.invalid", 0, folder.str() + "/");
  testing::internal::CaptureStderr();
  service.start();
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(service.active());
  EXPECT_NE(said.find("Pellorin.dll Error: Failed to execute qr_init!"), std::string::npos) << said;
  char buffer[8] = "same";
  service.infoRequest(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "same");
}

TEST_F(HostService, StartingTheOtherServiceTakesTheRecordOver) {
  auto internet = started("gamespy");
  auto lan = started("lan");
  EXPECT_FALSE(internet->active());
  EXPECT_TRUE(lan->active());
  internet->stop();  // no longer its record: the LAN service keeps answering
  EXPECT_TRUE(lan->active());
  basic.setValue("k", "v");
  EXPECT_EQ(answer(*lan, &Pellorin::basicRequest, 1400), (Pieces{"\\k\\v", ""}));
}

}  // namespace
}  // namespace orka::matchmaking::gamespy
