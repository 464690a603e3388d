// The sample level's loading platform under the bots' feet (label "run"): a
// low wooden deck at the back of the Allied base, across the beat the
// level's sentry walks. Near a player a bot walks on it under physics;
// farther off the AI moves his soldier itself and stands him on the deck at
// its height, not the ground's, from the objects the AI knows round him.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/app/ModCopy.h"
#include "tests/app/ReportedObjects.h"
#include "tests/app/RunDrive.h"
#include "tests/app/SampleCoopServer.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

// The platform as the level places it (Buildings/Platform at 594/10/514,
// turned a quarter): 12 across x and 16 along z on the quay, its top 0.3
// above it, 10 by 14, with a metre of slope round it. The sentry's beat runs
// along z from 594/10/500 to 594/10/528, over it.
constexpr float c_centreX = 594, c_centreZ = 514, c_topHalfX = 5, c_topHalfZ = 7, c_footHalfX = 6, c_footHalfZ = 8;
constexpr float c_quayHeight = 10, c_deckHeight = 0.3f;
// Where a walking soldier's position stands above the ground under him: the
// soldiers' Mobile plug-in keeps its default height, at which the AI places
// him at medium detail (his physics is held meanwhile); his physics holds
// him a unit above it at full detail.
constexpr float c_lodHeight = 0.75f;

// Every bot of the server plays on the sentry's side, so that none is killed
// in a fight on the way.
constexpr const char* c_oneSide = "game.serverAxisTeamRatio 0\ngame.serverAlliedTeamRatio 1\n";

// A quarter of a unit inside the top's edge: the ground there is the deck's.
bool onTheTop(const test::ReportedBot& bot) {
  return std::fabs(bot.x - c_centreX) < c_topHalfX - 0.25f && std::fabs(bot.z - c_centreZ) < c_topHalfZ - 0.25f;
}

// On the flat quay round the platform, a unit clear of its foot.
bool besideIt(const test::ReportedBot& bot) {
  const float dx = std::fabs(bot.x - c_centreX), dz = std::fabs(bot.z - c_centreZ);
  return (dx > c_footHalfX + 1 || dz > c_footHalfZ + 1) && dx < 25 && dz < 25;
}

// Every report's bots in a program's output, in order.
std::vector<std::map<unsigned, test::ReportedBot>> everyReportsBots(const std::string& out) {
  std::vector<std::map<unsigned, test::ReportedBot>> reports;
  for (size_t at = out.find("State begin"); at != std::string::npos; at = out.find("State begin", at + 1)) {
    const size_t end = out.find("State end", at);
    if (end == std::string::npos) break;
    reports.push_back(test::reportedBots(out.substr(at, end - at + 9)));
  }
  return reports;
}

struct Sample {
  unsigned index;
  test::ReportedBot bot;
};

std::string listed(const std::vector<Sample>& samples, size_t most = 30) {
  std::string text;
  for (size_t i = 0; i < samples.size() && i < most; ++i) {
    char line[160];
    const test::ReportedBot& b = samples[i].bot;
    std::snprintf(line, sizeof line, "bot %u lod %d pose %d %s at %.2f/%.3f/%.2f\n", samples[i].index, b.lod, b.pose,
                  b.behaviour.c_str(), b.x, b.y, b.z);
    text += line;
  }
  return text;
}

// The soldiers of a level of detail on foot, standing or crouching, that
// walked since the report before (the same level in both), on the top and
// beside the platform, over every report. An idle one is not among them:
// nothing places him, and his physics runs again.
void sortSamples(const std::string& out, int lod, std::vector<Sample>& top, std::vector<Sample>& beside) {
  std::map<unsigned, test::ReportedBot> before;
  for (const auto& report : everyReportsBots(out)) {
    for (const auto& [index, bot] : report) {
      const auto last = before.find(index);
      const bool onFoot = bot.seatKind.find("Soldier") != std::string::npos && bot.pose >= 1 && bot.pose <= 2;
      if (bot.lod != lod || !onFoot || bot.behaviour == "Idle" || last == before.end() || last->second.lod != lod ||
          std::hypot(bot.x - last->second.x, bot.z - last->second.z) < 0.2f)
        continue;
      if (onTheTop(bot)) top.push_back({index, bot});
      if (besideIt(bot)) beside.push_back({index, bot});
    }
    before = report;
  }
}

// Far from every player the bots are at medium detail: the AI moves their
// soldiers itself. A player hosts the sample's co-operative game and spawns;
// a key he bound to a console script puts him before the platform, which he
// sees drawn with its boards, and then on the quay 75 units west of
// the sentry's beat (within the sample's medium but not its full detail
// radius), where he stands. The sentry crosses the platform at medium detail:
// on its top he stands at the deck's height plus his height above ground,
// beside it at the quay's plus that height: the AI sets him at his Mobile
// height over the ground it finds under him, his soldier's controller
// stopped, so his physics does not lift him to its own.
TEST(PlatformWalkRun, ABotAtMediumDetailWalksAcrossThePlatformAtItsHeight) {
  if (!haveTool("xvfb-run") || !haveTool("xdotool") || !haveTool("import") || !haveTool("xwininfo"))
    GTEST_SKIP() << "the X and picture tools are not installed";
  const int port = freeGamePort();
  ASSERT_NE(port, 0) << "no free UDP port";
  test::TempDir dir("run-platform-medium");
  ASSERT_TRUE(dir.ok());
  const std::string aiScript = test::readWholeFile(ORKA_SOURCE_DIR + "/mods/Kestal/Game/AIDefault.con");
  ASSERT_TRUE(test::copyCoopModWithAIScript(dir, aiScript, c_oneSide));
  hostOnLoopback(dir, port);
  const std::string init = "mods/Kestal/init.con";
  dir.write(init, test::readWholeFile(dir.at(init)) + "console.bindKeyToConsoleScript 4 /place.con\n");
  writeShotScript(dir);
  // He is put six units short of the platform's south end first, looking
  // along the beat over it, for two pictures two seconds apart (a bot
  // walking by may stand right before him in one); then on the quay, where he
  // reports every two seconds for three minutes, until ten reports have come
  // since one showed a bot at medium detail on the top.
  dir.write("drive.sh", hostAndSpawnLines() +
                            "report; line=$(grep '^State ownSoldier' out.txt | tail -1)\n"
                            "field() { echo \"$line\" |\n"
                            "  awk -v name=$1 '{for (i = 1; i < NF; i++) if ($i == name) print $(i + 1)}'; }\n"
                            "place() { echo \"Object.active id$(field id)\" >place.con\n"
                            "  echo \"Object.absolutePosition $(field at | awk -F/ -v to=$1 '{split(to, p, \"/\"); "
                            "print p[1] \"/\" $2 \"/\" p[2]}')\" >>place.con; key F4; sleep 3; }\n"
                            "own() { grep '^State ownSoldier' out.txt | tail -1; }\n"
                            "place 594/500; sh shot.sh platform.ppm; sleep 2; sh shot.sh platform2.ppm; report\n"
                            "step \"looked $(own)\"\n"
                            "place 519/514; report; step \"placed $(own)\"\n"
                            "i=0; seen=0; while [ $i -lt 90 ] && [ $seen -lt 10 ] && alive; do report\n"
                            "  awk '/^State botMind [0-9]+ lod 1 /{split($9, p, \"/\"); "
                            "if (p[1] > 589.25 && p[1] < 598.75 && p[3] > 507.25 && p[3] < 520.75) f = 1} "
                            "END{exit !f}' out.txt && seen=$((seen + 1))\n"
                            "  sleep 2; i=$((i + 1)); done\n"
                            "sh shot.sh watched.ppm; step \"watched $i reports\"\n" STOP_GAME_LINES);
  const int driveStatus = runDriveScriptOnXvfb(dir);
  const std::string out = test::readWholeFile(dir.at("steps.txt")) + test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(driveStatus, 0) << out;
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  EXPECT_EQ(test::countOf(out, "Sanitizer"), 0) << out;

  // Looking over it, the deck's boards fill the lower left of his view
  // (his rifle and the soldiers on the deck stand to the right): brown,
  // where the quay's ground is green; in one of the two looks at least.
  int boards = 0;
  for (const char* picture : {"platform.ppm", "platform2.ppm"}) {
    const Image view = readPpm(dir.at(picture));
    ASSERT_EQ(view.width, 800) << picture << "\n" << out;
    int deck = 0;
    for (int y = 340; y < 440; ++y)
      for (int x = 0; x < 450; ++x) {
        const uint8_t* rgb = &view.rgb[size_t(y * view.width + x) * 3];
        deck += rgb[0] > rgb[1] + 20 && rgb[0] > rgb[2] + 40 ? 1 : 0;
      }
    boards = std::max(boards, deck);
  }
  EXPECT_GT(boards, 450 * 100 / 2) << "of the view's lower left, " << boards << " pixels are the deck's";

  std::vector<Sample> top, beside;
  sortSamples(out, 1, top, beside);
  std::printf("at medium detail %zu on the top, %zu beside\n%s--\n%s", top.size(), beside.size(), listed(top).c_str(),
              listed(beside).c_str());
  ASSERT_FALSE(top.empty()) << "no bot at medium detail walked on the platform\n" << out;
  EXPECT_FALSE(beside.empty()) << out;
  // His physics is held while the AI places him, so the height is the one
  // the AI's ground query gives: the deck's on the top, the quay's beside it.
  const auto near = [](float a, float b) { return std::fabs(a - b) < 0.02f; };
  for (const Sample& sample : beside) EXPECT_TRUE(near(sample.bot.y - c_quayHeight, c_lodHeight)) << listed({sample});
  for (const Sample& sample : top)
    EXPECT_TRUE(near(sample.bot.y - c_quayHeight - c_deckHeight, c_lodHeight)) << listed({sample});
}

// Near a player the bots walk under physics: with the level of detail off
// (every bot at full detail, as beside a player), the sentry and the bots
// that cross the platform step up onto it, and walk on its top as high above
// the deck as beside it above the quay.
TEST(PlatformWalkRun, AtFullDetailTheBotsStepUpOntoThePlatform) {
  std::vector<Sample> top, beside;
  std::string out;
  const bool seen = test::watchSampleCoopServer(
      "run-platform-full",
      [&](const std::vector<test::ReportedObject>&, const std::string& sofar) {
        top.clear();
        beside.clear();
        sortSamples(sofar, 0, top, beside);
        return top.size() >= 5 && beside.size() >= 5;
      },
      300s, out, "", "aiSettings.lodEnable 0\n", [](test::TempDir& dir) {
        const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
        dir.write(settings, test::readWholeFile(dir.at(settings)) + c_oneSide);
      });
  std::printf("at full detail %zu on the top, %zu beside\n%s--\n%s", top.size(), beside.size(), listed(top).c_str(),
              listed(beside).c_str());
  ASSERT_TRUE(seen) << listed(top) << "--\n" << listed(beside) << out;
  std::vector<float> heights;
  for (const Sample& sample : beside) heights.push_back(sample.bot.y);
  std::sort(heights.begin(), heights.end());
  const float ground = heights[heights.size() / 2];
  for (const Sample& sample : top) EXPECT_NEAR(sample.bot.y - ground, c_deckHeight, 0.05f) << listed({sample});
}

}  // namespace
}  // namespace orka::ks
