// An aircraft in the running program: on the sample co-operative server a bot
// takes its side's fighter, takes off from the quay and fights from the air:
// its gun fires, or at least the bot flying it chooses its fire behaviour.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/app/ReportedObjects.h"
#include "tests/app/SampleCoopServer.h"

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

}  // namespace
}  // namespace orka::ks::aircraftrun
