// The harbour basin in the running program: its water lies 8 units up, its
// floor some 3 under that where fighters that ran off the quay ended. A
// fighter lying there is wrecked and a soldier there drowns, as neither can
// leave it: a fighter lay on the floor for minutes with its pilot in it, and
// soldiers who spawned there stood on the floor for good, their paths having
// no cell in water that deep.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/app/ReportedObjects.h"
#include "tests/app/SampleCoopServer.h"
#include "tests/app/SampleLevelArchive.h"
#include "tests/common/TempDir.h"

namespace orka::ks::basinrun {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

// A point in the basin where a fighter lay, its floor 4.7 up.
constexpr float c_basinX = 500.0f, c_basinZ = 706.0f;

long secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
}

// The Axis fighter's spawner stands in the harbour basin, where fighters that
// ran off the quay ended: one lay on the basin's floor for minutes with its
// pilot in it. A fighter with its middle a unit under the water loses its hit
// points within seconds, and its spawner builds another; the Allied fighter
// on the quay stays whole.
TEST(BasinRun, AFighterInTheWaterIsWreckedAndItsSpawnerBuildsAnother) {
  int wrecked = -1;                      // the first fighter in the basin to lose all its hit points
  bool another = false, quayWhole = true;
  std::string trail;
  std::string out;
  const auto start = std::chrono::steady_clock::now();
  const bool done = test::watchSampleCoopServer(
      "run-aircraft-basin",
      [&](const std::vector<test::ReportedObject>& objects, const std::string&) {
        const long seconds = secondsSince(start);
        for (const test::ReportedObject& plane : test::objectsOf(objects, "Plane")) {
          const bool inBasin = std::hypot(plane.x - c_basinX, plane.z - c_basinZ) < 20.0f;
          if (!inBasin) {
            // Empty on the quay where it was built: dry, and nobody's target.
            if (!plane.driven && plane.y > 9.0f && plane.y < 12.0f && plane.hitPoints >= 0.0f &&
                plane.hitPoints < 200.0f && std::hypot(plane.x - 604.0f, plane.z - 480.0f) < 2.0f)
              quayWhole = false;
            continue;
          }
          char at[80];
          std::snprintf(at, sizeof at, " %lds: %d at %.1f/%.1f/%.1f hp %g;", seconds, plane.id, plane.x, plane.y,
                        plane.z, plane.hitPoints);
          trail += at;
          if (wrecked < 0 && plane.hitPoints >= 0.0f && plane.hitPoints <= 0.001f) wrecked = plane.id;
          if (wrecked >= 0 && plane.id != wrecked && plane.hitPoints > 0.0f) another = true;
        }
        return wrecked >= 0 && another;
      },
      240s, out, "", "", [](test::TempDir& dir) {
        bool moved = false;
        EXPECT_TRUE(repackSampleLevel(dir, [&](const std::string& name, std::string text) {
          const std::string from = "Object.absolutePosition 420/10.6/480";
          if (const size_t at = text.find(from); name == "objects/Planes.con" && at != std::string::npos) {
            text.replace(at, from.size(), "Object.absolutePosition 500/8.5/706");
            moved = true;
          }
          return text;
        }));
        EXPECT_TRUE(moved);
      });
  std::printf("in the basin:%s\n", trail.c_str());
  EXPECT_GE(wrecked, 0) << "no fighter in the basin was wrecked\n" << trail << "\n" << out;
  EXPECT_TRUE(another) << "the spawner built no other fighter\n" << trail;
  EXPECT_TRUE(quayWhole) << "the fighter on the quay lost hit points\n" << out;
  EXPECT_TRUE(done) << out;
}

// The Axis spawn points stand in the basin: its soldiers spawn on the floor
// with their eyes under the water, and each loses his hit points and dies
// within half a minute (then spawns there again), while the Allied soldiers on
// the quay keep theirs unless they are hit.
TEST(BasinRun, ASoldierWithHisEyesUnderTheWaterDrowns) {
  std::map<int, float> firstHp;  // the soldiers seen in the basin, by id: the hit points first seen
  std::map<int, long> firstSeen;
  int drowned = -1;
  long took = 0;
  std::string trail, out;
  const auto start = std::chrono::steady_clock::now();
  const bool done = test::watchSampleCoopServer(
      "run-basin-soldier",
      [&](const std::vector<test::ReportedObject>& objects, const std::string&) {
        const long seconds = secondsSince(start);
        for (const test::ReportedObject& soldier : test::objectsOf(objects, "GermanSoldier")) {
          if (std::hypot(soldier.x - c_basinX, soldier.z - c_basinZ) > 15.0f || soldier.y > 7.0f) continue;
          if (!firstHp.count(soldier.id)) {
            firstHp[soldier.id] = soldier.hitPoints;
            firstSeen[soldier.id] = seconds;
          }
          char at[96];
          std::snprintf(at, sizeof at, " %lds: %d at %.1f/%.1f/%.1f hp %g;", seconds, soldier.id, soldier.x,
                        soldier.y, soldier.z, soldier.hitPoints);
          trail += at;
          // A whole soldier first seen in the water, dead now.
          if (drowned < 0 && firstHp[soldier.id] >= 100.0f && soldier.hitPoints >= 0.0f &&
              soldier.hitPoints <= 0.001f) {
            drowned = soldier.id;
            took = seconds - firstSeen[soldier.id];
          }
        }
        return drowned >= 0;
      },
      180s, out, "", "",
      [](test::TempDir& dir) {
        EXPECT_TRUE(moveSpawnPoints(dir, {{"440/10/512", "500/8/706"}, {"440/10/500", "505/8/712"}}));
      });
  std::printf("drowned %d after %ld s; in the basin:%s\n", drowned, took, trail.c_str());
  EXPECT_GE(drowned, 0) << "no soldier in the basin drowned\n" << trail << "\n" << out;
  // Five seconds' grace, then ten hit points a second.
  EXPECT_LE(took, 30) << trail;
  EXPECT_TRUE(done) << out;
}

}  // namespace
}  // namespace orka::ks::basinrun
