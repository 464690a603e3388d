// The soldier page over the game's own soldier, items and kit parts: the
// recovery bar of the medic pack, the repair pack and the rocket pack, the
// explosive charges counted while the detonator is held, and a hand fire
// arm's heat, ammunition and cross-hair.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "engine/world/IGame.h"
#include "engine/world/ObjectFlags.h"
#include "game/objects/FireArms.h"
#include "app/HudSoldierView.h"
#include "game/objects/KitPart.h"
#include "game/templates/ActiveKitPartTemplate.h"
#include "game/templates/FireArmsTemplate.h"
#include "menus/CrossHairPage.h"
#include "menus/OverheatPage.h"
#include "menus/PrimaryAmmoPage.h"
#include "menus/SoldierAmmoPage.h"
#include "menus/SoldierPage.h"
#include "tests/game/objects/firearms/FireArmsTestSupport.h"
#include "tests/game/objects/items/ItemsWorld.h"

namespace orka::ks::test {
namespace {

using tes2::world::IObject;

// A fire arm a soldier can carry, with the index the test gives it.
class CarriedArmsImpl : public FireArmsImpl, public IItem {
 public:
  uint32_t addRef() override = 0;
  uint32_t release() override = 0;
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == IID_IItem) return static_cast<IItem*>(this);
    return FireArmsImpl::queryInterface(iid);
  }
  void pickUp(tes2::world::IPlayer*, IObject*) override {}
  void drop(tes2::world::IPlayer*, IObject*) override {}
  void setOwnerId(int32_t) override {}
  int32_t getOwnerId() override { return -1; }
  void setItemType(int32_t) override {}
  int32_t getItemType() override { return 0; }
  bool activate() override {
    setFlags(0, tes2::world::OFDisabled);
    return true;
  }
  void deactivate() override { setFlags(tes2::world::OFDisabled, 0); }
  int32_t getItemIndex() override { return ownIndex; }
  bool isSelectable() override { return true; }

  int32_t ownIndex = -1;

 protected:
  explicit CarriedArmsImpl(tes2::world::IObjectTemplate* t) : FireArmsImpl(t) {}
};
using CarriedArms = tes2::world::ObjectShell<CarriedArmsImpl, tes2::world::CLSID_PlayerObject>;

// The program's view of the soldier with the level's kit-item templates.
class GameSoldierHost final : public ISoldierPageHost {
 public:
  IHudSoldier* viewSoldier(IObject* object) override { return view.reset(object) ? &view : nullptr; }
  std::array<int32_t, 5> getPickupTemplateIds() override { return pickups; }
  HudSoldierView view;
  std::array<int32_t, 5> pickups{-1, -1, -1, -1, -1};
};

class SoldierGameTest : public ItemsWorld {
 protected:
  void SetUp() override {
    ItemsWorld::SetUp();
    m_game = new FireArmsGame();
    tes2::world::g_game = m_game;
    run("ObjectTemplate.create Projectile bullet\n");
    find("bullet")->setNetworkableInfo("bulletInfo");
    run("ObjectTemplate.create FireArms MedPack\nObjectTemplate.magSize 5\nObjectTemplate.numOfMag 2\n"
        "ObjectTemplate.create FireArms ExpPack\nObjectTemplate.magSize 2\nObjectTemplate.numOfMag 3\n"
        "ObjectTemplate.create FireArms LandmineProjectile\n"
        "ObjectTemplate.create FireArms RepairPack\nObjectTemplate.numOfMag -1\n"
        "ObjectTemplate.create FireArms Detonator\nObjectTemplate.magSize 1\nObjectTemplate.numOfMag 1\n"
        "ObjectTemplate.create HandFireArms smg\nObjectTemplate.magSize 30\nObjectTemplate.numOfMag 4\n"
        "ObjectTemplate.projectileTemplate bullet\nObjectTemplate.heatAddWhenFire 0.25\n"
        "ObjectTemplate.create ActiveKitPart jetpack\nObjectTemplate.create ActiveKitPart parachutePack\n");
    const char* names[] = {"MedPack", "ExpPack", "LandmineProjectile", "RepairPack", "Detonator"};
    for (size_t i = 0; i < host.pickups.size(); ++i) host.pickups[i] = find(names[i])->getId();
    find<ActiveKitPartTemplate>("jetpack")->activeAcceleration = {0.0f, 20.0f, 0.0f};
    find<ActiveKitPartTemplate>("jetpack")->passiveHeatIncrement = 0.3f;
    soldier = makeSoldier();
    ASSERT_NE(soldier, nullptr);
  }
  void TearDown() override {
    if (soldier) soldier->activeKitParts.clear();
    ItemsWorld::TearDown();
    tes2::world::g_game = nullptr;
    m_game->release();
  }
  CarriedArmsImpl* carry(const std::string& templateName, int32_t index) {
    auto* arms = new CarriedArms(find(templateName));
    arms->ownIndex = index;
    keep(arms);
    soldier->addItem(arms, -1);
    return arms;
  }
  ActiveKitPartImpl* wear(const std::string& templateName) {
    auto* part = dynamic_cast<ActiveKitPartImpl*>(make(templateName));
    if (part) soldier->activeKitParts.push_back(part);
    return part;
  }
  // One input step without the trigger: the pack coasts and warms by its passive heat.
  static void coast(ActiveKitPartImpl* part) { part->handleInput(tes2::io::PlayerInputState{}, 0, nullptr); }
  void hold(int32_t index) {
    soldier->enableItem(index);
    ASSERT_EQ(soldier->activeItem, index);
  }
  // ShowRecover and Recover after a frame.
  std::pair<int32_t, float> recoveryBar() {
    page.update(soldier);
    return {overheat.getShowRecover(), overheat.getRecover()};
  }

  FireArmsGame* m_game = nullptr;
  KsSoldierImpl* soldier = nullptr;
  GameSoldierHost host;
  PrimaryAmmoPage primary;
  SoldierAmmoPage ammo{&primary};
  CrossHairPage crossHair;
  OverheatPage overheat;
  SoldierPage page{&ammo, &crossHair, &overheat, &host};
};

TEST_F(SoldierGameTest, MedicPackRepairPackAndRocketPackGiveRecoveryKindsOneTwoAndThree) {
  carry("MedPack", 5);
  carry("RepairPack", 6);
  carry("smg", 2);
  ActiveKitPartImpl* pack = wear("jetpack");
  ASSERT_NE(pack, nullptr);
  coast(pack);
  ASSERT_FLOAT_EQ(pack->getHeat(), 0.3f);

  hold(5);
  soldier->medicalProgress = 0.4f;
  EXPECT_EQ(recoveryBar(), std::make_pair(1, 0.4f));
  // Healing outranks repairing; the rocket pack waits while either shows.
  soldier->repairProgressShown = 0.7f;
  EXPECT_EQ(recoveryBar(), std::make_pair(1, 0.4f));

  hold(6);
  soldier->medicalProgress = -1.0f;
  EXPECT_EQ(recoveryBar(), std::make_pair(2, 0.7f));

  soldier->repairProgressShown = -1.0f;
  hold(2);
  EXPECT_EQ(recoveryBar(), std::make_pair(3, 0.3f));
}

TEST_F(SoldierGameTest, OnlyAPushingKitPartThatIsNotSwitchedOffShowsItsCharge) {
  carry("smg", 2);
  hold(2);
  ActiveKitPartImpl* still = wear("parachutePack");
  ASSERT_NE(still, nullptr);
  // A part without acceleration is no rocket pack.
  EXPECT_EQ(recoveryBar().first, 0);

  ActiveKitPartImpl* pack = wear("jetpack");
  ASSERT_NE(pack, nullptr);
  coast(pack);
  ASSERT_FLOAT_EQ(pack->getHeat(), 0.3f);
  EXPECT_EQ(recoveryBar(), std::make_pair(3, 0.3f));
  pack->setMode(ActiveKitPartImpl::SwitchedOff);
  EXPECT_EQ(recoveryBar().first, 0);
}

TEST_F(SoldierGameTest, HoldingTheDetonatorCountsTheChargesInSlotFour) {
  CarriedArmsImpl* pack = carry("ExpPack", 4);
  carry("Detonator", 11);
  pack->getMagazines() = {2, 1, 0};
  hold(11);
  page.update(soldier);
  EXPECT_EQ(primary.getPrimaryAmmo(), 3);
  EXPECT_EQ(primary.getMaxPrimaryAmmo(), 2);
  EXPECT_EQ(primary.getPrimaryMag(), 0);

  // Without the pack the detonator counts its own.
  soldier->removeItem(4);
  page.update(soldier);
  EXPECT_EQ(primary.getPrimaryAmmo(), 1);
  EXPECT_EQ(primary.getMaxPrimaryAmmo(), 1);
}

TEST_F(SoldierGameTest, AKitItemWithoutMagazineLimitShowsUnlimited) {
  carry("RepairPack", 6);
  hold(6);
  page.update(soldier);
  EXPECT_EQ(primary.getPrimaryAmmo(), -1);
}

TEST_F(SoldierGameTest, AHandFireArmGivesItsHeatAmmunitionAndDeviationSizedCrossHair) {
  CarriedArmsImpl* smg = carry("smg", 2);
  find<FireArmsTemplate>("smg")->crossHairIcon = "smg_cross.tga";
  hold(2);
  // One shot warms the gun.
  smg->handleEvent(c_eventFire, 0);
  ASSERT_FLOAT_EQ(smg->getHeat(), 0.25f);
  smg->getMagazines() = {12, 30, 30};
  smg->setExtraDeviation(0.5f);
  const float deviation = smg->getDeviation();
  ASSERT_GT(deviation, 0.0f);
  overheat.setRecover(1, 0.5f);
  page.update(soldier);
  EXPECT_EQ(overheat.getShowRecover(), 0);
  EXPECT_FLOAT_EQ(overheat.getOverHeat(), 0.25f);
  EXPECT_EQ(primary.getPrimaryAmmo(), 12);
  EXPECT_EQ(primary.getMaxPrimaryAmmo(), 30);
  EXPECT_EQ(primary.getPrimaryMag(), 2);
  EXPECT_EQ(crossHair.getIcon(), "smg_cross.tga");
  EXPECT_FLOAT_EQ(crossHair.getRadius(), deviation * crossHair.getRadiusScale());
  EXPECT_FLOAT_EQ(crossHair.getDeviation(), deviation * crossHair.getDeviationScale());
}

TEST_F(SoldierGameTest, AnObjectThatIsNoSoldierOrASoldierWithEmptyHandsChangesNothing) {
  CarriedArmsImpl* smg = carry("smg", 2);
  primary.set(7, 8, 9);
  overheat.setRecover(2, 0.25f);
  page.update(smg);
  page.update(nullptr);
  page.update(soldier);  // nothing in the hands yet
  EXPECT_EQ(primary.getPrimaryAmmo(), 7);
  EXPECT_EQ(overheat.getShowRecover(), 2);
}

}  // namespace
}  // namespace orka::ks::test
