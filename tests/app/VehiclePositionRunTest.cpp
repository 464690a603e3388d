// A bot changes place inside a vehicle in the running program: on the
// campaign's second level (the convoy) each side has a scout car with a
// driver's and a gunner's place, the gunner's a position linked to the car.
// A bot in one place takes the other with that place's selection key when it
// is worth more (the gunner's is worth nothing while the enemies it knows of
// stand outside its gun's arc); the server's report names the place each bot
// holds, and one bot is seen in one place of a car and then in the other.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/ReportedObjects.h"
#include "tests/app/SampleCoopServer.h"

namespace orka::ks::vehiclepositionrun {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

// The place a bot holds as the report names it.
struct Seat {
  std::string kind;
  int place = -1;
  int vehicle = -1;
  bool operator==(const Seat&) const = default;
};

// The places the bots of the last report hold, by bot index (a bot on foot
// holds his soldier: place 0 of the soldier himself).
std::map<unsigned, Seat> seatsIn(const std::string& out) {
  std::map<unsigned, Seat> seats;
  for (const std::string& line : test::lastReportLines(out)) {
    unsigned index = 0;
    char kind[64] = {};
    Seat seat;
    if (std::sscanf(line.c_str(), "State botSeat %u %63s %d of %d", &index, kind, &seat.place, &seat.vehicle) == 4) {
      seat.kind = kind;
      seats[index] = seat;
    }
  }
  return seats;
}

bool isScoutCarPlace(const Seat& seat) { return seat.kind == "ScoutCar" || seat.kind == "ScoutCarGunner"; }

TEST(VehiclePositionRun, ABotInTheScoutCarChangesToItsOtherPlace) {
  std::map<unsigned, Seat> last;
  std::ostringstream seen;
  bool changed = false;
  std::string out;
  const bool done = test::watchSampleCoopServer(
      "run-vehicle-position",
      [&](const std::vector<test::ReportedObject>&, const std::string& text) {
        const std::map<unsigned, Seat> now = seatsIn(text);
        for (const auto& [index, seat] : now) {
          if (!isScoutCarPlace(seat)) continue;
          const auto before = last.find(index);
          if (before == last.end() || before->second == seat) continue;
          seen << "bot " << index << ": " << before->second.kind << " " << before->second.place << " of "
               << before->second.vehicle << " to " << seat.kind << " " << seat.place << " of " << seat.vehicle << "\n";
          // From one place of the car straight to the other, not through a walk.
          if (before->second.vehicle == seat.vehicle && before->second.place != seat.place) changed = true;
        }
        for (const auto& [index, seat] : now)
          if (isScoutCarPlace(seat) && !last.count(index)) seen << "bot " << index << " in " << seat.kind << "\n";
        last = now;
        return changed;
      },
      300s, out, "Harbour_Convoy");
  EXPECT_TRUE(done && changed) << seen.str() << out;
  EXPECT_EQ(test::countOf(out, "setInput out of range"), 0) << out;
}

}  // namespace
}  // namespace orka::ks::vehiclepositionrun
