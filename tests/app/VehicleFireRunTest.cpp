// A bot fires a vehicle's weapon in the running program: on the sample
// co-operative server a bot takes its side's tank, rates the enemies around
// it with the tank's cannon and fires shells at one of them; with every bot
// at full detail (shells fly rather than the AI deciding each shot) the
// shells strike armour.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/ReportedObjects.h"
#include "tests/app/RunDrive.h"
#include "tests/app/SampleCoopServer.h"

namespace orka::ks::vehiclefirerun {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

// The rounds the tanks' cannons fired so far, as the report counts them (a
// shot the AI decides launches no shell, but the cannon fires all the same).
int tankRounds(const std::vector<test::ReportedObject>& objects) {
  int rounds = 0;
  for (const test::ReportedObject& tank : test::objectsOf(objects, "Tank")) rounds += tank.fired;
  return rounds;
}

bool hasDrivenTank(const std::vector<test::ReportedObject>& objects) {
  for (const test::ReportedObject& tank : test::objectsOf(objects, "Tank"))
    if (tank.driven) return true;
  return false;
}

TEST(VehicleFireRun, ABotInTheTankFiresItsCannonAtAnEnemy) {
  bool driven = false;
  int rounds = 0;
  std::string out;
  const bool fired = test::watchSampleCoopServer(
      "run-vehicle-fire",
      [&](const std::vector<test::ReportedObject>& objects, const std::string&) {
        driven = driven || hasDrivenTank(objects);
        rounds = tankRounds(objects);
        return rounds > 0;
      },
      170s, out);
  EXPECT_TRUE(driven) << "no bot took a tank\n" << out;
  EXPECT_TRUE(fired) << "the tanks' cannons fired " << rounds << " rounds\n" << out;
  // The tank's aim reaches both of its controls: none is left unset.
  EXPECT_EQ(test::countOf(out, "setInput out of range"), 0) << out;
}

// The shells of the tanks that struck armour, from the last report's
// "State hits Tank <n>" line (0 before the first).
int tankHits(const std::string& out) {
  int hits = 0;
  std::map<std::string, std::vector<std::string>> states = reportedStates(out);
  for (const std::string& line : states["hits"]) {
    std::istringstream in(line);
    std::string firer;
    int count = 0;
    if (in >> firer >> count && firer == "Tank") hits = count;
  }
  return hits;
}

TEST(VehicleFireRun, TheTanksShellsStrikeArmour) {
  int rounds = 0;
  int hits = 0;
  std::string out;
  // Every bot at full detail: a shot at a bot below it is the AI's draw, and no shell flies.
  const bool struck = test::watchSampleCoopServer(
      "run-vehicle-hits",
      [&](const std::vector<test::ReportedObject>& objects, const std::string& sofar) {
        rounds = std::max(rounds, tankRounds(objects));
        hits = tankHits(sofar);
        return hits > 0;
      },
      400s, out, "", "aiSettings.lodEnable 0\n");
  EXPECT_TRUE(struck) << "the tanks fired " << rounds << " rounds and struck armour " << hits << " times\n" << out;
}

}  // namespace
}  // namespace orka::ks::vehiclefirerun
