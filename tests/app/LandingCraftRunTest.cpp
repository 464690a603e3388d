// The landing craft in the running program: on the campaign's second level
// (the convoy) the Allied side has a landing craft on the basin south of the
// quay, whose water lies 8 units up. Spawned half a unit over the water, it
// settles on its buoyancy points with its bottom just under the water line
// and stays there: neither sunk to the basin's floor (under 5 units up where
// it lies) nor thrown out of the water.
//
// Bots that spawn at the craft's own spawn group astern of it get in (the
// coxswain's place and the two in the well); the Quay's landing order over
// water (from the basin, through the channel) sends the craft to the
// QuayBeach landing zone on the basin's north shore, and
// there the soldiers get out and are seen ashore, its coxswain among them. The
// craft comes in after the first wave, so its soldiers are bots that spawn
// again: the limit allows for the wait until the first of them falls, and for
// a coxswain killed in the craft before it sails, when the next bot to spawn
// at the craft may come minutes later. A coxswain the side makes a defender
// (its Defend strategy makes seven in ten so) holds the basin until a later
// sorting sends him on: 35 runs here saw the craft's bots ashore after 80 to
// 505 s, and one none in 720 s. A coxswain given a direction through an
// operator's bot script steers the craft onto its line and holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/FreePort.h"
#include "tests/app/RemoteConsoleClient.h"
#include "tests/app/ReportedObjects.h"
#include "tests/app/RunDrive.h"
#include "tests/app/SampleCoopServer.h"

namespace orka::ks::landingcraftrun {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

constexpr float c_waterLevel = 8.0f;

// The QuayBeach landing zone's rectangle (x, then z), its beach to the north.
constexpr float c_zoneMinX = 480.0f, c_zoneMaxX = 544.0f, c_zoneMinZ = 662.0f, c_zoneMaxZ = 700.0f;

bool inZone(float x, float z, float margin = 0.0f) {
  return x >= c_zoneMinX - margin && x <= c_zoneMaxX + margin && z >= c_zoneMinZ - margin && z <= c_zoneMaxZ + margin;
}

bool isCraftPlace(const std::string& kind) {
  return kind == "LandingCraft" || kind == "LandingCraftTroopLeft" || kind == "LandingCraftTroopRight";
}

// Each bot's move order in the last report, by bot index: its kind, its
// range and, for the orders to a landing zone, whether the zone is reached.
std::map<unsigned, std::string> ordersIn(const std::string& out) {
  std::map<unsigned, std::string> orders;
  for (const std::string& line : test::lastReportLines(out)) {
    unsigned index = 0;
    char order[128] = {};
    if (std::sscanf(line.c_str(), "State botOrder %u %127[^\n]", &index, order) == 2) orders[index] = order;
  }
  return orders;
}

// The template of the place each bot of the last report holds (his soldier's
// when on foot), by bot index.
std::map<unsigned, std::string> seatsIn(const std::string& out) {
  std::map<unsigned, std::string> seats;
  for (const std::string& line : test::lastReportLines(out)) {
    unsigned index = 0;
    char kind[64] = {};
    int place = 0, vehicle = 0;
    if (std::sscanf(line.c_str(), "State botSeat %u %63s %d of %d", &index, kind, &place, &vehicle) == 4)
      seats[index] = kind;
  }
  return seats;
}

TEST(LandingCraftRun, TheLandingCraftFloatsOnTheBasinAtItsWaterLine) {
  std::vector<float> heights;  // the craft's height in each report that has it
  std::ostringstream seen;
  std::string out;
  const bool done = test::watchSampleCoopServer(
      "run-landing-craft",
      [&](const std::vector<test::ReportedObject>& objects, const std::string&) {
        for (const test::ReportedObject& craft : test::objectsOf(objects, "LandingCraft")) {
          heights.push_back(craft.y);
          seen << craft.x << "/" << craft.y << "/" << craft.z << " ";
        }
        // Five reports in a row (ten seconds and more) at the water line.
        if (heights.size() < 5) return false;
        for (size_t i = heights.size() - 5; i < heights.size(); ++i)
          if (std::fabs(heights[i] - (c_waterLevel - 0.25f)) > 0.5f) return false;
        return true;
      },
      240s, out, "Harbour_Convoy");
  EXPECT_FALSE(heights.empty()) << "no landing craft in the reports\n" << out;
  EXPECT_TRUE(done) << "the craft's positions: " << seen.str() << "\n" << out;
}

TEST(LandingCraftRun, TheLandingCraftLandsItsBotsInTheLandingZone) {
  std::set<unsigned> carried;   // bots seen in one of the craft's places
  std::set<unsigned> coxswains; // bots seen in the coxswain's place
  bool craftInZone = false;     // the driven craft seen in the landing zone
  std::set<unsigned> ashore;    // carried bots seen out of the craft, ashore at the zone
  std::map<unsigned, std::string> coxswainOrders;  // the last order seen of each coxswain
  bool overWater = false;  // a coxswain seen with the order over water to a landing zone
  float lastX = 0.0f, lastZ = 0.0f;
  std::ostringstream seen;
  std::string out;
  const bool done = test::watchSampleCoopServer(
      "run-landing-craft-lands",
      [&](const std::vector<test::ReportedObject>& objects, const std::string& text) {
        for (const test::ReportedObject& craft : test::objectsOf(objects, "LandingCraft")) {
          // Its way, a line each unit and more it moved.
          if (std::hypot(craft.x - lastX, craft.z - lastZ) >= 1.0f) {
            seen << "craft " << craft.x << "/" << craft.y << "/" << craft.z << (craft.driven ? " driven" : "") << "\n";
            lastX = craft.x, lastZ = craft.z;
          }
          if (craft.driven && inZone(craft.x, craft.z)) craftInZone = true;
        }
        const std::map<unsigned, std::string> seats = seatsIn(text);
        const std::map<unsigned, test::ReportedBot> bots = test::reportedBots(text);
        const std::map<unsigned, std::string> orders = ordersIn(text);
        for (const auto& [index, kind] : seats) {
          const auto bot = bots.find(index);
          if (bot == bots.end()) continue;
          const test::ReportedBot& mind = bot->second;
          if (isCraftPlace(kind)) {
            if (!carried.count(index)) seen << "bot " << index << " in " << kind << "\n";
            carried.insert(index);
            if (kind == "LandingCraft") {
              coxswains.insert(index);
              // The order that sails the craft, as the side gave it to him.
              const auto order = orders.find(index);
              if (order != orders.end() && coxswainOrders[index] != order->second) {
                seen << "coxswain " << index << " order " << order->second << "\n";
                coxswainOrders[index] = order->second;
                if (order->second.rfind("kind 4 ", 0) == 0) overWater = true;
              }
            }
            continue;
          }
          if (!carried.count(index) || !craftInZone) continue;
          seen << "bot " << index << " out, " << kind << " at " << mind.x << "/" << mind.y << "/" << mind.z << " "
               << mind.behaviour << "\n";
          // Out on the beach: by the zone, on ground above the water.
          if (inZone(mind.x, mind.z, 15.0f) && mind.y >= c_waterLevel - 0.5f) ashore.insert(index);
        }
        // A coxswain who got out at the zone counts where his soldier stood
        // as he left the craft, alive or not: one was shot as he stepped
        // ashore, and his bot reported no position until it spawned again.
        for (const std::string& line : test::lastReportLines(text)) {
          unsigned index = 0;
          char from[64] = {}, to[64] = {};
          int soldierId = 0;
          if (std::sscanf(line.c_str(), "State botChanged %u behaviour %*s from %63s of %*d to %63s of %d", &index, from,
                          to, &soldierId) != 4 ||
              std::string(from) != "LandingCraft" || isCraftPlace(to) || !craftInZone)
            continue;
          for (const test::ReportedObject& soldier : objects)
            if (soldier.id == soldierId && inZone(soldier.x, soldier.z, 15.0f) && soldier.y >= c_waterLevel - 0.5f) {
              seen << "coxswain " << index << " out at " << soldier.x << "/" << soldier.y << "/" << soldier.z << " hp "
                   << soldier.hitPoints << "\n";
              ashore.insert(index);
            }
        }
        return std::any_of(coxswains.begin(), coxswains.end(), [&](unsigned c) { return ashore.count(c) > 0; });
      },
      1200s, out, "Harbour_Convoy");
  EXPECT_FALSE(coxswains.empty()) << "no bot took the coxswain's place\n" << seen.str();
  // The Quay sends the craft from the basin through the channel: its order is
  // the one over water to a landing zone (kind 4), with the channel's waypoint.
  EXPECT_TRUE(overWater) << "no coxswain had the order over water to a landing zone\n" << seen.str();
  EXPECT_TRUE(craftInZone) << "the driven craft never reached the landing zone\n" << seen.str();
  EXPECT_FALSE(ashore.empty()) << "no bot the craft carried was seen ashore at the zone\n" << seen.str();
  EXPECT_TRUE(done) << "no coxswain was seen ashore at the zone\n" << seen.str() << "\n" << out;
}


// A coxswain handed a direction: the operator's bot script, written through
// the remote console into the running server, gives the first bot seen in the
// coxswain's place a move order to a point 20 west of where the craft lies
// with the direction west. The boat's move-to-direction entry steers the
// craft onto the line through the point and holds it: it is seen 25 and more
// west of where it took the order, within 5 of the line, in three reports in
// a row.
TEST(LandingCraftRun, ACoxswainGivenADirectionSteersOntoItsLineAndHoldsIt) {
  const int port = test::freePort(SOCK_STREAM);
  ASSERT_GT(port, 0);
  int coxswain = -1, onTheLine = 0;
  float fromX = 0.0f, lineZ = 0.0f;
  std::string trail, refused, out;
  const bool done = test::watchSampleCoopServer(
      "run-landing-craft-direction",
      [&](const std::vector<test::ReportedObject>& objects, const std::string& text) {
        const std::vector<test::ReportedObject> crafts = test::objectsOf(objects, "LandingCraft");
        if (crafts.empty()) return false;
        const test::ReportedObject& craft = crafts.front();
        if (coxswain < 0) {
          for (const auto& [index, kind] : seatsIn(text))
            if (kind == "LandingCraft") coxswain = int(index);
          if (coxswain < 0) return false;
          const std::string name = test::remoteBotName(port, "u", "p", coxswain);
          if (name.empty()) {
            refused += "no name for bot " + std::to_string(coxswain);
            return true;
          }
          fromX = craft.x;
          lineZ = craft.z;
          char point[48];
          std::snprintf(point, sizeof point, "%g/8/%g", craft.x - 20.0f, craft.z);
          const std::vector<std::string> request =
              test::directionOrderRequest(name, "CraftDirection", point, "-1/0/0");
          if (test::remoteConsoleSession("127.0.0.1", port, "u", "p", request) != 1) refused += name;
          trail += "bot " + std::to_string(coxswain) + " " + name + " sails the craft from " + std::to_string(craft.x) +
                   "/" + std::to_string(craft.z) + "\n";
          return false;
        }
        const size_t begin = text.rfind("State begin");
        if (begin == std::string::npos) return false;
        std::string direction = "-";
        const std::map<std::string, std::vector<std::string>> states = reportedStates(text.substr(begin));
        if (auto lines = states.find("botDirection"); lines != states.end())
          for (const std::string& line : lines->second)
            if (line.rfind(std::to_string(coxswain) + " ", 0) == 0) direction = line;
        char at[128];
        std::snprintf(at, sizeof at, "%.1f/%.1f%s %s\n", craft.x, craft.z, craft.driven ? " driven" : "",
                      direction.c_str());
        trail += at;
        onTheLine = craft.driven && direction != "-" && craft.x < fromX - 25.0f && std::fabs(craft.z - lineZ) < 5.0f
                        ? onTheLine + 1
                        : 0;
        return onTheLine >= 3;
      },
      1200s, out, "Harbour_Convoy", "", [&](test::TempDir& dir) {
        dir.write("mods/Kestal/Settings/AdminSettings.con",
                  "admin.enableRemoteConsole u p " + std::to_string(port) + "\n");
      });
  std::printf("%s", trail.c_str());
  EXPECT_TRUE(refused.empty()) << "the remote console refused " << refused;
  ASSERT_GE(coxswain, 0) << "no bot took the coxswain's place\n" << out;
  EXPECT_TRUE(done) << "the craft did not hold the line west:\n" << trail;
}

}  // namespace
}  // namespace orka::ks::landingcraftrun
