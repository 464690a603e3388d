// The single-player side, the player limit, spawning and killing by id and
// the team soldier and kit tables, through the console as scripts run them,
// on the game server and the game client.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "game/client/GameClient.h"
#include "game/module/GameConsoleObjects.h"
#include "tests/game/module/SessionSetupDouble.h"
#include "tests/game/server/ServerWorld.h"

namespace orka::ks::test {
namespace {

// Notes which connections were asked to spawn their player.
class SpawnNotingServer final : public GameServer {
 public:
  bool spawnConnectionPlayer(int32_t connectionId) override {
    spawned.push_back(connectionId);
    return GameServer::spawnConnectionPlayer(connectionId);
  }
  std::vector<int32_t> spawned;
};

using CommandConsole = SessionConsole;

class TeamKitOnServer : public CommandConsole {
 protected:
  void SetUp() override {
    CommandConsole::SetUp();
    tes2::world::g_game = world.server;
  }
  SpawnNotingServer& server() { return static_cast<SpawnNotingServer&>(*world.server); }

  ServerWorld world{[] { return new SpawnNotingServer(); }};
};

TEST_F(TeamKitOnServer, PlayerLimitIsCappedAtSixtyFour) {
  const std::pair<const char*, const char*> cases[] = {{"100", "64"}, {"64", "64"}, {"12", "12"}};
  for (const auto& [written, read] : cases) {
    EXPECT_EQ(run(std::string("game.maxNrOfPlayers ") + written), "");
    EXPECT_EQ(run("game.maxNrOfPlayers"), read) << written;
  }
}

TEST_F(TeamKitOnServer, KitTableKeepsTheFirstTemplateOfEachTeamAndKit) {
  run("game.setKit 2 Medic X");
  EXPECT_EQ(server().getKitTable().at(515), "X");
  // The same kit by its full name and by its number.
  run("game.setKit 2 KTMedic Y");
  run("game.setKit 2 3 Z");
  EXPECT_EQ(server().getKitTable().at(515), "X");
  EXPECT_EQ(server().getKitTable().size(), 1u);

  run("game.setKit 1 KTScout Rifle");
  // A word that names no kit reads as 6, no kit.
  run("game.setKit 1 Sniper Other");
  EXPECT_EQ(server().getKitTable().at(256), "Rifle");
  EXPECT_EQ(server().getKitTable().at(262), "Other");
}

TEST_F(TeamKitOnServer, TeamSkinTableKeepsTheFirstTemplate) {
  run("game.setTeamSkin 1 GermanSoldier");
  run("game.setTeamSkin 1 JapaneseSoldier");
  EXPECT_EQ(server().getTeamSkin(1), "GermanSoldier");
  EXPECT_EQ(server().getTeamSkin(2), "");
}

TEST_F(TeamKitOnServer, SpawnByIdLooksUpTheConnectionByTheLowEightBits) {
  run("game.spawnPlayer 257");
  run("game.spawnPlayer 1");
  EXPECT_EQ(server().spawned, (std::vector<int32_t>{1, 1}));
  // No connection 1: nothing is spawned and nothing else changes.
  EXPECT_TRUE(server().connections().empty());
}

TEST_F(TeamKitOnServer, SpawnTemplateNameAndKillReachOnlyExistingPlayers) {
  auto* ann = new KsPlayer();
  ann->setId(3);
  world.players->addPlayer(ann);
  EXPECT_EQ(run("game.spawnTemplateName 3 \"Desert Soldier\""), "");
  EXPECT_EQ(ann->getSoldierTemplateName(), "Desert Soldier");
  run("game.spawnTemplateName 9 Nobody");
  EXPECT_EQ(ann->getSoldierTemplateName(), "Desert Soldier");
  EXPECT_EQ(run("game.killPlayer 9"), "");
}

TEST_F(CommandConsole, TeamIsTheApplicationsSinglePlayerSide) {
  run("game.team 1");
  EXPECT_EQ(setup.team, 1);
  run("game.team 3");
  EXPECT_EQ(run("game.team"), "3");
  // Without a game the game root's commands are not found.
  EXPECT_EQ(run("game.maxNrOfPlayers 5"), "Unknown object or method!");
  EXPECT_EQ(run("game.setKit 1 0 X"), "Unknown object or method!");
}

TEST_F(CommandConsole, OnAClientThePlayerLimitIsStoredUnchangedAndKillIsUnknown) {
  tes2::world::test::WorldEnvironment environment;
  auto* client = new GameClient();
  tes2::world::g_game = client;
  run("game.maxNrOfPlayers 100");
  EXPECT_EQ(run("game.maxNrOfPlayers"), "100");
  EXPECT_EQ(run("game.killPlayer 1"), "Unknown object or method!");
  tes2::world::g_game = nullptr;
  client->release();
}

}  // namespace
}  // namespace orka::ks::test
