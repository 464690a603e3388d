// The landing zone registry: activation by name, duplicate names, the zone
// list and clearing (under ASan, a lookup after clear must not reach a
// destroyed zone).
#include <gtest/gtest.h>

#include "ai/bot/strategy/LandingZone.h"

using namespace orka::ks::ai;
using orka::tes2::Vec3;

namespace {

TEST(LandingZoneManager, ActivateByNameAndDuplicates) {
  LandingZoneManager zones;
  EXPECT_EQ(zones.getActiveZoneName(), "No valid zone is active");
  LandingZone* north = zones.createLandingZone("north", {0, 0}, {100, 50}, LZXMax);
  zones.createLandingZone("south", {0, -50}, {100, 0}, LZZMin);
  EXPECT_EQ(zones.getActiveZoneName(), "south");
  EXPECT_EQ(zones.activateZone("north"), "north");
  EXPECT_EQ(zones.getActiveZone(), north);
  EXPECT_EQ(zones.activateZone("x"), "No valid zone is active");
  EXPECT_EQ(zones.getActiveZone(), nullptr);
  EXPECT_EQ(zones.getActiveZoneName(), "No valid zone is active");

  LandingZone* second = zones.createLandingZone("north", {5, 5}, {6, 6}, LZUndefined);
  ASSERT_EQ(zones.getZoneCount(), 3u);
  EXPECT_EQ(second->index, 2);
  EXPECT_EQ(zones.getActiveZone(), second);
  EXPECT_EQ(zones.findZone("north"), north) << "the name keeps the first zone";
  EXPECT_EQ(zones.findZone("North"), nullptr) << "names are case-sensitive";
}

TEST(LandingZoneManager, ListContainmentAndClear) {
  LandingZoneManager zones;
  EXPECT_FALSE(zones.isInAnyZone(Vec3(0, 0, 0)));
  zones.createLandingZone("north", {0, 0}, {100, 50}, LZXMax);
  EXPECT_EQ(zones.listZones(), "north 0/0 100/50 2\n");
  zones.createLandingZone("beach", {-12.5f, 3}, {1e7f, 4}, LZZMax);
  EXPECT_EQ(zones.listZones(), "north 0/0 100/50 2\nbeach -12.5/3 1e+07/4 3\n");

  EXPECT_TRUE(zones.isInAnyZone(Vec3(100, -30, 50))) << "edges belong to the zone; y is ignored";
  EXPECT_TRUE(zones.isInAnyZone(Vec3(-12, 0, 3.5f)));
  EXPECT_FALSE(zones.isInAnyZone(Vec3(50, 0, 51)));

  zones.clear();
  EXPECT_EQ(zones.findZone("north"), nullptr);
  EXPECT_EQ(zones.activateZone("north"), "No valid zone is active");
  EXPECT_EQ(zones.getActiveZone(), nullptr);
  EXPECT_EQ(zones.listZones(), "");
  EXPECT_FALSE(zones.isInAnyZone(Vec3(1, 0, 1)));
  EXPECT_EQ(zones.createLandingZone("north", {0, 0}, {1, 1}, LZXMin)->index, 0) << "indexes start again";
}

// A craft at its beach: inside the zone, or run on up the beach past the
// beach edge by up to the reach; past any other edge it is still at sea.
TEST(LandingZoneManager, ACraftRunOnUpItsBeachIsAtTheBeach) {
  LandingZoneManager zones;
  zones.createLandingZone("quay", {480, 662}, {544, 700}, LZZMin);
  const float reach = LandingZoneManager::c_beachReach;
  struct Case {
    Vec3 at;
    bool atBeach;
    const char* what;
  } cases[] = {
      {{512, 8, 680}, true, "inside"},
      {{512, 8, 661.5f}, true, "just past the beach edge"},
      {{480, 8, 662 - reach}, true, "at the reach past the beach, on the zone's side edge"},
      {{512, 8, 661 - reach}, false, "beyond the reach"},
      {{479, 8, 660}, false, "past the beach but beside the zone"},
      {{512, 8, 701}, false, "past the sea edge"},
      {{545, 8, 680}, false, "past a side edge"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zones.isAtAnyBeach(c.at), c.atBeach) << c.what;
    EXPECT_EQ(zones.isInAnyZone(c.at), c.atBeach && c.at.z >= 662) << c.what;
  }
  zones.createLandingZone("west", {0, 0}, {10, 10}, LZXMin);
  EXPECT_TRUE(zones.isAtAnyBeach(Vec3(-4, 0, 5)));
  EXPECT_FALSE(zones.isAtAnyBeach(Vec3(14, 0, 5)));
  zones.createLandingZone("open", {100, 100}, {110, 110}, LZUndefined);
  EXPECT_FALSE(zones.isAtAnyBeach(Vec3(99, 0, 105))) << "a zone without a beach has no run-on";
}

}  // namespace
