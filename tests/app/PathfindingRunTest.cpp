// The pathfinding maps in the running program: a dedicated server on a test
// copy of the sample mod whose server settings describe two search maps and
// their vehicles and have the maps built; they land in the "Pathfinding/"
// folder of the level path, which is empty while the settings run, so in the
// working folder. A second start reads the level maps back and builds the
// strategic maps again from them, to the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/ModCopy.h"
#include "tests/common/TempDir.h"

namespace orka::ks {
namespace {

namespace test = orka::test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The AI's world as large as the level, the AI made, the maps described.
constexpr const char* c_describeMaps =
    "aiSettings.setWorldMapSize 1024 1024\n"
    "AI.init 0\n"
    "AI.addSearchMap Infantry 0 1 45 1 0.5 1.5 1\n"
    "AI.addSearchType Soldier 0 0\n"
    "AI.addSearchMap Armour 0 1 30 2 0.5 2 1 1 3\n"
    "AI.addSearchType Tank 1 1\n"
    "AI.addSearchType Jeep 1 1\n"
    "AI.addSearchType ../Escape 1 2\n"
    "AI.setMapSpawnPoints 0 512/512\n"
    "AI.setMapSpawnPoints 1 512/512\n"
    "AI.numAStarResources 4\n";

// Waits until the file holds the text (or the server ended, or the time ran out).
bool waitForText(pid_t pid, const std::string& file, const std::string& text, std::chrono::seconds limit) {
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < limit) {
    if (test::readWholeFile(file).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(200ms);
  }
  (void)pid;
  return false;
}

// The files under "Pathfinding/" anywhere in the test folder, relative to it.
std::vector<std::string> pathfindingFiles(const test::TempDir& dir, std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::recursive_directory_iterator it(dir.str(), error), end; it != end; it.increment(error)) {
    if (error) break;
    if (!it->is_regular_file() || it->path().parent_path().filename() != "Pathfinding") continue;
    folder = fs::relative(it->path().parent_path(), dir.str()).string();
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Runs the server until its output (in the named file) shows the marker,
// then stops it; whether the marker came, the output in out.
bool runServerUntil(const test::TempDir& dir, const std::string& name, const std::string& marker,
                    std::chrono::seconds limit, std::string& out) {
  const pid_t pid = test::startDedicatedServer(dir, dir.at(name));
  if (pid <= 0) return false;
  const bool seen = waitForText(pid, dir.at(name), marker, limit);
  test::stopDedicatedServer(pid);
  out = test::readWholeFile(dir.at(name));
  return seen;
}

TEST(PathfindingRun, ServerSettingsBuildTheMapsIntoThePathfindingFolderAndTheNextStartReadsThemBack) {
  test::TempDir dir("run-pathfinding");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(test::copyModWithScripts(dir, "", ""));
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  const std::string serverSettings =
      test::readWholeFile(dir.at(settings)) + "game.serverPort 0\ngame.serverIP \"127.0.0.1\"\n" + c_describeMaps;
  // The last lines show the settings ran to their end.
  dir.write(settings, serverSettings + "AI.createAllMaps\nAI.validateMaps\n" +
                          "AITemplatePlugIn.create Cover built\nAITemplatePlugIn.create Cover built\n");

  std::string firstOut;
  ASSERT_TRUE(runServerUntil(dir, "first.txt", "TemplatePlugIn 'built' already exists", 180s, firstOut)) << firstOut;

  std::string folder;
  const std::vector<std::string> files = pathfindingFiles(dir, folder);
  EXPECT_EQ(folder, "Pathfinding") << firstOut;
  const std::vector<std::string> expected = {
      "ArmourLevel1Map.raw", "ArmourLevel1Map8Bit.raw", "ArmourLevel2Map.raw", "ArmourLevel2Map8Bit.raw",
      "ArmourLevel3Map.raw", "ArmourLevel3Map8Bit.raw", "InfantryLevel0Map.raw", "InfantryLevel0Map8Bit.raw",
      "InfantryLevel1Map.raw", "InfantryLevel1Map8Bit.raw", "InfantryLevel2Map.raw", "InfantryLevel2Map8Bit.raw",
      "Soldier.raw", "SoldierInfo.raw", "Tank.raw", "TankInfo.raw"};
  EXPECT_EQ(files, expected) << firstOut;
  // The vehicle whose name would leave the folder is refused, and nothing is written for it.
  EXPECT_NE(firstOut.find("vehicle name '../Escape' refused"), std::string::npos) << firstOut;
  // The 1024 x 1024 grid: the strategic map holds its two counts and 16 x 16
  // squares of 16 bytes; a level's image one byte a cell.
  EXPECT_EQ(fs::file_size(dir.at(folder + "/Tank.raw")), 8u + 16u * 16u * 16u);
  EXPECT_EQ(fs::file_size(dir.at(folder + "/InfantryLevel0Map8Bit.raw")), 1024u * 1024u);
  EXPECT_EQ(fs::file_size(dir.at(folder + "/ArmourLevel1Map8Bit.raw")), 512u * 512u);
  EXPECT_EQ(firstOut.find("AddressSanitizer"), std::string::npos) << firstOut;

  // The next start reads the level maps the first wrote and builds the
  // strategic maps from them again: the same bytes, written anew.
  const auto written = fs::last_write_time(dir.at(folder + "/Tank.raw"));
  const std::string tank = test::readWholeFile(dir.at(folder + "/Tank.raw"));
  const std::string tankAreas = test::readWholeFile(dir.at(folder + "/TankInfo.raw"));
  dir.write(settings, serverSettings + "AI.loadMaps\nAI.createAllSearchTypes\nAI.validateMaps\n" +
                          "AITemplatePlugIn.create Cover loaded\nAITemplatePlugIn.create Cover loaded\n");
  std::string secondOut;
  EXPECT_TRUE(runServerUntil(dir, "second.txt", "TemplatePlugIn 'loaded' already exists", 120s, secondOut))
      << secondOut;
  EXPECT_NE(fs::last_write_time(dir.at(folder + "/Tank.raw")), written);
  EXPECT_EQ(test::readWholeFile(dir.at(folder + "/Tank.raw")), tank);
  EXPECT_EQ(test::readWholeFile(dir.at(folder + "/TankInfo.raw")), tankAreas);
  EXPECT_EQ(secondOut.find("AddressSanitizer"), std::string::npos) << secondOut;
}

}  // namespace
}  // namespace orka::ks
