// The AI reads a fire arm's rounds as spent from the shot on: the arm itself
// takes a round from its magazine only when the shot's fire cycle ends, and
// the fire plans, which count a shot by the change of the magazine, must see
// one change a shot whatever the weapon's rate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/bot/adapters/AIWeaponObject.h"
#include "ai/bot/world/AITemplates.h"
#include "engine/world/IObject.h"
#include "tests/game/objects/firearms/FireArmsTestSupport.h"

namespace orka::ks::ai::weaponrounds_test {
namespace {

namespace world = tes2::world;

class AIWeaponRounds : public test::FireArmsWorld {
 protected:
  // A rifle of that rate (rounds a second), five rounds a magazine, two magazines.
  FireArms* rifle(const std::string& rate) {
    run("ObjectTemplate.create Projectile round\nObjectTemplate.create FireArms rifle" + rate +
        "\nObjectTemplate.projectileTemplate round\nObjectTemplate.magSize 5\nObjectTemplate.numOfMag 2\n"
        "ObjectTemplate.roundOfFire " + rate + "\n");
    FireArms* weapon = make("rifle" + rate);
    if (!weapon) return nullptr;
    data = weaponTemplate.createAIObject(true, weapon);
    if (!data) return nullptr;
    weapon->setComponent(world::CIAiWeapon, static_cast<AIComponent*>(data));
    data->release();
    return weapon;
  }

  AIWeaponTemplate weaponTemplate{5};
  AIWeaponData* data = nullptr;
};

TEST_F(AIWeaponRounds, AShotsRoundIsSpentFromTheShotOnAndCountedOnce) {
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
TEST_F(AIWeaponRounds, TheLastRoundEmptiesTheMagazineAtTheShot) {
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

}  // namespace
}  // namespace orka::ks::ai::weaponrounds_test
