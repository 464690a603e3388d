// An aircraft in the running program: on the sample co-operative server a bot
// takes its side's fighter, takes off from the quay and fights from the air:
// its gun fires, or at least the bot flying it chooses its fire behaviour. A
// fighter standing by the edge, facing out, taxis round and takes off inward.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/ReportedObjects.h"
#include "tests/app/SampleCoopServer.h"
#include "tests/app/SampleLevelArchive.h"
#include "tests/common/TempDir.h"

namespace orka::ks::aircraftrun {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

// The quay the fighters stand on lies at height 10; the hills around it
// reach about 40, so a fighter above 60 flies.
constexpr float c_quayHeight = 10.0f;
constexpr float c_flying = 60.0f;

using BotMind = test::ReportedBot;

// The bots of the last report in the output.
std::vector<BotMind> botMinds(const std::string& out) {
  std::vector<BotMind> bots;
  for (const auto& [index, bot] : test::reportedBots(out)) bots.push_back(bot);
  return bots;
}

float distance(const BotMind& bot, const test::ReportedObject& plane) {
  const float dx = bot.x - plane.x, dy = bot.y - plane.y, dz = bot.z - plane.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// What the watch saw of the fighters over the run.
struct Seen {
  bool driven = false;
  float highest = 0.0f;  // over the quay, of a driven fighter
  int rounds = 0;        // the fighters' guns fired
  bool fireChosen = false;  // a bot flying a fighter chose its fire behaviour
};

void look(const std::vector<test::ReportedObject>& objects, const std::string& out, Seen& seen) {
  const std::vector<BotMind> bots = botMinds(out);
  for (const test::ReportedObject& plane : test::objectsOf(objects, "Plane")) {
    seen.rounds = std::max(seen.rounds, plane.fired);
    if (!plane.driven) continue;
    seen.driven = true;
    seen.highest = std::max(seen.highest, plane.y - c_quayHeight);
    if (plane.y < c_flying) continue;
    for (const BotMind& bot : bots)
      if (bot.behaviour == "Fire" && distance(bot, plane) < 10.0f) seen.fireChosen = true;
  }
}

TEST(AircraftRun, ABotTakesTheFighterFliesItAndFightsFromTheAir) {
  Seen seen;
  std::string out;
  const bool done = test::watchSampleCoopServer(
      "run-aircraft",
      [&](const std::vector<test::ReportedObject>& objects, const std::string& text) {
        look(objects, text, seen);
        // A fighter that flew and whose pilot chose to fight is what the test
        // asks; waiting on for rounds fired cost the whole watch in most runs.
        return seen.highest > c_flying - c_quayHeight && (seen.rounds > 0 || seen.fireChosen);
      },
      240s, out);
  EXPECT_TRUE(seen.driven) << "no bot took a fighter\n" << out;
  EXPECT_GT(seen.highest, c_flying - c_quayHeight) << "no fighter flew\n" << out;
  EXPECT_TRUE(seen.rounds > 0 || seen.fireChosen) << "no fighter fought\n" << out;
  EXPECT_TRUE(done) << out;
  EXPECT_EQ(test::countOf(out, "setInput out of range"), 0) << out;
}

// The Axis fighter stands on the hills 148 from the south edge, facing it, as
// a fighter stands that touched down there after a break, its side's spawn
// points beside it; the ground rises gently towards the middle. Held still
// there, it stood for the rest of the round with its pilot in it.
constexpr float c_edgeX = 280.0f, c_edgeZ = 148.0f, c_edgeGround = 18.0f;

TEST(AircraftRun, AFighterStandingByTheEdgeFacingOutTaxisRoundAndTakesOffInward) {
  int id = -1;  // the fighter by the edge
  bool driven = false, outside = false;
  float highest = 0.0f, nearestEdge = c_edgeZ;
  std::string out, trail;  // where the fighter was at each report until it flew
  const bool done = test::watchSampleCoopServer(
      "run-aircraft-edge",
      [&](const std::vector<test::ReportedObject>& objects, const std::string&) {
        for (const test::ReportedObject& plane : test::objectsOf(objects, "Plane")) {
          if (id < 0 && std::hypot(plane.x - c_edgeX, plane.z - c_edgeZ) < 10.0f) id = plane.id;
          if (plane.id != id) continue;
          if (plane.x < 0.0f || plane.x > 1024.0f || plane.z < 0.0f || plane.z > 1024.0f) outside = true;
          nearestEdge = std::min(nearestEdge, plane.z);
          if (highest <= c_flying) {
            char at[48];
            std::snprintf(at, sizeof at, " %.0f/%.0f/%.0f%s", plane.x, plane.y, plane.z, plane.driven ? "d" : "");
            trail += at;
          }
          if (!plane.driven) continue;
          driven = true;
          highest = std::max(highest, plane.y - c_edgeGround);
        }
        return highest > c_flying;
      },
      300s, out, "", "", [](test::TempDir& dir) {
        bool moved = false;
        EXPECT_TRUE(repackSampleLevel(dir, [&](const std::string& name, std::string text) {
          const std::string from = "Object.absolutePosition 420/10.6/480\nObject.rotation 0/0/0";
          if (const size_t at = text.find(from); name == "objects/Planes.con" && at != std::string::npos) {
            text.replace(at, from.size(), "Object.absolutePosition 280/18.6/148\nObject.rotation 180/0/0");
            moved = true;
          }
          // The Axis spawn beside it, so that its bots take it.
          if (name == "StaticObjects.con")
            for (const auto& [spawn, beside] : {std::pair{"440/10/512", "295/19.2/160"}, {"440/10/500", "265/19/160"}})
              if (const size_t at = text.find(spawn); at != std::string::npos) text.replace(at, 10, beside);
          return text;
        }));
        EXPECT_TRUE(moved);
      });
  std::printf("fighter %d: driven %d, highest %g over the ground it stood on, nearest the edge %g\n%s\n", id,
              driven, highest, nearestEdge, trail.c_str());
  EXPECT_GE(id, 0) << "no fighter stood by the edge\n" << out;
  EXPECT_TRUE(driven) << "no bot took the fighter by the edge\n" << out;
  EXPECT_GT(highest, c_flying) << "the fighter by the edge never flew\n" << out;
  EXPECT_FALSE(outside) << out;
  EXPECT_TRUE(done) << out;
}

}  // namespace
}  // namespace orka::ks::aircraftrun
