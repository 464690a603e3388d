// The world's edge in the running program: the sample level sets no combat
// area, so its world is its terrain, 1024 units square. A soldier beyond it
// has his desertion time (10 s) to come back, then loses 5 hit points a
// second: one stood past the edge for a quarter of an hour, whole.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/app/ReportedObjects.h"
#include "tests/app/SampleCoopServer.h"
#include "tests/app/SampleLevelArchive.h"
#include "tests/common/TempDir.h"

namespace orka::ks::worldedgerun {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A bot post past the east edge: a seat 6 units out, and the Axis spawn
// points just inside, from which the bots spawn into it. A bot in it stays
// out there: he keeps his hit points for his desertion time, then loses them
// and dies, some 30 s after he got in; the next one to spawn there has his
// own desertion time again.
TEST(WorldEdgeRun, ABotPostedPastTheEdgeDiesAfterHisDesertionTime) {
  constexpr float c_postX = 1030.0f, c_postZ = 512.0f;
  double since = -1.0;          // the post's occupant got in (seen first)
  std::vector<double> stays;    // each occupant's time in the post
  bool left = false;            // an occupant got out alive
  int tickets = -1;             // the Axis tickets at the last report
  std::vector<int> lost;        // the Axis tickets lost at the end of each stay
  std::string trail, out;
  const auto start = std::chrono::steady_clock::now();
  const bool done = test::watchSampleCoopServer(
      "run-world-edge",
      [&](const std::vector<test::ReportedObject>& objects, const std::string& output) {
        const double now = secondsSince(start);
        // A death costs his team a ticket.
        int axis = tickets, allies = 0;
        if (const size_t at = output.rfind("State tickets "); at != std::string::npos)
          std::sscanf(output.c_str() + at, "State tickets %d %d", &axis, &allies);
        bool manned = false;
        for (const test::ReportedObject& post : test::objectsOf(objects, "Lookout")) manned = post.driven;
        // One who got out would stand by it; one who died in it is not listed.
        for (const test::ReportedObject& soldier : test::objectsOf(objects, "GermanSoldier"))
          if (std::hypot(soldier.x - c_postX, soldier.z - c_postZ) < 4.0f && soldier.hitPoints > 0.0f) left = true;
        char at[48];
        std::snprintf(at, sizeof at, " %.0fs%s;", now, manned ? " manned" : "");
        trail += at;
        if (manned && since < 0.0) since = now;
        if (!manned && since >= 0.0) {
          stays.push_back(now - since);
          lost.push_back(tickets - axis);
          since = -1.0;
        }
        tickets = axis;
        return stays.size() >= 2;
      },
      240s, out, "", "",
      [](test::TempDir& dir) {
        int edited = 0;
        EXPECT_TRUE(repackSampleLevel(dir, [&](const std::string& name, std::string text) {
          if (name == "objects/Vehicles.con") {
            text += "ObjectTemplate.create SeatObject LookoutSeat\nObjectTemplate.seatFlags 1\n"
                    "ObjectTemplate.create EntryPoint LookoutEntry\n"
                    "ObjectTemplate.create PlayerControlObject Lookout\nObjectTemplate.networkableInfo VehicleInfo\n"
                    "ObjectTemplate.geometry JeepBodyMesh\nObjectTemplate.hasCollisionPhysics 1\n"
                    "ObjectTemplate.hasArmor 1\nObjectTemplate.hitPoints 300\nObjectTemplate.maxHitPoints 300\n"
                    "ObjectTemplate.addTemplate LookoutSeat\nObjectTemplate.addTemplate LookoutEntry\n";
            ++edited;
          }
          if (name == "objects/Spawns.con") {
            text += "ObjectTemplate.create SpawnPoint EdgeSpawn\nObjectTemplate.setGroup 1\n"
                    "ObjectTemplate.setAIEnterOnSpawn 1\n";
            ++edited;
          }
          // Both Axis points: their bots spawn into the post alone, so that
          // the next one to spawn after a death takes it.
          for (const auto& [from, to] : {std::pair{"440/10/512", "1020/30/512"}, std::pair{"440/10/500", "1020/30/508"}}) {
            const std::string point = std::string("Object.create AxisSpawn\nObject.absolutePosition ") + from + "\n";
            if (const size_t at = text.find(point); name == "StaticObjects.con" && at != std::string::npos) {
              text.replace(at, point.size(), std::string("Object.create EdgeSpawn\nObject.absolutePosition ") + to + "\n");
              ++edited;
            }
          }
          if (name == "StaticObjects.con") text += "Object.create Lookout\nObject.absolutePosition 1030/30/512\n";
          return text;
        }));
        EXPECT_EQ(edited, 4);
      });
  std::printf("stays in the post:");
  for (double stay : stays) std::printf(" %.0f s", stay);
  std::printf(";%s\n", trail.c_str());
  ASSERT_GE(stays.size(), 2u) << "no two bots stayed in the post till its end\n" << trail << "\n" << out;
  EXPECT_FALSE(left) << trail;
  // Each: 10 s whole, then 100 points at 5 a second (reports come some 2 s apart).
  for (size_t i = 0; i < stays.size(); ++i) {
    EXPECT_GE(stays[i], 25.0) << trail;
    EXPECT_LE(stays[i], 40.0) << trail;
    EXPECT_GE(lost[i], 1) << "stay " << i << ": the Axis lost no ticket as it ended\n" << trail;
  }
  EXPECT_TRUE(done) << out;
}

}  // namespace
}  // namespace orka::ks::worldedgerun
