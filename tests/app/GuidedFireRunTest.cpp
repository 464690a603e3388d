// A bot fires a guided weapon in the running program: on the campaign's
// second level (the convoy) each side has a missile launcher in its base, whose
// gunner fires with the guided fire behaviour (it rates every enemy within 850
// units, known to him or not, holds the sight on the one chosen and fires at
// once). A bot takes a launcher, chooses to fire, and the launcher fires
// missiles, as the server's report shows; a missile's flight turns to follow
// the sight the gunner holds on his target (the missile steers in its own
// steps), and missiles strike armour and damage it. The bots play at full
// detail: below it a shot at a bot is the AI's draw and no missile flies, and
// in two runs of three at light detail none struck armour within 300 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/ReportedObjects.h"
#include "tests/app/SampleCoopServer.h"

namespace orka::ks::guidedfirerun {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

// The bots of the last report that hold a launcher.
std::set<unsigned> gunners(const std::string& out) {
  std::set<unsigned> found;
  for (const std::string& line : test::lastReportLines(out)) {
    unsigned index = 0;
    char kind[64] = {};
    int place = 0, vehicle = 0;
    if (std::sscanf(line.c_str(), "State botSeat %u %63s %d of %d", &index, kind, &place, &vehicle) == 4 &&
        std::string(kind) == "MissileLauncher")
      found.insert(index);
  }
  return found;
}

// The launchers' missiles that struck armour and damaged it, from the last
// report's "State hits MissileLauncher <n>" line (0 before the first).
int launcherHits(const std::string& out) {
  int hits = 0;
  for (const std::string& line : test::lastReportLines(out)) {
    int count = 0;
    if (std::sscanf(line.c_str(), "State hits MissileLauncher %d", &count) == 1) hits = count;
  }
  return hits;
}

struct Seen {
  bool manned = false;
  bool fireChosen = false;  // a bot at a launcher in its fire behaviour
  int missiles = 0;         // the launchers' rounds
  float steered = 0.0f;     // the most a missile's flight turned to follow its sight, in degrees
  int hits = 0;             // missiles that struck armour
};

TEST(GuidedFireRun, ABotAtTheMissileLauncherFiresItsSteeredMissilesAndTheyStrikeArmour) {
  Seen seen;
  std::string out;
  const bool done = test::watchSampleCoopServer(
      "run-guided-fire",
      [&](const std::vector<test::ReportedObject>& objects, const std::string& text) {
        const std::set<unsigned> atLaunchers = gunners(text);
        seen.manned = seen.manned || !atLaunchers.empty();
        for (const auto& [index, bot] : test::reportedBots(text))
          if (atLaunchers.count(index) && bot.behaviour == "Fire") seen.fireChosen = true;
        for (const test::ReportedObject& launcher : test::objectsOf(objects, "MissileLauncher"))
          seen.missiles = std::max(seen.missiles, launcher.fired);
        for (const test::ReportedObject& missile : test::objectsOf(objects, "Missile"))
          seen.steered = std::max(seen.steered, missile.steered);
        seen.hits = launcherHits(text);
        return seen.fireChosen && seen.missiles > 0 && seen.steered > 1.0f && seen.hits > 0;
      },
      300s, out, "Harbour_Convoy", "aiSettings.lodEnable 0\n");
  EXPECT_TRUE(seen.manned) << "no bot took a launcher\n" << out;
  EXPECT_TRUE(seen.fireChosen) << "no bot at a launcher chose to fire\n" << out;
  EXPECT_GT(seen.missiles, 0) << "no launcher fired\n" << out;
  EXPECT_GT(seen.steered, 1.0f) << "no missile turned to follow its gunner's sight\n" << out;
  EXPECT_GT(seen.hits, 0) << seen.missiles << " missiles fired, none struck armour\n" << out;
  EXPECT_TRUE(done) << out;
}

// The launcher cannot move: its move behaviour only rates the gunner's
// order. The report shows a gunner at a launcher whose move level rises
// above 0, and no gunner there is ever seen in a move plan.
TEST(GuidedFireRun, TheLaunchersFixedMoveRatesTheOrderAndNeverMoves) {
  std::ostringstream seen;
  bool rated = false, moved = false;
  std::string out;
  const bool done = test::watchSampleCoopServer(
      "run-fixed-move",
      [&](const std::vector<test::ReportedObject>&, const std::string& text) {
        const std::set<unsigned> atLaunchers = gunners(text);
        for (const auto& [index, bot] : test::reportedBots(text)) {
          if (!atLaunchers.count(index)) continue;
          seen << "gunner " << index << ": behaviour " << bot.behaviour << " move " << bot.moveLevel << " at "
               << bot.x << "/" << bot.z << "\n";
          if (bot.behaviour == "Move") moved = true;
          if (bot.moveLevel > 0.0f) rated = true;
        }
        return rated;
      },
      300s, out, "Harbour_Convoy");
  EXPECT_TRUE(done && rated) << seen.str() << out;
  EXPECT_FALSE(moved) << seen.str();
}

}  // namespace
}  // namespace orka::ks::guidedfirerun
