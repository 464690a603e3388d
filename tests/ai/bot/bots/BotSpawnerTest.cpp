// The bot spawner: queues per side and the run of the mod's "ai/spawnBot"
// script, from a test mod whose script records its eight arguments and adds a
// bot to a fake bot manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ai/bot/AIDoubles.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/main/AIMainParts.h"
#include "ai/bot/bots/BotSpawner.h"
#include "engine/core/ConsoleCommand.h"
#include "engine/core/ConsoleDictionary.h"
#include "tests/common/MemoryFileManager.h"
#include "tests/common/StubGame.h"

using namespace orka::ks::ai;
using orka::tes2::Vec3;
namespace tes2 = orka::tes2;

namespace {

std::vector<std::string> g_arguments;
test::FakeBotManager* g_bots = nullptr;

tes2::ConsoleObject s_object("SpawnTest", tes2::c_fullAccess);
// One argument per call, so an empty one is seen as such.
tes2::ConsoleFunction s_record(tes2::getModuleCommandList("aiSpawnTest"), "arg", tes2::CKMethod, "void",
                               {"std::string"}, 0, 1, [](tes2::ConsoleFunction& call) {
                                 g_arguments.push_back(call.argumentCount() > 0 ? call.argText(0) : std::string());
                               });
tes2::ConsoleFunction s_addBot(tes2::getModuleCommandList("aiSpawnTest"), "addBot", tes2::CKMethod, "void",
                               {"int"}, 1, 1, [](tes2::ConsoleFunction& call) {
                                 g_bots->addBot(call.argInt(0)).setName("placed");
                               });

const char* c_recordingScript =
    "spawnTest.arg v_arg1\nspawnTest.arg v_arg2\nspawnTest.arg v_arg3\nspawnTest.arg v_arg4\n"
    "spawnTest.arg v_arg5\nspawnTest.arg v_arg6\nspawnTest.arg v_arg7\nspawnTest.arg v_arg8\n"
    "spawnTest.addBot v_arg5\n";

class NamingGame final : public tes2::test::StubGame {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
  std::string getRandomNameForTeam(int32_t team) override {
    return "Team" + std::to_string(team) + "Bot" + std::to_string(++named);
  }
  int named = 0;
};

class BotSpawnerTest : public ::testing::Test {
 protected:
  BotSpawnerTest() {
    g_arguments.clear();
    g_bots = &bots;
    tes2::world::g_game = &game;
    tes2::consoleDictionary().registerCommands(tes2::getModuleCommandList("aiSpawnTest"));
    files.add("ai/spawnBot.con", c_recordingScript);
  }
  ~BotSpawnerTest() override {
    tes2::consoleDictionary().unregisterCommands(tes2::getModuleCommandList("aiSpawnTest"));
    tes2::world::g_game = nullptr;
    g_bots = nullptr;
  }

  test::FakeBotManager bots;
  NamingGame game;
  orka::test::MemoryFileManager files;
  BotSpawner spawner;
};

TEST_F(BotSpawnerTest, PlacementsSpawnInOrderWithTheirArguments) {
  bots.addBot(2);  // one bot in the pool before
  EXPECT_TRUE(spawner.addRequest("Alpha", Vec3(1.5f, 0, -20), Vec3(90, 0, 0), "KTAssault", 2, "Rifleman"));
  EXPECT_TRUE(spawner.addRequest("Bravo", Vec3(0.1f, 1e6f, 1234567), Vec3(-0.5f, 0, 0), "KTMedic", 2, "Medic"));

  ASSERT_TRUE(spawner.spawnQueuedBot(2));
  EXPECT_EQ(g_arguments,
            (std::vector<std::string>{"Alpha", "1.5/0/-20", "90/0/0", "KTAssault", "2", "1", "Rifleman", ""}));
  EXPECT_EQ(bots.bots.back()->getName(), "Team2Bot1") << "the game's name, not the placement's";

  g_arguments.clear();
  ASSERT_TRUE(spawner.spawnQueuedBot(2));
  EXPECT_EQ(g_arguments,
            (std::vector<std::string>{"Bravo", "0.1/1e+06/1.23457e+06", "-0.5/0/0", "KTMedic", "2", "2", "Medic", ""}));
  EXPECT_EQ(bots.bots.back()->getName(), "Team2Bot2");

  EXPECT_FALSE(spawner.spawnQueuedBot(2)) << "the queue is empty";
  EXPECT_EQ(bots.getBotCount(), 3u);
}

TEST_F(BotSpawnerTest, OnlySidesOneAndTwo) {
  for (int side : {0, 3, -1}) {
    EXPECT_FALSE(spawner.addRequest("Alpha", Vec3(), Vec3(), "KTScout", side, "Scout")) << side;
    EXPECT_FALSE(spawner.spawnQueuedBot(side)) << side;
  }
  ASSERT_TRUE(spawner.addRequest("Alpha", Vec3(), Vec3(), "KTScout", 1, "Scout"));
  EXPECT_FALSE(spawner.spawnQueuedBot(2)) << "side 1's placement is not side 2's";
  EXPECT_EQ(spawner.getQueue(1).size(), 1u);
  EXPECT_TRUE(spawner.spawnQueuedBot(1));
  EXPECT_FALSE(g_arguments.empty());
}

TEST_F(BotSpawnerTest, ScriptThatAddsNoBotConsumesThePlacementAndRenamesNobody) {
  bots.addBot(1).setName("Earlier");
  files.add("ai/spawnBot.con", "spawnTest.arg v_arg1\n");
  ASSERT_TRUE(spawner.addRequest("Alpha", Vec3(), Vec3(), "KTScout", 1, "Scout"));
  EXPECT_FALSE(spawner.spawnQueuedBot(1));
  EXPECT_EQ(g_arguments, std::vector<std::string>{"Alpha"}) << "the script ran";
  EXPECT_EQ(bots.bots.back()->getName(), "Earlier");
  EXPECT_TRUE(spawner.getQueue(1).empty()) << "the placement is used up";

  files.files.clear();  // a mod without the script
  ASSERT_TRUE(spawner.addRequest("Bravo", Vec3(), Vec3(), "KTScout", 1, "Scout"));
  EXPECT_FALSE(spawner.spawnQueuedBot(1));
  EXPECT_TRUE(spawner.getQueue(1).empty());
  EXPECT_EQ(bots.bots.back()->getName(), "Earlier");
}

TEST_F(BotSpawnerTest, TheServersBotFillingReachesTheProgramsSpawner) {
  ASSERT_TRUE(getBotSpawner().addRequest("Alpha", Vec3(), Vec3(), "KTScout", 1, "Scout"));
  AIMain ai;  // its bot manager is the inert one: the placement runs, no bot is found
  tes2::world::IAIMain& server = ai;
  EXPECT_FALSE(server.spawnQueuedBot(1));
  ASSERT_FALSE(g_arguments.empty());
  EXPECT_EQ(g_arguments[0], "Alpha");
  EXPECT_TRUE(getBotSpawner().getQueue(1).empty());
  EXPECT_FALSE(server.spawnQueuedBot(1)) << "nothing queued";
}

}  // namespace
