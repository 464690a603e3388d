// The AI's view of a fire arm's shots. It reads a round as spent from the
// shot on: the arm itself takes a round from its magazine only when the
// shot's fire cycle ends, and the fire plans, which count a shot by the
// change of the magazine, must see one change a shot whatever the weapon's
// rate. And it aims along the frame the shots leave along.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/world/AITemplates.h"
#include "engine/world/BlockPool.h"
#include "engine/world/Camera.h"
#include "engine/world/IObject.h"
#include "engine/world/IPlayerControlObject.h"
#include "game/objects/PlayerControlObject.h"
#include "tests/game/objects/firearms/FireArmsTestSupport.h"

namespace orka::ks::ai::weaponshots_test {
namespace {

namespace world = tes2::world;

class AIWeaponShots : public test::FireArmsWorld {
 protected:
  // A rifle of that rate (rounds a second), five rounds a magazine, two magazines.
  FireArms* rifle(const std::string& rate, const std::string& lines = "") {
    // Only the two names the creations print: a command the test's world
    // lacks would print its error here rather than leave the arm's defaults.
    EXPECT_EQ(run("ObjectTemplate.create Projectile round" + rate + "\nObjectTemplate.create FireArms rifle" + rate +
                  "\nObjectTemplate.projectileTemplate round" + rate +
                  "\nObjectTemplate.magSize 5\nObjectTemplate.numOfMag 2\nObjectTemplate.roundOfFire " + rate + "\n" +
                  lines),
              "round" + rate + "rifle" + rate);
    FireArms* weapon = make("rifle" + rate);
    if (!weapon) return nullptr;
    data = weaponTemplate.createAIObject(true, weapon);
    if (!data) return nullptr;
    weapon->setComponent(world::CIAiWeapon, static_cast<AIComponent*>(data));
    data->release();
    return weapon;
  }

  void SetUp() override {
    FireArmsWorld::SetUp();
    playerControlObjectPool().create();
  }
  void TearDown() override {
    FireArmsWorld::TearDown();
    playerControlObjectPool().release();
  }

  AIWeaponTemplate weaponTemplate{5};
  AIWeaponData* data = nullptr;
};

TEST_F(AIWeaponShots, AShotsRoundIsSpentFromTheShotOnAndCountedOnce) {
  // A round a second and 60 a second (the step is 1/30 s).
  for (const char* rate : {"1", "60"}) {
    SCOPED_TRACE(rate);
    FireArms* weapon = rifle(rate);
    ASSERT_NE(weapon, nullptr);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->getMagazines(), (std::vector<int32_t>{5, 5}));
    ASSERT_EQ(data->getAmmunition(), 10);
    weapon->handleEvent(c_eventFire, 0);
    step(weapon);
    // The step after the press, as the fire plan's next step sees it.
    EXPECT_EQ(data->getMagazines(), (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(data->getAmmunition(), 9);
    // Through the end of the cycle and after it: the same round is not taken twice.
    std::vector<int32_t> seen;
    for (int i = 0; i < 45; ++i) {
      step(weapon);
      seen.push_back(data->getMagazines().front());
    }
    EXPECT_EQ(seen, std::vector<int32_t>(45, 4));
    EXPECT_EQ(data->getAmmunition(), 9);
    EXPECT_EQ(weapon->getMagazines(), (std::vector<int32_t>{4, 5})) << "the arm took its round";
    EXPECT_TRUE(data->isReadyToFire());
  }
}

// The last round of a magazine: the AI sees it empty from the shot on.
TEST_F(AIWeaponShots, TheLastRoundEmptiesTheMagazineAtTheShot) {
  FireArms* weapon = rifle("1");
  ASSERT_NE(weapon, nullptr);
  ASSERT_NE(data, nullptr);
  for (int shot = 0; shot < 5; ++shot) {
    weapon->handleEvent(c_eventFire, 0);
    step(weapon);
    EXPECT_EQ(data->getMagazines().front(), 4 - shot) << "shot " << shot;
    step(weapon, 31);
  }
  EXPECT_EQ(data->getAmmunition(), 5);
}

// A rifle fired along its holder's view, held in a hand whose frame faces
// the other way: the AI aims along the view, as its shots leave.
TEST_F(AIWeaponShots, AViewFiredWeaponIsAimedAlongItsHoldersView) {
  run("ObjectTemplate.create Camera eye\nObjectTemplate.create PlayerControlObject seat\n");
  FireArms* weapon = rifle("1", "ObjectTemplate.fireInCameraDof 1\n");
  ASSERT_NE(weapon, nullptr);
  ASSERT_NE(data, nullptr);
  world::IObject* seat = find("seat")->createObject();
  world::IObject* eye = find("eye")->createObject();
  ASSERT_NE(seat, nullptr);
  ASSERT_NE(eye, nullptr);
  tes2::Mat4 hand;
  hand.rotateAroundAxis({0, 1, 0}, 180.0f);
  weapon->setTransform(hand);
  seat->addChild(weapon);
  tes2::Mat4 view;
  view.rotateAroundAxis({0, 1, 0}, 90.0f);
  view.setRow(3, {0, 5, 0}, 1.0f);
  eye->setTransform(view);
  auto* holder = new test::PlayerDouble();
  holder->camera = static_cast<world::ICamera*>(eye->queryInterface(world::IID_ICamera));
  auto* place = tes2::queryAs<world::IPlayerControlObject>(seat, world::IID_IPlayerControlObject);
  ASSERT_NE(place, nullptr);
  place->setPlayer(holder, true);
  ASSERT_EQ(place->getPlayer(), holder);

  const tes2::Mat4 aimed = data->getTransform();
  for (int row = 2; row <= 3; ++row) {
    EXPECT_NEAR(aimed.row(row).x, view.row(row).x, 1e-4f) << "row " << row;
    EXPECT_NEAR(aimed.row(row).y, view.row(row).y, 1e-4f) << "row " << row;
    EXPECT_NEAR(aimed.row(row).z, view.row(row).z, 1e-4f) << "row " << row;
  }
  place->removePlayer(false);
  seat->removeChild(weapon);
  holder->release();
  eye->release();
  seat->release();
}

}  // namespace
}  // namespace orka::ks::ai::weaponshots_test
