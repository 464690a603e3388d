// Inverse kinematics targets: a vehicle part pulls the bones of the soldier
// seated in its position towards its handles, in the soldier's frame.
#include <string>

#include <gtest/gtest.h>

#include "engine/geom/Skeleton.h"
#include "engine/world/Bundle.h"
#include "engine/world/Player.h"
#include "engine/world/PlayerControlObjectDefaults.h"
#include "game/objects/AnimatedBundle.h"
#include "game/objects/SoldierSkeleton.h"
#include "game/templates/AnimatedBundleTemplate.h"
#include "tests/game/objects/bundles/ObjectWorld.h"

namespace orka::ks::test {
namespace {

using tes2::Mat4;
using tes2::Vec3;
using tes2::world::IObject;

// A vehicle position: a bundle whose place holds a player and his soldier.
class PositionImpl : public tes2::world::BundleImpl {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == tes2::world::IID_IPlayerControlObject) return &place;
    return BundleImpl::queryInterface(iid);
  }
  class Place final : public tes2::world::PlayerControlObjectPart {
   public:
    explicit Place(IBase* owner) : PlayerControlObjectPart(owner) {}
    IObject* getOccupant() override { return occupant; }
    IObject* occupant = nullptr;
  };
  Place place{this};

 protected:
  explicit PositionImpl(tes2::world::IObjectTemplate* t) : BundleImpl(t) {}
};
using Position = tes2::world::ObjectShell<PositionImpl, tes2::world::CLSID_PlayerObject>;

tes2::geom::Skeleton* s_soldierSkeleton = nullptr;

class IkTargetTest : public ObjectWorld {
 protected:
  void SetUp() override {
    ObjectWorld::SetUp();
    files->add("Skeletons/soldier.ske", skeletonFile({{"Bip01 Spine", {0, 1, 0}},
                                                      {"Bip01 Head", {0, 1.6f, 0}},
                                                      {"Bip01 R Hand", {0.4f, 1.2f, 0.3f}}}));
    bool ok = false;
    s_soldierSkeleton = new tes2::geom::Skeleton("Skeletons/soldier.ske", ok, nullptr);
    ASSERT_TRUE(ok);
    g_soldierSkeletonOf = [](IObject*) { return s_soldierSkeleton; };
  }
  void TearDown() override {
    g_soldierSkeletonOf = nullptr;
    delete s_soldierSkeleton;
    s_soldierSkeleton = nullptr;
    ObjectWorld::TearDown();
  }
};

TEST_F(IkTargetTest, HandlesBecomeTargetsOfTheSeatedSoldiersBones) {
  run("ObjectTemplate.create SimpleObject grip\n"
      "ObjectTemplate.create AnimatedBundle handles\n"
      "ObjectTemplate.addSkeletonIK Bip01_R_Hand 1/2/3 90/0/0\n"
      "ObjectTemplate.addTemplate grip\nObjectTemplate.setPosition 0/0/2\n"
      "ObjectTemplate.addSkeletonIK Bip01_Head 0/1/0 0/0/0\n"
      "ObjectTemplate.addSkeletonIK No_Such_Bone 0/0/0 0/0/0\n"
      "ObjectTemplate.create Bundle position\nObjectTemplate.addTemplate handles\n"
      "ObjectTemplate.create KsSoldier soldierTemplate\n");
  auto* position = new Position(find("position"));
  IObject* handles = position->getFirstChild();
  ASSERT_NE(handles, nullptr);
  EXPECT_TRUE(handles->getFlags() & tes2::world::OFWantsPreDraw);
  position->setPosition(Vec3(5, 0, 0));
  IObject* soldier = make("soldierTemplate");
  ASSERT_NE(soldier, nullptr);
  soldier->setPosition(Vec3(10, 0, 0));

  // No player in the place: nothing is pulled.
  position->place.occupant = soldier;
  handles->preDraw(0.0f, 0.0f);
  EXPECT_TRUE(s_soldierSkeleton->getIkTargets().empty());

  auto* player = new tes2::world::Player();
  position->place.setPlayer(player, true);
  handles->preDraw(0.0f, 0.0f);
  const auto& targets = s_soldierSkeleton->getIkTargets();
  ASSERT_EQ(targets.size(), 2u);
  // The hand's handle hangs on the bundle itself: (5,0,0) + (1,2,3), seen from (10,0,0).
  EXPECT_EQ(targets[0].bone, 2);
  EXPECT_EQ(targets[0].target, Vec3(-4, 2, 3));
  Mat4 turned;
  turned.rotateByAngles(Vec3(90, 0, 0));
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(targets[0].orientation.m[i], turned.m[i], 1e-5f) << i;
  // The head's on the grip part, two ahead of the bundle.
  EXPECT_EQ(targets[1].bone, 1);
  EXPECT_EQ(targets[1].target, Vec3(-5, 1, 2));
  auto* t = find<AnimatedBundleTemplate>("handles");
  EXPECT_EQ(t->ikEntries[2].boneIndex, -2);  // not found: never looked up again

  position->place.removePlayer(false);
  player->release();
  position->destroy();
}

}  // namespace
}  // namespace orka::ks::test
