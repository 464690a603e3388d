// Vehicle cover in the running program: on the sample co-operative server the
// bots take their sides' tanks and jeeps and fight across the quay. A bot in
// a vehicle under fire chooses to take cover, picks a house or wall near it
// and drives to a point behind it, on the side away from the threat; the
// server's report (SIGUSR1) shows each bot's behaviour in force and, while it
// takes cover, the object, where its plan leads, what it drives, the threat and
// where it was when it made for that cover.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/app/ReportedObjects.h"
#include "tests/app/SampleCoopServer.h"
#include "tests/app/SampleLevelArchive.h"

namespace orka::ks::vehiclecoverrun {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

// The vehicles' arrival radii by their top speeds: the tank's 8 is below 10,
// so 4; the jeep's 10 gives half of it.
const std::map<std::string, float> c_arrival = {{"Tank", 4.0f}, {"Jeep", 5.0f}};

float distance(float x0, float z0, float x1, float z1) { return std::hypot(x1 - x0, z1 - z0); }

// The danger a shot is to a bot is the shooter's strength against the bot's
// own type, and the mod's soldiers are strong against soldiers alone. So in
// the mod only a tank's fire threatens a vehicle, and in a round where one
// side held every tank no jeep or tank ever took cover: the mod's vehicles
// are neutral from their spawn, so a side that gained the upper hand took the
// other's new tank from its spawner as well (two runs in about sixty, 780 s
// each). The test copy's spawners give each new vehicle its spawner's side,
// which it keeps (the spawner's hold on its team is never released), and its
// soldiers are worth a little against the jeep, a light armour, so a jeep
// under rifle fire takes cover as one under the cannon does.
void newVehiclesForTheirSides(test::TempDir& dir) {
  const std::string soldier = "AITemplatePlugIn.setBattleStrength Infantry 10\n";
  const std::vector<std::string> spawners = {
      "ObjectTemplate.create ObjectSpawner AxisJeepSpawner\n", "ObjectTemplate.create ObjectSpawner AxisTankSpawner\n",
      "ObjectTemplate.create ObjectSpawner AlliedJeepSpawner\n",
      "ObjectTemplate.create ObjectSpawner AlliedTankSpawner\n"};
  int edits = 0;
  // Each line goes right after the template's create line, which makes it the active one.
  auto after = [&](std::string& text, const std::string& line, const std::string& added) {
    if (const size_t at = text.find(line); at != std::string::npos) {
      text.insert(at + line.size(), added);
      ++edits;
    }
  };
  EXPECT_TRUE(repackSampleLevel(dir, [&](const std::string& name, std::string text) {
    if (name == "objects/ai/Templates.con") after(text, soldier, "AITemplatePlugIn.setBattleStrength LightArmour 2\n");
    if (name == "objects/Vehicles.con")
      for (const std::string& line : spawners) after(text, line, "ObjectTemplate.teamOnVehicle 1\n");
    return text;
  }));
  // Without them the run would test the mod's own round, where one side may hold every vehicle.
  EXPECT_EQ(edits, 5) << "the level's AI templates or vehicle spawners no longer have the lines the test edits";
}

TEST(VehicleCoverRun, ABotInAVehicleUnderFireDrivesBehindItsCoverAwayFromTheThreat) {
  // Up to 780 s: a round of the mod's own saw it within 15 s to 133 s, or,
  // when one side took every tank, not at all.
  // Most covers seen end with the bot's death under the shells it hid from,
  // a tank's fire taking over, or the arrival, so a failure shows what
  // followed each cover that ended.
  std::string seen, shown, wrong, out;
  // The last report's lines of the bots in vehicles.
  std::string crewLines;
  // Reports read, and for each vehicle and behaviour the reports with a bot
  // in that vehicle in that behaviour: what a run without a sighting saw.
  int reports = 0;
  std::map<std::string, int> crews;
  // The bots in vehicles that took cover in the report before, and for each
  // cover that ended, the bot's lines of the first report without it (its
  // behaviour, utilities, order, path and seat): what ended the cover.
  std::set<unsigned> covered;
  std::string ends;
  const bool drove = test::watchSampleCoopServer(
      "run-vehicle-cover",
      [&](const std::vector<test::ReportedObject>&, const std::string& text) {
        ++reports;
        std::map<unsigned, std::string> seats;  // bot, the vehicle he sits in
        std::map<unsigned, std::string> botLines;
        for (const std::string& line : test::lastReportLines(text)) {
          unsigned index = 0;
          char vehicle[64] = {};
          if (std::sscanf(line.c_str(), "State botSeat %u %63s", &index, vehicle) == 2) seats[index] = vehicle;
          char kind[32] = {};
          if (std::sscanf(line.c_str(), "State bot%31s %u", kind, &index) == 2) botLines[index] += line + "\n";
        }
        std::set<unsigned> inCover;
        crewLines.clear();
        for (const std::string& line : test::lastReportLines(text)) {
          unsigned index = 0;
          char kind[32] = {};
          if (std::sscanf(line.c_str(), "State bot%31s %u", kind, &index) == 2) {
            auto seat = seats.find(index);
            if (seat != seats.end() && c_arrival.count(seat->second)) crewLines += line + "\n";
          }
        }
        std::set<std::string> crewed;
        for (const auto& [index, bot] : test::reportedBots(text)) {
          if (auto seat = seats.find(index); seat != seats.end() && c_arrival.count(seat->second))
            crewed.insert(seat->second + " " + bot.behaviour);
          if (bot.behaviour != "TakeCover" || !bot.covering || !c_arrival.count(bot.by)) continue;
          inCover.insert(index);
          char line[300];
          std::snprintf(line, sizeof line,
                        "bot %u in the %s at %.1f/%.1f from %.1f/%.1f behind %s at %.0f/%.0f (point %.1f/%.1f) going "
                        "to %.1f/%.1f within %g, threat at %.1f/%.1f, step %d\n",
                        index, bot.by.c_str(), bot.x, bot.z, bot.fromX, bot.fromZ, bot.coverKind.c_str(), bot.coverX,
                        bot.coverZ, bot.pointX, bot.pointZ, bot.toX, bot.toZ, bot.within, bot.threatX, bot.threatZ,
                        bot.step);
          seen += line;
          // The cover point lies behind the object as seen from the threat (the
          // plan leads from it towards a random point of the object, as far as
          // the ground is free: along a long wall that may be off to a side),
          // and the plan's arrival radius follows the vehicle's top speed.
          const float behind = (bot.pointX - bot.coverX) * (bot.coverX - bot.threatX) +
                               (bot.pointZ - bot.coverZ) * (bot.coverZ - bot.threatZ);
          if (!(behind > 0.0f) || bot.within != c_arrival.at(bot.by)) {
            wrong += line;
            continue;
          }
          // Nearer by a vehicle's length than where it set out.
          if (distance(bot.fromX, bot.fromZ, bot.toX, bot.toZ) - distance(bot.x, bot.z, bot.toX, bot.toZ) >= 4.0f)
            shown = line;
        }
        for (const std::string& crew : crewed) ++crews[crew];
        for (unsigned index : covered)
          if (!inCover.count(index))
            ends += "report " + std::to_string(reports) + ", bot " + std::to_string(index) + ":\n" + botLines[index];
        covered = inCover;
        return !shown.empty();
      },
      780s, out, "", "", newVehiclesForTheirSides);
  std::printf("%s", seen.c_str());
  std::string crewText;
  for (const auto& [crew, count] : crews) crewText += "  " + crew + ": " + std::to_string(count) + "\n";
  EXPECT_TRUE(drove) << "no bot in a vehicle came nearer its cover than where it set out\n"
                     << seen << "of " << reports << " reports, those with a bot in a vehicle, by behaviour:\n"
                     << crewText << "what followed each cover that ended:\n"
                     << ends << "the last report's bots in vehicles:\n"
                     << crewLines;
  EXPECT_TRUE(wrong.empty()) << "cover points in front of their objects or arrival radii off:\n" << wrong;
  std::printf("drove: %s", shown.c_str());
}

}  // namespace
}  // namespace orka::ks::vehiclecoverrun
