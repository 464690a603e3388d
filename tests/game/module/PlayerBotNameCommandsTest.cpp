// The commands for the local player, bots, spawned objects, teams and names,
// run through a console on the game server and on stand-ins of the game root.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/ConsoleDictionary.h"
#include "engine/world/IAIMain.h"
#include "engine/io/OldConsole.h"
#include "game/module/GameConsoleObjects.h"
#include "game/root/GameHosts.h"
#include "game/templates/GameEnumerations.h"
#include "tests/game/module/SetupDouble.h"
#include "tests/game/module/StubGame.h"
#include "tests/game/server/ServerWorld.h"

namespace orka::ks::test {
namespace {

using tes2::Vec3;

// A game root that answers IGame only and keeps what the bot commands hand it.
class BotRecordingGame final : public StubGame {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::world::IID_IGame ? this : nullptr;
  }
  int32_t createAIPlayer(const std::string& name, int32_t team, int32_t kit, const Vec3& position) override {
    calls.push_back(name + " " + std::to_string(team) + " " + std::to_string(kit) + " " + text(position));
    return -1;
  }
  int32_t createUnspawnedAIPlayer(const std::string& name, int32_t team) override {
    calls.push_back("unspawned " + name + " " + std::to_string(team));
    return -1;
  }
  static std::string text(const Vec3& v) {
    return std::to_string(int(v.x)) + "/" + std::to_string(int(v.y)) + "/" + std::to_string(int(v.z));
  }
  std::vector<std::string> calls;
};

// An AI that takes every bot.
class AcceptingAi final : public tes2::world::IAIMain {
 public:
  bool isActive() override { return true; }
};

class LocalPlayerSetup final : public SetupDouble {
 public:
  bool createLocalPlayer(const std::string& name, int32_t team, const std::string& controlMap) override {
    asked = name + " " + std::to_string(team) + " " + controlMap;
    return accept;
  }
  std::string asked;
  bool accept = true;
};

class PlayerBotNameCommands : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!tes2::consoleDictionary().findCommand("game", "numDeltasPerBaseLine"))
      tes2::consoleDictionary().registerCommands(gameCommandList());
  }
  void SetUp() override { tes2::world::g_game = world.server; }
  void TearDown() override {
    tes2::world::g_game = nullptr;
    g_gameSetup = nullptr;
  }
  std::string run(const std::string& line) {
    std::string result;
    console.execute(line, result, tes2::c_totalAccess);
    return result;
  }
  KsPlayer* addPlayer(const std::string& name, int32_t team) {
    const int32_t id = world.server->createPlayer(name, team, nullptr, Vec3{}, false);
    return asKsPlayer(world.server->getPlayer(id));
  }

  ServerWorld world;
  tes2::io::OldConsole console;
};

TEST_F(PlayerBotNameCommands, WithoutNamesTheTeamGetsPlayerThenTheFirstFreeNumber) {
  // Team 3 has no lists, and names added for it go nowhere.
  EXPECT_EQ(run("game.addFirstNameOnTeam 3 Hans"), "");
  EXPECT_EQ(run("game.addSecondNameOnTeam 3 Meier"), "");
  EXPECT_EQ(run("game.getRandomNameForTeam 3"), "Player");
  addPlayer("Player", 1);
  EXPECT_EQ(run("game.getRandomNameForTeam 3"), "Player2");
  addPlayer("Player2", 1);
  EXPECT_EQ(run("game.getRandomNameForTeam 3"), "Player3");
  // A team with first names only is a team without lists.
  EXPECT_EQ(run("game.addFirstNameOnTeam 1 Hans"), "");
  EXPECT_EQ(run("game.getRandomNameForTeam 1"), "Player3");
}

TEST_F(PlayerBotNameCommands, WithTheFlagClearNamesArePairedByIndexThenNumbered) {
  for (const char* first : {"Anna", "Bert", "Cleo"}) run(std::string("game.addFirstNameOnTeam 2 ") + first);
  for (const char* second : {"One", "Two", "Three", "Four", "Five"})
    run(std::string("game.addSecondNameOnTeam 2 ") + second);
  EXPECT_EQ(run("game.randomNames 1"), "");
  EXPECT_EQ(run("game.randomNames"), "1");
  EXPECT_EQ(run("game.randomNames 0"), "");
  EXPECT_EQ(run("game.randomNames"), "0");

  const std::set<std::string> pairs = {"Anna One", "Bert Two", "Cleo Three"};
  std::set<std::string> seen;
  for (int i = 0; i < 60; ++i) seen.insert(run("game.getRandomNameForTeam 2"));
  EXPECT_TRUE(std::includes(pairs.begin(), pairs.end(), seen.begin(), seen.end()))
      << "only the first three second names are used";

  // Every pair taken: the last drawn pair followed by 1.
  for (const std::string& name : pairs) addPlayer(name, 2);
  const std::string numbered = run("game.getRandomNameForTeam 2");
  ASSERT_FALSE(numbered.empty());
  EXPECT_EQ(numbered.back(), '1');
  EXPECT_EQ(pairs.count(numbered.substr(0, numbered.size() - 1)), 1u) << numbered;
}

TEST_F(PlayerBotNameCommands, FlagsAndTheLocalPlayersTeamOnTheServer) {
  const struct {
    const char* property;
    const char* initial;
  } flags[] = {{"isAiLevel", "0"}, {"spawnAtCameraPosition", "0"}, {"autoSpawnBots", "1"}};
  for (const auto& flag : flags) {
    const std::string name = std::string("game.") + flag.property;
    EXPECT_EQ(run(name), flag.initial) << name;
    EXPECT_EQ(run(name + " 1"), "") << name;
    EXPECT_EQ(run(name), "1") << name;
    EXPECT_EQ(run(name + " 0"), "") << name;
    EXPECT_EQ(run(name), "0") << name;
  }
  EXPECT_FALSE(world.server->isAiLevel());
  EXPECT_FALSE(world.server->getSpawnAtCameraPosition());

  // No human player to stand at: nothing is spawned.
  EXPECT_EQ(run("game.spawnObject MultiPlayerFreeCamera"), "0");

  KsPlayer* ann = addPlayer("Ann", 1);
  EXPECT_EQ(run("game.setTeam 2"), "") << "without a local player nothing happens";
  EXPECT_EQ(ann->getTeam(), 1);
  world.players->setLocalPlayerById(ann->getId());
  EXPECT_EQ(run("game.setTeam 2"), "");
  EXPECT_EQ(ann->getTeam(), 2);
}

TEST_F(PlayerBotNameCommands, BotsGetTheirKitAndAZeroPositionWhenNoneIsGiven) {
  BotRecordingGame game;
  tes2::world::g_game = &game;
  EXPECT_EQ(run("game.createAIPlayer Bot 2 KTMedic"), "");
  EXPECT_EQ(run("game.createAIPlayer Other 1 KTScout 1/2/3"), "");
  EXPECT_EQ(run("game.createAIPlayer Odd 1 Sniper"), "") << "an unknown kit word is no kit";
  EXPECT_EQ(run("game.createUnspawnedAIPlayer Waiter 1"), "");
  EXPECT_EQ(game.calls, (std::vector<std::string>{"Bot 2 3 0/0/0", "Other 1 0 1/2/3", "Odd 1 6 0/0/0",
                                                  "unspawned Waiter 1"}));
  // Server-only commands are not found on a root that is no server.
  EXPECT_EQ(run("game.autoSpawnBots"), "Unknown object or method!");
  EXPECT_EQ(run("game.spawnObject X"), "Unknown object or method!");
  EXPECT_EQ(run("game.setTeam 1"), "Unknown object or method!");
  tes2::world::g_game = nullptr;
  EXPECT_EQ(run("game.getRandomNameForTeam 1"), "Unknown object or method!");
}

TEST_F(PlayerBotNameCommands, TheServersBotsAreMarkedAndCarryTheirKit) {
  AcceptingAi ai;
  tes2::world::g_aiMain = &ai;
  EXPECT_EQ(run("game.createAIPlayer Medic 2 KTMedic 10/0/20"), "");
  EXPECT_EQ(run("game.createUnspawnedAIPlayer Waiter 1"), "");
  tes2::world::g_aiMain = nullptr;
  auto* medic = asKsPlayer(world.players->findPlayerByName("Medic"));
  auto* waiter = asKsPlayer(world.players->findPlayerByName("Waiter"));
  ASSERT_NE(medic, nullptr);
  ASSERT_NE(waiter, nullptr);
  EXPECT_TRUE(medic->isBot());
  EXPECT_EQ(medic->getKit(), KTMedic);
  EXPECT_EQ(medic->getTeam(), 2);
  EXPECT_TRUE(waiter->isBot());
  EXPECT_FALSE(waiter->isAlive());
  // Bots are not where spawnObject places things.
  EXPECT_EQ(run("game.spawnObject MultiPlayerFreeCamera"), "0");
}

TEST_F(PlayerBotNameCommands, TheLocalPlayerIsTheApplicationsWithTheDefaultControlMap) {
  EXPECT_EQ(run("game.createLocalPlayer Ann 2"), "Unknown object or method!") << "no application object";
  LocalPlayerSetup setup;
  g_gameSetup = &setup;
  EXPECT_EQ(run("game.createLocalPlayer Ann 2"), "1");
  EXPECT_EQ(setup.asked, "Ann 2 defaultPlayerInputControlMap");
  setup.accept = false;
  EXPECT_EQ(run("game.createLocalPlayer Bob 1"), "0");
}

}  // namespace
}  // namespace orka::ks::test
