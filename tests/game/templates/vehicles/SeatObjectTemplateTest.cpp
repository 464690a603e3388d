#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/templates/SeatObjectTemplate.h"
#include "tests/game/templates/vehicles/VehicleTemplateWorld.h"

namespace orka::ks::test {
namespace {

using SeatTest = VehicleTemplateWorld;

TEST_F(SeatTest, FreshSeatHasItsDefaultsAndWritesTheBundleLinesOnly) {
  const std::vector<std::string> registered = familyCommands(CLSID_SeatObjectTemplate);
  EXPECT_EQ(registered, (std::vector<std::string>{"seatFlags", "seatAnimationUpperBody", "seatAnimationLowerBody",
                                                  "leftAngleMultiplier", "rightAngleMultiplier",
                                                  "headMaxAngleMultiplier", "upAngleMultiplier",
                                                  "downAngleMultiplier"}));

  ASSERT_EQ(run("ObjectTemplate.create SeatObject seat\n"), "seat");
  auto* seat = find<SeatObjectTemplate>("seat");
  ASSERT_NE(seat, nullptr);
  EXPECT_EQ(seat->getClassId(), CLSID_SeatObjectTemplate);
  for (uint32_t family : {50374u, 38001u, 38014u, 37999u}) EXPECT_EQ(seat->queryTemplateInterface(family), seat);
  EXPECT_EQ(seat->queryTemplateInterface(CLSID_PlayerControlObjectTemplate), nullptr);
  EXPECT_EQ(script("seat"), bundleLines("seat"));

  const std::pair<const char*, const char*> reads[] = {
      {"seatFlags", "0"},          {"seatAnimationUpperBody", ""},  {"seatAnimationLowerBody", ""},
      {"leftAngleMultiplier", "0.6"}, {"rightAngleMultiplier", "0.6"}, {"headMaxAngleMultiplier", "0.6"},
      {"upAngleMultiplier", "0.4"},   {"downAngleMultiplier", "0.4"},
  };
  for (const auto& [command, value] : reads)
    EXPECT_EQ(run(std::string("ObjectTemplate.") + command + "\n"), value) << command;
}

TEST_F(SeatTest, FlagsOrInAndAreWrittenOneLinePerBitInBitOrder) {
  run("ObjectTemplate.create SeatObject gunner\n");
  EXPECT_EQ(run("ObjectTemplate.seatFlags c_SeatIsOutside\nObjectTemplate.seatFlags c_SeatShowHalfBodySoldier\n"), "");
  EXPECT_EQ(run("ObjectTemplate.seatFlags\n"), "9");
  run("ObjectTemplate.seatFlags 0\n");
  EXPECT_EQ(run("ObjectTemplate.seatFlags\n"), "9");
  EXPECT_EQ(script("gunner"), bundleLines("gunner") +
                                  "ObjectTemplate.seatFlags c_SeatShowHalfBodySoldier\n"
                                  "ObjectTemplate.seatFlags c_SeatIsOutside\n");

  // Every named bit, and the bits without a name (the top one is a negative int).
  run("ObjectTemplate.create SeatObject all\n"
      "ObjectTemplate.seatFlags -2147483585\n"  // bits 0-5 and 31
      "ObjectTemplate.seatAnimationUpperBody aim\n");
  const std::string written = script("all");
  EXPECT_EQ(written, bundleLines("all") +
                         "ObjectTemplate.seatFlags c_SeatShowHalfBodySoldier\n"
                         "ObjectTemplate.seatFlags c_SeatShowFullBodySoldier\n"
                         "ObjectTemplate.seatFlags c_SeatShowHeadOfSoldier\n"
                         "ObjectTemplate.seatFlags c_SeatIsOutside\n"
                         "ObjectTemplate.seatFlags c_SeatShowStandingSoldier\n"
                         "ObjectTemplate.seatFlags 32\n"
                         "ObjectTemplate.seatFlags -2147483648\n"
                         "ObjectTemplate.seatAnimationUpperBody aim\n");
  endWorld();
  startWorld();
  EXPECT_EQ(run(written), "all");
  auto* all = find<SeatObjectTemplate>("all");
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->getSeatFlags(), 0x8000003Fu);
  EXPECT_EQ(script("all"), written);
}

TEST_F(SeatTest, FactorsAndAnimationsReachTheTemplate) {
  run("ObjectTemplate.create SeatObject seat\n");
  EXPECT_EQ(run("ObjectTemplate.leftAngleMultiplier 0.5\nObjectTemplate.rightAngleMultiplier 0.75\n"
                "ObjectTemplate.headMaxAngleMultiplier 1\nObjectTemplate.upAngleMultiplier 0.25\n"
                "ObjectTemplate.downAngleMultiplier 0.125\nObjectTemplate.seatAnimationLowerBody sit\n"),
            "");
  auto* seat = find<SeatObjectTemplate>("seat");
  ASSERT_NE(seat, nullptr);
  auto* view = static_cast<ISeatObjectTemplate*>(seat->queryInterface(IID_ISeatObjectTemplate));
  ASSERT_EQ(view, static_cast<ISeatObjectTemplate*>(seat));
  EXPECT_FLOAT_EQ(view->getLeftAngleMultiplier(), 0.5f);
  EXPECT_FLOAT_EQ(view->getRightAngleMultiplier(), 0.75f);
  EXPECT_FLOAT_EQ(view->getHeadMaxAngleMultiplier(), 1.0f);
  EXPECT_FLOAT_EQ(seat->getUpAngleMultiplier(), 0.25f);
  EXPECT_FLOAT_EQ(seat->getDownAngleMultiplier(), 0.125f);
  EXPECT_EQ(run("ObjectTemplate.seatAnimationLowerBody\n"), "sit");
  // The factors are not written; an empty upper-body name writes no line.
  EXPECT_EQ(script("seat"), bundleLines("seat") + "ObjectTemplate.seatAnimationLowerBody sit\n");
}

}  // namespace
}  // namespace orka::ks::test
