// Hand fire arms: the item face, the deviation the carrying soldier's
// movement adds by stance, the charge regained while put away, and what
// activate, deactivate and drop do to a running reload or fire cycle.
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/InputMaps.h"
#include "engine/world/Player.h"
#include "game/objects/HandFireArms.h"
#include "game/objects/IItemHolder.h"
#include "tests/game/objects/handweapons/HandWeaponsWorld.h"

namespace orka::ks::test {
namespace {

using namespace tes2::world;
namespace io = tes2::io;

// An item holder that remembers what it was asked.
class HolderDouble final : public IItemHolder {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::IID_IBase || iid == IID_IItemHolder ? this : nullptr;
  }
  bool addItem(IObject* item, int32_t index) override {
    added = item;
    addedAt = index;
    return true;
  }
  IObject* removeItemObject(IObject* item) override {
    removed = item;
    return item;
  }
  bool isAddItemOk(IObject*, int32_t) override { return true; }
  IObject* getItem(int32_t) override { return nullptr; }
  IObject* removeItem(int32_t) override { return nullptr; }
  void setItemHolderKey(int32_t) override {}
  int32_t getItemHolderKey() override { return -1; }
  IObject* added = nullptr;
  int32_t addedAt = 99;
  IObject* removed = nullptr;
};

// A holder object: answers the item holder through queryInterface.
class HolderObjectImpl : public PlayerObjectImpl {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == IID_IItemHolder) return &items;
    return PlayerObjectImpl::queryInterface(iid);
  }
  HolderDouble items;

 protected:
  explicit HolderObjectImpl(IObjectTemplate* t) : PlayerObjectImpl(t) {}
};
using HolderObject = ObjectShell<HolderObjectImpl, CLSID_PlayerObject>;

class SignalDouble final : public IPlayerSignal {
 public:
  void signalPlayer(int32_t kind, IPlayer* player) override { signals.push_back({kind, player}); }
  std::vector<std::pair<int32_t, IPlayer*>> signals;
};

class HandFireArmsTest : public HandWeaponsWorld {
 protected:
  // A rifle (30 rounds, 3 magazines, 10 rounds a second) with the extra lines.
  HandFireArms* rifle(const std::string& lines = "") {
    if (!find("bullet")) run("ObjectTemplate.create Projectile bullet\n");
    run("ObjectTemplate.create HandFireArms rifle\nObjectTemplate.projectileTemplate bullet\n"
        "ObjectTemplate.magSize 30\nObjectTemplate.numOfMag 3\nObjectTemplate.roundOfFire 10\n" +
        lines);
    auto* weapon = makeObject<HandFireArms>("rifle");
    if (weapon) weapon->addFireListener(&m_shots);
    return weapon;
  }
  // Raised and ready: event 21 has come.
  void raise(HandFireArms* weapon) {
    ASSERT_TRUE(weapon->activate());
    tick(0.1f);
  }
  // Carried by a soldier.
  HandFireArms* carriedRifle(const std::string& lines) {
    HandFireArms* weapon = rifle(lines);
    if (weapon) soldier()->addChild(weapon);
    return weapon;
  }

  ShotCounter m_shots;
};

TEST_F(HandFireArmsTest, TemplateMakesAnItemThatIsFiledByItsOwnIndex) {
  HandFireArms* gun = rifle("ObjectTemplate.itemIndex 3\nObjectTemplate.itemType 5\n");
  ASSERT_NE(gun, nullptr);
  auto* item = static_cast<IItem*>(gun->queryInterface(IID_IItem));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getItemIndex(), 3);
  EXPECT_EQ(item->getItemType(), 5);
  EXPECT_EQ(item->getOwnerId(), -1);
  // Waiting for activation from the start: not selectable, nothing fires.
  EXPECT_FALSE(item->isSelectable());
  gun->handleEvent(c_eventFire, 0);
  EXPECT_EQ(m_shots.shots, 0);

  auto* holder = new HolderObject(nullptr);
  auto* player = new PlayerDouble();
  player->id = 12;
  item->pickUp(player, holder);
  EXPECT_EQ(item->getOwnerId(), 12);
  // -1: the holder files it under the weapon's own index.
  EXPECT_EQ(holder->items.added, static_cast<IObject*>(gun));
  EXPECT_EQ(holder->items.addedAt, -1);
  item->drop(player, holder);
  EXPECT_EQ(item->getOwnerId(), -1);
  EXPECT_EQ(holder->items.removed, static_cast<IObject*>(gun));
  holder->release();
  player->release();
}

TEST_F(HandFireArmsTest, FireRightAfterActivateWaitsForEvent21) {
  HandFireArms* gun = rifle();
  ASSERT_NE(gun, nullptr);
  EXPECT_TRUE(gun->activate());
  EXPECT_TRUE(gun->isActive());
  EXPECT_FALSE(gun->activate());  // already raised
  gun->handleEvent(c_eventFire, 0);
  tick(0.05f);
  gun->handleEvent(c_eventFire, 0);
  EXPECT_EQ(m_shots.shots, 0);
  EXPECT_FALSE(gun->isSelectable());
  tick(0.05f);  // 0.1 s: event 21 arrives
  EXPECT_TRUE(gun->isSelectable());
  gun->handleEvent(c_eventFire, 0);
  EXPECT_EQ(m_shots.shots, 1);
}

TEST_F(HandFireArmsTest, EmptyWeaponWithCantSelectWhenNoAmmoIsRefused) {
  HandFireArms* gun = rifle("ObjectTemplate.cantSelectWhenNoAmmo 1\n");
  ASSERT_NE(gun, nullptr);
  gun->getMagazines().assign(3, 0);
  EXPECT_FALSE(gun->activate());
  EXPECT_FALSE(gun->isActive());
  gun->getMagazines().front() = 1;
  EXPECT_TRUE(gun->activate());
}

TEST_F(HandFireArmsTest, ChargeWeaponRegainsThirtyStepsASecondWhilePutAway) {
  run("ObjectTemplate.create HandFireArms torch\nObjectTemplate.magType 1\nObjectTemplate.magSize 100\n"
      "ObjectTemplate.numOfMag 1\nObjectTemplate.reloadtime 1.0\n");
  auto* torch = makeObject<HandFireArms>("torch");
  ASSERT_NE(torch, nullptr);
  struct Case {
    int32_t before;
    int32_t after;
  };
  // Two seconds away: 60 rounds, at most up to the magazine size.
  for (const Case& c : {Case{10, 70}, Case{50, 100}, Case{100, 100}}) {
    raise(torch);
    torch->deactivate();
    EXPECT_FALSE(torch->isActive());
    torch->getMagazines().front() = c.before;
    setClock(2.0);
    raise(torch);
    EXPECT_EQ(torch->getMagazines().front(), c.after) << c.before;
    torch->deactivate();
    setClock(0.0);
  }
  // A clock far beyond the count's range gives a full magazine, no overflow.
  torch->getMagazines().front() = 0;
  setClock(1.0e9);
  raise(torch);
  EXPECT_EQ(torch->getMagazines().front(), 100);
}

TEST_F(HandFireArmsTest, DeactivateAbandonsAReloadAndAFireCycle) {
  HandFireArms* gun = rifle();
  ASSERT_NE(gun, nullptr);
  raise(gun);
  gun->getMagazines().front() = 12;
  gun->handleEvent(c_eventReload, 0);
  ASSERT_GT(gun->getReloadTimer(), 0.0f);
  gun->deactivate();
  EXPECT_EQ(gun->getReloadTimer(), 0.0f);
  for (int i = 0; i < 60; ++i) gun->update(c_step, 0);
  EXPECT_EQ(gun->getMagazines(), (std::vector<int32_t>{12, 30, 30}));

  // Put away during a fire cycle: the round is never taken.
  raise(gun);
  gun->handleEvent(c_eventFire, 0);
  ASSERT_EQ(m_shots.shots, 1);
  ASSERT_GT(gun->getCycleTimer(), 0.0f);
  gun->deactivate();
  for (int i = 0; i < 10; ++i) gun->update(c_step, 0);
  EXPECT_EQ(gun->getMagazines().front(), 12);
}

TEST_F(HandFireArmsTest, DropDuringAFireCycleCompletesTheRound) {
  HandFireArms* gun = rifle();
  ASSERT_NE(gun, nullptr);
  raise(gun);
  gun->handleEvent(c_eventFire, 0);
  ASSERT_EQ(m_shots.shots, 1);
  ASSERT_GT(gun->getCycleTimer(), 0.0f);
  EXPECT_EQ(gun->getMagazines().front(), 30);
  gun->drop(nullptr, nullptr);
  EXPECT_EQ(gun->getMagazines().front(), 29);
  EXPECT_EQ(gun->getCycleTimer(), 0.0f);
  EXPECT_EQ(gun->getTotalAmmo(), 89);
}

TEST_F(HandFireArmsTest, CrouchingScalesSpeedDeviationGrowthLimitAndDecay) {
  // max 1, perThrottle 0.4, perStrafe 0.2, decay 0.01; crouching 0.5.
  HandFireArms* gun = carriedRifle("ObjectTemplate.setSpeedDev 1 0.4 0.2 0.01\nObjectTemplate.setDevMod 1 0.5 0.25\n"
                                   "ObjectTemplate.setMinDev 0.1\n");
  ASSERT_NE(gun, nullptr);
  m_motion.stance = 1;
  EXPECT_FLOAT_EQ(gun->getDeviationModifier(), 0.5f);
  m_motion.set(io::c_PIThrottle, 1.0f);
  // 0.25 x 0.4 - 2 x 0.01 a step, up to 0.5 x 1.
  const std::vector<float> grown = {0.08f, 0.16f, 0.24f, 0.32f, 0.40f, 0.48f, 0.5f, 0.5f};
  for (float expected : grown) {
    gun->updateDeviation(false);
    EXPECT_NEAR(gun->getSpeedDeviation(), expected, 1e-5f);
  }
  EXPECT_NEAR(gun->getDeviation(), 0.6f, 1e-5f);
  // Standing still: 2 x decay a step.
  m_motion.set(io::c_PIThrottle, 0.0f);
  gun->updateDeviation(false);
  EXPECT_NEAR(gun->getSpeedDeviation(), 0.48f, 1e-5f);
  gun->updateDeviation(false);
  EXPECT_NEAR(gun->getSpeedDeviation(), 0.46f, 1e-5f);
}

TEST_F(HandFireArmsTest, SmallInputsAddNoDeviation) {
  HandFireArms* gun = carriedRifle("ObjectTemplate.setSpeedDev 1 0.4 0.2 0.01\n"
                                   "ObjectTemplate.setTurnDev 1 0.5 0.5 0.01\n");
  ASSERT_NE(gun, nullptr);
  struct Case {
    int input;
    float value;
    float speed;
    float turn;
  };
  const Case cases[] = {
      {io::c_PIThrottle, 0.01f, 0.0f, 0.0f},   {io::c_PIYaw, -0.01f, 0.0f, 0.0f},
      {io::c_PIMouseLookX, 0.01f, 0.0f, 0.0f}, {io::c_PIMouseLookY, -0.005f, 0.0f, 0.0f},
      {io::c_PIThrottle, -0.02f, 0.39f, 0.0f}, {io::c_PIYaw, 0.5f, 0.19f, 0.0f},
      // Looking grows by the input's size.
      {io::c_PIMouseLookX, -0.5f, 0.0f, 0.24f},
  };
  for (const Case& c : cases) {
    // Start from rest: still steps bring the accumulators to 0.
    m_motion.input = {};
    for (int i = 0; i < 200; ++i) gun->updateDeviation(false);
    m_motion.set(c.input, c.value);
    gun->updateDeviation(false);
    EXPECT_NEAR(gun->getSpeedDeviation(), c.speed, 1e-5f) << c.input << " " << c.value;
    EXPECT_NEAR(gun->getTurnDeviation(), c.turn, 1e-5f) << c.input << " " << c.value;
  }
}

TEST_F(HandFireArmsTest, AccumulatorAboveANewSmallerLimitDecaysToItWhileMoving) {
  HandFireArms* gun = carriedRifle("ObjectTemplate.setSpeedDev 1 0.4 0.2 0.01\nObjectTemplate.setDevMod 1 0.5 0.25\n"
                                   "ObjectTemplate.setMiscDev 0.3 0.1 0.01\n");
  ASSERT_NE(gun, nullptr);
  m_motion.set(io::c_PIThrottle, 1.0f);
  for (int i = 0; i < 10; ++i) gun->updateDeviation(true);
  EXPECT_NEAR(gun->getSpeedDeviation(), 1.0f, 1e-5f);
  EXPECT_NEAR(gun->getMiscDeviation(), 0.3f, 1e-5f);
  m_motion.stance = 2;  // lying: limit 0.25, decay 4 x 0.01
  gun->updateDeviation(false);
  EXPECT_NEAR(gun->getSpeedDeviation(), 0.96f, 1e-5f);
  for (int i = 0; i < 30; ++i) gun->updateDeviation(false);
  EXPECT_NEAR(gun->getSpeedDeviation(), 0.25f, 1e-5f);
  // No jump: the misc accumulator just decays.
  EXPECT_NEAR(gun->getMiscDeviation(), 0.0f, 1e-5f);
  m_motion.set(io::c_PIThrottle, 0.0f);
  gun->updateDeviation(false);
  EXPECT_NEAR(gun->getSpeedDeviation(), 0.21f, 1e-5f);
}

TEST_F(HandFireArmsTest, WeaponNotCarriedBySoldierKeepsTheFireArmsDeviation) {
  HandFireArms* gun = rifle("ObjectTemplate.setSpeedDev 1 0.4 0.2 0.01\nObjectTemplate.setDevMod 2 2 2\n"
                            "ObjectTemplate.setMinDev 0.1\nObjectTemplate.setFireDev 1 0.3 0.1\n");
  ASSERT_NE(gun, nullptr);
  m_motion.set(io::c_PIThrottle, 1.0f);
  EXPECT_FLOAT_EQ(gun->getDeviationModifier(), 1.0f);
  raise(gun);
  gun->handleEvent(c_eventFire, 0);
  gun->updateDeviation(true);
  EXPECT_EQ(gun->getSpeedDeviation(), 0.0f);
  EXPECT_NEAR(gun->getDeviation(), 0.1f + 0.2f, 1e-5f);
}

TEST_F(HandFireArmsTest, RisingAmmunitionSignalsTheOwnerOnTheServerOnly) {
  HandFireArms* gun = rifle();
  ASSERT_NE(gun, nullptr);
  auto* players = new PlayerManager();
  g_playerManager = players;
  auto* owner = new PlayerDouble();
  owner->id = 4;
  players->addPlayer(owner);
  SignalDouble signal;
  g_playerSignal = &signal;

  gun->setOwnerId(4);
  // Firing lowers the count without a signal.
  gun->getMagazines().front() = 0;
  gun->onAmmoChanged();
  EXPECT_TRUE(signal.signals.empty());
  gun->getMagazines().push_back(30);  // 60 + 30 = the 90 known: no rise
  gun->onAmmoChanged();
  EXPECT_TRUE(signal.signals.empty());
  gun->getMagazines().push_back(30);
  gun->onAmmoChanged();
  ASSERT_EQ(signal.signals.size(), 1u);
  EXPECT_EQ(signal.signals[0], (std::pair<int32_t, IPlayer*>{0, owner}));

  // A client, or an owner the player manager does not know: no signal.
  m_game->server = false;
  gun->getMagazines().push_back(30);
  gun->onAmmoChanged();
  m_game->server = true;
  gun->setOwnerId(5);
  gun->getMagazines().push_back(30);
  gun->onAmmoChanged();
  EXPECT_EQ(signal.signals.size(), 1u);

  g_playerSignal = nullptr;
  players->removePlayer(owner);
  g_playerManager = nullptr;
  players->release();
  owner->release();
}

}  // namespace
}  // namespace orka::ks::test
