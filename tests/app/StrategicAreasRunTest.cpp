// The strategic areas and landing zones in the running program: a dedicated
// server on a test copy of the sample mod whose server settings make the AI,
// describe areas and a landing zone with AIStrategicArea and AILandingZone and
// save them with saveAll; the script lands as "AI/StrategicAreas.con" in the
// level path, which is empty while the settings run, so in the working
// folder. A second start runs that script back and saves it again, to the
// same bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/ModCopy.h"
#include "tests/common/TempDir.h"

namespace orka::ks {
namespace {

namespace test = orka::test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The start-up runs the server settings more than once: each run starts the
// AI afresh, so each gives the same areas.
constexpr const char* c_aiSetUp =
    "AI.kill\n"
    "AI.reset\n"
    "aiSettings.setWorldMapSize 1024 1024\n"
    "aiSettings.setNVehiclesTypes 2\n"
    "aiSettings.setVehicle 0 Tank\n"
    "aiSettings.setVehicle 1 Boat\n"
    "AI.init 0\n";

constexpr const char* c_areas =
    "aiSettings.createVehicleGroup Armour\n"
    "aiSettings.createVehicleGroup Sea\n"
    "aiSettings.addVehicleToVehicleGroup 0 Armour\n"
    "aiSettings.addVehicleToVehicleGroup 1 Sea\n"
    "AIStrategicArea.createNewCategory Base\n"
    "AIStrategicArea.createNewCategory Coast\n"
    "AILandingZone.createLandingZone Shore 300/200 100/400 ZMax\n"
    "AIStrategicArea.create b 10/10 20/20 5 Base\n"
    "AIStrategicArea.create a 300/300 400/400 6 Coast\n"
    "aiStrategicArea.create B 50/50 60/60 7\n"
    "AIStrategicArea.setActive a\n"
    "AIStrategicArea.addNeighbour b\n"
    "AIStrategicArea.setSide 2\n"
    "AIStrategicArea.setTakeable 2 0\n"
    "AIStrategicArea.addObjectTypeFlag Bridge\n"
    "AIStrategicArea.addExpelledUnit Tank\n"
    "AIStrategicArea.addLandingZoneUnit Boat\n"
    "AIStrategicArea.attachLandingZone Shore\n"
    "AIStrategicArea.vehicleSearchRadius 250\n";

// Runs the server with the settings' extra lines until the marker's second
// creation is refused, then stops it; whether the marker came, the output in out.
bool runSettings(const test::TempDir& dir, const std::string& settings, const std::string& lines,
                 const std::string& marker, std::string& out) {
  dir.write(settings, lines + "AITemplatePlugIn.create Cover " + marker + "\nAITemplatePlugIn.create Cover " +
                          marker + "\n");
  const std::string name = marker + ".txt";
  const pid_t pid = test::startDedicatedServer(dir, dir.at(name));
  if (pid <= 0) return false;
  const bool seen = test::waitForText(dir.at(name), "TemplatePlugIn '" + marker + "' already exists", 120s);
  test::stopDedicatedServer(pid);
  out = test::readWholeFile(dir.at(name));
  return seen;
}

TEST(StrategicAreasRun, SaveAllWritesTheAreaScriptThatTheNextStartRunsBackToTheSameBytes) {
  test::TempDir dir("run-strategic-areas");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(test::copyModWithScripts(dir, "", ""));
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  const std::string base =
      test::readWholeFile(dir.at(settings)) + "game.serverPort 0\ngame.serverIP \"127.0.0.1\"\n" + c_aiSetUp;

  std::string firstOut;
  ASSERT_TRUE(runSettings(dir, settings, base + c_areas + "AIStrategicArea.saveAll\n", "saved", firstOut))
      << firstOut;
  const std::string script = test::readWholeFile(dir.at("AI/StrategicAreas.con"));
  ASSERT_FALSE(script.empty()) << firstOut;
  EXPECT_EQ(script.rfind("rem *** Create vehicle groups ***\n\naiSettings.createVehicleGroup Armour\n", 0), 0u)
      << script;
  for (const char* line :
       {"aiStrategicArea.createNewCategory Coast\n", "aiStrategicArea.create B 50/50 60/60 7 Base\n",
        "aiStrategicArea.create a 300/300 400/400 6 Coast\n",
        "AILandingZone.createLandingZone Shore 100/200 300/400 LZZMax\n",
        "aiStrategicArea.setActive a\nAIStrategicArea.addExpelledUnit Tank\nAIStrategicArea.addLandingZoneUnit Boat\n"
        "AIStrategicArea.attachLandingZone Shore\nAIStrategicArea.addNeighbour b\n"
        "aiStrategicArea.addObjectTypeFlag Bridge\n",
        "aiStrategicArea.setSide 2\naiStrategicArea.vehicleSearchRadius 250\naiStrategicArea.setTakeable 2 0\n"})
    EXPECT_NE(script.find(line), std::string::npos) << line << script;
  EXPECT_EQ(firstOut.find("AddressSanitizer"), std::string::npos) << firstOut;

  // The next start runs the saved script and writes it again.
  fs::rename(dir.at("AI/StrategicAreas.con"), dir.at("AI/Saved.con"));
  std::string secondOut;
  ASSERT_TRUE(runSettings(dir, settings, base + "console.run /AI/Saved.con\nAIStrategicArea.saveAll\n", "again",
                          secondOut))
      << secondOut;
  EXPECT_EQ(test::readWholeFile(dir.at("AI/StrategicAreas.con")), script) << secondOut;
  EXPECT_EQ(secondOut.find("AddressSanitizer"), std::string::npos) << secondOut;
}

}  // namespace
}  // namespace orka::ks
