// The application's AI-statistics and network-information switches through
// the game object's commands, on a real application object.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/Setup.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "game/module/GameConsoleObjects.h"

namespace orka::ks {
namespace {

class DebugSwitchCommands : public ::testing::Test {
 protected:
  void SetUp() override { tes2::consoleDictionary().registerCommands(gameCommandList()); }
  void TearDown() override { tes2::consoleDictionary().unregisterCommands(gameCommandList()); }
  std::string run(const std::string& line, tes2::ConsoleAccess access = tes2::c_totalAccess) {
    std::string result;
    console.execute(line, result, access);
    return result;
  }

  tes2::io::OldConsole console;
};

TEST_F(DebugSwitchCommands, NetworkInfoStartsOnAndAIStatsOff) {
  std::optional<ks::Setup> setup;
  setup.emplace();
  EXPECT_EQ(run("game.showNetworkInfo"), "1");
  EXPECT_EQ(run("game.showAIStats"), "0");
  run("game.showNetworkInfo 0");
  run("game.setShowAIStats 1");
  EXPECT_FALSE(setup->showNetworkInfo);
  EXPECT_TRUE(setup->showAIStats);
  EXPECT_EQ(run("game.getShowNetworkInfo"), "0");
  EXPECT_EQ(run("game.showAIStats 0", tes2::c_endUserAccess), "Unauthorised method!");
  EXPECT_TRUE(setup->showAIStats);
  setup.reset();
  EXPECT_EQ(run("game.showNetworkInfo"), "Unknown object or method!") << "no application object";
}

}  // namespace
}  // namespace orka::ks
