// A bot fires a vehicle's weapon in the running program: on the sample
// co-operative server a bot takes its side's tank, rates the enemies around
// it with the tank's cannon and fires shells at one of them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/app/ReportedObjects.h"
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

}  // namespace
}  // namespace orka::ks::vehiclefirerun
