// The item holder with weapons in the hands: recoil drawn per step, the
// change lock of hand fire arms, linked selection, the explosive pack with
// its detonator, and the raise animation.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Distributions.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/world/IGame.h"
#include "engine/world/ObjectFlags.h"
#include "game/objects/FireArms.h"
#include "game/objects/FireArmsServices.h"
#include "game/objects/SoldierItemServices.h"
#include "game/templates/FireArmsTemplate.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/objects/firearms/FireArmsTestSupport.h"
#include "tests/game/objects/items/ItemsWorld.h"

namespace orka::ks::test {
namespace {

using tes2::RandomDistribution;
using tes2::world::g_game;
using tes2::world::IObject;

// A fire arm that a soldier can carry: the item part the hand fire arms will
// give, over the real weapon.
class ArmsItemImpl : public FireArmsImpl, public IItem {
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
    if (active) return false;
    active = true;
    setFlags(0, tes2::world::OFDisabled);
    return true;
  }
  void deactivate() override {
    active = false;
    setFlags(tes2::world::OFDisabled, 0);
  }
  int32_t getItemIndex() override { return ownIndex; }
  bool isSelectable() override { return true; }

  void setCycle(float timer, float time) {
    m_cycleTimer = timer;
    m_cycleTime = time;
  }

  int32_t ownIndex = -1;
  bool active = true;

 protected:
  explicit ArmsItemImpl(tes2::world::IObjectTemplate* t) : FireArmsImpl(t) {}
};
using ArmsItem = tes2::world::ObjectShell<ArmsItemImpl, tes2::world::CLSID_PlayerObject>;

// The soldier's animation and action parts as the holder meets them.
class RecordingActions final : public ISoldierItemActions {
 public:
  void setBodyState(KsSoldierImpl& soldier, int32_t body, int32_t state) override {
    (body == 0 ? soldier.lowerState : soldier.upperState) = state;
  }
  void refreshUpperBody(KsSoldierImpl&) override { ++refreshes; }
  bool isLowerBodyMoving(KsSoldierImpl&) override { return moving; }
  bool useMedPack(KsSoldierImpl&) override {
    ++medical;
    return succeeds;
  }
  bool repair(KsSoldierImpl&) override {
    ++repairs;
    return succeeds;
  }
  void openParachute(KsSoldierImpl&) override { ++parachutes; }
  void showSelectedItem(KsSoldierImpl&, int32_t index) override { shown.push_back(index); }

  bool moving = false;
  bool succeeds = true;
  int refreshes = 0;
  int medical = 0;
  int repairs = 0;
  int parachutes = 0;
  std::vector<int32_t> shown;
};

class ItemWeaponsTest : public ItemsWorld {
 protected:
  void SetUp() override {
    ItemsWorld::SetUp();
    m_game = new FireArmsGame();
    g_game = m_game;
  }
  void TearDown() override {
    ItemsWorld::TearDown();
    g_game = nullptr;
    m_game->release();
  }
  ArmsItemImpl* makeArms(const std::string& templateName, int32_t ownIndex) {
    auto* arms = new ArmsItem(find(templateName));
    arms->ownIndex = ownIndex;
    keep(arms);
    return arms;
  }
  FireArmsTemplate* arms(const std::string& name) { return find<FireArmsTemplate>(name); }

  FireArmsGame* m_game = nullptr;
};

TEST_F(ItemWeaponsTest, RecoilFollowsItsCurveAndRepeatsWithinAStep) {
  run("ObjectTemplate.create FireArms rifle\n");
  FireArmsTemplate* t = arms("rifle");
  t->hasRecoilForce = true;
  t->recoilForceUp = RandomDistribution(tes2::CRD_NONE, 2.0f, 0.0f, false);
  t->recoilForceLeftRight = RandomDistribution(tes2::CRD_NONE, -1.0f, 0.0f, false);
  KsSoldierImpl* soldier = makeSoldier();
  ASSERT_NE(soldier, nullptr);
  soldier->addItem(makeArms("rifle", 2), -1);
  soldier->enableItem(2);

  soldier->startRecoil();
  EXPECT_EQ(soldier->recoilSteps, 20);
  EXPECT_FLOAT_EQ(soldier->getRecoilPitch(), 2.0f * -0.2f);
  EXPECT_FLOAT_EQ(soldier->getRecoilYaw(), -1.0f * -0.2f);
  soldier->recoilSteps = 6;
  EXPECT_FLOAT_EQ(soldier->getRecoilPitch(), 2.0f * 0.12f);

  t->goBackOnRecoil = false;
  soldier->startRecoil();
  EXPECT_EQ(soldier->recoilSteps, 8);
  EXPECT_FLOAT_EQ(soldier->getRecoilPitch(), 2.0f * -0.2f);
  soldier->recoilSteps = 1;
  EXPECT_FLOAT_EQ(soldier->getRecoilPitch(), 2.0f * -0.01f);

  // A repeated step draws what its first run drew; the next step differs.
  t->recoilForceUp = RandomDistribution(tes2::CRD_UNIFORM, 0.0f, 1.0f, false);
  m_game->stepNumber = 40;
  soldier->startRecoil();
  const float first = soldier->recoilPitch;
  soldier->startRecoil();
  EXPECT_EQ(soldier->recoilPitch, first);
  m_game->stepNumber = 41;
  soldier->startRecoil();
  EXPECT_NE(soldier->recoilPitch, first);

  // A weapon without recoil ends it.
  t->hasRecoilForce = false;
  EXPECT_EQ(soldier->getRecoilPitch(), 0.0f);
  EXPECT_EQ(soldier->recoilSteps, 0);
}

TEST_F(ItemWeaponsTest, HandFireArmsLockTheChangeWhileTheirCycleRuns) {
  run("ObjectTemplate.create HandFireArms smg\nObjectTemplate.create FireArms cannon\n");
  KsSoldierImpl* soldier = makeSoldier();
  ASSERT_NE(soldier, nullptr);
  ArmsItemImpl* smg = makeArms("smg", 2);
  ArmsItemImpl* cannon = makeArms("cannon", 3);
  soldier->addItem(smg, -1);
  soldier->addItem(cannon, -1);
  soldier->enableItem(2);

  struct Case {
    float notAllowChange;
    float cycleTimer;
    bool allowed;
  };
  // The block time is the cycle time (0.1 s) less timeToNotAllowChange.
  const Case cases[] = {{-1.0f, 0.0f, true}, {-1.0f, 0.05f, false}, {0.04f, 0.05f, true}, {0.04f, 0.08f, false}};
  for (const Case& c : cases) {
    arms("smg")->timeToNotAllowChange = c.notAllowChange;
    smg->setCycle(c.cycleTimer, 0.1f);
    EXPECT_EQ(soldier->canChangeItem(), c.allowed) << c.notAllowChange << " " << c.cycleTimer;
  }
  soldier->handleEvent(11, 0);  // item 3, locked by the last case
  EXPECT_EQ(soldier->activeItem, 2);
  smg->setCycle(0.0f, 0.1f);
  soldier->handleEvent(11, 0);
  EXPECT_EQ(soldier->activeItem, 3);
  // Other fire arms never lock.
  cannon->setCycle(0.5f, 0.1f);
  EXPECT_TRUE(soldier->canChangeItem());
}

TEST_F(ItemWeaponsTest, ALoadedLinkedItemIsSelectedInstead) {
  run("ObjectTemplate.create FireArms rifle\nObjectTemplate.create FireArms launcher\n");
  arms("rifle")->selectInhibitLink = 3;
  KsSoldierImpl* soldier = makeSoldier();
  ASSERT_NE(soldier, nullptr);
  ArmsItemImpl* launcher = makeArms("launcher", 3);
  soldier->addItem(makeArms("rifle", 2), -1);
  soldier->addItem(launcher, -1);
  soldier->addItem(makeItem(1), -1);

  launcher->getMagazines().assign(1, 1);
  soldier->enableItem(2);
  EXPECT_EQ(soldier->activeItem, 3);
  soldier->enableItem(1);
  launcher->getMagazines().assign(1, 0);
  soldier->enableItem(2);
  EXPECT_EQ(soldier->activeItem, 2);
  // Where the choice is made already, the link is not followed.
  soldier->enableItem(1);
  launcher->getMagazines().assign(1, 1);
  soldier->setActiveItem(2);
  EXPECT_EQ(soldier->activeItem, 2);
}

TEST_F(ItemWeaponsTest, AlternateFireSwapsPackAndDetonatorAndTheDetonatorNeedsItsPack) {
  run("ObjectTemplate.create FireArms ExpPack\nObjectTemplate.create FireArms Detonator\n");
  KsSoldierImpl* soldier = makeSoldier();
  ASSERT_NE(soldier, nullptr);
  ArmsItemImpl* pack = makeArms("ExpPack", 4);
  ArmsItemImpl* detonator = makeArms("Detonator", 11);
  soldier->addItem(detonator, -1);
  soldier->enableItem(11);

  // Without a pack the detonator selects itself again and finds nothing to set off.
  soldier->handleEvent(7, 0);
  EXPECT_EQ(soldier->activeItem, 11);
  tes2::test::LogCapture log;
  soldier->handleEvent(6, 0);
  EXPECT_EQ(log.texts(), std::vector<std::string>{"ExpPack NotFound!"});

  soldier->addItem(pack, -1);
  soldier->handleEvent(7, 0);
  EXPECT_EQ(soldier->activeItem, 4);
  soldier->handleEvent(7, 0);
  EXPECT_EQ(soldier->activeItem, 11);
  // Selecting item 4 with the pack in the hands keeps it.
  soldier->handleEvent(12, 0);
  EXPECT_EQ(soldier->activeItem, 4);
  soldier->handleEvent(12, 0);
  EXPECT_EQ(soldier->activeItem, 4);
}

TEST_F(ItemWeaponsTest, AWeaponThatRanDryHandsAnEmptyExplosivePackOverToTheDetonator) {
  run("ObjectTemplate.create FireArms ExpPack\nObjectTemplate.magSize 1\nObjectTemplate.numOfMag 1\n"
      "ObjectTemplate.create FireArms Detonator\n");
  KsSoldierImpl* soldier = makeSoldier();
  ASSERT_NE(soldier, nullptr);
  ArmsItemImpl* pack = makeArms("ExpPack", 4);
  soldier->addItem(pack, -1);
  soldier->addItem(makeArms("Detonator", 11), -1);
  soldier->enableItem(4);
  ASSERT_GT(pack->getTotalAmmo(), 0);
  // A pack with a charge left stays; without a kit nothing is chosen at all.
  g_weaponHolder->chooseNextItem(soldier);
  EXPECT_EQ(soldier->activeItem, 4);
  pack->getMagazines().assign(pack->getMagazines().size(), 0);
  g_weaponHolder->chooseNextItem(soldier);
  EXPECT_EQ(soldier->activeItem, 4);
  soldier->currentKit = 1;
  g_weaponHolder->chooseNextItem(soldier);
  EXPECT_EQ(soldier->activeItem, 11);
}

TEST_F(ItemWeaponsTest, RaisingPlaysTheStanceRaiseStateOfTheItem) {
  run("ObjectTemplate.create FireArms rifle\n");
  arms("rifle")->soldierCameraPosition = {0.1f, 0.2f, 0.3f};
  tes2::geom::AnimationStateMachine* machine = tes2::geom::getAnimationStateMachine();
  machine->createState("Lb_Crouch");
  machine->getState(0)->setFlag(0x20);
  machine->createState("Ub_CrouchRaiseWeaponrifle");
  machine->createState("Ub_Fire");
  KsSoldierImpl* soldier = makeSoldier();
  ASSERT_NE(soldier, nullptr);
  soldier->lowerState = 0;
  soldier->firstPersonFovTarget = 0.5f;
  soldier->addItem(makeArms("rifle", 2), -1);
  soldier->enableItem(2);
  EXPECT_EQ(soldier->upperState, machine->findStateIndex("Ub_CrouchRaiseWeaponrifle"));
  EXPECT_EQ(soldier->firstPersonOffsetTarget, tes2::Vec3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(soldier->firstPersonFovTarget, 1.0f);
  soldier->playFireAnimation();
  EXPECT_EQ(soldier->upperState, machine->findStateIndex("Ub_Fire"));

  // A lower body that hides the weapon takes no events and no selection.
  machine->getState(0)->setFlag(0x02);
  soldier->enableItem(-1);
  soldier->setActiveItem(-1);
  EXPECT_EQ(soldier->activeItem, 2);
}

TEST_F(ItemWeaponsTest, ALinkedWeaponSharesTheMagazinesAndTimersAtTheEndOfItsChain) {
  run("ObjectTemplate.create FireArms belt\nObjectTemplate.magSize 30\nObjectTemplate.numOfMag 2\n"
      "ObjectTemplate.create FireArms second\nObjectTemplate.create FireArms third\n"
      "ObjectTemplate.create FireArms loopA\nObjectTemplate.create FireArms loopB\n");
  arms("second")->weaponLink = 2;
  arms("third")->weaponLink = 3;
  arms("third")->reloadTime = 2.0f;
  arms("loopA")->weaponLink = 6;
  arms("loopB")->weaponLink = 5;
  ArmsItemImpl* loose = makeArms("second", 3);
  // Nobody holds it: its own endless magazine.
  EXPECT_EQ(loose->getMagazineOwner(), loose);
  EXPECT_EQ(loose->getMagazines(), (std::vector<int32_t>{-1}));
  EXPECT_EQ(loose->getTotalAmmo(), -1);

  KsSoldierImpl* soldier = makeSoldier();
  ASSERT_NE(soldier, nullptr);
  ArmsItemImpl* belt = makeArms("belt", 2);
  ArmsItemImpl* second = makeArms("second", 3);
  ArmsItemImpl* third = makeArms("third", 4);
  // Carried weapons hang below their soldier.
  auto carry = [&](IObject* item) {
    soldier->addChild(item);
    return soldier->addItem(item, -1);
  };
  for (ArmsItemImpl* weapon : {belt, second, third}) ASSERT_TRUE(carry(weapon));
  EXPECT_EQ(second->getMagazineOwner(), belt);
  EXPECT_EQ(third->getMagazineOwner(), belt);
  EXPECT_EQ(&third->getMagazines(), &belt->getMagazines());
  EXPECT_EQ(second->getTotalAmmo(), 60);

  belt->getMagazines().front() = 5;
  third->startReload();
  EXPECT_FLOAT_EQ(belt->getReloadTimer(), 2.0f);
  EXPECT_FLOAT_EQ(second->getReloadTimer(), 2.0f);
  EXPECT_EQ(*second->getCurrentMagazine(), 5);

  // A link to an item that is no fire arm, or a loop, ends the search.
  carry(makeItem(7));
  arms("loopA")->weaponLink = 7;
  ArmsItemImpl* loopA = makeArms("loopA", 5);
  ASSERT_TRUE(carry(loopA));
  EXPECT_EQ(loopA->getMagazineOwner(), loopA);
  arms("loopA")->weaponLink = 6;
  ArmsItemImpl* loopB = makeArms("loopB", 6);
  ASSERT_TRUE(carry(loopB));
  FireArmsImpl* end = loopA->getMagazineOwner();
  EXPECT_TRUE(end == loopA || end == loopB);
}

class ItemActionsTest : public ItemWeaponsTest {
 protected:
  void SetUp() override {
    ItemWeaponsTest::SetUp();
    m_saved = g_soldierItemActions;
    g_soldierItemActions = &m_actions;
  }
  void TearDown() override {
    g_soldierItemActions = m_saved;
    ItemWeaponsTest::TearDown();
  }
  RecordingActions m_actions;
  ISoldierItemActions* m_saved = nullptr;
};

TEST_F(ItemActionsTest, ReloadPlaysTheStanceReloadUnlessCrawlingInThirdPerson) {
  run("ObjectTemplate.create FireArms rifle\n");
  tes2::geom::AnimationStateMachine* machine = tes2::geom::getAnimationStateMachine();
  machine->createState("Lb_Stand");
  machine->createState("Lb_Lie");
  machine->getState(1)->setFlag(0x40);
  machine->createState("Ub_StandReload");
  machine->createState("Ub_LieReload");
  struct Case {
    int32_t lower;
    bool moving;
    const char* upper;  // null: no reload state
  };
  const Case cases[] = {{0, false, "Ub_StandReload"}, {1, false, "Ub_LieReload"}, {1, true, nullptr}};
  for (const Case& c : cases) {
    KsSoldierImpl* soldier = makeSoldier();
    ASSERT_NE(soldier, nullptr);
    ArmsItemImpl* rifle = makeArms("rifle", 2);
    rifle->getMagazines() = {5, 30};
    soldier->addItem(rifle, -1);
    soldier->enableItem(2);
    soldier->lowerState = c.lower;
    soldier->upperState = -1;
    soldier->swayPitch = soldier->swayYaw = 0.3f;
    m_actions.moving = c.moving;
    soldier->handleEvent(8, 0);
    EXPECT_GT(rifle->getReloadTimer(), 0.0f) << c.lower << c.moving;
    EXPECT_EQ(soldier->upperState, c.upper ? machine->findStateIndex(c.upper) : -1) << c.lower << c.moving;
    EXPECT_EQ(soldier->swayPitch, 0.0f);
    EXPECT_EQ(soldier->swayYaw, 0.0f);
  }
}

TEST_F(ItemActionsTest, PacksRunTheirActionOnlyWithMoreRoundsThanTheWholeReloadTime) {
  run("ObjectTemplate.create FireArms MedPack\nObjectTemplate.create FireArms RepairPack\n");
  arms("MedPack")->reloadTime = 1.5f;
  KsSoldierImpl* soldier = makeSoldier();
  ASSERT_NE(soldier, nullptr);
  ArmsItemImpl* medPack = makeArms("MedPack", 5);
  ArmsItemImpl* repairPack = makeArms("RepairPack", 6);
  soldier->addItem(medPack, -1);
  soldier->addItem(repairPack, -1);
  soldier->enableItem(5);
  EXPECT_EQ(m_actions.refreshes, 1);

  medPack->getMagazines() = {1};
  soldier->handleEvent(6, 0);
  EXPECT_EQ(m_actions.medical, 0);
  medPack->getMagazines() = {2};
  soldier->handleEvent(6, 0);
  EXPECT_EQ(m_actions.medical, 1);

  soldier->enableItem(6);
  repairPack->getMagazines() = {2};
  m_actions.succeeds = false;
  soldier->handleEvent(6, 0);
  EXPECT_EQ(m_actions.repairs, 1);
  EXPECT_EQ(m_actions.medical, 1);
}

}  // namespace
}  // namespace orka::ks::test
