// The AI map commands as a level's AI script runs them, through the console,
// side by side with the same calls made directly on a manager: both build
// the same files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ai/bot/console/AIConsole.h"
#include "ai/bot/console/AIConsoleCommand.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/main/AIMainParts.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "tests/ai/bot/AIMainDoubles.h"
#include "tests/ai/bot/PathLevel.h"

using namespace orka::ks::ai;
namespace tes2 = orka::tes2;
namespace pm = orka::ks::ai::test;
namespace fs = std::filesystem;

namespace {

// The AI main object's pathfinding is a manager over the fake level.
class LevelParts final : public AIMainParts {
 public:
  explicit LevelParts(pm::FakeTerrain& ground) : m_ground(ground) {}
  std::unique_ptr<PathfindingMapManager> makePathfinding() override {
    return std::make_unique<pm::LevelManager>(m_ground, "Console/Pathfinding/");
  }

 private:
  pm::FakeTerrain& m_ground;
};

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class MapCommandsOnTheLevel : public pm::PathLevelTest {
 protected:
  MapCommandsOnTheLevel() {
    console.setAIMain(std::make_unique<AIMain>(std::make_unique<LevelParts>(ground), counter));
    // The AI main object sizes the grid from the settings; the level is 128 square.
    setPathfindingGridShifts(7, 32, 7);
    tes2::consoleDictionary().registerCommands(aiCommandList());
  }
  ~MapCommandsOnTheLevel() override { tes2::consoleDictionary().unregisterCommands(aiCommandList()); }
  std::string run(const std::string& statement) {
    std::string result;
    const int code = shell.execute(statement, result, tes2::c_totalAccess);
    return code == tes2::io::OldConsole::ResultError ? "Error: " + result : result;
  }

  pm::FakeCounter counter;
  AIConsole console;
  tes2::io::OldConsole shell;
};

TEST_F(MapCommandsOnTheLevel, BuildTheSameFilesAsDirectCalls) {
  for (const char* statement : {"AI.addSearchMap Infantry 0 1 45 0.5 0.5 1.5 1", "AI.addSearchType Soldier 0 0",
                                "AI.setMapSpawnPoints 0 64/64", "AI.createAllMaps"})
    EXPECT_EQ(run(statement).rfind("Error", 0), std::string::npos) << statement;

  pm::LevelManager direct(ground, "Direct/Pathfinding/");
  describe(direct);
  direct.createAllMaps();

  int files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator("Direct/Pathfinding")) {
    const fs::path other = fs::path("Console/Pathfinding") / entry.path().filename();
    ASSERT_TRUE(fs::exists(other)) << other;
    EXPECT_EQ(contents(entry.path()), contents(other)) << other;
    ++files;
  }
  for (const char* file : {"InfantryLevel0Map.raw", "InfantryLevel2Map.raw", "Soldier.raw", "SoldierInfo.raw"})
    EXPECT_TRUE(fs::exists(fs::path("Console/Pathfinding") / file)) << file;
  EXPECT_EQ(std::distance(fs::directory_iterator("Console/Pathfinding"), fs::directory_iterator()), files);
  EXPECT_EQ(getAIPathfinding()->getNumberOfVehicles(), 1);
}

}  // namespace
