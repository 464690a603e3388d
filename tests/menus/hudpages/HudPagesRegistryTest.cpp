// Where the HUD pages put their data and functions: the registry after an
// in-game manager registered its pages (and the vehicle page's three), and
// what one object that cannot be made leaves behind. The registry keeps each
// directory's names sorted.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "glyx/System.h"
#include "menus/DirectionBarPage.h"
#include "menus/ReloadTimePage.h"
#include "menus/SubmarinePage.h"
#include "tests/menus/hudpages/HudPagesFactory.h"
#include "tests/menus/hudpages/HudPagesSupport.h"

namespace orka::ks::testing {
namespace {

class HudPagesRegistryTest : public HudPagesTest {
 protected:
  // Every registered object's whole path, in tree order.
  std::vector<std::string> dump() {
    std::vector<std::string> paths;
    system.forEachObject([&](glyx::Object* object) { paths.push_back(system.getPath(object)); });
    return paths;
  }
  // The paths under a directory, sorted.
  std::vector<std::string> under(const std::string& directory) {
    std::vector<std::string> out;
    for (const std::string& path : dump())
      if (path.rfind(directory + "/", 0) == 0) out.push_back(path.substr(directory.size() + 1));
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(HudPagesRegistryTest, PagesRegisterTheirNamesUnderTheirPaths) {
  HudPagesFactory factory;
  menus::InGameManager manager(&factory);
  manager.setSystem(&system);
  ASSERT_TRUE(manager.registerData());
  ASSERT_TRUE(manager.registerFunctions());
  ReloadTimePage reload;
  DirectionBarPage directionBar;
  SubmarinePage submarine(nullptr);
  for (HudPage* page : {static_cast<HudPage*>(&reload), static_cast<HudPage*>(&directionBar),
                        static_cast<HudPage*>(&submarine)}) {
    page->setSystem(&system);
    ASSERT_TRUE(page->registerData());
    ASSERT_TRUE(page->registerFunctions());
  }

  EXPECT_EQ(under("Ammo"),
            sorted({"SoldierAmmo/SoldierAmmoPosX", "SoldierAmmo/SoldierAmmoPosY",
                                      "SoldierAmmo/SoldierAmmoTextPosX", "SoldierAmmo/SoldierAmmoTextPosY",
                                      "SoldierAmmo/SoldierAmmoBarSize", "SoldierAmmo/SoldierAmmoHasMag",
                                      "SoldierAmmo/SoldierAmmoBar", "SoldierAmmo/SoldierAmmoBarFill",
                                      "SoldierAmmo/SoldierAmmoIcon", "PrimaryAmmo", "MaxPrimaryAmmo", "PrimaryMag",
                                      "AmmoType", "NumberOfWeaponIcons", "PrimaryAmmoText", "PrimaryAmmoBar",
                                      "RedrawPrimaryAmmo", "SecondaryAmmo", "SecondaryAmmoText", "MaxSecondaryAmmo",
                                      "SecondaryAmmoBar", "RedrawSecondaryAmmo", "UnlimitedPrimaryAmmo",
                                      "UnlimitedSecondaryAmmo", "PrimaryAmmoIcon", "SecondaryAmmoIcon",
                                      "ReloadTime", "ReloadTimeSecondary"}));
  EXPECT_EQ(under("CrossHair"),
            sorted({"SniperSight", "ScopeIcon", "SightIcon", "ScopeIndex", "Radius", "Deviation",
                                      "ShowCrossHair", "CrossHairType", "CrossHairIcon", "ShowCenterPoint"}));
  EXPECT_EQ(under("Overheat"), sorted({"OverHeat", "ShowRecover", "Recover"}));
  std::vector<std::string> weapon{"WeaponSelect",  "ActiveWeapon",         "SelectingWeapon",
                                  "ShowWeaponIcon", "NumberOfItems",       "CurrentWeaponTimeOut",
                                  "WeaponTimeOut"};
  std::vector<std::string> icons;
  for (int i = 1; i <= 10; ++i) icons.push_back("Icon/WeaponIcon" + std::to_string(i));
  icons.insert(icons.end(), weapon.begin(), weapon.end());
  EXPECT_EQ(under("Weapon"), sorted(icons));
  EXPECT_EQ(under("DirectionBar"),
            sorted({"ShowDirectionBar", "DirectionBarX", "DirectionBarY", "DirectionBarYNormal",
                                      "OldDirectionBarX", "OldDirectionBarY", "ArtDofAngle", "ArtPosAngle"}));
  EXPECT_EQ(under("Submarine"),
            sorted({"ShowSubmarine", "ShowPeriscope", "DiveAngle", "DirectionAngle", "Depth",
                                      "MaxDepth", "WaterDepth", "WantedDepth", "MaximumDepth", "Oxygen",
                                      "ShowDepthHud", "ShowDepthHudDone"}));
  // Nothing anywhere else but the GUI system's own entry.
  std::vector<std::string> elsewhere;
  for (const std::string& path : dump()) {
    const std::string directory = path.substr(0, path.find('/'));
    if (directory != "Ammo" && directory != "CrossHair" && directory != "Overheat" && directory != "Weapon" &&
        directory != "DirectionBar" && directory != "Submarine" && path != "System")
      elsewhere.push_back(path);
  }
  EXPECT_TRUE(elsewhere.empty()) << elsewhere.front();
  EXPECT_TRUE(shownErrors().empty());
  EXPECT_TRUE(system.logText().empty()) << system.logText();
}

TEST_F(HudPagesRegistryTest, FailedDataShowsOneBoxAndTheRestFollows) {
  menus::setAllocationFailure([](const std::string& name) { return name == "Radius"; });
  CrossHairPage crossHair;
  crossHair.setSystem(&system);
  EXPECT_TRUE(crossHair.registerData());
  EXPECT_EQ(shownErrors(), (std::vector<std::string>{"Error RegisterData: Failed to register: Radius in CrossHair"}));
  EXPECT_EQ(under("CrossHair"),
            sorted({"SniperSight", "ScopeIcon", "SightIcon", "ScopeIndex", "Deviation",
                                      "ShowCrossHair", "CrossHairType", "CrossHairIcon", "ShowCenterPoint"}));
  // The page still works without it.
  crossHair.setDeviation(0.4f);
  EXPECT_FLOAT_EQ(crossHair.getRadius(), 2.0f);
}

TEST_F(HudPagesRegistryTest, FailedPictureEndsTheCrossHairWithoutABox) {
  menus::setAllocationFailure([](const std::string& name) { return name == "ScopeIcon"; });
  CrossHairPage crossHair;
  crossHair.setSystem(&system);
  EXPECT_FALSE(crossHair.registerData());
  EXPECT_TRUE(shownErrors().empty());
  EXPECT_EQ(under("CrossHair"), sorted({"SniperSight"}));
  // Setting pictures afterwards only keeps the copies.
  HudFireArmTemplate look;
  look.scopeIcon = "sniper.tga";
  crossHair.setFromTemplate(look);
  EXPECT_EQ(crossHair.getScopeIcon(), "sniper.tga");
}

TEST_F(HudPagesRegistryTest, OtherPagesGoOnAfterABox) {
  menus::setAllocationFailure(
      [](const std::string& name) { return name == "WeaponIcon3" || name == "PrimaryAmmoIcon" || name == "Depth"; });
  WeaponPage weapon(nullptr);
  PrimaryAmmoPage primary;
  AmmoPage ammo(&primary);
  SubmarinePage submarine(nullptr);
  for (HudPage* page : {static_cast<HudPage*>(&weapon), static_cast<HudPage*>(&ammo),
                        static_cast<HudPage*>(&submarine)}) {
    page->setSystem(&system);
    EXPECT_TRUE(page->registerData());
  }
  EXPECT_EQ(shownErrors(), (std::vector<std::string>{"Error RegisterData: Failed to register: WeaponIcon3 in Weapon/Icon",
                                                     "Error RegisterData: Failed to register: PrimaryAmmoIcon in Ammo",
                                                     "Error RegisterData: Failed to register: Depth in Submarine"}));
  EXPECT_NE(system.find("Weapon/Icon/WeaponIcon4"), nullptr);
  EXPECT_NE(system.find("Ammo/SecondaryAmmoIcon"), nullptr);
  EXPECT_NE(system.find("Submarine/ShowDepthHud"), nullptr);
  // Pictures without a data object are kept as copies only.
  weapon.setWeaponIcons({"a", "b", "c", "d"});
  EXPECT_EQ(weapon.getWeaponIcon(3), "c");
  EXPECT_EQ(text("Weapon/Icon/WeaponIcon4"), "d");
  ammo.setPrimaryIcon("mg.tga");
  EXPECT_TRUE(ammo.getRedrawPrimaryAmmo());
}

// The soldier, vehicle and change-team pages are HudPages as well as the
// manager's faces, with one page (one system) behind both.
struct GroupPage final : HudPage, menus::ISoldierPage {
  bool registerData() override { return true; }
  void setCrossHairValue(int32_t) override {}
  bool flagAmmoPage() override { return false; }
  void setPoseIcon(int32_t, const std::string&) override {}
  void resetPoseIcon() override {}
  void setHealthBarIcons(const std::string&, const std::string&) override {}
  void setHitPoints(float, float) override {}
};

struct ChangeTeamPage final : HudPage, menus::IChangeTeamPage {
  bool registerData() override { return true; }
  using HudPage::update;
  void update() override {}
  bool isOpen() override { return false; }
};

struct GroupPagesFactory : HudPagesFactory {
  std::unique_ptr<menus::ISoldierPage> createSoldierPage(menus::IAmmoPage*, menus::ICrossHairPage*,
                                                         menus::IHudPage*) override {
    auto page = std::make_unique<GroupPage>();
    soldier = page.get();
    return page;
  }
  std::unique_ptr<menus::IChangeTeamPage> createChangeTeamPage() override {
    auto page = std::make_unique<ChangeTeamPage>();
    changeTeam = page.get();
    return page;
  }
  GroupPage* soldier = nullptr;
  ChangeTeamPage* changeTeam = nullptr;
};

TEST_F(HudPagesTest, GroupAndChangeTeamPagesAreHudPages) {
  GroupPagesFactory factory;
  menus::InGameManager manager(&factory);
  manager.setSystem(&system);
  manager.update(nullptr);
  ASSERT_NE(factory.soldier, nullptr);
  ASSERT_NE(factory.changeTeam, nullptr);
  EXPECT_EQ(static_cast<HudPage*>(factory.soldier)->getSystem(), &system);
  EXPECT_EQ(static_cast<HudPage*>(factory.changeTeam)->getSystem(), &system);
}

}  // namespace
}  // namespace orka::ks::testing
