// The game's answers to the environment sound: soldiers hear it, vehicle
// places only from a seat whose flags hold 8.
#include <gtest/gtest.h>

#include "engine/world/EnvironmentHearing.h"
#include "game/objects/EnvironmentHearingObjects.h"
#include "tests/game/objects/vehicles/VehicleWorld.h"

namespace orka::ks::test {
namespace {

using tes2::world::EnvironmentHearing;
using tes2::world::environmentHearingOf;
using tes2::world::IObject;

// A jeep whose driver sits in an outside seat (flags 8 and 1), and a van whose
// driver sits inside (flag 1); the jeep also has a gunner place first in line.
const char* const c_vehiclesScript =
    "ObjectTemplate.create PlayerControlObject Jeep\n"
    "ObjectTemplate.addTemplate JeepSeat\n"
    "ObjectTemplate.create SeatObject JeepSeat\n"
    "ObjectTemplate.seatFlags 9\n"
    "ObjectTemplate.create PlayerControlObject Van\n"
    "ObjectTemplate.addTemplate VanSeat\n"
    "ObjectTemplate.create SeatObject VanSeat\n"
    "ObjectTemplate.seatFlags 1\n"
    "ObjectTemplate.create PlayerControlObject Truck\n"
    "ObjectTemplate.addTemplate Van\n"
    "ObjectTemplate.addTemplate JeepSeat\n";

class EnvironmentHearingGameTest : public VehicleWorld {
 protected:
  void SetUp() override {
    VehicleWorld::SetUp();
    installEnvironmentHearingObjects();
    run(c_vehiclesScript);
  }
  void TearDown() override {
    tes2::world::setEnvironmentHearingObjects(nullptr);
    VehicleWorld::TearDown();
  }
};

TEST_F(EnvironmentHearingGameTest, SoldiersAndOutsideSeatsHear) {
  IObject* soldier = buildSoldier();
  ASSERT_NE(soldier, nullptr);
  EXPECT_EQ(environmentHearingOf(soldier), EnvironmentHearing::Hears);
  IObject* jeep = build("Jeep");
  ASSERT_NE(jeep, nullptr);
  EXPECT_EQ(environmentHearingOf(jeep), EnvironmentHearing::Hears);
  IObject* van = build("Van");
  ASSERT_NE(van, nullptr);
  EXPECT_EQ(environmentHearingOf(van), EnvironmentHearing::Deaf);
  // The truck's first child is another place: its seat is not looked for.
  IObject* truck = build("Truck");
  ASSERT_NE(truck, nullptr);
  EXPECT_EQ(environmentHearingOf(truck), EnvironmentHearing::Deaf);
}

}  // namespace
}  // namespace orka::ks::test
