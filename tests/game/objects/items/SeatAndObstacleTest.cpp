// Seats hold a player's soldier in the pose their template asks for;
// obstacles leave soldiers to hurt themselves and tell their parts of
// every other touch.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/world/ObjectFlags.h"
#include "game/objects/ISeatObject.h"
#include "game/objects/SeatObject.h"
#include "game/objects/VehicleServices.h"
#include "tests/game/objects/firearms/FireArmsTestSupport.h"
#include "tests/game/objects/items/ItemsWorld.h"

namespace orka::ks::test {
namespace {

using tes2::world::IObject;

struct PoseCall {
  IObject* soldier = nullptr;
  uint32_t flags = 0;
  std::string lower;
  std::string upper;
};
std::vector<PoseCall> s_poses;

void recordPose(IObject* soldier, uint32_t flags, const std::string& lower, const std::string& upper) {
  s_poses.push_back({soldier, flags, lower, upper});
}

class SeatTest : public ItemsWorld {
 protected:
  void SetUp() override {
    ItemsWorld::SetUp();
    s_poses.clear();
    g_setVehiclePose = &recordPose;
  }
  void TearDown() override {
    g_setVehiclePose = &poseSoldierInVehicle;
    ItemsWorld::TearDown();
  }
  // A seat of those flags and its part; the soldier is the player's.
  ISeatObject* makeSeat(const std::string& flags) {
    run("ObjectTemplate.create SeatObject seat" + flags + "\nObjectTemplate.seatFlags " + flags +
        "\nObjectTemplate.seatAnimationLowerBody Lb_Sit\nObjectTemplate.seatAnimationUpperBody Ub_Aim\n");
    IObject* seat = make("seat" + flags);
    return seat ? tes2::queryAs<ISeatObject>(seat, IID_ISeatObject) : nullptr;
  }
  static IObject* objectOf(ISeatObject* seat) { return tes2::queryAs<IObject>(seat, tes2::world::IID_IObject); }
};

TEST_F(SeatTest, HalfBodyOutsideSeatWritesBothFlagsAndSeatsWithThem) {
  ISeatObject* seat = makeSeat("9");
  ASSERT_NE(seat, nullptr);
  const std::string written = script("seat9");
  EXPECT_NE(written.find("ObjectTemplate.seatFlags c_SeatShowHalfBodySoldier\n"
                         "ObjectTemplate.seatFlags c_SeatIsOutside\n"),
            std::string::npos)
      << written;
  EXPECT_EQ(seat->getSeatFlags(), 9u);

  KsSoldierImpl* soldier = makeSoldier();
  ASSERT_NE(soldier, nullptr);
  PlayerDouble player;
  player.vehicle = soldier;
  soldier->setRelativePosition({1.0f, 2.0f, 3.0f});
  seat->seatSoldier(&player);
  EXPECT_EQ(soldier->getParent(), objectOf(seat));
  EXPECT_EQ(soldier->getRelativeTransform(), tes2::Mat4::identity());
  ASSERT_EQ(s_poses.size(), 1u);
  EXPECT_EQ(s_poses[0].soldier, static_cast<IObject*>(soldier));
  EXPECT_EQ(s_poses[0].flags, 9u);
  EXPECT_EQ(s_poses[0].lower, "Lb_Sit");
  EXPECT_EQ(s_poses[0].upper, "Ub_Aim");

  soldier->setFlags(tes2::world::OFDisabled, 0);
  seat->releaseSoldier();
  EXPECT_EQ(soldier->getParent(), nullptr);
  EXPECT_FALSE(soldier->getFlags() & tes2::world::OFDisabled);
  EXPECT_EQ(static_cast<SeatObjectImpl*>(objectOf(seat))->getSeatedSoldier(), nullptr);
}

TEST_F(SeatTest, OutsideAloneSeatsWithoutPoseFlagsAndAnEmptyPlayerSeatsNobody) {
  ISeatObject* seat = makeSeat("8");
  ASSERT_NE(seat, nullptr);
  PlayerDouble nobody;
  seat->seatSoldier(&nobody);
  seat->seatSoldier(nullptr);
  EXPECT_TRUE(s_poses.empty());
  EXPECT_EQ(objectOf(seat)->getFirstChild(), nullptr);
  seat->releaseSoldier();

  KsSoldierImpl* soldier = makeSoldier();
  PlayerDouble player;
  player.vehicle = soldier;
  seat->seatSoldier(&player);
  ASSERT_EQ(s_poses.size(), 1u);
  EXPECT_EQ(s_poses[0].flags, 0u);
  // A soldier already taken elsewhere is not pulled off his new parent.
  objectOf(seat)->removeChild(soldier);
  IObject* other = make("seat8");
  other->addChild(soldier);
  seat->releaseSoldier();
  EXPECT_EQ(soldier->getParent(), other);
  other->removeChild(soldier);
}

using ObstacleTest = ItemsWorld;

TEST_F(ObstacleTest, SoldiersAreLeftAloneAndAnythingElseSendsEventZero) {
  run("ObjectTemplate.create Obstacle wire\nObjectTemplate.create SimpleObject jeep\n");
  IObject* obstacle = make("wire");
  ASSERT_NE(obstacle, nullptr);
  EventItemImpl* part = makeItem(0);
  obstacle->addChild(part);
  KsSoldierImpl* soldier = makeSoldier();
  IObject* jeep = make("jeep");
  const tes2::world::ObjectContact contact;

  EXPECT_TRUE(obstacle->handleCollision(soldier, contact));
  EXPECT_TRUE(part->events.empty());
  EXPECT_FALSE(obstacle->handleCollision(jeep, contact));
  EXPECT_EQ(part->events, std::vector<int32_t>{0});
  EXPECT_FALSE(obstacle->handleCollision(nullptr, contact));
  EXPECT_EQ(part->events, (std::vector<int32_t>{0, 0}));
}

}  // namespace
}  // namespace orka::ks::test
