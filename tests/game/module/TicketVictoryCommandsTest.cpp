// A round's rules set through a console on the game server: tickets and
// their loss, the thresholds, spawning, the assault team, the combat area.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "game/module/GameConsoleObjects.h"
#include "tests/game/module/StubGame.h"
#include "tests/game/server/ServerWorld.h"

namespace orka::ks::test {
namespace {

// A client's game root: the combat area is all it keeps here.
class ClientRoot final : public StubGame {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::world::IID_IGame || iid == tes2::world::IID_IGameClient ? this : nullptr;
  }
  void setUseActiveCombatArea(bool on) override { use = on; }
  void setActiveCombatArea(int32_t a, int32_t b, int32_t c, int32_t d) override {
    area = {a, b, c, d};
    use = true;
  }
  bool use = false;
  std::vector<int32_t> area;
};

class TicketVictoryCommands : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!tes2::consoleDictionary().findCommand("game", "numDeltasPerBaseLine"))
      tes2::consoleDictionary().registerCommands(gameCommandList());
  }
  void SetUp() override { tes2::world::g_game = world.server; }
  void TearDown() override { tes2::world::g_game = nullptr; }
  std::string run(const std::string& line) {
    std::string result;
    console.execute(line, result, tes2::c_totalAccess);
    return result;
  }
  GameServer& server() { return *world.server; }

  ServerWorld world;
  tes2::io::OldConsole console;
};

TEST_F(TicketVictoryCommands, TicketsPerPlayerFollowTheRatioAndHalfTheMaximumOfPlayers) {
  const struct {
    int32_t maxPlayers;
    const char* ratio;
    int32_t team;
    int32_t tickets;
  } cases[] = {
      {32, "1 1", 1, 48},
      {33, "1 1", 1, 48},
      {32, "2 1", 1, 96},
      {32, "2 1", 2, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.maxPlayers) + " players, weights " + c.ratio + ", team " + std::to_string(c.team));
    server().setMaxNrOfPlayers(c.maxPlayers);
    EXPECT_EQ(run(std::string("game.setTeamRatio ") + c.ratio), "");
    EXPECT_EQ(run("game.setNumberOfTicketPerPlayer " + std::to_string(c.team) + " 3"), "");
    EXPECT_EQ(server().getNumberOfTickets(c.team), c.tickets);
  }
}

TEST_F(TicketVictoryCommands, AZeroWeightLeavesTheTicketsAndOtherTeamsAreIgnored) {
  server().setMaxNrOfPlayers(32);
  run("game.setNumberOfTickets 1 7");
  run("game.setNumberOfTickets 2 9");
  run("game.setNumberOfTickets 3 11");
  EXPECT_EQ(server().getNumberOfTickets(1), 7);
  EXPECT_EQ(server().getNumberOfTickets(2), 9);

  // Team 2's ratio divides by team 1's weight of 0; team 1's ratio is 0 / 1.
  run("game.setTeamRatio 0 1");
  run("game.setNumberOfTicketPerPlayer 2 3");
  EXPECT_EQ(server().getNumberOfTickets(2), 9);
  run("game.setNumberOfTicketPerPlayer 1 3");
  EXPECT_EQ(server().getNumberOfTickets(1), 0);
  run("game.setNumberOfTicketPerPlayer 0 3");
  EXPECT_EQ(server().getNumberOfTickets(2), 9);

  // A count no ticket number holds gives the most there are.
  run("game.setTeamRatio 4294967295 1");
  run("game.setNumberOfTicketPerPlayer 1 4294967295");
  EXPECT_EQ(server().getNumberOfTickets(1), std::numeric_limits<int32_t>::max());
}

TEST_F(TicketVictoryCommands, TicketLossIsScaledByTheMaximumOfPlayers) {
  server().setMaxNrOfPlayers(32);
  EXPECT_EQ(run("game.setTicketLostPerMin 2 1.5"), "");
  EXPECT_FLOAT_EQ(server().getTicketBleedRate(2), 3.0f);
  EXPECT_FLOAT_EQ(server().getTicketTimer(2), 20.0f);
  EXPECT_FLOAT_EQ(server().getTicketBleedRate(1), 0.0f);

  // No loss: an interval that never runs out.
  run("game.setTicketLostPerMin 1 0");
  EXPECT_EQ(server().getTicketTimer(1), std::numeric_limits<float>::max());
  run("game.setTicketLostPerMin 7 2");
  EXPECT_FLOAT_EQ(server().getTicketTimer(2), 20.0f);
}

TEST_F(TicketVictoryCommands, RulePropertiesReadBackWhatWasSet) {
  const struct {
    const char* property;
    const char* initial;
    const char* set;
    const char* read;
  } cases[] = {
      {"spawnPlayers", "1", "0", "0"},
      {"spawnWaves", "1", "0", "0"},
      {"spawnDelay", "3", "4.5", "4.5"},
      {"forcePlayerToTeam", "0", "1", "1"},
      {"damageForBeingOutSideWorld", "5", "2.25", "2.25"},
      {"materialToGiveDamage", "\x07", "A", "A"},
  };
  for (const auto& c : cases) {
    const std::string name = std::string("game.") + c.property;
    EXPECT_EQ(run(name), c.initial) << name;
    EXPECT_EQ(run(name + " " + c.set), "") << name;
    EXPECT_EQ(run(name), c.read) << name;
  }
  EXPECT_EQ(server().getMaterialToGiveDamage(), 65);

  run("game.setMinorVictory 0.3");
  run("game.setMajorVictory 0.9");
  run("game.setGodMode 1");
  EXPECT_FLOAT_EQ(server().getMinorVictory(), 0.3f);
  EXPECT_FLOAT_EQ(server().getMajorVictory(), 0.9f);
  EXPECT_TRUE(server().getGodMode());

  run("game.setMaxNameTagDistance 40 250");
  EXPECT_FLOAT_EQ(server().getSoldierNameTagDistance(), 40.0f);
  EXPECT_FLOAT_EQ(server().getVehicleNameTagDistance(), 250.0f);
}

TEST_F(TicketVictoryCommands, TheAssaultTeamIsACharacterCodeOfOneOrTwo) {
  // The digit 1 is the code 49: no assault team.
  EXPECT_EQ(run("game.assultTeam 1"), "");
  EXPECT_EQ(server().getAssaultTeam(), 0);
  EXPECT_EQ(run("game.assultTeam"), std::string(1, '\0'));
  server().setAssaultTeam(2);
  EXPECT_EQ(run("game.assultTeam"), "\x02");
  run("game.assultTeam 2");
  EXPECT_EQ(server().getAssaultTeam(), 0);
}

TEST_F(TicketVictoryCommands, TheCombatAreaIsSetOnServerAndClientAndTheRulesOnlyOnTheServer) {
  EXPECT_EQ(run("game.setActiveCombatArea 100 200 50.9 60"), "");
  int32_t a, b, c, d;
  server().getActiveCombatArea(a, b, c, d);
  EXPECT_EQ((std::vector<int32_t>{a, b, c, d}), (std::vector<int32_t>{100, 200, 50, 60}));
  EXPECT_TRUE(server().getUseActiveCombatArea());
  run("game.setUseActiveCombatArea 0");
  EXPECT_FALSE(server().getUseActiveCombatArea());

  ClientRoot client;
  tes2::world::g_game = &client;
  EXPECT_EQ(run("game.setActiveCombatArea 1e20 -1e20 -3.7 7"), "") << "out-of-range values stop at the ends";
  EXPECT_EQ(client.area, (std::vector<int32_t>{std::numeric_limits<int32_t>::max(),
                                               std::numeric_limits<int32_t>::min(), -3, 7}));
  EXPECT_EQ(run("game.setUseActiveCombatArea 0"), "");
  EXPECT_FALSE(client.use);
  for (const char* line : {"game.setNumberOfTickets 1 5", "game.spawnDelay", "game.assultTeam",
                           "game.setTicketLostPerMin 1 2", "game.setMaxNameTagDistance 1 2"})
    EXPECT_EQ(run(line), "Unknown object or method!") << line;
}

}  // namespace
}  // namespace orka::ks::test
