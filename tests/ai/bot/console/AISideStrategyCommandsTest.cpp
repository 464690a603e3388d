// The strategic-AI commands of the AI console object, each statement through
// the real console over the AI that AI.reset and AI.init make: the values a
// level starts with, the map dimensions the strategic AIs are made with, the
// strategies given to a side and what the queries then answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/bot/console/AIConsoleCommand.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/strategy/SAI.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "tests/ai/bot/AIMainDoubles.h"
#include "tests/ai/bot/ConsoleSteps.h"

namespace orka::ks::ai::sidestrategy {
namespace {

const char* const c_unknown = "Error: Unknown object or method!";

class SideStrategyConsole : public ::testing::Test, protected test::ConsoleSteps {
 protected:
  SideStrategyConsole() {
    tes2::world::g_game = &game;
    tes2::consoleDictionary().registerCommands(aiCommandList());
  }
  ~SideStrategyConsole() override {
    run("AI.kill");
    tes2::consoleDictionary().unregisterCommands(aiCommandList());
    tes2::world::g_game = nullptr;
  }

  void startAI() {
    expectAnswers({{"AI.reset", "AI reseted."}, {"aiSettings.setNSides 2", ""}, {"AI.init 0", ""}});
  }

  test::AILevelGame game;
};

TEST_F(SideStrategyConsole, BeforeTheAIRunsTheSwitchesAreAbsentAndTheQueriesAnswerZero) {
  run("AI.kill");
  expectAnswers({
      {"AI.saiEnable", c_unknown},
      {"AI.createSAI", c_unknown},
      {"AI.saiMapXDimension 64", c_unknown},
      {"AI.renderSide", c_unknown},
      {"AI.listSAIStrategies 1", "0"},
      {"AI.getActiveStrategy 2", "0"},
      {"AI.getStrategyHeat 0 1", "0/0"},
  });
}

TEST_F(SideStrategyConsole, ALevelStartsWithTheStrategicAIOffAndMapsOf32) {
  startAI();
  expectAnswers({
      {"AI.saiEnable", "0"},
      {"AI.saiMapXDimension", "32"},
      {"AI.saiMapYDimension", "32"},
      {"AI.renderSide", "1"},
      // No strategic AI yet: nothing to list, and the switch alone runs nothing.
      {"AI.listSAIStrategies 1", "0"},
      {"AI.saiEnable 1", ""},
      {"AI.saiEnable", "1"},
      {"AI.saiEnable 0", ""},
      {"AI.saiEnable", "0"},
      // Any side is kept.
      {"AI.renderSide -4", ""},
      {"AI.renderSide", "-4"},
      {"AI.renderSide 2 3", "Error: Properties only takes one argument!"},
      {"AI.renderSide", "-4"},
  });
  ASSERT_NE(getAIMain(), nullptr);
  run("AI.saiEnable 1");
  getAIMain()->addTime(0.05f);
  EXPECT_TRUE(getAIMain()->update()) << "enabled without strategic AIs: there is nothing to run";
  EXPECT_EQ(getAIMain()->getSAI(1), nullptr);
}

TEST_F(SideStrategyConsole, TheDimensionsReachOnlyTheStrategicAIsMadeAfterThem) {
  startAI();
  expectAnswers({{"AI.saiMapXDimension 64", ""}, {"AI.saiMapXDimension", "64"}, {"AI.createSAI", ""}});
  AIMain* ai = getAIMain();
  ASSERT_NE(ai, nullptr);
  for (int side : {1, 2}) {
    SAI* sai = ai->getSAI(side);
    ASSERT_NE(sai, nullptr) << side;
    EXPECT_EQ(sai->getSide(), side);
    EXPECT_EQ(sai->getXDimension(), 64);
    EXPECT_EQ(sai->getYDimension(), 32);
  }
  EXPECT_EQ(ai->getSAI(3), nullptr);

  // Set after createSAI: kept for the next, the present ones stay as made.
  expectAnswers({{"AI.saiMapXDimension 16", ""}, {"AI.saiMapYDimension 8", ""}, {"AI.saiMapYDimension", "8"}});
  EXPECT_EQ(ai->getSAI(1)->getXDimension(), 64);
  EXPECT_EQ(ai->getSAI(2)->getYDimension(), 32);
  run("AI.createSAI");
  EXPECT_EQ(ai->getSAI(1)->getXDimension(), 16);
  EXPECT_EQ(ai->getSAI(2)->getYDimension(), 8);

  // A reset drops the strategic AIs and the dimensions go back to 32.
  run("AI.reset");
  startAI();
  expectAnswers({{"AI.saiMapXDimension", "32"}, {"AI.saiMapYDimension", "32"}, {"AI.saiEnable", "0"}});
  EXPECT_EQ(getAIMain()->getSAI(1), nullptr);
}

TEST_F(SideStrategyConsole, StrategiesGivenToASideAreListedAndTheFirstIsFollowed) {
  startAI();
  expectAnswers({
      {"aiStrategy.createStrategy Rush", ""},
      {"aiStrategy.createStrategy Hold", ""},
      // Before createSAI there is no side to give them to.
      {"AI.addSAIStrategy 1 Rush", ""},
      {"AI.createSAI", ""},
      {"AI.listSAIStrategies 1", ""},
      {"AI.addSAIStrategy 1 Rush", ""},
      {"AI.addSAIStrategy 1 Hold", ""},
      {"AI.addSAIStrategy 1 Nowhere", ""},
      {"AI.addSAIStrategy 3 Rush", ""},
      {"AI.addSAIStrategy 2 Hold", ""},
      {"AI.addSAIStrategy 2", "Error: Too few arguments, the min no of arguments is 2!"},
      {"AI.listSAIStrategies 1", "0 Rush\n1 Hold\n"},
      {"AI.listSAIStrategies 2", "0 Hold\n"},
      {"AI.listSAIStrategies 0", "0"},
      {"AI.getActiveStrategy 1", "Rush"},
      {"AI.getActiveStrategy 2", "Hold"},
      {"AI.getActiveStrategy 7", "0"},
      {"AI.getStrategyHeat 2 1", "0/0"},
      {"AI.getStrategyHeat 4294967295 1", "0/0"},
  });
}

}  // namespace
}  // namespace orka::ks::ai::sidestrategy
