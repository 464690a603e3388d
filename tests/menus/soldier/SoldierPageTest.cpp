// The soldier page's data as the menu file reads it: its registration under
// "Soldier", the stance picture kept for the return from a vehicle, the
// health bar, and an item that is neither a hand fire arm nor a kit item.
#include <array>
#include <string>
#include <vector>

#include "menus/CrossHairPage.h"
#include "menus/OverheatPage.h"
#include "menus/PrimaryAmmoPage.h"
#include "menus/SoldierAmmoPage.h"
#include "menus/SoldierPage.h"
#include "tests/menus/hudpages/HudPagesSupport.h"

namespace orka::ks::testing {
namespace {

struct ItemDouble : FireArmDouble, IHudItem {
  std::vector<int32_t> getMagazines() override { return FireArmDouble::getMagazines(); }
  float getDeviation() override { return FireArmDouble::getDeviation(); }
  float getHeat() override { return FireArmDouble::getHeat(); }
  const HudFireArmTemplate* getHudTemplate() override { return FireArmDouble::getHudTemplate(); }
  int32_t getTemplateId() override { return templateId; }
  bool isHandFireArm() override { return handFireArm; }
  int32_t templateId = 100;
  bool handFireArm = false;
};

struct SoldierDouble : IHudSoldier {
  IHudItem* getActiveItem() override { return active; }
  IHudItem* getItem(int32_t) override { return nullptr; }
  float getMedicProgress() override { return medic; }
  float getRepairProgress() override { return -1.0f; }
  bool getRocketPackCharge(float&) override { return false; }
  IHudItem* active = nullptr;
  float medic = -1.0f;
};

class SoldierPageTest : public HudPagesTest, public ISoldierPageHost {
 protected:
  void SetUp() override {
    HudPagesTest::SetUp();
    for (menus::MenuPage* page : {static_cast<menus::MenuPage*>(&primary), static_cast<menus::MenuPage*>(&ammo),
                                  static_cast<menus::MenuPage*>(&crossHair), static_cast<menus::MenuPage*>(&overheat),
                                  static_cast<menus::MenuPage*>(&page)}) {
      page->setSystem(&system);
      ASSERT_TRUE(page->registerData());
    }
  }
  IHudSoldier* viewSoldier(tes2::world::IObject*) override { return &soldier; }
  std::array<int32_t, 5> getPickupTemplateIds() override { return {7, 8, 9, 10, 11}; }

  PrimaryAmmoPage primary;
  SoldierAmmoPage ammo{&primary};
  CrossHairPage crossHair;
  OverheatPage overheat;
  SoldierPage page{&ammo, &crossHair, &overheat, this};
  SoldierDouble soldier;
};

TEST_F(SoldierPageTest, RegistersItsDataUnderSoldierWithTheDefaults) {
  EXPECT_TRUE(shownErrors().empty());
  EXPECT_EQ(value("Soldier/SoldierPose"), 0.0f);
  EXPECT_EQ(value("Soldier/ShowSoldierIcon"), 0.0f);
  EXPECT_EQ(value("Soldier/SoldierHitPoints"), 1.0f);
  EXPECT_EQ(value("Soldier/SoldierMaxHitPoints"), 1.0f);
  page.show();
  page.setHitPoints(35.0f, 80.0f);
  page.setHealthBarIcons("bar_medic.tga", "bar_medic_full.tga");
  EXPECT_EQ(value("Soldier/ShowSoldierIcon"), 1.0f);
  EXPECT_EQ(value("Soldier/SoldierHitPoints"), 35.0f);
  EXPECT_EQ(value("Soldier/SoldierMaxHitPoints"), 80.0f);
  EXPECT_EQ(text("Soldier/SoldierHealthBarIcon"), "bar_medic.tga");
  EXPECT_EQ(text("Soldier/SoldierHealthBarFullIcon"), "bar_medic_full.tga");
  page.hide();
  EXPECT_EQ(value("Soldier/ShowSoldierIcon"), 0.0f);
}

TEST_F(SoldierPageTest, CrouchingShowsTheCrouchIconAndAfterAVehicleTheStandingIconReturns) {
  page.setPoseIcon(0, "stand.tga");
  page.setPoseIcon(1, "crouch.tga");
  EXPECT_EQ(value("Soldier/SoldierPose"), 1.0f);
  EXPECT_EQ(text("Soldier/SoldierIcon"), "crouch.tga");
  // Lying keeps the standing picture in store; the vehicle's frames reset to it.
  page.setPoseIcon(2, "prone.tga");
  page.resetPoseIcon();
  EXPECT_EQ(value("Soldier/SoldierPose"), 0.0f);
  EXPECT_EQ(text("Soldier/SoldierIcon"), "stand.tga");
}

TEST_F(SoldierPageTest, AnItemOfNeitherKindOnlyHidesTheRecoveryBarAndStillSetsTheTemplateLooks) {
  ItemDouble binoculars;
  binoculars.look.crossHairType = 2;
  binoculars.look.crossHairIcon = "binoculars.tga";
  binoculars.look.hudAmmoType = 3;
  binoculars.heat = 0.75f;
  soldier.active = &binoculars;
  soldier.medic = 0.5f;
  overheat.setRecover(2, 0.5f);
  primary.set(4, 5, 6);
  page.update(nullptr);  // no object: nothing at all
  EXPECT_EQ(overheat.getShowRecover(), 2);

  page.updateFromSoldier(soldier);
  EXPECT_EQ(overheat.getShowRecover(), 0);
  EXPECT_EQ(overheat.getOverHeat(), 0.0f);
  EXPECT_EQ(primary.getPrimaryAmmo(), 4);
  EXPECT_EQ(crossHair.getCrossHairType(), 2);
  EXPECT_EQ(crossHair.getIcon(), "binoculars.tga");
  EXPECT_EQ(ammo.getAmmoType(), 3);
}

TEST_F(SoldierPageTest, AKitItemWithAnUnlimitedFirstMagazineShowsMinusOne) {
  ItemDouble medPack;
  medPack.templateId = 7;
  medPack.magazines = {-1, 4};
  medPack.look.magSize = 4;
  soldier.active = &medPack;
  page.updateFromSoldier(soldier);
  EXPECT_EQ(primary.getPrimaryAmmo(), -1);
  EXPECT_EQ(primary.getMaxPrimaryAmmo(), 4);
  EXPECT_EQ(primary.getPrimaryMag(), 0);
}

}  // namespace
}  // namespace orka::ks::testing
