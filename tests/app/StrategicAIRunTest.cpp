// The strategic AI in the running program: the dedicated server on a test copy
// of the sample mod in the co-operative mode, whose AI script (run at the
// co-operative start) makes the AI for two sides and four bots, two strategic
// areas and two strategies, makes each side's strategic AI with maps of 64 and
// switches it on. The script reads back what each side follows and shows it
// on the server's console (the AI's commands are not open to the remote
// console's end-user access), and the server then runs its sides' strategic
// AIs in turn, frame after frame, until it is stopped.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/ModCopy.h"
#include "tests/common/TempDir.h"

namespace orka::ks::strategicairun {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

// Two sides, four bots, the level's size; an area each side holds and one
// between them; two strategies; each side's strategic AI on maps of 64.
constexpr const char* c_aiScript =
    "AI.init 0\n"
    "aiSettings.setNSides 2\n"
    "aiSettings.setMaxNBots 4\n"
    "aiSettings.setWorldMapSize 1024 1024\n"
    "aiSettings.setSAIUpdateFrequency 1\n"
    "game.isAiLevel 1\n"
    "AIStrategicArea.create North 100/100 200/200 5\n"
    "AIStrategicArea.setStatus 1 Owned\n"
    "AIStrategicArea.create South 700/700 800/800 5\n"
    "AIStrategicArea.setStatus 2 Owned\n"
    "AIStrategicArea.create Bridge 400/400 500/500 8\n"
    "aiStrategy.createStrategy Attack\n"
    "aiStrategy.createStrategy Defend\n"
    "AI.saiMapXDimension 64\n"
    "AI.createSAI\n"
    "AI.addSAIStrategy 1 Attack\n"
    "AI.addSAIStrategy 1 Defend\n"
    "AI.addSAIStrategy 2 Defend\n"
    "AI.saiEnable 1\n"
    "AI.saiEnable -> v_on\n"
    "AI.saiMapXDimension -> v_x\n"
    "AI.saiMapYDimension -> v_y\n"
    "AI.getActiveStrategy 1 -> v_first\n"
    "AI.getActiveStrategy 2 -> v_second\n"
    "AI.listSAIStrategies 3 -> v_none\n"
    // Each value named twice as a template plug-in: the second refusal
    // shows it on the server's console.
    "AITemplatePlugIn.create Cover v_on\nAITemplatePlugIn.create Cover v_on\n"
    "AITemplatePlugIn.create Cover v_x\nAITemplatePlugIn.create Cover v_x\n"
    "AITemplatePlugIn.create Cover v_y\nAITemplatePlugIn.create Cover v_y\n"
    "AITemplatePlugIn.create Cover v_first\nAITemplatePlugIn.create Cover v_first\n"
    "AITemplatePlugIn.create Cover v_second\nAITemplatePlugIn.create Cover v_second\n"
    "AITemplatePlugIn.create Cover v_none\nAITemplatePlugIn.create Cover v_none\n";

TEST(StrategicAIRun, EachSideFollowsItsStrategiesWhileTheServerRuns) {
  test::TempDir dir("run-strategic-ai");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(test::copyCoopModWithAIScript(dir, c_aiScript));
  // The script's account of the sides, as the server's console shows it.
  test::ServerProcess server;
  ASSERT_TRUE(server.startThroughScript(dir, "0"));
  // The strategic AIs run frame after frame while the server serves.
  std::this_thread::sleep_for(8s);
  const int status = server.stop();
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;
  // On, maps of 64 by 32, side 1 follows its first strategy and side 2 its
  // only one, and side 3 has no strategic AI.
  for (const char* value : {"1", "64", "32", "Attack", "Defend", "0"})
    EXPECT_EQ(test::countOf(out, std::string("Error: world: TemplatePlugIn '") + value + "' already exists"), 1) << value << "\n"
                                                                                                   << out;
  EXPECT_EQ(test::countOf(out, "Unknown object or method"), 0) << "every line of the AI script ran\n" << out;
  EXPECT_EQ(test::countOf(out, "AddressSanitizer"), 0) << out;
  EXPECT_EQ(test::countOf(out, "LeakSanitizer"), 0) << out;
}

}  // namespace
}  // namespace orka::ks::strategicairun
