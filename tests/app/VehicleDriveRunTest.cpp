// Bots take vehicles in the running program: the sample co-operative server
// on a test copy of the whole mod as the build packed it (its AI scripts, the
// level's AI templates and pathfinding maps). The level has a jeep and a tank
// beside each side's spawn points; a bot on foot takes a free one, as the
// server's object report shows (the vehicle "driven"), and is to drive it
// away (far from where it was taken). A jeep that rolled into the shed gets
// out again. A tank given a direction through an operator's bot script drives
// to its point, on along the direction, and stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/FreePort.h"
#include "tests/app/RemoteConsoleClient.h"
#include "tests/app/RunDrive.h"
#include "tests/app/ReportedObjects.h"
#include "tests/app/SampleCoopServer.h"
#include "tests/app/SampleLevelArchive.h"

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

// Inside the shed (470/10/545, its doorway in the wall facing south): the
// jeep's middle between its side walls and at most a unit short of its
// doorway, its front half through it (one that braked there, at 541, was
// sent back to its run-up time and again and never counted in).
bool inTheShed(const test::ReportedObject& jeep) {
  return std::fabs(jeep.x - 470.0f) < 3.2f && std::fabs(jeep.z - 545.0f) < 4.2f;
}

// The axis jeep stands 20 units south of the shed's doorway, facing it; its
// bot, sent (through the remote console) up to the doorway, comes there at
// full speed and rolls on through it into the shed, to the back wall (one
// that stops short is sent back 14 units and up again). Sent back to where
// it stood, it stood in the shed for good: the shed and its band on the
// vehicles' map blocked every cell round it, its path started from the
// nearest free cell, beyond the wall beside it, and the jeep scraped its
// nose to and fro along the back wall (the long run saw one stand so in the
// shed for 91 s). Now its path leads out through the doorway, and a jeep
// that makes no headway backs out: within 90 s it is out and 10 units away.
// The bots run at full detail, as near a player.
TEST(VehicleDriveRun, AJeepThatRolledIntoTheShedThroughItsDoorwayGetsOutAndDrivesOn) {
  const int port = test::freePort(SOCK_STREAM);
  ASSERT_GT(port, 0);
  // The point before the doorway, the one its run-up starts from, and the stand.
  struct Point {
    const char* text;
    float x, z;
  };
  const Point doorway{"470/10/539", 470.0f, 539.0f}, runUp{"470/10/525", 470.0f, 525.0f},
      stand{"470/10/522", 470.0f, 522.0f};
  int id = -1, reports = 0, sentAt = -1, sentBackAt = -1;
  const Point* sent = nullptr;
  Point last{"", 0.0f, 0.0f};
  bool clear = false;
  std::string trail, refused, out;
  // Orders the bot through the remote console to drive to the point.
  auto send = [&](unsigned bot, const Point& to) {
    std::vector<std::string> answer;
    const std::vector<std::string> request = {"ConsoleMessage 0",
                                              "AI.botMoveTo 5 " + std::string(to.text) + " " + std::to_string(bot)};
    if (test::remoteConsoleSession("127.0.0.1", port, "u", "p", request, &answer) != 1)
      refused += std::string(to.text) + " ";
    trail += std::string(" sent to ") + to.text;
    sent = &to;
    sentAt = reports;
  };
  const bool done = test::watchSampleCoopServer(
      "run-vehicle-shed",
      [&](const std::vector<test::ReportedObject>& objects, const std::string& text) {
        ++reports;
        for (const test::ReportedObject& jeep : test::objectsOf(objects, "Jeep")) {
          if (id < 0 && std::hypot(jeep.x - stand.x, jeep.z - stand.z) < 3.0f) id = jeep.id;
          if (jeep.id != id) continue;
          char at[48];
          std::snprintf(at, sizeof at, " %.1f/%.1f%s%s", jeep.x, jeep.z, jeep.driven ? " driven" : "",
                        inTheShed(jeep) ? " in the shed" : "");
          trail += at;
          // A jeep still rolling at the doorway is left to roll on in: sent
          // back as it came there, one braked at 540 and never went in.
          const bool rolling = std::hypot(jeep.x - last.x, jeep.z - last.z) > 0.3f;
          last = {"", jeep.x, jeep.z};
          int driver = -1;
          for (const auto& [index, bot] : test::reportedBots(text))
            if (bot.vehicle == id && bot.seat == 0) driver = int(index);
          if (driver < 0) continue;
          if (sentBackAt >= 0) {
            // Out and away: where it drives on to is its orders' business
            // (the strategic AI may send it elsewhere meanwhile).
            clear = std::hypot(jeep.x - 470.0f, jeep.z - 545.0f) > 10.0f;
          } else if (inTheShed(jeep)) {
            send(unsigned(driver), stand);
            sentBackAt = reports;
          } else if (!sent || reports - sentAt > 5 ||
                     (std::hypot(jeep.x - sent->x, jeep.z - sent->z) < 4.0f && (sent != &doorway || !rolling))) {
            send(unsigned(driver), sent == &doorway ? runUp : doorway);
          }
        }
        // Reports come some 2 s apart: 45 of them are 90 s.
        return clear || (sentBackAt >= 0 && reports - sentBackAt > 45);
      },
      // Up to 720 s: a bot can take five minutes to come to the jeep, which
      // stands alone while the round's first fights go on.
      720s, out, "", "aiSettings.lodEnable 0\n", [&](test::TempDir& dir) {
        dir.write("mods/Kestal/Settings/AdminSettings.con",
                  "admin.enableRemoteConsole u p " + std::to_string(port) + "\n");
        bool moved = false, blind = false;
        EXPECT_TRUE(repackSampleLevel(dir, [&](const std::string& name, std::string text) {
          const std::string from = "Object.create AxisJeepSpawner\nObject.absolutePosition 450/10.5/530\n";
          if (const size_t at = text.find(from); name == "objects/Vehicles.con" && at != std::string::npos) {
            text.replace(at, from.size(), "Object.create AxisJeepSpawner\nObject.absolutePosition 470/10.5/522\n");
            moved = true;
          }
          // Blind bots: a fight at the base, or a team-mate taking the jeep,
          // made its driver get out before it reached the doorway (one run in
          // five with the bots' aim at full detail), and it never rolled in.
          if (blindBots(name, text)) blind = true;
          // The team spawns either side of it.
          if (name == "StaticObjects.con")
            for (const auto& [spawn, beside] :
                 {std::pair{"440/10/512", "466/10/522"}, std::pair{"440/10/500", "474/10/522"}})
              if (const size_t at = text.find(spawn); at != std::string::npos) text.replace(at, 10, beside);
          return text;
        }));
        EXPECT_TRUE(moved) << "the level no longer places the axis jeep's spawner at 450/10.5/530";
        EXPECT_TRUE(blind) << "the level has no AI/StrategicAreas.con";
      });
  std::printf("jeep %d:%s\n", id, trail.c_str());
  EXPECT_TRUE(refused.empty()) << "the remote console refused the orders to " << refused;
  ASSERT_GE(id, 0) << "no jeep stood at 470/522\n" << out;
  ASSERT_GE(sentBackAt, 0) << "the jeep never rolled into the shed:" << trail;
  EXPECT_TRUE(done && clear) << "the jeep did not come out of the shed and away from it:" << trail;
}

}  // namespace
}  // namespace orka::ks::vehicledriverun

namespace orka::ks::vehicledriverun {
namespace {

// A tank handed a move order with a direction: the operator's bot script,
// written through the remote console into the running stock server, has the
// first bot seen driving a tank drive to a point 4 behind its side's tank
// spawner (away from the quay's middle, where the fights are) and on along the
// direction there, away from the quay, for the plan's leg of 20; the tank
// stops at the leg's end, within its arrival tolerance, and stands there while
// the plan holds. The tank's move-to-direction entry drives it all the way
// (the bots run at full detail, as near a player).
TEST(VehicleDriveRun, ATankGivenADirectionDrivesToItsPointAndOnAlongItAndStands) {
  const int port = test::freePort(SOCK_STREAM);
  ASSERT_GT(port, 0);
  int driver = -1, tank = -1, still = 0;
  float pointX = 0.0f, endX = 0.0f;  // the route's point and the leg's end, both at z 490
  test::ReportedObject previous, seen;
  std::string trail, refused, out, directions;
  // Writes and runs the script that hands the bot the order.
  auto order = [&](const std::string& name, float direction) {
    char point[32], towards[32];
    std::snprintf(point, sizeof point, "%g/10/490", pointX);
    std::snprintf(towards, sizeof towards, "%g/0/0", direction);
    std::vector<std::string> answer;
    if (test::remoteConsoleSession("127.0.0.1", port, "u", "p",
                                   test::directionOrderRequest(name, "TankDirection", point, towards), &answer) != 1)
      refused += name + " ";
    for (const std::string& line : answer) trail += "  " + line + "\n";
  };
  const bool done = test::watchSampleCoopServer(
      "run-tank-direction",
      [&](const std::vector<test::ReportedObject>& objects, const std::string& text) {
        const std::map<unsigned, test::ReportedBot> bots = test::reportedBots(text);
        if (driver < 0) {
          for (const test::ReportedObject& object : test::objectsOf(objects, "Tank"))
            for (const auto& [index, bot] : bots)
              if (driver < 0 && bot.vehicle == object.id && bot.seat == 0) driver = int(index), tank = object.id;
          if (driver < 0) return false;
          const std::string name = test::remoteBotName(port, "u", "p", driver);
          if (name.empty()) {
            refused += "no name for bot " + std::to_string(driver) + " ";
            return true;
          }
          // The Axis tank stands at 450/490, the Allied one at 574/490, the
          // quay's middle between them; the quay is flat 160 round it.
          const bool axis = std::any_of(objects.begin(), objects.end(), [&](const test::ReportedObject& o) {
            return o.id == tank && o.x < 512.0f;
          });
          const float towards = axis ? -1.0f : 1.0f;
          pointX = (axis ? 450.0f : 574.0f) + 4.0f * towards;
          endX = pointX + 20.0f * towards;
          trail += "bot " + std::to_string(driver) + " " + name + " drives tank " + std::to_string(tank) + "\n";
          order(name, towards);
          return false;
        }
        const size_t begin = text.rfind("State begin");
        if (begin == std::string::npos) return false;
        const std::map<std::string, std::vector<std::string>> states = reportedStates(text.substr(begin));
        directions.clear();
        if (auto lines = states.find("botDirection"); lines != states.end())
          for (const std::string& line : lines->second)
            if (line.rfind(std::to_string(driver) + " ", 0) == 0) directions = line;
        bool found = false;
        for (const test::ReportedObject& object : test::objectsOf(objects, "Tank"))
          if (object.id == tank) seen = object, found = true;
        if (!found) return false;
        std::string behaviour = "-", kind = "-";
        if (auto known = bots.find(unsigned(driver)); known != bots.end()) behaviour = known->second.behaviour;
        if (auto lines = states.find("botOrder"); lines != states.end())
          for (const std::string& line : lines->second)
            if (line.rfind(std::to_string(driver) + " kind ", 0) == 0) kind = line.substr(line.find(" kind ") + 6, 2);
        char at[160];
        std::snprintf(at, sizeof at, "%.1f/%.1f%s %s order %s %s\n", seen.x, seen.z, seen.driven ? " driven" : "",
                      behaviour.c_str(), kind.c_str(), directions.c_str());
        trail += at;
        still = std::hypot(seen.x - previous.x, seen.z - previous.z) < 0.3f ? still + 1 : 0;
        previous = seen;
        return !directions.empty() && still >= 4 && std::fabs(seen.x - endX) < 12.0f;
      },
      600s, out, "", "aiSettings.lodEnable 0\n", [&](test::TempDir& dir) {
        dir.write("mods/Kestal/Settings/AdminSettings.con",
                  "admin.enableRemoteConsole u p " + std::to_string(port) + "\n");
      });
  std::printf("%s", trail.c_str());
  EXPECT_TRUE(refused.empty()) << "the remote console refused " << refused;
  ASSERT_GE(driver, 0) << "no bot drove a tank\n" << out;
  EXPECT_TRUE(done) << "the tank did not come to stand past its point on the direction's leg:\n" << trail;
  // It stands near the leg's end, on the line through the point, and its
  // driver is still in it.
  EXPECT_TRUE(seen.driven) << trail;
  EXPECT_LT(std::fabs(seen.z - 490.0f), 4.0f) << trail;
  EXPECT_LT(std::fabs(seen.x - endX), 12.0f) << trail;
  EXPECT_GT((seen.x - pointX) * (endX - pointX), 0.0f) << "past the point along the direction\n" << trail;
  EXPECT_EQ(test::countOf(out, "State botScripts ERROR"), 0) << out;
}

}  // namespace
}  // namespace orka::ks::vehicledriverun
