// Bots take vehicles in the running program: the sample co-operative server
// on a test copy of the whole mod as the build packed it (its AI scripts, the
// level's AI templates and pathfinding maps). The level has a jeep and a tank
// beside each side's spawn points; a bot on foot takes a free one, as the
// server's object report shows (the vehicle "driven"), and is to drive it
// away (far from where it was taken).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "tests/app/ReportedObjects.h"
#include "tests/app/SampleCoopServer.h"

namespace orka::ks::vehicledriverun {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

// How far a taken vehicle must come from where it was first seen driven.
constexpr float c_driveDistance = 10.0f;

bool isVehicle(const test::ReportedObject& object) { return object.kind == "Jeep" || object.kind == "Tank"; }

// A driven vehicle as the test follows it: where it was first seen driven and
// where it is now.
struct Followed {
  test::ReportedObject taken, now;
  float distance() const { return std::hypot(now.x - taken.x, now.z - taken.z); }
};

// Matches each driven vehicle of a report to the followed one of its kind
// nearest to it (within 15 units of its last place), or follows it anew.
void follow(std::vector<Followed>& followed, const std::vector<test::ReportedObject>& objects) {
  for (const test::ReportedObject& object : objects) {
    if (!isVehicle(object) || !object.driven) continue;
    Followed* best = nullptr;
    float bestDistance = 15.0f;
    for (Followed& f : followed) {
      const float d = std::hypot(f.now.x - object.x, f.now.z - object.z);
      if (f.now.kind == object.kind && d < bestDistance) {
        bestDistance = d;
        best = &f;
      }
    }
    if (best)
      best->now = object;
    else
      followed.push_back({object, object});
  }
}

// The sample co-operative server with every driven vehicle followed from
// report to report until `enough` holds or the time is up.
template <class Enough>
std::vector<Followed> followDrivenVehicles(Enough enough, std::chrono::seconds limit) {
  std::vector<Followed> followed;
  std::string out;
  const bool done = test::watchSampleCoopServer(
      "run-vehicle-drive",
      [&](const std::vector<test::ReportedObject>& objects, const std::string&) {
        follow(followed, objects);
        return enough(followed);
      },
      limit, out);
  std::string seen;
  for (const Followed& f : followed)
    seen += f.taken.kind + " " + std::to_string(f.taken.x) + "/" + std::to_string(f.taken.z) + " to " +
            std::to_string(f.now.x) + "/" + std::to_string(f.now.z) + "\n";
  EXPECT_TRUE(done) << seen << out;
  return followed;
}

// Bots spawn beside their side's jeep and tank; one on foot chooses a free one
// (the soldiers' Change behaviour), walks up to it and uses it, and the server
// puts it in the driver's place.
TEST(VehicleDriveRun, ABotOnFootGetsIntoAVehicleBesideItsSpawn) {
  followDrivenVehicles([](const std::vector<Followed>& followed) { return !followed.empty(); }, 240s);
}

// The strategic AI sends a bot that took a vehicle on towards the Quay; its
// path is searched on the vehicles' search type (the jeep's strategic grid,
// which the tank shares), so the grid must have come with the build's maps.
TEST(VehicleDriveRun, ABotDrivesTheVehicleItTookAway) {
  followDrivenVehicles(
      [](const std::vector<Followed>& followed) {
        return std::any_of(followed.begin(), followed.end(),
                           [](const Followed& f) { return f.distance() > c_driveDistance; });
      },
      240s);
}

}  // namespace
}  // namespace orka::ks::vehicledriverun
