// The sample mod's bot content in the running program, on a test copy of the
// whole mod as the build packed it (its pathfinding archive included):
// - the build's map mode (+makeAIMaps) runs the co-operative AI set-up, the
//   level with its AI object scripts and the level's map script without a
//   line answering an error, and writes the maps;
// - the co-operative server loads those maps without a complaint, runs its AI
//   script, and the strategic areas it loaded save to the committed script's
//   very bytes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/ModCopy.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks::samplebotsrun {
namespace {

namespace test = orka::test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string c_level = ORKA_SOURCE_DIR + "/mods/Kestal/Levels/Harbour/";

bool exitedWith(int status, int code) { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == code; }

TEST(SampleBotsRun, TheMapModeRunsEveryAIScriptLineAndWritesTheMaps) {
  test::TempDir dir("run-sample-maps");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(test::copyWholeMod(dir));
  // As in a fresh tree, which the build runs this mode in.
  const std::string profiles = dir.at("mods/Kestal/Settings/Profiles");
  fs::remove_all(profiles);
  const std::string command = "cd '" + dir.str() + "' && ALSOFT_DRIVERS=null '" + ORKA_KESTAL_PATH +
                              "' +game Kestal +makeAIMaps Harbour </dev/null >out.txt 2>&1";
  const int status = std::system(command.c_str());
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;
  EXPECT_EQ(test::countOf(out, "makeAIMaps Harbour: 0 script errors"), 1) << out;
  EXPECT_EQ(test::countOf(out, "Pathfinding maps"), 0) << out;
  EXPECT_EQ(test::countOf(out, "Sanitizer"), 0) << out;
  for (const char* map : {"InfantryLevel0Map.raw", "InfantryLevel1Map.raw", "InfantryLevel2Map.raw", "Soldier.raw",
                          "SoldierInfo.raw", "ArmourLevel1Map.raw", "Jeep.raw", "JeepInfo.raw"})
    EXPECT_TRUE(fs::exists(dir.at(std::string("kestal/levels/Harbour/Pathfinding/") + map))) << map << "\n" << out;
  // The vehicles' map keeps their centres 1.5 off each house and the shed (a
  // cell of 2 units a side on its next level, which they drive on): on the
  // soldiers' map, which draws the houses as they stand, jeeps cut their
  // corners and stuck against them.
  {
    const std::string armour =
        test::readWholeFile(dir.at("kestal/levels/Harbour/Pathfinding/ArmourLevel1Map8Bit.raw"));
    ASSERT_EQ(armour.size(), 512u * 512u) << out;
    struct Box {
      float minX, maxX, minZ, maxZ;
    };
    // The house at 490/540 (8 by 6) and the shed at 470/545 (6.4 a side).
    for (const Box& box : {Box{486, 494, 537, 543}, Box{466.8f, 473.2f, 541.8f, 548.2f}}) {
      const float midX = 0.5f * (box.minX + box.maxX), midZ = 0.5f * (box.minZ + box.maxZ);
      for (const auto& [x, z] : {std::pair{box.minX - 1.5f, midZ}, std::pair{box.maxX + 1.5f, midZ},
                                 std::pair{midX, box.minZ - 1.5f}, std::pair{midX, box.maxZ + 1.5f}})
        EXPECT_NE(armour[size_t(z / 2.0f) * 512u + size_t(x / 2.0f)], 0) << "free at " << x << "/" << z;
    }
  }
  // It fills no player profile: made without a window, one would hold the
  // lowest video preset, shadows off, for the first player who starts with one.
  EXPECT_FALSE(fs::exists(profiles + "/Default/Video.con")) << out;
  EXPECT_FALSE(fs::exists(profiles + "/Custom/Video.con")) << out;

  // A line the console refuses, in the level's map script, fails the mode.
  test::TempDir broken("run-sample-maps-broken");
  ASSERT_TRUE(broken.ok());
  ASSERT_TRUE(test::copyWholeMod(broken));
  const std::string level = broken.at("level");
  ASSERT_TRUE(test::copySampleLevelFolder(level));
  broken.write("level/AI/CreateMaps.con", test::readWholeFile(std::string(c_level) + "AI/CreateMaps.con") +
                                              "AI.noSuchCommand 1\n");
  ASSERT_TRUE(tes2::io::packFolder(level, broken.at("mods/Kestal/Archives/Kestal/Levels/Harbour.tsa"),
                                   "Kestal/Levels/Harbour/", true));
  const int refused = std::system(("cd '" + broken.str() + "' && ALSOFT_DRIVERS=null '" + ORKA_KESTAL_PATH +
                                   "' +game Kestal +makeAIMaps Harbour </dev/null >out.txt 2>&1")
                                      .c_str());
  const std::string brokenOut = test::readWholeFile(broken.at("out.txt"));
  EXPECT_TRUE(WIFEXITED(refused) && WEXITSTATUS(refused) == 1) << refused << "\n" << brokenOut;
  EXPECT_EQ(test::countOf(brokenOut, "AI.noSuchCommand 1: Unknown object or method!"), 1) << brokenOut;
  EXPECT_EQ(test::countOf(brokenOut, "makeAIMaps Harbour: 1 script error"), 1) << brokenOut;
}

TEST(SampleBotsRun, TheCooperativeServerLoadsTheBuiltMapsAndTheCommittedAreas) {
  test::TempDir dir("run-sample-areas");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(test::copyWholeMod(dir));
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  dir.write(settings, test::readWholeFile(dir.at(settings)) + "game.serverPort 0\ngame.serverIP \"127.0.0.1\"\n");
  // Once the AI script ran: the loaded areas saved, in the test's folder.
  dir.write("mods/Kestal/Settings/ServerAutoexec.con",
            "AIStrategicArea.saveAll\nAITemplatePlugIn.create Cover saved\nAITemplatePlugIn.create Cover saved\n");
  test::ServerProcess server;
  ASSERT_TRUE(server.startThroughScript(dir, "saved"));
  const int status = server.stop();
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_TRUE(exitedWith(status, 0)) << status << "\n" << out;
  // No map missing, none incompatible with the level.
  EXPECT_EQ(test::countOf(out, "Pathfinding maps"), 0) << out;
  EXPECT_EQ(test::countOf(out, "Sanitizer"), 0) << out;
  const std::string saved = test::readWholeFile(dir.at("kestal/levels/Harbour/AI/StrategicAreas.con"));
  EXPECT_NE(saved.find("aiStrategicArea.create Quay"), std::string::npos) << saved;
  EXPECT_EQ(saved, test::readWholeFile(std::string(c_level) + "AI/StrategicAreas.con"));
}

}  // namespace
}  // namespace orka::ks::samplebotsrun
