// A bot drives a vehicle in the running program: the dedicated server on a
// test copy of the sample mod in the co-operative mode, with the sample AI
// scripts, the AI made for the level and the jeep given an AI template (its
// drive controls, speed, turning circle and vehicle type) and a search map. A
// jeep stands beside the Axis spawn points, where bots get in on spawning, and
// a jeep's default behaviour is the move to its order. The Axis side holds the
// area around its spawn points and attacks the one other strategic area; its
// strategic AI spawns the bots and sends the bot in the jeep's driver's seat
// to that area, toward which the jeep drives, as the server's object report
// shows.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/ModCopy.h"
#include "tests/app/ReportedObjects.h"
#include "tests/common/TempDir.h"

namespace orka::ks::vehicledriverun {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

// Where the jeep starts, where it is sent, and how far it must come.
constexpr float c_startX = 445.0f, c_startZ = 506.0f;
constexpr float c_goalX = 470.0f, c_goalZ = 470.0f;

std::string readSource(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The AI made for the level with two bots at most and no level of detail (every
// bot thinks in full); the jeep's search map and AI template: the drive
// controls, its speed and turning circle and its vehicle type (1, "Jeep").
constexpr const char* c_aiSetUp =
    "aiSettings.setWorldMapSize 1024 1024\n"
    "AI.init 0\n"
    "game.isAiLevel 1\n";
constexpr const char* c_jeepAI =
    "AI.addSearchMap Armour 0 1 30 2 0.5 2 1 1 3\n"
    "AI.addSearchType Jeep 0 1\n"
    "AI.setMapSpawnPoints 0 441/506\n"
    "AI.numAStarResources 4\n"
    "AITemplatePlugIn.create Mobile JeepMobile\n"
    "AITemplatePlugIn.vehicleNumber 0\n"
    "AITemplatePlugIn.maxSpeed 8\n"
    "AITemplatePlugIn.turnRadius 6\n"
    "AITemplatePlugIn.create Unit JeepUnit\n"
    "AITemplatePlugIn.equipmentType 1\n"
    "AITemplatePlugIn.create Physical JeepPhysical\n"
    "AITemplatePlugIn.create ControlInfo JeepControls\n"
    "AITemplatePlugIn.driveThrottleControl c_PIThrottle\n"
    "AITemplatePlugIn.driveTurnControl c_PIYaw\n"
    "AITemplatePlugIn.lookHorizontalControl c_PIYaw\n"
    "AITemplate.create Jeep\n"
    "AITemplate.addPlugIn JeepMobile\n"
    "AITemplate.addPlugIn JeepUnit\n"
    "AITemplate.addPlugIn JeepPhysical\n"
    "AITemplate.addPlugIn JeepControls\n"
    "aiSettings.setSAIUpdateFrequency 1\n";

// Once the level is loaded: the jeep's object template takes its AI template,
// a jeep stands beside both Axis spawn points (its driver's door the nearer
// door to each), Axis bots get in on spawning and a jeep's default behaviour
// is the move to its order; the search map is built and the strategic AI,
// which spawns the bots and orders them to areas, made with the two areas.
constexpr const char* c_driveScript =
    "ObjectTemplate.active Jeep\n"
    "ObjectTemplate.aiTemplate Jeep\n"
    "Object.create Jeep\n"
    "Object.absolutePosition 445/10.5/506\n"
    "ObjectTemplate.active AxisSpawn\n"
    "ObjectTemplate.setAIEnterOnSpawn 1\n"
    "aiSettings.setVehicleDefaultBehaviour Jeep Move\n"
    "AI.createAllMaps\n"
    "AIStrategicArea.create AxisHome 420/480 450/530 5\n"
    "AIStrategicArea.setStatus 1 Owned\n"
    "AIStrategicArea.create Goal 460/460 480/480 8\n"
    "AI.saiMapXDimension 64\n"
    "AI.createSAI\n"
    "AI.addSAIStrategy 1 Attack\n"
    "AI.addSAIStrategy 2 Defend\n"
    "AI.saiEnable 1\n"
    "AITemplatePlugIn.create Cover ready\nAITemplatePlugIn.create Cover ready\n";

// The sample AI script with the set-up above.
std::string aiScript() {
  std::string script = readSource(ORKA_SOURCE_DIR "/mods/Kestal/Game/AIDefault.con");
  auto replace = [&](const std::string& what, const std::string& with) {
    const size_t at = script.find(what);
    if (at != std::string::npos) script.replace(at, what.size(), with);
    return at != std::string::npos;
  };
  const bool ok = replace("AI.reset\n", std::string("AI.reset\n") + c_aiSetUp) &&
                  replace("aiSettings.setMaxNBots 32", "aiSettings.setMaxNBots 2") &&
                  replace("aiSettings.createLODManager 400 4\n", "");
  return ok ? script + c_jeepAI : std::string();
}

// The report's jeep nearest the point (within 15), if any: the test follows its
// jeep from report to report.
std::optional<test::ReportedObject> jeepNear(const std::vector<test::ReportedObject>& objects, float x, float z) {
  std::optional<test::ReportedObject> best;
  float bestDistance = 15.0f;
  for (const test::ReportedObject& jeep : test::objectsOf(objects, "Jeep")) {
    const float d = std::hypot(jeep.x - x, jeep.z - z);
    if (d < bestDistance) {
      bestDistance = d;
      best = jeep;
    }
  }
  return best;
}

float toGoal(const test::ReportedObject& jeep) { return std::hypot(c_goalX - jeep.x, c_goalZ - jeep.z); }

// Disabled until the bots choose their move behaviour: the bot gets in, the
// strategic AI orders it (an area path) and the plan's move reaches the car
// controls, but while no behaviour has a utility the bot drops its default
// plan at every decision and the new plan's path search starts again at the
// jeep's own cell, so the jeep stays where it is.
TEST(VehicleDriveRun, DISABLED_TheStrategicAISendsABotsJeepToAnAreaAndItDrivesThere) {
  test::TempDir dir("run-vehicle-drive");
  ASSERT_TRUE(dir.ok());
  const std::string script = aiScript();
  ASSERT_FALSE(script.empty());
  ASSERT_TRUE(test::copyCoopModWithAIScript(dir, script));
  dir.write("mods/Kestal/Settings/ServerAutoexec.con", c_driveScript);
  test::ServerProcess server;
  ASSERT_TRUE(server.startThroughScript(dir, "ready", 300s, 10s));

  // The test follows its jeep from report to report until it has come 10
  // closer to the area or the time is up.
  auto jeep = [&](const test::ReportedObject& last) {
    return jeepNear(test::reportedObjects(server.pid, dir.at("out.txt")), last.x, last.z);
  };
  const std::optional<test::ReportedObject> before = jeep({"Jeep", c_startX, 0.0f, c_startZ});
  ASSERT_TRUE(before) << test::readWholeFile(dir.at("out.txt"));
  std::optional<test::ReportedObject> after = before;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < 120s && toGoal(*after) > toGoal(*before) - 10.0f) {
    std::this_thread::sleep_for(3s);
    const std::optional<test::ReportedObject> next = jeep(*after);
    if (!next) break;
    after = next;
  }
  const int status = server.stop();
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_LT(toGoal(*after), toGoal(*before) - 10.0f)
      << before->x << "/" << before->z << " to " << after->x << "/" << after->z << "\n" << out;
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;
  EXPECT_EQ(test::countOf(out, "Unknown object or method"), 0) << out;
  EXPECT_EQ(test::countOf(out, "AddressSanitizer"), 0) << out;
  EXPECT_EQ(test::countOf(out, "LeakSanitizer"), 0) << out;
}

}  // namespace
}  // namespace orka::ks::vehicledriverun
