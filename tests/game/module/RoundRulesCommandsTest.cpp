// The round rules and level cycle commands on a real game server: the twins
// share their values, the limits and whole numbers the server keeps, who may
// reach which twin, and what the application is asked for the cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "engine/world/IGame.h"
#include "game/module/GameConsoleObjects.h"
#include "game/root/GameHosts.h"
#include "game/server/GameServer.h"
#include "tests/game/module/SetupDouble.h"
#include "tests/game/module/StubGame.h"

namespace orka::ks {
namespace {

namespace world = tes2::world;
using Lines = std::vector<std::string>;

// The application as these commands see it: it notes what it is asked.
class CycleSetup final : public SetupDouble {
 public:
  void toggleGamePause(bool showMenu) override { calls.push_back(showMenu ? "pause 1" : "pause 0"); }
  void runNextLevel() override { calls.push_back("next"); }
  bool setNextLevel(std::string name) override {
    calls.push_back("setNext " + name);
    return true;
  }

  Lines calls;
};

// A client's game root: it keeps its own copy of the time limit.
class ClientRoot final : public test::StubGame {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == world::IID_IGame || iid == world::IID_IGameClient ? this : nullptr;
  }
  void setTimeLimit(int32_t seconds) override { timeLimit = seconds; }
  int32_t getTimeLimit() override { return timeLimit; }
  int32_t timeLimit = 0;
};

class RoundRulesCommands : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!tes2::consoleDictionary().findCommand("chat", "chatInfo"))
      tes2::consoleDictionary().registerCommands(gameCommandList());
  }
  void SetUp() override {
    server = new GameServer();
    server->init();
    world::g_game = server;
    g_gameSetup = &setup;
    m_printedFrom = mainConsole().getOutputLines().size();
  }
  void TearDown() override {
    world::g_game = nullptr;
    g_gameSetup = nullptr;
    server->release();
  }

  static tes2::io::OldConsole& mainConsole() { return *tes2::io::getMainConsole(); }
  // A script line has full access; a typed one (or a remote administrator's) only 1.
  std::string script(const std::string& line) { return run(line, tes2::c_totalAccess); }
  std::string typed(const std::string& line) { return run(line, 1); }
  std::string run(const std::string& line, tes2::ConsoleAccess access) {
    std::string result;
    console.execute(line, result, access);
    return result;
  }
  Lines printed() {
    const auto& lines = mainConsole().getOutputLines();
    Lines out(lines.begin() + static_cast<long>(std::min(m_printedFrom, lines.size())), lines.end());
    m_printedFrom = lines.size();
    return out;
  }

  GameServer* server = nullptr;
  CycleSetup setup;
  tes2::io::OldConsole console;
  size_t m_printedFrom = 0;
};

TEST_F(RoundRulesCommands, TwinsShareTheServersLimitsAndWholeNumbers) {
  const struct {
    const char* set;
    const char* read;
    const char* answer;
  } cases[] = {
      {"game.soldierFFRatio 1.5", "admin.soldierFFRatio", "1"},
      {"admin.vehicleFFRatioOnSplash -0.2", "game.vehicleFFRatioOnSplash", "0"},
      {"admin.vehicleFFRatio 0.25", "game.vehicleFFRatio", "0.25"},
      {"game.soldierFFRatioOnSplash 2", "game.soldierFFRatioOnSplash", "1"},
      {"game.kickBack 2.5", "admin.kickBack", "2.5"},
      {"admin.kickBackOnSplash -3", "game.kickBackOnSplash", "-3"},
      {"game.timeBeforeRestartMap 0.5", "admin.timeBeforeRestartMap", "1"},
      {"game.timeBeforeRestartMap 45", "game.timeBeforeRestartMap", "30"},
      {"admin.timeBeforeRestartMap 30", "game.timeBeforeRestartMap", "30"},
      {"game.timeBeforeRestartMap 12.5", "game.timeBeforeRestartMap", "12.5"},
      {"game.scoreLimit 150.7", "admin.scoreLimit", "150"},
      {"game.timeLimit 600.9", "admin.timeLimit", "600"},
      // Below zero would end the round at once in the server's signed limits: no limit.
      {"admin.timeLimit -30", "game.timeLimit", "0"},
      {"admin.scoreLimit -0.5", "game.scoreLimit", "0"},
      {"game.scoreLimit 1e12", "game.scoreLimit", "2.14748e+09"},
      {"game.delayBeforeStartingGame 12", "admin.roundDelayBeforeStartingGame", "12"},
      {"admin.roundDelayBeforeStartingGame 4", "game.delayBeforeStartingGame", "12"},
      {"admin.setNrOfRounds 3", "game.nrOfRounds", "3"},
      {"admin.setTicketRatio 0.5", "game.ticketRatio", "0.5"},
      {"game.ticketRatio 1.25", "game.ticketRatio", "1.25"},
      {"admin.timeToNextWave 7.5", "game.timeToNextWave", "7.5"},
      {"game.spawnWaveTime 15", "admin.spawnWaveTime", "15"},
      {"game.autoBalanceTeam 1", "admin.autoBalanceTeam", "1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(script(c.set), "") << c.set;
    EXPECT_EQ(script(c.read), c.answer) << c.set;
  }
  EXPECT_FLOAT_EQ(server->getRoundDelayBeforeStartingGame(), 4.0f);
  EXPECT_EQ(server->getTimeLimit(), 0);

  // The number of rounds reads as the rounds still to play; the limit of players is set only.
  script("game.nrOfRounds 5");
  EXPECT_EQ(server->getNrOfRounds(), 5);
  EXPECT_EQ(script("game.setMinNrOfPlayers 6"), "");
  EXPECT_EQ(server->getMinNrOfPlayers(), 6);
  script("game.setMinNrOfPlayers 4294967295");
  EXPECT_EQ(server->getMinNrOfPlayers(), INT32_MAX) << "more than can ever join, never a negative count";
}

TEST_F(RoundRulesCommands, AdminTwinsReachEveryLineAndGameOnlyFullAccess) {
  EXPECT_EQ(typed("game.autoBalanceTeam 1"), "Unauthorised method!");
  EXPECT_FALSE(server->getAutoBalanceTeam());
  EXPECT_EQ(typed("admin.autoBalanceTeam 1"), "");
  EXPECT_TRUE(server->getAutoBalanceTeam());
  EXPECT_EQ(typed("admin.autoBalanceTeam"), "1");

  // Each section has commands the other lacks.
  for (const char* line : {"admin.nrOfRounds", "admin.nrOfRounds 2", "admin.getNrOfRounds", "admin.setMinNrOfPlayers 2",
                           "admin.ticketRatio", "game.changeMap Bocage"})
    EXPECT_EQ(script(line), "Unknown object or method!") << line;
  EXPECT_EQ(typed("admin.setNrOfRounds 2"), "");
  EXPECT_EQ(script("game.nrOfRounds"), "2");
  // The game property answers to the set prefix as well.
  EXPECT_EQ(script("game.setNrOfRounds 4"), "");
  EXPECT_EQ(script("game.getNrOfRounds"), "4");
}

TEST_F(RoundRulesCommands, WithoutAServerOnlyTheApplicationsCommandsAnswer) {
  world::g_game = nullptr;
  for (const char* line : {"game.autoBalanceTeam", "admin.kickBack 1", "game.timeLimit", "admin.restartMap",
                           "admin.changeMap Bocage", "game.setMinNrOfPlayers 2"})
    EXPECT_EQ(script(line), "Unknown object or method!") << line;
  // The application decides that there is nothing to pause or end.
  EXPECT_EQ(script("game.toggleGamePause"), "");
  EXPECT_EQ(typed("admin.toggleGamePause"), "");
  EXPECT_EQ(script("game.runNextLevel"), "");
  EXPECT_EQ(typed("admin.runNextLevel"), "");
  EXPECT_EQ(setup.calls, (Lines{"pause 1", "pause 1", "next", "next"}));

  // A client keeps its own time limit and has no server rules.
  ClientRoot client;
  world::g_game = &client;
  EXPECT_EQ(typed("admin.timeLimit 90.5"), "");
  EXPECT_EQ(client.timeLimit, 90);
  EXPECT_EQ(script("game.timeLimit"), "90");
  EXPECT_EQ(script("game.scoreLimit"), "Unknown object or method!");

  g_gameSetup = nullptr;
  world::g_game = nullptr;
  EXPECT_EQ(script("game.toggleGamePause"), "Unknown object or method!");
  EXPECT_EQ(typed("admin.setNextLevel Bocage"), "Unknown object or method!");
}

TEST_F(RoundRulesCommands, NextLevelTakesOnlyAPlainNameAndSaysWhenItRefuses) {
  world::g_game = nullptr;  // needs no running game
  EXPECT_EQ(script("game.setNextLevel Bocage"), "");
  EXPECT_EQ(typed("admin.setNextLevel Omaha_Beach"), "");
  EXPECT_EQ(setup.calls, (Lines{"setNext Bocage", "setNext Omaha_Beach"}));
  EXPECT_EQ(printed(), Lines{});

  const std::string refusal = "Error: Not a plain level name, the next level is unchanged!";
  for (const std::string& name :
       Lines{"../../Settings", ".", "a/b", "a\\b", "x..y", "\"two words\"", "bell\x07", "esc\x1b[2J"}) {
    setup.calls.clear();
    EXPECT_EQ(typed("admin.setNextLevel " + name), "") << name;
    EXPECT_EQ(script("game.setNextLevel " + name), "") << name;
    EXPECT_EQ(setup.calls, Lines{}) << name;
    EXPECT_EQ(printed(), (Lines{refusal, refusal})) << name;
  }
}

}  // namespace
}  // namespace orka::ks
