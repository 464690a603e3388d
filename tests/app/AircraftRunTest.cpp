// An aircraft in the running program: on the sample co-operative server a bot
// takes its side's fighter, takes off from the quay and fights from the air:
// its gun fires, or at least the bot flying it chooses its fire behaviour. A
// fighter standing facing out, by the edge or with the middle astern, taxis round
// and takes off inward.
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

// Where the Axis fighter stands, its nose's turn, the ground under it and its
// side's two spawn points, moved beside it so that its bots take it.
struct Stand {
  const char* name;
  float x, z, ground;
  const char* rotation;
  const char* spawns[2];
};

// On the hills 148 from the south edge, facing it, as a fighter stands that
// touched down there after a break; the ground rises gently towards the
// middle. Held still there, it stood for the rest of the round with its pilot
// in it. And on the quay's flat ground 461 from the west edge it faces, the
// middle astern, where one was left standing by its pilot: taken by another,
// it ran, turned inward 15 over the ground and crossed the edge by 75 units.
constexpr Stand c_stands[] = {
    {"by the south edge, facing it", 280.0f, 148.0f, 18.0f, "180/0/0", {"295/19.2/160", "265/19/160"}},
    {"on the quay, the middle astern", 419.0f, 554.0f, 10.0f, "-65.3/0/0", {"425/10.4/540", "410/10.4/540"}},
};

// A fighter standing facing out taxis round and takes off inward: it flies
// and comes back over the world's middle without ever being outside.
TEST(AircraftRun, AFighterStandingFacingOutTaxisRoundAndTakesOffInward) {
  for (const Stand& stand : c_stands) {
    int id = -1;  // the fighter standing there
    bool driven = false, outside = false, back = false;
    float highest = 0.0f, nearestEdge = 1024.0f;
    std::string out, trail;  // where the fighter was at each report until it flew
    const bool done = test::watchSampleCoopServer(
        "run-aircraft-edge",
        [&](const std::vector<test::ReportedObject>& objects, const std::string&) {
          for (const test::ReportedObject& plane : test::objectsOf(objects, "Plane")) {
            if (id < 0 && std::hypot(plane.x - stand.x, plane.z - stand.z) < 10.0f) id = plane.id;
            if (plane.id != id) continue;
            if (plane.x < 0.0f || plane.x > 1024.0f || plane.z < 0.0f || plane.z > 1024.0f) outside = true;
            nearestEdge = std::min({nearestEdge, plane.x, plane.z, 1024.0f - plane.x, 1024.0f - plane.z});
            if (highest <= c_flying) {
              char at[48];
              std::snprintf(at, sizeof at, " %.0f/%.0f/%.0f%s", plane.x, plane.y, plane.z, plane.driven ? "d" : "");
              trail += at;
            }
            if (!plane.driven) continue;
            driven = true;
            highest = std::max(highest, plane.y - stand.ground);
            // Flown over the middle: its turn inward, if any, is behind it.
            if (highest > c_flying && std::hypot(plane.x - 512.0f, plane.z - 512.0f) < 300.0f) back = true;
          }
          return back || outside;
        },
        300s, out, "", "", [&](test::TempDir& dir) {
          bool moved = false, tankMoved = false;
          EXPECT_TRUE(repackSampleLevel(dir, [&](const std::string& name, std::string text) {
            const std::string from = "Object.absolutePosition 420/10.6/480\nObject.rotation 0/0/0";
            if (const size_t at = text.find(from); name == "objects/Planes.con" && at != std::string::npos) {
              char to[96];
              std::snprintf(to, sizeof to, "Object.absolutePosition %g/%g/%g\nObject.rotation %s", stand.x,
                            stand.ground + 0.6f, stand.z, stand.rotation);
              text.replace(at, from.size(), to);
              moved = true;
            }
            // The axis tank's spawner stood on the take-off line: a fighter
            // whose pilot took cover under fire on his run crept into the tank
            // there and was wrecked. West of the line it stands clear.
            const std::string tank = "Object.create AxisTankSpawner\nObject.absolutePosition 450/10.5/490";
            if (const size_t at = text.find(tank); name == "objects/Vehicles.con" && at != std::string::npos) {
              text.replace(at, tank.size(), "Object.create AxisTankSpawner\nObject.absolutePosition 420/10.5/490");
              tankMoved = true;
            }
            if (name == "StaticObjects.con")
              for (int i = 0; i < 2; ++i)
                if (const size_t at = text.find(i == 0 ? "440/10/512" : "440/10/500"); at != std::string::npos)
                  text.replace(at, 10, stand.spawns[i]);
            return text;
          }));
          EXPECT_TRUE(moved);
          EXPECT_TRUE(tankMoved) << "the level no longer places the axis tank's spawner at 450/10.5/490";
        });
    std::printf("%s: fighter %d, driven %d, highest %g over the ground it stood on, nearest an edge %g\n%s\n",
                stand.name, id, driven, highest, nearestEdge, trail.c_str());
    EXPECT_GE(id, 0) << stand.name << ": no fighter stood there\n" << out;
    EXPECT_TRUE(driven) << stand.name << ": no bot took the fighter\n" << out;
    EXPECT_TRUE(back) << stand.name << ": the fighter never flew back over the middle\n" << out;
    EXPECT_FALSE(outside) << stand.name << "\n" << out;
    EXPECT_TRUE(done) << stand.name << "\n" << out;
  }
}

}  // namespace
}  // namespace orka::ks::aircraftrun
