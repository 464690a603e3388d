// The AI's bot, debug-view, camera, query, bot-manager, radio and cheat
// commands, each statement through the real console over the AI that AI.reset
// and AI.init make (its real bot manager, radio and settings): what a level
// starts with, what the switches and setters store, and that every query
// answers without an AI and for a slot that holds no bot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/bot/console/AIConsoleCommand.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/perception/AIRadio.h"
#include "ai/bot/bots/BotSpawner.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "tests/ai/bot/AIMainDoubles.h"
#include "tests/ai/bot/ConsoleSteps.h"

namespace orka::ks::ai::botconsoletest {
namespace {

const char* const c_unknown = "Error: Unknown object or method!";

// What the map position reader hands a command.
MapPos s_readPosition;
tes2::ConsoleObject s_positionObject("MapPosTest", tes2::c_fullAccess, true);
AIConsoleFunction s_readPositionCommand(tes2::getModuleCommandList("aiMapPosTest"), "read", tes2::CKMethod, "void",
                                        {c_mapPosName}, 1, 1,
                                        [](tes2::ConsoleFunction& c) { s_readPosition = mapPosArgument(c, 0); });

class ModeGame final : public test::AILevelGame {
 public:
  int32_t getGamePlayMode() override { return mode; }
  int32_t mode = tes2::world::GPM_COOP;
};

class BotConsole : public ::testing::Test, protected test::ConsoleSteps {
 protected:
  BotConsole() {
    tes2::world::g_game = &game;
    tes2::consoleDictionary().registerCommands(aiCommandList());
    tes2::consoleDictionary().registerCommands(tes2::getModuleCommandList("aiMapPosTest"));
  }
  ~BotConsole() override {
    run("AI.kill");
    tes2::consoleDictionary().unregisterCommands(tes2::getModuleCommandList("aiMapPosTest"));
    tes2::consoleDictionary().unregisterCommands(aiCommandList());
    tes2::world::g_game = nullptr;
  }

  void startAI() {
    expectAnswers({{"AI.reset", "AI reseted."},
                   {"aiSettings.setNSides 2", ""},
                   {"aiSettings.setMaxNBots 4", ""},
                   {"AI.init 0", ""}});
  }

  ModeGame game;
};

// Before AI.init, after AI.kill and for slot 9999 every query answers as for
// an empty slot; the commands that act on the AI are absent without it.
TEST_F(BotConsole, QueriesAnswerWithoutAnAIAndForAnEmptySlot) {
  const std::vector<Step> empty = {
      {"AI.getAllBots", ""},
      {"AI.getBotPosition 9999", "0/0/0"},
      {"AI.getBotGoalPosition 9999", "0/0/0"},
      {"AI.getBotSide 9999", "0"},
      {"AI.getBotVitals 9999", "0"},
      {"AI.getBotVehicle 9999", "NoBot"},
      {"AI.getBotKit 9999", "KTScout"},
      {"AI.getBotBehaviourList 9999", "NoBot"},
      {"AI.getBehaviourInfo 0 9999", "NoBot"},
      {"AI.getBehaviourInfo 4000000000 0", "NoBot"},
      {"AI.getActiveBehaviour 9999", "0"},
      {"AI.listSAIStrategies 0", "0"},
  };
  startAI();
  expectAnswers(empty);
  expectAnswers({{"AI.getBotCount", "0"}, {"AI.killBotId 3", "Failed to find bot with id: 3."}});
  run("AI.kill");
  expectAnswers(empty);
  expectAnswers({
      {"AI.getBotCount", c_unknown},
      {"AI.addBot P1 1 default Normal NoEquipment", c_unknown},
      {"AI.deactivateBot 1", c_unknown},
      {"AI.showAll 0", c_unknown},
      {"AIBotManager.getLodLevelFullTicks", c_unknown},
      {"AIRadio.subscribeToMessage RMLocalMedic", c_unknown},
  });
}

TEST_F(BotConsole, ALevelStartsWithItsDebugViewAndTheSwitchesStoreWhatTheyAreGiven) {
  startAI();
  expectAnswers({
      {"AI.saiEnable", "0"},
      {"AI.saiMapXDimension", "32"},
      {"AI.renderSide", "1"},
      {"AI.snoopBot", "0"},
      {"AI.validateDataStructuresEnabled", "0"},
      {"AI.showBotUrgencies", "0"},
      {"AI.showBotSpawnCoord", "0"},
      {"AI.showStrategies", "1"},
      {"AI.showSAIStats", "0"},
      {"AI.showBotStats", "1"},
      {"AI.showBotSense", "0"},
      {"AI.showStrategicAreas", "1"},
      // showAll leaves the spawn coordinates alone.
      {"AI.showBotSpawnCoord 1", ""},
      {"AI.showAll 0", ""},
      {"AI.showStrategies", "0"},
      {"AI.showBotStats", "0"},
      {"AI.showStrategicAreas", "0"},
      {"AI.showBotSpawnCoord", "1"},
      {"AI.showStrategic 1", ""},
      {"AI.showSAIStats", "1"},
      {"AI.showBotUrgencies", "0"},
      {"AI.showBot 1", ""},
      {"AI.showBotUrgencies", "1"},
      {"AI.showBotSense 1", ""},
      {"AI.showBotSense", "1"},
      {"AI.snoopBot -4", ""},
      {"AI.snoopBot", "-4"},
      // No bot to ride with: the camera stays detached, and cycling changes nothing.
      {"AI.attachCamera 1", ""},
      {"AI.attachCamera", "0"},
      {"AI.attachCameraCycle", ""},
      {"AI.attachCamera", "0"},
      // Without vehicles no strategic map refuses a position.
      {"AI.getNSearchMaps", "0"},
      {"AI.getNVehicles", "0"},
      {"AI.checkStrategicPositionForAll 10.9/0/-3.7", "1"},
      {"AI.getRendCameraPosition", "0/0/0"},
      // The arguments are counted before anything acts.
      {"AI.showAll", "Error: Too few arguments, the min no of arguments is 1!"},
      {"AI.botMoveTo 1 2/0/2", "Error: Too few arguments, the min no of arguments is 3!"},
  });
}

TEST_F(BotConsole, AMapPositionIsOneWordTruncatedTowardZeroWithMissingNumbersZero) {
  const struct {
    const char* text;
    MapPos position;
  } cases[] = {
      {"10.9/0/-3.7", {10, 0, -3}},
      {"7", {7, 0, 0}},
      {"-1.5/2.9", {-1, 2, 0}},
      {"x", {0, 0, 0}},
  };
  for (const auto& c : cases) {
    s_readPosition = {99, 99, 99};
    EXPECT_EQ(run(std::string("MapPosTest.read ") + c.text), "");
    EXPECT_EQ(s_readPosition, c.position) << c.text;
  }
}

TEST_F(BotConsole, OrderCommandsParseTheirArgumentsAndPassOverBotsTheyCannotOrder) {
  startAI();
  // No bot: each order body refuses silently.
  expectAnswers({
      {"AI.botGiveOrder 0 Idle Normal", ""},
      {"AI.botMoveTo 7 10/0/20 0", ""},
      {"AI.botFlyTo 0 1 2 3 10/0/20", ""},
      {"AI.botSetWaypoints_Patrol 0 1 5 1/0/1 2/0/2", ""},
      {"AI.botSetWaypoints_Patrol3d 0 1 2 1/0/1 2/0/2 3/0/3", ""},
      {"AI.botSetWaypoints_Patrol 0 1 5 1/0/1 2/0/2 3/0/3 4/0/4",
       "Error: Too many arguments, the max no of arguments is 6!"},
      {"AI.updateBot 0", ""},
      {"AI.deactivateBot 1", "0"},
      {"AI.killBotName p1", "Failed to find bot with name: p1. Check caps."},
      {"AI.addBot P1 3 default Normal NoEquipment", "-1"},
      {"AI.addBot Nobody 1 default Normal NoEquipment", "-1"},
      {"AI.addUnspawnedBot Nobody 1 default Normal", "-1"},
      {"AI.killAllBots", ""},
  });
}

TEST_F(BotConsole, TheBotManagerStartsWithItsValuesAndTheSettersSplitTheirWeights) {
  startAI();
  expectAnswers({
      {"AIBotManager.getLodLevelFullTicks", "3"},
      {"AIBotManager.getLodLevelLightPriority", "1"},
      {"AIBotManager.getPlannedDecisionMakingThresholdLight", "3"},
      {"AIBotManager.getUnplannedDecisionMakingThresholdFull", "0.3"},
      {"AIBotManager.getSensingQuotient", "0.5"},
      {"AIBotManager.getSystemSensingQuotient", "0.4"},
      {"AIBotManager.setSensingQuotient 3 1", ""},
      {"AIBotManager.getSensingQuotient", "0.75"},
      {"AIBotManager.getMemoryUpdateQuotient", "0.25"},
      {"AIBotManager.setSystemQuotient 1 1 2", ""},
      {"AIBotManager.setSystemQuotient 0 0 0", ""},
      // Weights whose unsigned sum wraps to 0 are weights of 0.
      {"AIBotManager.setSensingQuotient 4294967295 1", ""},
      {"AIBotManager.getSensingQuotient", "0.75"},
      {"AIBotManager.getSystemDecisionMakingQuotient", "0.25"},
      {"AIBotManager.getSystemPathfindingQuotient", "0.25"},
      {"AIBotManager.getSystemSensingQuotient", "0.5"},
      {"AIBotManager.setPlannedDecisionMakingThreshold -1 2 -3", ""},
      {"AIBotManager.getPlannedDecisionMakingThresholdFull", "1"},
      {"AIBotManager.getPlannedDecisionMakingThresholdMedium", "2"},
      {"AIBotManager.getPlannedDecisionMakingThresholdLight", "3"},
      {"AIBotManager.setLodLevelTicks 0 5 6", ""},
      {"AIBotManager.getLodLevelFullTicks", "0"},
      {"AIBotManager.setDecisionMakingInterleave 4 5", ""},
      {"AIBotManager.getUnplannedDecisionMakingInterleave", "5"},
      {"AIBotManager.enableBotScriptDebugger 1", ""},
      {"AIBotManager.getLodLevelFullTicks 1", "Error: Too many arguments, the max no of arguments is 0!"},
  });
}

TEST_F(BotConsole, RadioSubscriptionsSetTheirEntryAndCheatsNeedAnAILevelOutsideCoop) {
  startAI();
  AIRadio* radio = AIRadio::instance();
  ASSERT_NE(radio, nullptr);
  expectAnswers({
      {"AIRadio.subscribeToMessage RMLocalMedic", ""},
      {"AIRadio.subscribeToMessage RMArtillerySupport 4", ""},
      {"AIRadio.subscribeToMessage RMShipSpotted 2 0.8", ""},
      {"AIRadio.subscribeToMessage RMNumberOfRadioMessages", ""},
  });
  EXPECT_TRUE(radio->isSubscribed(RMLocalMedic));
  EXPECT_FLOAT_EQ(radio->getFadeRate(RMLocalMedic), 0.1f);
  EXPECT_FLOAT_EQ(radio->getGain(RMLocalMedic), 0.5f);
  EXPECT_EQ(RMLocalMedic, 40);
  EXPECT_FLOAT_EQ(radio->getFadeRate(RadioMessage(59)), 0.25f);
  EXPECT_FLOAT_EQ(radio->getGain(RadioMessage(59)), 0.5f);
  EXPECT_TRUE(radio->isSubscribed(RadioMessage(17)));
  EXPECT_FLOAT_EQ(radio->getGain(RadioMessage(17)), 0.8f);

  // Co-op, then no AI level: no cheats; an AI level of another mode has them.
  EXPECT_EQ(run("aiCheats.code god"), c_unknown);
  game.mode = tes2::world::GPM_CONQUEST;
  game.aiLevel = false;
  EXPECT_EQ(run("aiCheats.code god"), c_unknown);
  game.aiLevel = true;
  EXPECT_EQ(run("aiCheats.code god"), "Error, could not find local player.");
}

TEST_F(BotConsole, PlacementsQueuePerSideAndAnEmptySideSpawnsNothing) {
  BotSpawner& spawner = getBotSpawner();
  const size_t before = spawner.getQueue(2).size();
  expectAnswers({
      {"AI.addPlacement Ann 1/0/1 0/90/0 Scout 3 Soldier", "0"},
      {"AI.addPlacement Ann 1/0/1 0/90/0 Scout 2", "Error: Too few arguments, the min no of arguments is 6!"},
      {"AI.addPlacement Ann 1/0/1 0/90/0 Scout 2 Soldier", "1"},
      {"AI.spawnBot 1", "0"},
  });
  ASSERT_EQ(spawner.getQueue(2).size(), before + 1);
  EXPECT_EQ(spawner.getQueue(2).back().botName, "Ann");
  // No script adds a bot here: the placement is used up all the same.
  while (!spawner.getQueue(2).empty()) EXPECT_EQ(run("AI.spawnBot 2"), "0");
}

}  // namespace
}  // namespace orka::ks::ai::botconsoletest
