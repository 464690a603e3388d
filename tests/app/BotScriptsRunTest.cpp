// The sample mod's AI set-up scripts in the running program: the dedicated
// server in the co-operative mode runs "AIDefault.con" and "AIBehaviours.con"
// as they stand in the mod, through its console, with no line refused. A
// query appended to the default script shows on the server's console
// (a template plug-in named twice is refused with its name) that the tables
// the scripts fill are there.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/ModCopy.h"
#include "tests/common/TempDir.h"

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
  ASSERT_TRUE(test::copyCoopModWithAIScript(dir, readSource(ORKA_SOURCE_DIR "/mods/Kestal/Game/AIDefault.con") + c_query));
  test::ServerProcess server;
  server.pid = test::startDedicatedServer(dir, "out.txt");
  ASSERT_GT(server.pid, 0);
  ASSERT_TRUE(test::waitForText(dir.at("out.txt"), "Server game on", 120s)) << test::readWholeFile(dir.at("out.txt"));
  ASSERT_TRUE(test::waitForText(dir.at("out.txt"), "TemplatePlugIn 'Move' already exists", 60s))
      << test::readWholeFile(dir.at("out.txt"));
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

}  // namespace
}  // namespace orka::ks::botscriptsrun
