// The ammunition, cross-hair and overheat pages: what a weapon's magazines,
// template, deviation and heat put in the data the menu file reads.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "menus/AmmoPage.h"
#include "menus/CrossHairPage.h"
#include "menus/OverheatPage.h"
#include "menus/PrimaryAmmoPage.h"
#include "menus/ReloadTimePage.h"
#include "menus/SoldierAmmoPage.h"
#include "tests/menus/hudpages/HudPagesSupport.h"

namespace orka::ks::testing {
namespace {

class AmmoPagesTest : public HudPagesTest {
 protected:
  void SetUp() override {
    HudPagesTest::SetUp();
    for (menus::MenuPage* page : {static_cast<menus::MenuPage*>(&primary), static_cast<menus::MenuPage*>(&ammo),
                                  static_cast<menus::MenuPage*>(&soldier), static_cast<menus::MenuPage*>(&reload)}) {
      page->setSystem(&system);
      ASSERT_TRUE(page->registerData());
    }
  }
  // PrimaryAmmo, MaxPrimaryAmmo, PrimaryMag as the menu file reads them.
  std::vector<float> primaryCounters() {
    return {value("Ammo/PrimaryAmmo"), value("Ammo/MaxPrimaryAmmo"), value("Ammo/PrimaryMag")};
  }

  PrimaryAmmoPage primary;
  AmmoPage ammo{&primary};
  SoldierAmmoPage soldier{&primary};
  ReloadTimePage reload;
};

TEST_F(AmmoPagesTest, VehicleWeaponCountsAllMagazines) {
  struct Case {
    std::vector<int32_t> magazines;
    int32_t magSize, numOfMag;
    float text, total, maximum, spare;
    bool unlimited;
  };
  const Case cases[] = {
      {{20, 20, 5}, 20, 3, 20, 45, 60, 2, false},
      {{-1}, 20, 3, -1, -1, 60, 0, true},
      {{7}, 1, -1, 7, 7, -1, 0, true},  // maximum -1
      {{}, 20, 3, 0, 0, 0, -1, false},  // no magazine at all: one fewer than none spare
  };
  for (const Case& c : cases) {
    FireArmDouble gun;
    gun.magazines = c.magazines;
    gun.look.magSize = c.magSize;
    gun.look.numOfMag = c.numOfMag;
    ammo.updateFromWeapon(gun, true);
    EXPECT_EQ(value("Ammo/PrimaryAmmoText"), c.text) << c.magazines.size();
    EXPECT_EQ(primaryCounters(), (std::vector<float>{c.total, c.maximum, c.spare})) << c.magazines.size();
    EXPECT_EQ(value("Ammo/UnlimitedPrimaryAmmo"), c.unlimited ? 1 : 0) << c.magazines.size();

    ammo.updateFromWeapon(gun, false);
    EXPECT_EQ(value("Ammo/SecondaryAmmoText"), c.text);
    EXPECT_EQ(value("Ammo/SecondaryAmmo"), c.total);
    EXPECT_EQ(value("Ammo/MaxSecondaryAmmo"), c.maximum);
    EXPECT_EQ(value("Ammo/UnlimitedSecondaryAmmo"), c.unlimited ? 1 : 0);
  }
}

// Script values past the int range show the nearest int, not a wrapped one.
TEST_F(AmmoPagesTest, HugeMagazinesStayInTheIntRange) {
  constexpr int32_t most = std::numeric_limits<int32_t>::max();
  constexpr int32_t least = std::numeric_limits<int32_t>::min();
  struct Case {
    std::vector<int32_t> magazines;
    int32_t magSize, numOfMag, total, maximum;
  };
  const Case cases[] = {
      {{most, most}, 100000, 100000, most, most},
      {{least, least}, -100000, 100000, least, least},
      {{most, 1}, 1, 1, most, 1},  // one shot past the range
  };
  for (const Case& c : cases) {
    FireArmDouble gun;
    gun.magazines = c.magazines;
    gun.look.magSize = c.magSize;
    gun.look.numOfMag = c.numOfMag;
    ammo.updateFromWeapon(gun, true);
    EXPECT_EQ(primary.getPrimaryAmmo(), c.total);
    EXPECT_EQ(primary.getMaxPrimaryAmmo(), c.maximum);
    ammo.updateFromWeapon(gun, false);
    EXPECT_EQ(ammo.getSecondaryAmmo(), c.total);
    EXPECT_EQ(ammo.getMaxSecondaryAmmo(), c.maximum);
  }
}

TEST_F(AmmoPagesTest, HandWeaponShowsItsCurrentMagazine) {
  FireArmDouble rifle;
  rifle.magazines = {5, 5, 5, 5, 5};
  rifle.look.magSize = 5;
  soldier.updateFromWeapon(rifle);
  EXPECT_EQ(primaryCounters(), (std::vector<float>{5, 5, 4}));

  // An empty weapon shows no shots and no spare magazine.
  rifle.magazines.clear();
  soldier.updateFromWeapon(rifle);
  EXPECT_EQ(primaryCounters(), (std::vector<float>{0, 5, 0}));

  soldier.setPrimaryAmmo(1, 3, 0);  // a kit item
  EXPECT_EQ(primaryCounters(), (std::vector<float>{1, 3, 0}));
}

TEST_F(AmmoPagesTest, SoldierLayoutComesFromTheTemplate) {
  HudFireArmTemplate look;
  look.hudAmmoType = 3;
  look.ammoBar = "bar.tga";
  look.ammoBarFill = "fill.tga";
  look.ammoIcon = "rifle.tga";
  look.ammoBarSize = 64;
  look.ammoBarPosX = 5;
  look.ammoBarPosY = -11;
  look.ammoBarTextPosX = 6;
  look.ammoBarTextPosY = 4;
  look.hasMag = false;
  soldier.setFromTemplate(look);
  EXPECT_EQ(value("Ammo/AmmoType"), 3);
  EXPECT_EQ(text("Ammo/SoldierAmmo/SoldierAmmoBar"), "bar.tga");
  EXPECT_EQ(text("Ammo/SoldierAmmo/SoldierAmmoBarFill"), "fill.tga");
  EXPECT_EQ(text("Ammo/SoldierAmmo/SoldierAmmoIcon"), "rifle.tga");
  EXPECT_EQ(value("Ammo/SoldierAmmo/SoldierAmmoBarSize"), 64);
  EXPECT_EQ(value("Ammo/SoldierAmmo/SoldierAmmoPosX"), 5);
  EXPECT_EQ(value("Ammo/SoldierAmmo/SoldierAmmoPosY"), -11);
  EXPECT_EQ(value("Ammo/SoldierAmmo/SoldierAmmoTextPosX"), 6);
  EXPECT_EQ(value("Ammo/SoldierAmmo/SoldierAmmoTextPosY"), 4);
  EXPECT_EQ(value("Ammo/SoldierAmmo/SoldierAmmoHasMag"), 0);
}

TEST_F(AmmoPagesTest, NewPicturesAndRequestsAskForARedraw) {
  ammo.setPrimaryIcon("mg.tga");
  EXPECT_EQ(text("Ammo/PrimaryAmmoIcon"), "mg.tga");
  EXPECT_EQ(value("Ammo/RedrawPrimaryAmmo"), 1);
  EXPECT_EQ(value("Ammo/RedrawSecondaryAmmo"), 0);
  ammo.clearRedraw();
  ammo.setPrimaryIcon("mg.tga");
  EXPECT_EQ(value("Ammo/RedrawPrimaryAmmo"), 0);
  ammo.setSecondaryIcon("shell.tga");
  EXPECT_EQ(text("Ammo/SecondaryAmmoIcon"), "shell.tga");
  EXPECT_EQ(value("Ammo/RedrawSecondaryAmmo"), 1);

  ammo.clearRedraw();
  menus::IAmmoPage& face = ammo;
  EXPECT_TRUE(face.flagPage());
  EXPECT_EQ(value("Ammo/RedrawPrimaryAmmo"), 1);
  EXPECT_EQ(value("Ammo/RedrawSecondaryAmmo"), 1);

  ammo.setLayout(3, 2, 5);
  EXPECT_EQ(value("Ammo/NumberOfWeaponIcons"), 3);
  EXPECT_EQ(value("Ammo/PrimaryAmmoBar"), 2);
  EXPECT_EQ(value("Ammo/SecondaryAmmoBar"), 5);
}

TEST_F(AmmoPagesTest, OnlyTheReloadBarsGoOnHide) {
  reload.setReloadTimes(0.5f, 1.0f);
  FireArmDouble gun;
  gun.magazines = {3};
  ammo.updateFromWeapon(gun, true);
  for (HudPage* page : {static_cast<HudPage*>(&primary), static_cast<HudPage*>(&ammo),
                        static_cast<HudPage*>(&soldier), static_cast<HudPage*>(&reload)})
    page->hide();
  EXPECT_EQ(value("Ammo/ReloadTime"), 0);
  EXPECT_EQ(value("Ammo/ReloadTimeSecondary"), 0);
  EXPECT_EQ(value("Ammo/PrimaryAmmoText"), 3);
}

class CrossHairTest : public HudPagesTest {
 protected:
  void SetUp() override {
    HudPagesTest::SetUp();
    crossHair.setSystem(&system);
    overheat.setSystem(&system);
    ASSERT_TRUE(crossHair.registerData());
    ASSERT_TRUE(overheat.registerData());
  }
  CrossHairPage crossHair;
  OverheatPage overheat;
};

TEST_F(CrossHairTest, RadiusAndDeviationFollowTheScales) {
  EXPECT_EQ(value("CrossHair/ShowCrossHair"), 1);
  EXPECT_EQ(value("CrossHair/ShowCenterPoint"), 1);
  struct Case {
    float deviation, radiusScale, deviationScale, radius, shown;
  };
  const Case cases[] = {{0.0f, 5, 5, 0, 0}, {0.4f, 5, 5, 2.0f, 2.0f}, {0.4f, 2.5f, 10, 1.0f, 4.0f}};
  for (const Case& c : cases) {
    crossHair.setRadiusScale(c.radiusScale);
    crossHair.setDeviationScale(c.deviationScale);
    crossHair.setDeviation(c.deviation);
    EXPECT_FLOAT_EQ(value("CrossHair/Radius"), c.radius);
    EXPECT_FLOAT_EQ(value("CrossHair/Deviation"), c.shown);
  }
}

TEST_F(CrossHairTest, SwitchingWeaponsReplacesEveryPicture) {
  HudFireArmTemplate rifle;
  rifle.crossHairType = 1;
  rifle.crossHairIcon = "rifle.tga";
  rifle.scopeIcon = "sniper.tga";
  rifle.sightIcon = "ring.tga";
  rifle.sniperSight = true;
  crossHair.setFromTemplate(rifle);
  EXPECT_EQ(value("CrossHair/SniperSight"), 1);
  EXPECT_EQ(text("CrossHair/ScopeIcon"), "sniper.tga");

  HudFireArmTemplate pistol;
  pistol.crossHairType = 2;
  pistol.crossHairIcon = "pistol.tga";
  crossHair.setFromTemplate(pistol);
  EXPECT_EQ(value("CrossHair/CrossHairType"), 2);
  EXPECT_EQ(text("CrossHair/CrossHairIcon"), "pistol.tga");
  EXPECT_EQ(text("CrossHair/ScopeIcon"), "");
  EXPECT_EQ(text("CrossHair/SightIcon"), "");
  EXPECT_EQ(value("CrossHair/SniperSight"), 0);

  // A vehicle's picture; the managers' cross-hair value is the scope index.
  crossHair.setIcon("tank.tga");
  EXPECT_EQ(text("CrossHair/CrossHairIcon"), "tank.tga");
  menus::ICrossHairPage& face = crossHair;
  face.setCrossHairValue(1);
  EXPECT_EQ(value("CrossHair/ScopeIndex"), 1);
  EXPECT_EQ(face.getCrossHairValue(), 1);
}

TEST_F(CrossHairTest, OverheatHideTakesOnlyTheRecoveryBar) {
  FireArmDouble mg;
  mg.heat = 0.75f;
  overheat.setWeaponHeat(mg);
  overheat.setRecover(5, 0.25f);
  EXPECT_FLOAT_EQ(value("Overheat/OverHeat"), 0.75f);
  EXPECT_EQ(value("Overheat/ShowRecover"), 5);
  overheat.show();
  EXPECT_EQ(value("Overheat/ShowRecover"), 5);
  overheat.hide();
  EXPECT_EQ(value("Overheat/ShowRecover"), 0);
  EXPECT_FLOAT_EQ(value("Overheat/OverHeat"), 0.75f);
  EXPECT_FLOAT_EQ(value("Overheat/Recover"), 0.25f);
}

}  // namespace
}  // namespace orka::ks::testing
