// The weapon selection row: browsing with wrap-around, the direct item key's
// short row, confirming, and the ten published pictures; run inside an
// in-game manager so an item switch reaches the ammunition and cross-hair pages.
#include <string>
#include <vector>

#include "menus/PageManagers.h"
#include "tests/menus/hudpages/HudPagesFactory.h"
#include "tests/menus/hudpages/HudPagesSupport.h"

namespace orka::ks::testing {
namespace {

struct WeaponHostDouble : IWeaponPageHost {
  bool isLocalPlayerOnFoot() override { return onFoot; }
  void playSelectSound() override { sounds.push_back(1); }
  void playItemSwitchSound() override { sounds.push_back(2); }
  void setActiveItem(int32_t item) override { activeItem = item; }
  void setFireSuppression(int32_t count) override { fireSuppression = count; }

  bool onFoot = true;
  std::vector<int> sounds;
  int32_t activeItem = -1;
  int32_t fireSuppression = 0;
};

class WeaponPageTest : public HudPagesTest {
 protected:
  void SetUp() override {
    HudPagesTest::SetUp();
    manager.setSystem(&system);
    manager.registerData();
    manager.registerFunctions();
    weapon.setWeaponIcons({"knife.tga", "rifle.tga", "pistol.tga", "grenade.tga"});
    weapon.show();
  }

  WeaponHostDouble host;
  HudPagesFactory factory{&host};
  menus::InGameManager manager{&factory};
  WeaponPage& weapon = *factory.weapon;
};

TEST_F(WeaponPageTest, BrowsingWrapsAroundTheItems) {
  EXPECT_EQ(value("Weapon/NumberOfItems"), 4);
  EXPECT_EQ(value("Weapon/ShowWeaponIcon"), 1);
  weapon.selectPrevious();  // from 1
  EXPECT_EQ(value("Weapon/WeaponSelect"), 4);
  EXPECT_EQ(value("Weapon/SelectingWeapon"), 1);
  EXPECT_FLOAT_EQ(value("Weapon/WeaponTimeOut"), 3.0f);
  EXPECT_TRUE(weapon.capturesFire());
  weapon.selectNext();  // from 4
  EXPECT_EQ(value("Weapon/WeaponSelect"), 1);
  weapon.selectNext();
  EXPECT_EQ(value("Weapon/WeaponSelect"), 2);
  EXPECT_EQ(host.sounds, (std::vector<int>{1, 1, 1}));
}

TEST_F(WeaponPageTest, BrowsingNeedsTheShownPageAndASoldierOnFoot) {
  host.onFoot = false;
  weapon.selectNext();
  weapon.hide();
  host.onFoot = true;
  weapon.selectPrevious();
  EXPECT_EQ(weapon.getWeaponSelect(), 1);
  EXPECT_FALSE(weapon.isSelectingWeapon());
  EXPECT_TRUE(host.sounds.empty());
}

TEST_F(WeaponPageTest, DirectItemKeyOpensTheRowBriefly) {
  factory.crossHair->setScopeIndex(1);
  factory.ammo->clearRedraw();
  weapon.onItemEnabled(3);
  EXPECT_EQ(value("Weapon/WeaponSelect"), 3);
  EXPECT_EQ(value("Weapon/ActiveWeapon"), 3);
  EXPECT_EQ(value("Weapon/SelectingWeapon"), 1);
  EXPECT_FLOAT_EQ(value("Weapon/WeaponTimeOut"), 1.5f);
  EXPECT_EQ(value("Weapon/CurrentWeaponTimeOut"), 0);
  // Fire stays the weapon's.
  EXPECT_FALSE(weapon.capturesFire());
  EXPECT_EQ(weapon.confirm(3), 0);
  EXPECT_EQ(host.fireSuppression, 0);
  EXPECT_EQ(value("Ammo/RedrawPrimaryAmmo"), 1);
  EXPECT_EQ(value("Ammo/RedrawSecondaryAmmo"), 1);
  EXPECT_EQ(value("CrossHair/ScopeIndex"), 0);
  EXPECT_EQ(host.activeItem, 3);
  EXPECT_EQ(host.sounds, (std::vector<int>{2}));

  // Browsing while it is open only moves the highlight.
  weapon.selectNext();
  EXPECT_EQ(value("Weapon/WeaponSelect"), 4);
  EXPECT_FLOAT_EQ(value("Weapon/WeaponTimeOut"), 1.5f);
  EXPECT_FALSE(weapon.capturesFire());
}

TEST_F(WeaponPageTest, ConfirmingTheHeldItemClosesWithoutAShot) {
  weapon.selectNext();
  weapon.selectNext();  // 3
  ASSERT_TRUE(weapon.capturesFire());
  EXPECT_EQ(weapon.confirm(3), 0);
  EXPECT_EQ(value("Weapon/SelectingWeapon"), 0);
  EXPECT_EQ(host.fireSuppression, 1);
  EXPECT_EQ(host.activeItem, -1);
}

TEST_F(WeaponPageTest, ConfirmingAnotherItemSwitchesAndTheSwitchCloses) {
  weapon.selectNext();  // 2
  EXPECT_EQ(weapon.confirm(3), 2);
  EXPECT_TRUE(weapon.isSelectingWeapon());
  weapon.onItemEnabled(2);  // the soldier's switch
  EXPECT_EQ(value("Weapon/SelectingWeapon"), 0);
  EXPECT_EQ(value("Weapon/ActiveWeapon"), 2);
  EXPECT_EQ(host.fireSuppression, 0);
  weapon.close();  // already closed: the fire button stays free
  EXPECT_EQ(host.fireSuppression, 0);
}

// A slot without an item key, or a kit without items, has nothing to switch
// to: confirming closes the row instead of leaving it open.
TEST_F(WeaponPageTest, ConfirmingASlotWithoutAnItemKeyCloses) {
  weapon.setWeaponIcons({});
  weapon.selectPrevious();  // from 1 in an empty kit: 0
  ASSERT_TRUE(weapon.capturesFire());
  EXPECT_EQ(weapon.getWeaponSelect(), 0);
  EXPECT_EQ(weapon.confirm(2), 0);
  EXPECT_FALSE(weapon.isSelectingWeapon());
  EXPECT_EQ(host.fireSuppression, 1);

  host.fireSuppression = 0;
  std::vector<std::string> eight;
  for (int i = 1; i <= 8; ++i) eight.push_back("w" + std::to_string(i) + ".tga");
  weapon.setWeaponIcons(eight);
  weapon.selectPrevious();  // 8
  weapon.selectPrevious();  // 7: no item key
  ASSERT_TRUE(weapon.capturesFire());
  EXPECT_EQ(weapon.confirm(2), 0);
  EXPECT_FALSE(weapon.isSelectingWeapon());
  EXPECT_EQ(host.fireSuppression, 1);

  // Slot 6 still has its key.
  weapon.selectPrevious();
  EXPECT_EQ(weapon.confirm(2), 6);
  EXPECT_TRUE(weapon.isSelectingWeapon());
}

// The shown frames count the open row's time-out: 3 s after the last browse
// step, 1.5 s after a direct switch; running out holds no fire off.
TEST_F(WeaponPageTest, TheRowClosesWhenItsTimeOutRunsOut) {
  weapon.selectNext();
  weapon.advanceTimeOut(2.0f);
  weapon.selectNext();  // a browse step starts the count again
  weapon.advanceTimeOut(2.0f);
  EXPECT_TRUE(weapon.isSelectingWeapon());
  EXPECT_FLOAT_EQ(value("Weapon/CurrentWeaponTimeOut"), 2.0f);
  weapon.advanceTimeOut(1.0f);
  EXPECT_FALSE(weapon.isSelectingWeapon());
  EXPECT_FALSE(weapon.capturesFire());
  EXPECT_EQ(host.fireSuppression, 0);

  weapon.onItemEnabled(2);
  weapon.advanceTimeOut(1.0f);
  EXPECT_TRUE(weapon.isSelectingWeapon());
  weapon.advanceTimeOut(0.5f);
  EXPECT_FALSE(weapon.isSelectingWeapon());
  // A closed row counts nothing.
  weapon.advanceTimeOut(5.0f);
  EXPECT_FLOAT_EQ(value("Weapon/CurrentWeaponTimeOut"), 1.5f);
}

TEST_F(WeaponPageTest, TenPicturesArePublished) {
  std::vector<std::string> names;
  for (int i = 1; i <= 12; ++i) names.push_back("w" + std::to_string(i) + ".tga");
  weapon.setWeaponIcons(names);
  EXPECT_EQ(value("Weapon/NumberOfItems"), 10);
  EXPECT_EQ(text("Weapon/Icon/WeaponIcon1"), "w1.tga");
  EXPECT_EQ(text("Weapon/Icon/WeaponIcon10"), "w10.tga");
  EXPECT_EQ(system.find("Weapon/Icon/WeaponIcon11"), nullptr);
  weapon.selectPrevious();
  EXPECT_EQ(weapon.getWeaponSelect(), 10);
}

}  // namespace
}  // namespace orka::ks::testing
