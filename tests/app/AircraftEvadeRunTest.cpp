// An aircraft evading in the running program: on the sample co-operative
// server both sides' bots take their fighters up; a bot whose fighter meets
// the enemy's ahead of it, or takes hits, breaks away: it chooses its evading
// behaviour, rolls hard to one side and flies for a point two turn radii off
// that side. Meanwhile every pilot flies a plan, whatever plans end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/app/ReportedObjects.h"
#include "tests/app/SampleCoopServer.h"

namespace orka::ks::aircraftevaderun {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

// The sample fighter's speed and turn radius: the evading point lies two turn
// radii off its side, arrived at within a quarter of its speed.
constexpr float c_maxSpeed = 60.0f;
constexpr float c_turnRadius = 120.0f;
// The flown-to points are kept this far inside the sample world's edges.
constexpr float c_worldSize = 1024.0f;
constexpr float c_edgeRoom = 250.0f;

// Whether a point lies on the bound its flight keeps it within.
bool onBound(float v) {
  return std::fabs(v - c_edgeRoom) < 0.5f || std::fabs(v - (c_worldSize - c_edgeRoom)) < 0.5f;
}

struct Evade {
  bool rolling = false;
  float side = 0, rolled = 0;
  float x = 0, y = 0, z = 0, radius = 0, utility = 0;
};

// The evading plans of the last report, by bot.
std::map<unsigned, Evade> evadesIn(const std::string& out) {
  std::map<unsigned, Evade> evades;
  for (const std::string& line : test::lastReportLines(out)) {
    unsigned index = 0;
    Evade evade;
    char step[16] = {};
    if (std::sscanf(line.c_str(), "State botEvade %u %15s side %f rolled %f to %f/%f/%f radius %f utility %f", &index,
                    step, &evade.side, &evade.rolled, &evade.x, &evade.y, &evade.z, &evade.radius,
                    &evade.utility) == 9) {
      evade.rolling = std::string(step) == "rolling";
      evades[index] = evade;
    }
  }
  return evades;
}

float flat(float dx, float dz) { return std::sqrt(dx * dx + dz * dz); }

// What the watch saw of the evading bots over the run.
struct Seen {
  int evading = 0;          // reports of a bot evading
  int plans = 0;            // evading plans seen
  int offSide = 0;          // plans first seen rolling whose point lay two turn radii from the fighter, or nearer on the bound
  bool wrongPoint = false;  // a plan's point or arrival radius was not the evade rule's
  float rolled = 0.0f;      // the farthest roll
  bool closing = false;     // a fighter flying for its point came nearer to it
  std::map<unsigned, Evade> last;
  std::map<unsigned, float> lastDistance;
  std::string notes;
  // Pilots reported without a plan, by bot: the reports in a row, and the most.
  std::map<unsigned, int> planless;
  int mostPlanless = 0;
  std::string planlessNotes;
};

void look(const std::string& out, Seen& seen) {
  const std::map<unsigned, test::ReportedBot> minds = test::reportedBots(out);
  for (const auto& [index, mind] : minds) {
    const bool pilot = mind.seatKind == "Plane" && mind.seat == 0;
    if (!pilot || mind.plan != 0 || mind.behaviour == "-") {
      seen.planless.erase(index);
      continue;
    }
    const int reports = ++seen.planless[index];
    if (reports > seen.mostPlanless) {
      seen.mostPlanless = reports;
      char note[160];
      std::snprintf(note, sizeof note, "pilot %u in %s without a plan at %d reports in a row, locked %d, at %g/%g/%g\n",
                    index, mind.behaviour.c_str(), reports, mind.locked ? 1 : 0, mind.x, mind.y, mind.z);
      seen.planlessNotes += note;
    }
  }
  for (const auto& [index, evade] : evadesIn(out)) {
    const auto mind = minds.find(index);
    if (mind == minds.end() || mind->second.behaviour != "TakeCover") continue;
    ++seen.evading;
    const test::ReportedBot& at = mind->second;
    const float distance = flat(evade.x - at.x, evade.z - at.z);
    const auto last = seen.last.find(index);
    const bool samePlan = last != seen.last.end() && last->second.x == evade.x && last->second.z == evade.z;
    if (!samePlan) {
      ++seen.plans;
      seen.lastDistance.erase(index);
      if (evade.utility <= 0.0f || std::fabs(evade.radius - 0.25f * c_maxSpeed) > 0.01f) seen.wrongPoint = true;
      // Within a report's interval of its start the fighter has flown on
      // little more than a turn radius.
      // A point kept inside lies nearer, on the bound.
      const bool kept = (onBound(evade.x) || onBound(evade.z)) && distance < 2.6f * c_turnRadius;
      if (evade.rolling && (std::fabs(distance - 2.0f * c_turnRadius) < 0.6f * c_turnRadius || kept))
        ++seen.offSide;
      char note[160];
      std::snprintf(note, sizeof note, "bot %u evades from %g/%g/%g to %g/%g/%g (%s) utility %g\n", index, at.x, at.y,
                    at.z, evade.x, evade.y, evade.z, evade.rolling ? "rolling" : "flying", evade.utility);
      seen.notes += note;
    }
    seen.rolled = std::max(seen.rolled, evade.rolled);
    const auto before = seen.lastDistance.find(index);
    if (!evade.rolling && before != seen.lastDistance.end() && distance < before->second - 5.0f) seen.closing = true;
    if (!evade.rolling) seen.lastDistance[index] = distance;
    seen.last[index] = evade;
  }
}

// The fighters break at 10 to 60 units over the ground: a break begun under
// 60 climbs first, and its roll holds the nose up, so it rolls hard before
// the ground is near. The sample world is small for a fighter's turn: a
// fighter turns back most of its time, and a break begins then only headed
// within 60 degrees of the middle, and rolls on until the edge nears. In
// the sample's air, which thins to nothing at 1000, the fighters soon fly at
// 250 to 300, where their turns need more room than the world has: they
// turn back all the time there and no break rolls, and one run of four saw
// no hard roll in twelve minutes. The test's air thins three times as high,
// as a level with room to fly would set it: eight servers so saw 16 hard
// rolls in three minutes. A round may still bring none: its fighters high,
// turning back all the while, each break's roll ended as it began; in 72
// runs of twelve minutes two saw none in two rounds of some six minutes each.
// Twenty-two minutes at most (the test's own time-out is 25).
// A hard roll: a quarter turn and more of the break's three.
constexpr float c_hardRoll = 1.5708f;

TEST(AircraftEvadeRun, ABotsFighterUnderThreatRollsAwayAndFliesForItsEvadingPoint) {
  Seen seen;
  std::string out;
  const bool done = test::watchSampleCoopServer(
      "run-aircraft-evade",
      [&](const std::vector<test::ReportedObject>&, const std::string& text) {
        look(text, seen);
        return seen.offSide > 0 && seen.rolled > c_hardRoll && seen.closing;
      },
      1320s, out, "", "Physics.airDensityZeroAtHeight 3000\n");
  std::printf("%smost rolled %g\n", seen.notes.c_str(), seen.rolled);
  EXPECT_GT(seen.evading, 0) << "no bot in a fighter chose to evade\n" << out;
  EXPECT_GT(seen.offSide, 0) << "no evading point two turn radii off the side, or kept inside on the bound\n"
                             << seen.notes << out;
  EXPECT_FALSE(seen.wrongPoint) << seen.notes << out;
  EXPECT_GT(seen.rolled, c_hardRoll) << "no evading fighter rolled hard\n" << seen.notes << out;
  EXPECT_TRUE(seen.closing) << "no evading fighter flew for its point\n" << seen.notes << out;
  EXPECT_TRUE(done) << seen.notes << out;
  // A report may come between two plans, never three in a row: a pass at a
  // ground target ended with its plan lock set, and the pilot then started no
  // plan again, his plane flying on his last inputs.
  EXPECT_LT(seen.mostPlanless, 3) << seen.planlessNotes;
}

}  // namespace
}  // namespace orka::ks::aircraftevaderun
