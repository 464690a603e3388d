// Cover in the running program: the dedicated server on a test copy of the
// sample mod in the co-operative mode, its bots fighting across the quay of
// the sample level. Under fire a soldier chooses to take cover, picks one of
// the level's houses or walls and runs to a point beside it; the server's
// report (SIGUSR1) shows each bot's behaviour in force and, while it takes
// cover, the object it makes for and where its plan leads.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/ModCopy.h"
#include "tests/app/ReportedObjects.h"
#include "tests/app/SampleLevelArchive.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks::coverrun {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

// A soldier's plan takes him within 4 of its end; the report may come a step later.
constexpr float c_arrived = 5.0f;

// The dedicated server on a test copy of the sample mod in the co-operative
// mode, its bots run by the sample's default script and the lines after it.
::testing::AssertionResult startCoopServer(test::TempDir& dir, test::ServerProcess& server,
                                           const std::string& scriptLines = "",
                                           std::initializer_list<std::pair<std::string, std::string>> spawns = {}) {
  if (!test::copyCoopModWithAIScript(
          dir, test::readWholeFile(ORKA_SOURCE_DIR + "/mods/Kestal/Game/AIDefault.con") + scriptLines,
          "game.serverGameStartDelay 1\n"))
    return ::testing::AssertionFailure() << "the mod was not copied";
  if (spawns.size() && !moveSpawnPoints(dir, spawns))
    return ::testing::AssertionFailure() << "the spawns were not moved";
  server.pid = test::startDedicatedServer(dir, "out.txt");
  if (server.pid <= 0) return ::testing::AssertionFailure() << "the server did not start";
  if (!test::waitForText(dir.at("out.txt"), "Server game on", 120s))
    return ::testing::AssertionFailure() << test::readWholeFile(dir.at("out.txt"));
  return ::testing::AssertionSuccess();
}

// What is wrong with the outline a report gives a house's or a wall's cover
// information; empty when nothing is. It is the lowest face of the object's
// box about its place: a wall 10 by 0.6, a house 8 by 6 (8.6 by 6.6 with its
// roof), the long side along z where the level turns the object a quarter
// (the walls at x 470 and 554, the house at z 470) and along x elsewhere.
std::string wrongOutline(const test::ReportedBot& bot) {
  const std::vector<std::pair<float, float>>& points = bot.coverOutline;
  if (points.size() != 4) return "not four points";
  float minX = points[0].first, maxX = minX, minZ = points[0].second, maxZ = minZ, sumX = 0, sumZ = 0;
  for (const auto& [x, z] : points) {
    minX = std::min(minX, x), maxX = std::max(maxX, x), minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
    sumX += x, sumZ += z;
  }
  if (std::hypot(sumX / 4 - bot.coverX, sumZ / 4 - bot.coverZ) > 0.05f) return "not about the object's place";
  const bool turned = bot.coverKind == "Wall" ? std::fabs(bot.coverX - 470) < 1 || std::fabs(bot.coverX - 554) < 1
                                              : std::fabs(bot.coverZ - 470) < 1;
  const float along = turned ? maxZ - minZ : maxX - minX, across = turned ? maxX - minX : maxZ - minZ;
  const bool fits = bot.coverKind == "Wall" ? std::fabs(along - 10) < 0.05f && std::fabs(across - 0.6f) < 0.05f
                                            : along > 7.95f && along < 8.65f && across > 5.95f && across < 6.65f;
  return fits ? "" : "not the object's box turned as it stands";
}

// Each side's spawn points stand eight units in front of the wall across the
// quay from the other side's, so a soldier under fire there has a wall behind
// him: a soldier takes no cover that lies towards his threat, and from the
// bases at the quay's ends each wall lies towards the enemy (one run of
// twelve minutes saw the Allied soldiers lie at their base under a tank's fire
// and no soldier reach a wall). Soldiers under fire choose to take cover (some
// crawl to low ground), and one that chose a house or a wall runs to it: while
// he takes cover he stands within its radius of its centre or at the point his
// plan leads to (a plan that ends there, the threat seeing him, leaves that
// point shown), or a report notes his arrival there since the report before it.
TEST(CoverRun, ASoldierUnderFireRunsToTheHouseOrWallHeChoseAsCover) {
  test::TempDir dir("run-cover");
  ASSERT_TRUE(dir.ok());
  test::ServerProcess server;
  ASSERT_TRUE(startCoopServer(dir, server, "",
                              {{"440/10/512", "478/10/506"}, {"440/10/500", "478/10/518"},
                               {"584/10/512", "546/10/506"}, {"584/10/524", "546/10/518"}}));

  int takingCover = 0, outlined = 0;
  std::string seen, arrived, badOutlines;
  const auto start = std::chrono::steady_clock::now();
  // Twelve minutes: under heavy fire a soldier crawls to his cover, as every
  // move of his does once the danger passes its threshold, and his point
  // swaps to the wall's other face as the threat moves. From the spawns in
  // front of the walls six servers at once saw the first arrival within 55 to
  // 137 s (from the bases, eight saw it within 24 to 208 s).
  while (arrived.empty() && std::chrono::steady_clock::now() - start < 720s) {
    std::this_thread::sleep_for(2s);
    test::reportedObjects(server.pid, dir.at("out.txt"));
    for (const auto& [index, bot] : test::reportedBots(test::readWholeFile(dir.at("out.txt")))) {
      if (bot.behaviour != "TakeCover") continue;
      ++takingCover;
      if (!bot.covering) continue;
      char line[300];
      std::snprintf(line, sizeof line,
                    "bot %u at %.1f/%.1f behind %s at %.0f/%.0f (radius %.1f) going to %.1f/%.1f within %.1f by %s "
                    "step %d pose %d\n",
                    index, bot.x, bot.z, bot.coverKind.c_str(), bot.coverX, bot.coverZ, bot.coverRadius, bot.toX,
                    bot.toZ, bot.within, bot.by.c_str(), bot.step, bot.pose);
      seen += line;
      const bool building = bot.coverKind == "Wall" || bot.coverKind == "House";
      if (building) {
        ++outlined;
        if (const std::string wrong = wrongOutline(bot); !wrong.empty() && badOutlines.size() < 4000) {
          badOutlines += wrong + " (outline";
          for (const auto& [x, z] : bot.coverOutline) badOutlines += " " + std::to_string(x) + "/" + std::to_string(z);
          badOutlines += "): " + std::string(line);
        }
      }
      // A soldier: the crews of the tanks and jeeps take cover too, by their own plans.
      const bool soldier = bot.by.size() > 7 && bot.by.compare(bot.by.size() - 7, 7, "Soldier") == 0;
      // Beside the object, or where the plan led him: the approach point walks
      // along the face that the threat sees, up to twice its extent past it.
      const bool beside = std::hypot(bot.x - bot.coverX, bot.z - bot.coverZ) <= bot.coverRadius;
      const bool there = std::hypot(bot.x - bot.toX, bot.z - bot.toZ) <= c_arrived;
      // And he ran there: where he made for it was neither (a spawn point
      // stands some ten units from its wall's middle).
      const bool ran = std::hypot(bot.fromX - bot.coverX, bot.fromZ - bot.coverZ) > bot.coverRadius &&
                       std::hypot(bot.fromX - bot.toX, bot.fromZ - bot.toZ) > c_arrived;
      if (soldier && building && ran && (beside || there)) arrived = line;
    }
    // Or an arrival the report noted between two reports: the soldier's run
    // ended within its reach of the point, and he may have moved on since.
    if (!arrived.empty()) break;
    std::istringstream lines(test::readWholeFile(dir.at("out.txt")));
    for (std::string line; std::getline(lines, line);) {
      unsigned index = 0;
      char kind[64] = {}, by[64] = {};
      float coverX = 0, coverY = 0, coverZ = 0, radius = 0, toX = 0, toZ = 0, within = 0, fromX = 0, fromZ = 0,
            atX = 0, atZ = 0;
      if (std::sscanf(line.c_str(),
                      "State botCoverArrival %u %63s %f/%f/%f radius %f to %f/%f within %f by %63s from %f/%f at %f/%f",
                      &index, kind, &coverX, &coverY, &coverZ, &radius, &toX, &toZ, &within, by, &fromX, &fromZ, &atX,
                      &atZ) != 14)
        continue;
      const std::string who = by;
      const bool soldier = who.size() > 7 && who.compare(who.size() - 7, 7, "Soldier") == 0;
      const bool building = std::string(kind) == "Wall" || std::string(kind) == "House";
      if (soldier && building && std::hypot(atX - toX, atZ - toZ) <= c_arrived &&
          std::hypot(fromX - toX, fromZ - toZ) > c_arrived) {
        arrived = line + "\n";
        break;
      }
    }
  }
  const auto watched = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  const int status = server.stop();
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  std::printf("taking cover in %d bot reports (%d behind a house or wall); after %lld s arrived: %s", takingCover,
              outlined, static_cast<long long>(watched.count()), arrived.c_str());
  EXPECT_GT(takingCover, 0) << out;
  EXPECT_FALSE(arrived.empty()) << seen;
  EXPECT_TRUE(badOutlines.empty()) << badOutlines;
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(test::countOf(out, "Sanitizer"), 0) << out;
}

// A soldier walking under fire goes down: once the danger he feels passes his
// walk's own threshold (somewhere between 1 and 90) he lies down, and where
// his side is losing the area he crouches. Only the walks of the move
// behaviour count, since their pose comes from the danger and the area alone;
// before these fed the choice such a walker always stood. Every bot runs at
// full detail, as bots near a player do: at light detail, where a server
// without players keeps them, the count of what the bot remembers stands in
// for the danger, and whether any walker's count passed his threshold within
// the test's minutes was chance (one run in four saw none).
TEST(CoverRun, ASoldierWalkingUnderFireCrouchesOrLiesDown) {
  test::TempDir dir("run-pose");
  ASSERT_TRUE(dir.ok());
  test::ServerProcess server;
  ASSERT_TRUE(startCoopServer(dir, server, "aiSettings.lodEnable 0\n"));

  int walking = 0, underFire = 0;
  std::string seen, down;
  const auto start = std::chrono::steady_clock::now();
  while (down.empty() && std::chrono::steady_clock::now() - start < 300s) {
    std::this_thread::sleep_for(2s);
    test::reportedObjects(server.pid, dir.at("out.txt"));
    for (const auto& [index, bot] : test::reportedBots(test::readWholeFile(dir.at("out.txt")))) {
      if (bot.behaviour != "Move" || bot.pose == 0) continue;
      ++walking;
      if (bot.danger <= 0.0f) continue;
      ++underFire;
      char line[160];
      std::snprintf(line, sizeof line, "bot %u at %.1f/%.1f pose %d danger %.2f memory %.0f lod %d\n", index, bot.x,
                    bot.z, bot.pose, bot.danger, bot.memory, bot.lod);
      if (seen.size() < 4000) seen += line;
      if (bot.pose >= 2) down = line;
    }
  }
  const int status = server.stop();
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  std::printf("walking in %d bot reports, %d under fire; down: %s", walking, underFire, down.c_str());
  EXPECT_GT(walking, 0) << out;
  EXPECT_FALSE(down.empty()) << seen;
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(test::countOf(out, "Sanitizer"), 0) << out;
}

// A bot that walks into a vehicle standing in its way takes it, and what
// stands round it, as obstacles that its paths go round: the bots spawn
// beside their sides' parked jeeps and tanks, and within a few minutes a
// report lists a vehicle among some bot's obstacles. The avoidance used to
// look among the objects that are not units alone, where no vehicle is, and
// no bot ever had an obstacle or got out of a vehicle's way.
TEST(CoverRun, ABotThatWalksIntoAStandingVehicleTakesItAsAnObstacleToGoRound) {
  test::TempDir dir("run-obstacle");
  ASSERT_TRUE(dir.ok());
  test::ServerProcess server;
  ASSERT_TRUE(startCoopServer(dir, server));

  std::string obstacle, threshold;
  int reports = 0, avoiding = 0;
  const auto start = std::chrono::steady_clock::now();
  while (obstacle.empty() && std::chrono::steady_clock::now() - start < 360s) {
    std::this_thread::sleep_for(2s);
    std::map<int, std::string> kinds;
    for (const test::ReportedObject& object : test::reportedObjects(server.pid, dir.at("out.txt")))
      kinds[object.id] = object.kind;
    ++reports;
    for (const std::string& line : test::lastReportLines(test::readWholeFile(dir.at("out.txt")))) {
      if (line.rfind("State aiThresholdSpeed ", 0) == 0) threshold = line;
      if (line.rfind("State botMind ", 0) == 0 && line.find(" behaviour Avoid ") != std::string::npos) ++avoiding;
      if (line.rfind("State botObstacles ", 0) != 0) continue;
      const size_t list = line.find(" objects ");
      if (list == std::string::npos) continue;
      std::istringstream ids(line.substr(list + 9));
      for (int id = 0; ids >> id;)
        if (kinds[id] == "Jeep" || kinds[id] == "Tank" || kinds[id] == "Plane") obstacle = line + " (" + kinds[id] + ")";
    }
  }
  const int status = server.stop();
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  std::printf("%d reports, a bot avoiding in %d bot reports; obstacle: %s\n", reports, avoiding, obstacle.c_str());
  EXPECT_FALSE(obstacle.empty()) << "no bot's obstacles named a vehicle in " << reports << " reports";
  // The level's AI script sets the speed under which an object is such an
  // obstacle and no threat: at 0 soldiers stood stepping away from a parked jeep.
  EXPECT_EQ(threshold, "State aiThresholdSpeed 1");
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(test::countOf(out, "Sanitizer"), 0) << out;
}

}  // namespace
}  // namespace orka::ks::coverrun
