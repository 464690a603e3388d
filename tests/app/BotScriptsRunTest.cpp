// The sample mod's AI set-up scripts in the running program: the dedicated
// server in the co-operative mode runs "AIDefault.con" and "AIBehaviours.con"
// as they stand in the mod, through its console, with no line refused. A
// query appended to the default script shows on the server's console
// (a template plug-in named twice is refused with its name) that the tables
// the scripts fill are there. A bot script written through the aiScript
// object in the running server gives its bot the scripted patrol.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/ModCopy.h"
#include "tests/app/RunDrive.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks::botscriptsrun {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

// Shows the first vehicle type and the second behaviour as refusals.
constexpr const char* c_query =
    "aiSettings.getVehicle 0 -> v_vehicle\n"
    "aiSettings.getBehaviour 1 -> v_behaviour\n"
    "AITemplatePlugIn.create Cover v_vehicle\nAITemplatePlugIn.create Cover v_vehicle\n"
    "AITemplatePlugIn.create Cover v_behaviour\nAITemplatePlugIn.create Cover v_behaviour\n";

std::string readSource(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(BotScriptsRun, TheSampleAIScriptsRunThroughTheServersConsole) {
  test::TempDir dir("run-bot-scripts");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(test::copyCoopModWithAIScript(dir, readSource(ORKA_SOURCE_DIR + "/mods/Kestal/Game/AIDefault.con") + c_query));
  test::ServerProcess server;
  ASSERT_TRUE(server.startThroughScript(dir, "Move"));
  std::this_thread::sleep_for(3s);
  const int status = server.stop();
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;
  EXPECT_EQ(test::countOf(out, "Error: : TemplatePlugIn 'Soldier' already exists"), 1) << out;
  EXPECT_EQ(test::countOf(out, "Error: : TemplatePlugIn 'Move' already exists"), 1) << out;
  // Nothing else of the scripts was refused.
  EXPECT_EQ(test::countOf(out, "Unknown object or method"), 0) << out;
  EXPECT_EQ(test::countOf(out, "rror"), 2) << out;
  EXPECT_EQ(test::countOf(out, "AddressSanitizer"), 0) << out;
  EXPECT_EQ(test::countOf(out, "LeakSanitizer"), 0) << out;
}

// The AI of a level with bots, as the test copy's AI script ends: the AI for
// two sides and four bots, and the bot-script system.
constexpr const char* c_aiLevel =
    "AI.init 0\n"
    "aiSettings.setNSides 2\n"
    "aiSettings.setMaxNBots 4\n"
    "aiSettings.setWorldMapSize 1024 1024\n"
    "game.isAiLevel 1\n"
    "aiScript.enableScripts\n";

// A bot script written in the running server: the test copy's AI script
// enables the script system, and the start-up script (run once the level is
// loaded) makes the bot Bot1 and writes the Guard script for it, as an
// operator's script would, and runs it. Each answer is shown on the server's
// console through a template plug-in named twice. The level's own strategic
// AI, which would send the bot to its side's area, is switched off first.
constexpr const char* c_guardScript =
    "AI.saiEnable 0\n"
    "game.createUnspawnedAIPlayer Bot1 1\n"
    "aiScript.bot Bot1 -> v_bot\n"
    "aiScript.createScript Guard -> v_create\n"
    "aiScript.Vec3 100/0/200\n"
    "aiScript.Var Vec3 wp1\n"
    "aiScript.Vec3 150/0/250\n"
    "aiScript.Var Vec3 wp2\n"
    "aiScript.Bool 0\n"
    "aiScript.Var Bool alarm\n"
    "aiScript.Parallel\n"
    "aiScript.Move Patrol\n"
    "aiScript.addBot -> v_added\n"
    "aiScript.addWaypoint wp1\n"
    "aiScript.addWaypoint wp2\n"
    "aiScript.setMinDistance 5\n"
    "aiScript.When\n"
    "aiScript.setConditional alarm\n"
    "aiScript.TakeCover\n"
    "aiScript.addBot\n"
    "aiScript.endScript -> v_end\n"
    "aiScript.runScript Guard\n"
    "AITemplatePlugIn.create Cover v_bot\nAITemplatePlugIn.create Cover v_bot\n"
    "AITemplatePlugIn.create Cover v_create\nAITemplatePlugIn.create Cover v_create\n"
    "AITemplatePlugIn.create Cover v_added\nAITemplatePlugIn.create Cover v_added\n"
    "AITemplatePlugIn.create Cover v_end\nAITemplatePlugIn.create Cover v_end\n";

TEST(BotScriptsRun, TheGuardScriptGivesItsBotThePatrol) {
  test::TempDir dir("run-bot-script-guard");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(test::copyCoopModWithAIScript(
      dir, readSource(ORKA_SOURCE_DIR + "/mods/Kestal/Game/AIDefault.con") + c_aiLevel));
  dir.write("mods/Kestal/Settings/ServerAutoexec.con", c_guardScript);
  test::ServerProcess server;
  ASSERT_TRUE(server.startThroughScript(dir, "Active script is closed."));
  // The script runs with the AI's frames while the server serves; then the
  // server reports where each bot's order leads.
  std::this_thread::sleep_for(3s);
  ASSERT_EQ(::kill(server.pid, SIGUSR1), 0);
  ASSERT_TRUE(test::waitForText(dir.at("out.txt"), "State end", 30s)) << test::readWholeFile(dir.at("out.txt"));
  const int status = server.stop();
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;
  for (const char* answer : {"Script Guard successfully created.", "Bot Bot1 added to command."})
    EXPECT_EQ(test::countOf(out, std::string("Error: : TemplatePlugIn '") + answer + "' already exists"), 1) << out;
  // Bot1 is the AI's bot 0; its order leads to the patrol's first waypoint.
  EXPECT_EQ(test::countOf(out, "Error: : TemplatePlugIn 'Bot Bot1(0) is active.' already exists"), 1) << out;
  const std::vector<std::string> goals = reportedStates(out)["botGoal"];
  ASSERT_FALSE(goals.empty()) << out;
  EXPECT_EQ(goals.front(), "0 100/0/200") << out;
  EXPECT_EQ(test::countOf(out, "Unknown object or method"), 0) << out;
  EXPECT_EQ(test::countOf(out, "AddressSanitizer"), 0) << out;
  EXPECT_EQ(test::countOf(out, "LeakSanitizer"), 0) << out;
}

}  // namespace
}  // namespace orka::ks::botscriptsrun
