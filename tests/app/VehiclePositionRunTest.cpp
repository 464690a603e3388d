// A bot changes place inside a vehicle in the running program: on the
// campaign's second level (the convoy) each side has a scout car with a
// driver's and a gunner's place, the gunner's a position linked to the car.
// A bot in one place takes the other with that place's selection key when it
// is worth more (the gunner's is worth nothing while the enemies it knows of
// stand outside its gun's arc); the server's report names the place each bot
// holds, and one bot is seen in one place of a car and then in the other.
// The report lists each change with the behaviour that made it: the second
// test looks for one made by ChangeSeat, which only moves across inside.
#include <gtest/gtest.h>

#include <algorithm>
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

// The rounds the place each bot of the last report holds fired so far and
// the template its bot's last round went at ("-": none), by bot index.
struct PlaceFire {
  int fired = 0;
  std::string at = "-";
};
std::map<unsigned, PlaceFire> roundsIn(const std::string& out) {
  std::map<unsigned, PlaceFire> rounds;
  for (const std::string& line : test::lastReportLines(out)) {
    unsigned index = 0;
    char kind[64] = {}, at[64] = {};
    int place = 0, vehicle = 0, fired = 0;
    const int read = std::sscanf(line.c_str(), "State botSeat %u %63s %d of %d fired %d at %63s", &index, kind, &place,
                                 &vehicle, &fired, at);
    if (read >= 5) rounds[index] = {fired, read == 6 ? std::string(at) : std::string("-")};
  }
  return rounds;
}

bool isScoutCarPlace(const Seat& seat) { return seat.kind == "ScoutCar" || seat.kind == "ScoutCarGunner"; }

// A bot can change places only while the car's other place is free: time
// with both places held (a driver and his gunner may keep them for minutes)
// does not count against the wait. One run saw the only car taken filled by
// two bots within the first minute and held so for the rest of five.
TEST(VehiclePositionRun, ABotInTheScoutCarChangesToItsOtherPlace) {
  std::map<unsigned, Seat> last;
  std::ostringstream seen;
  bool changed = false;
  std::string out;
  const auto start = std::chrono::steady_clock::now();
  auto lastReport = start;
  std::chrono::steady_clock::duration alone{};  // with a bot alone in a car
  const auto at = [&] {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
  };
  const bool done = test::watchSampleCoopServer(
      "run-vehicle-position",
      [&](const std::vector<test::ReportedObject>&, const std::string& text) {
        const std::map<unsigned, Seat> now = seatsIn(text);
        for (const auto& [index, seat] : now) {
          if (!isScoutCarPlace(seat)) continue;
          const auto before = last.find(index);
          if (before == last.end() || before->second == seat) continue;
          seen << at() << " s: bot " << index << ": " << before->second.kind << " " << before->second.place
               << " of " << before->second.vehicle << " to " << seat.kind << " " << seat.place << " of "
               << seat.vehicle << "\n";
          // From one place of the car straight to the other, not through a walk.
          if (before->second.vehicle == seat.vehicle && before->second.place != seat.place) changed = true;
        }
        for (const auto& [index, seat] : now)
          if (isScoutCarPlace(seat) && !last.count(index))
            seen << at() << " s: bot " << index << " in " << seat.kind << "\n";
        // The time since the last report counts if a car held then had a place free.
        std::map<int, int> held;  // bots by car
        for (const auto& [index, seat] : last)
          if (isScoutCarPlace(seat)) ++held[seat.vehicle];
        const bool someoneAlone =
            std::any_of(held.begin(), held.end(), [](const auto& car) { return car.second == 1; });
        const auto time = std::chrono::steady_clock::now();
        if (someoneAlone) alone += time - lastReport;
        lastReport = time;
        last = now;
        return changed || alone > 300s;
      },
      720s, out, "Harbour_Convoy");
  std::printf("%s", seen.str().c_str());
  EXPECT_TRUE(done && changed) << "seconds with a bot alone in a car: "
                               << std::chrono::duration_cast<std::chrono::seconds>(alone).count() << "\n"
                               << seen.str() << out;
  EXPECT_EQ(test::countOf(out, "setInput out of range"), 0) << out;
}

// A change the report lists: the behaviour that made it and the places left and taken.
struct Change {
  std::string behaviour, from, to;
  int fromVehicle = -1, toVehicle = -1;
};

std::map<unsigned, std::vector<Change>> changesIn(const std::string& out) {
  std::map<unsigned, std::vector<Change>> changes;
  for (const std::string& line : test::lastReportLines(out)) {
    unsigned index = 0;
    char behaviour[64] = {}, from[64] = {}, to[64] = {};
    Change change;
    if (std::sscanf(line.c_str(), "State botChanged %u behaviour %63s from %63s of %d to %63s of %d", &index,
                    behaviour, from, &change.fromVehicle, to, &change.toVehicle) == 6) {
      change.behaviour = behaviour;
      change.from = from;
      change.to = to;
      changes[index].push_back(change);
    }
  }
  return changes;
}

// The seat change made by the behaviour that moves across inside the
// vehicle: the report names it with the change, the bot's place changes
// from one place of the car to the other of the same car, and the next
// report sees the bot in the place it took.
TEST(VehiclePositionRun, ABotMovesAcrossInsideTheScoutCarByChangeSeat) {
  std::ostringstream seen;
  std::map<unsigned, Change> pending;  // a change by ChangeSeat not yet seen in a report's seat
  bool shown = false;
  std::string out;
  const bool done = test::watchSampleCoopServer(
      "run-vehicle-seat",
      [&](const std::vector<test::ReportedObject>&, const std::string& text) {
        const std::map<unsigned, Seat> seats = seatsIn(text);
        for (const auto& [index, change] : pending) {
          const auto seat = seats.find(index);
          if (seat != seats.end() && seat->second.kind == change.to && seat->second.vehicle == change.toVehicle)
            shown = true;
        }
        for (const auto& [index, changes] : changesIn(text))
          for (const Change& change : changes) {
            seen << "bot " << index << ": " << change.behaviour << " from " << change.from << " of "
                 << change.fromVehicle << " to " << change.to << " of " << change.toVehicle << "\n";
            if (change.behaviour != "ChangeSeat") continue;
            if (!isScoutCarPlace({change.from}) || !isScoutCarPlace({change.to})) continue;
            if (change.from == change.to || change.fromVehicle != change.toVehicle) continue;
            const auto seat = seats.find(index);
            if (seat != seats.end() && seat->second.kind == change.to && seat->second.vehicle == change.toVehicle)
              shown = true;
            else
              pending[index] = change;
          }
        return shown;
      },
      300s, out, "Harbour_Convoy");
  EXPECT_TRUE(done && shown) << seen.str() << out;
}

// The scout car's driver has no gun: while nobody holds the gunner's place
// his unarmed fire rates the enemies he knows of without firing. The report
// shows such a driver with a target and a fire level above 0 while no fire
// plan of his runs.
TEST(VehiclePositionRun, TheScoutCarsUnarmedDriverTargetsAnEnemyAndRatesIt) {
  std::ostringstream seen;
  bool shown = false;
  std::string out;
  const bool done = test::watchSampleCoopServer(
      "run-unarmed-driver",
      [&](const std::vector<test::ReportedObject>&, const std::string& text) {
        const std::map<unsigned, Seat> seats = seatsIn(text);
        for (const auto& [index, bot] : test::reportedBots(text)) {
          const auto seat = seats.find(index);
          if (seat == seats.end() || seat->second.kind != "ScoutCar") continue;
          const bool manned = std::any_of(seats.begin(), seats.end(), [&](const auto& other) {
            return other.second.kind == "ScoutCarGunner" && other.second.vehicle == seat->second.vehicle;
          });
          if (manned) continue;
          seen << "driver " << index << ": behaviour " << bot.behaviour << " fire " << bot.fireLevel << " target "
               << bot.target << "\n";
          if (bot.fireLevel > 0.0f && bot.target != "-" && bot.behaviour != "Fire") shown = true;
        }
        return shown;
      },
      // Twelve minutes: a driver without a gunner is rarer now that bots man
      // the gunner's place, and one run beside the other tests saw none in five.
      720s, out, "Harbour_Convoy");
  EXPECT_TRUE(done && shown) << seen.str() << out;
}

// The gunner's place fires: a bot in it rates an enemy within the gun's arc
// and range that it sees, aims the pintle at him and fires. The report counts
// the rounds each bot's place fired (the car's own line counts only the
// driver's weapons) and names what the bot's last round went at; the test
// asks for a gunner's rounds to rise with the last of them at an enemy. His
// target alone does not show it: his fire plans are short, and a run saw his
// rounds rise twice in "Fire" with his target already dropped by the report,
// and passed neither in five minutes. Five runs ended 55 to 106 s after the
// test began, the server's start included. A run beside a second loop of
// the program tests saw no gunner fire in five minutes: the only one sat in
// a car parked at its base with no enemy in range, so the test waits
// twelve, as the unarmed driver's does.
TEST(VehiclePositionRun, ABotInTheScoutCarsGunnersPlaceFiresItsGun) {
  std::ostringstream seen;
  int rounds = 0;
  bool atTarget = false;
  // Per gunner the rounds of his last report.
  std::map<unsigned, int> last;
  std::string out;
  const bool done = test::watchSampleCoopServer(
      "run-gunner-fire",
      [&](const std::vector<test::ReportedObject>&, const std::string& text) {
        const auto bots = test::reportedBots(text);
        const std::map<unsigned, PlaceFire> fires = roundsIn(text);
        for (const auto& [index, seat] : seatsIn(text)) {
          if (seat.kind != "ScoutCarGunner") continue;
          const PlaceFire fire = fires.count(index) ? fires.at(index) : PlaceFire{};
          const auto bot = bots.find(index);
          seen << "gunner " << index << " of " << seat.vehicle << ": fired " << fire.fired << " last at " << fire.at
               << " behaviour " << (bot != bots.end() ? bot->second.behaviour : "?") << " target "
               << (bot != bots.end() ? bot->second.target : "?") << "\n";
          rounds = std::max(rounds, fire.fired);
          const int earlier = last.count(index) ? last.at(index) : 0;
          if (fire.fired > earlier && fire.at != "-") atTarget = true;
          last[index] = fire.fired;
        }
        return rounds > 0 && atTarget;
      },
      720s, out, "Harbour_Convoy");
  EXPECT_GT(rounds, 0) << seen.str() << out;
  EXPECT_TRUE(done && atTarget) << seen.str() << out;
  // The gunner's aim reaches both of its controls.
  EXPECT_EQ(test::countOf(out, "setInput out of range"), 0) << out;
}

// A driver's fire plan in the last report.
struct DriverPlan {
  std::string kind;  // the target's template
  int target = -1;   // its id
  int line = 0;      // 0 closing in, 1 in sight, 2 remembered with a free shot
};

// The drivers' fire plans of the last report, by bot index.
std::map<unsigned, DriverPlan> driverFireIn(const std::string& out) {
  std::map<unsigned, DriverPlan> plans;
  for (const std::string& line : test::lastReportLines(out)) {
    unsigned index = 0;
    char kind[64] = {};
    int target = -1, sight = 0, close = 0;
    if (std::sscanf(line.c_str(), "State botDriverFire %u target %63s %d line %d close %d", &index, kind, &target,
                    &sight, &close) == 5)
      plans[index] = {kind, target, sight};
  }
  return plans;
}

// While a bot holds the gunner's place the driver fires by driving: his
// fire plan takes the car into the gun's range and arc and holds it there
// for the gunner, who fires at the same enemy. The report shows the driver's
// plan with its target in reach (in sight, or remembered with a free shot)
// and the gunner's rounds rising by the next report, his target the driver's
// in either or his last round at the driver's target's kind: his fire plans
// are short, and a run that asked for his target in the later report alone
// saw it there in 9 reports of 113 and passed none in twelve minutes. An
// unarmed driver runs no plan, so the content without the driver's fire
// cannot pass. Three runs ended 172 to 218 s after the test began; the limit
// leaves room for a slower machine.
TEST(VehiclePositionRun, TheScoutCarsDriverHoldsTheCarForItsGunnerWhoFiresAtTheDriversTarget) {
  std::ostringstream seen;
  bool shown = false;
  // Per car, while the driver's target is in reach: its kind, the gunner's
  // rounds by then and his target.
  struct Reach {
    std::string kind;
    int fired = 0;
    std::string aim;
  };
  std::map<int, Reach> last;
  std::string out;
  const bool done = test::watchSampleCoopServer(
      "run-driver-fire",
      [&](const std::vector<test::ReportedObject>&, const std::string& text) {
        const std::map<unsigned, Seat> seats = seatsIn(text);
        const auto plans = driverFireIn(text);
        const auto bots = test::reportedBots(text);
        const std::map<unsigned, PlaceFire> rounds = roundsIn(text);
        std::map<int, Reach> now;
        for (const auto& [driver, seat] : seats) {
          if (seat.kind != "ScoutCar") continue;
          const auto gunner = std::find_if(seats.begin(), seats.end(), [&](const auto& other) {
            return other.second.kind == "ScoutCarGunner" && other.second.vehicle == seat.vehicle;
          });
          if (gunner == seats.end()) continue;
          const auto plan = plans.find(driver);
          const PlaceFire fire = rounds.count(gunner->first) ? rounds.at(gunner->first) : PlaceFire{};
          const int fired = fire.fired;
          const std::string aim = bots.count(gunner->first) ? bots.at(gunner->first).target : "?";
          seen << "car " << seat.vehicle << ": driver " << driver << " plan ";
          if (plan == plans.end())
            seen << "-";
          else
            seen << "on " << plan->second.kind << " " << plan->second.target << " line " << plan->second.line;
          seen << ", gunner " << gunner->first << " at " << aim << " fired " << fired << " last at " << fire.at << "\n";
          const auto before = last.find(seat.vehicle);
          if (before != last.end() && fired > before->second.fired &&
              (aim == before->second.kind || before->second.aim == before->second.kind ||
               fire.at == before->second.kind)) {
            std::printf("car %d: the gunner fired %d rounds at the driver's %s\n", seat.vehicle,
                        fired - before->second.fired, before->second.kind.c_str());
            shown = true;
          }
          if (plan != plans.end() && plan->second.line > 0) now[seat.vehicle] = {plan->second.kind, fired, aim};
        }
        last = std::move(now);
        return shown;
      },
      // Twelve minutes: both places manned by bots and an enemy in reach
      // came at 172 to 218 s alone, and at 382 s beside the other program tests.
      720s, out, "Harbour_Convoy");
  EXPECT_TRUE(done && shown) << seen.str() << out;
}

}  // namespace
}  // namespace orka::ks::vehiclepositionrun
