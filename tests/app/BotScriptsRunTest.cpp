// The sample mod's AI set-up scripts in the running program: the dedicated
// server in the co-operative mode runs "AIDefault.con" and "AIBehaviours.con"
// as they stand in the mod, through its console, with no line refused. A
// query appended to the default script shows on the server's console
// (a template plug-in named twice is refused with its name) that the tables
// the scripts fill are there. A bot script written through the aiScript
// object in the running server gives its bot the scripted patrol. The
// sample level's own bot script sends its sentry along his beat through a
// Call of its subroutine, and his side's strategic AI leaves him there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/ModCopy.h"
#include "tests/app/RunDrive.h"
#include "tests/app/SampleCoopServer.h"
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
  EXPECT_EQ(test::countOf(out, "Error: world: TemplatePlugIn 'Soldier' already exists"), 1) << out;
  EXPECT_EQ(test::countOf(out, "Error: world: TemplatePlugIn 'Move' already exists"), 1) << out;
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
    EXPECT_EQ(test::countOf(out, std::string("Error: world: TemplatePlugIn '") + answer + "' already exists"), 1) << out;
  // Bot1 is active under the AI's number it was given (the level's own bots
  // may come before it); its order leads to the patrol's first waypoint.
  const std::string active = "Error: world: TemplatePlugIn 'Bot Bot1(";
  const size_t at = out.find(active);
  ASSERT_NE(at, std::string::npos) << out;
  const std::string number = out.substr(at + active.size(), out.find(')', at + active.size()) - at - active.size());
  EXPECT_EQ(test::countOf(out, active + number + ") is active.' already exists"), 1) << out;
  const std::vector<std::string> goals = reportedStates(out)["botGoal"];
  EXPECT_EQ(std::count(goals.begin(), goals.end(), number + " 100/0/200"), 1) << out;
  EXPECT_EQ(test::countOf(out, "Unknown object or method"), 0) << out;
  EXPECT_EQ(test::countOf(out, "AddressSanitizer"), 0) << out;
  EXPECT_EQ(test::countOf(out, "LeakSanitizer"), 0) << out;
}

// The sentry's two posts, as the level's bot script places them.
constexpr float c_postX = 594.0f, c_northZ = 500.0f, c_southZ = 528.0f;  // x, then the two z

struct BotSeen {
  float goalX = 0, goalZ = 0, x = 0, y = 0, z = 0;
};

// The bots of the last report in the output: goal and position by index.
std::map<unsigned, BotSeen> lastReportedBots(const std::string& out) {
  std::map<unsigned, BotSeen> bots;
  const size_t begin = out.rfind("State begin");
  if (begin == std::string::npos) return bots;
  const std::map<std::string, std::vector<std::string>> states = reportedStates(out.substr(begin));
  float y = 0;
  unsigned index = 0;
  if (auto goals = states.find("botGoal"); goals != states.end())
    for (const std::string& line : goals->second)
      if (BotSeen seen; std::sscanf(line.c_str(), "%u %g/%g/%g", &index, &seen.goalX, &y, &seen.goalZ) == 4)
        bots[index] = seen;
  if (auto minds = states.find("botMind"); minds != states.end())
    for (const std::string& line : minds->second) {
      float x = 0, z = 0;
      char behaviour[64] = {};
      int lod = 0;
      if (std::sscanf(line.c_str(), "%u lod %d behaviour %63s at %g/%g/%g", &index, &lod, behaviour, &x, &y, &z) == 6 &&
          bots.count(index)) {
        bots[index].x = x;
        bots[index].y = y;
        bots[index].z = z;
      }
    }
  return bots;
}

bool onTheBeat(float x, float z) {
  return std::fabs(x - c_postX) < 0.5f && (std::fabs(z - c_northZ) < 0.5f || std::fabs(z - c_southZ) < 0.5f);
}

// The level's bot script takes its sentry once he has spawned and sends him
// along his beat: he walks to his north post, then on to his south post, and
// his order still leads along the beat after three of his side's 20-second
// distribution cycles, where the strategic AI's orders used to replace a
// script's at its next pass. Every bot of this server plays on his side (the
// Axis' team ratio 0): an enemy that reached the back of his base killed him
// before the third cycle once, and the beat is his first life's. Killed all the
// same (run over by a team-mate), he must have kept it through two cycles and
// walked to both posts.
TEST(BotScriptsRun, TheLevelsSentryWalksToHisPostAndHisSideLeavesHimThere) {
  int sentry = -1;
  bool atNorth = false, atSouth = false;
  std::chrono::steady_clock::time_point since;
  // How long his first life kept the beat, once it ended (no object of his in a report).
  std::optional<std::chrono::steady_clock::duration> killedAfter;
  std::string last, trail;
  std::string out;
  const bool kept = test::watchSampleCoopServer(
      "run-bot-script-sentry",
      [&](const std::vector<test::ReportedObject>&, const std::string& sofar) {
        const std::map<unsigned, BotSeen> bots = lastReportedBots(sofar);
        if (sentry < 0)
          for (const auto& [index, seen] : bots)
            if (onTheBeat(seen.goalX, seen.goalZ)) {
              sentry = int(index);
              since = std::chrono::steady_clock::now();
            }
        if (sentry < 0) return false;
        auto found = bots.find(unsigned(sentry));
        if (found == bots.end()) return false;
        const BotSeen& seen = found->second;
        char text[160];
        std::snprintf(text, sizeof text, "goal %g/%g at %g/%g/%g", seen.goalX, seen.goalZ, seen.x, seen.y, seen.z);
        if (last != text) trail += std::string(text) + "\n";
        last = text;
        if (seen.x == 0.0f && seen.y == 0.0f && seen.z == 0.0f) {
          killedAfter = std::chrono::steady_clock::now() - since;
          return true;
        }
        // His order left the beat: the test fails on it below.
        if (!onTheBeat(seen.goalX, seen.goalZ)) return true;
        atNorth = atNorth || std::hypot(seen.x - c_postX, seen.z - c_northZ) < 6.0f;
        // The south post counts once he has been to the north one.
        atSouth = atSouth || (atNorth && std::hypot(seen.x - c_postX, seen.z - c_southZ) < 6.0f);
        return atSouth && std::chrono::steady_clock::now() - since > 70s;
      },
      300s, out, "", "", [](test::TempDir& dir) {
        const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
        dir.write(settings, test::readWholeFile(dir.at(settings)) +
                                "game.serverAxisTeamRatio 0\ngame.serverAlliedTeamRatio 1\n");
      });
  ASSERT_GE(sentry, 0) << "no bot's order led along the sentry's beat\n" << out;
  // No bot played for the other side.
  const std::vector<std::string> seats = reportedStates(out)["botSeat"];
  for (const std::string& seat : seats)
    EXPECT_EQ(seat.find(" GermanSoldier "), std::string::npos) << seat;
  EXPECT_TRUE(kept) << "the sentry (bot " << sentry << ") was seen with\n" << trail << "\n" << out;
  if (killedAfter) {
    std::printf("the sentry was killed %.0f s after his beat began\n",
                std::chrono::duration<double>(*killedAfter).count());
    EXPECT_GE(*killedAfter, 45s) << "killed before his side's second cycle; he was seen with\n" << trail;
  } else {
    const std::map<unsigned, BotSeen> bots = lastReportedBots(out);
    ASSERT_TRUE(bots.count(unsigned(sentry))) << out;
    EXPECT_TRUE(onTheBeat(bots.at(unsigned(sentry)).goalX, bots.at(unsigned(sentry)).goalZ))
        << "his order left the beat: " << last << "\n" << out;
  }
  // The beat reached him through the script's Call of its subroutine, and the
  // watch, called every frame while he is there, shows in the reports.
  EXPECT_GE(test::countOf(out, "State botScripts SentryBeat: Executing subroutine SentryWatch: "), 1) << out;
  EXPECT_EQ(test::countOf(out, "State botScripts ERROR"), 0) << out;
  EXPECT_TRUE(atNorth) << "he never reached his north post; he was seen with\n" << trail;
  EXPECT_TRUE(atSouth) << "he never went on to his south post; he was seen with\n" << trail;
}

// The level's lookout script, run by its bot script as the sample server
// loads the level, its bot one of the 16: the lookout's order is the one to walk on along a
// direction (its kind 9), which his plan follows with its move-to-direction
// statement. He goes north from the spawn points towards his point, turns
// there and walks on east along the line through it for the plan's leg of
// 20, and stands (the plan has him face east). A soldier at the speed 3 counts a
// point as passed within 7.5, so he stands some 12 east of the point on its
// line, where going to the point alone would never leave him.
TEST(BotScriptsRun, TheLookoutGoesToHisPointAndOnAlongTheDirection) {
  constexpr float c_x = 578.0f, c_z = 490.0f;
  int lookout = -1;
  int still = 0;  // reports in a row that found him where the last one did
  BotSeen previous, seen;
  std::string trail, out;
  const auto onTheLine = [&](const BotSeen& at) { return std::fabs(at.z - c_z) < 3.0f && at.x > c_x + 8.0f; };
  const bool done = test::watchSampleCoopServer(
      "run-bot-script-lookout",
      [&](const std::vector<test::ReportedObject>&, const std::string& sofar) {
        const size_t begin = sofar.rfind("State begin");
        if (begin == std::string::npos) return false;
        const std::map<std::string, std::vector<std::string>> states = reportedStates(sofar.substr(begin));
        if (lookout < 0)
          if (auto orders = states.find("botOrder"); orders != states.end())
            for (const std::string& line : orders->second)
              if (unsigned index = 0, kind = 0; std::sscanf(line.c_str(), "%u kind %u", &index, &kind) == 2 && kind == 9)
                lookout = int(index);
        if (lookout < 0) return false;
        const std::map<unsigned, BotSeen> bots = lastReportedBots(sofar);
        auto found = bots.find(unsigned(lookout));
        if (found == bots.end() || (found->second.x == 0.0f && found->second.z == 0.0f)) return false;
        seen = found->second;
        char text[96];
        std::snprintf(text, sizeof text, "at %g/%g/%g", seen.x, seen.y, seen.z);
        if (trail.empty() || trail.rfind(text) != trail.size() - std::strlen(text) - 1) trail += std::string(text) + "\n";
        still = std::hypot(seen.x - previous.x, seen.z - previous.z) < 0.2f ? still + 1 : 0;
        previous = seen;
        return onTheLine(seen) && still >= 4;
      },
      240s, out);
  ASSERT_GE(lookout, 0) << "no bot held the order to walk along a direction\n" << out;
  // He takes one of the sides' places: the server still fills them to 16.
  const size_t lastPlayers = out.rfind("State players ");
  ASSERT_NE(lastPlayers, std::string::npos) << out;
  EXPECT_EQ(out.substr(lastPlayers, out.find('\n', lastPlayers) - lastPlayers), "State players 0 bots 16");
  std::printf("the lookout was seen\n%s", trail.c_str());
  EXPECT_TRUE(done) << "the lookout (bot " << lookout << ") was seen\n" << trail;
  EXPECT_TRUE(onTheLine(seen)) << trail;
  EXPECT_LT(seen.x, c_x + 20.5f) << "no farther than the leg\n" << trail;
  // His plan's move-to-direction statement has seen him past the point and
  // the leg's end, and has him face the direction.
  const std::vector<std::string> directions = reportedStates(out.substr(out.rfind("State begin")))["botDirection"];
  EXPECT_EQ(directions, std::vector<std::string>{std::to_string(lookout) + " passed 2 facing 1"}) << out;
  // His goal stays the point itself.
  EXPECT_NEAR(seen.goalX, c_x, 0.01f);
  EXPECT_NEAR(seen.goalZ, c_z, 0.01f);
  EXPECT_EQ(test::countOf(out, "State botScripts ERROR"), 0) << out;
}

}  // namespace
}  // namespace orka::ks::botscriptsrun
