#include <vector>

#include <gtest/gtest.h>

#include "engine/world/BlockPool.h"
#include "game/templates/FireArmsTemplate.h"
#include "game/templates/IAnimatedBundle.h"
#include "tests/game/objects/firearms/FireArmsTestSupport.h"

namespace orka::ks::test {
namespace {

class FireArmsTest : public FireArmsWorld {
 protected:
  // A networked bullet and a rifle firing it; extra lines go to the rifle.
  FireArms* rifle(const std::string& lines = "") {
    run("ObjectTemplate.create Projectile bullet\n");
    find("bullet")->setNetworkableInfo("bulletInfo");
    run("ObjectTemplate.create FireArms rifle\nObjectTemplate.projectileTemplate bullet\n"
        "ObjectTemplate.magSize 30\nObjectTemplate.roundOfFire 10\nObjectTemplate.numOfMag 3\n" +
        lines);
    FireArms* weapon = make("rifle");
    if (weapon) weapon->addFireListener(&m_shots);
    return weapon;
  }
  // The trigger held for that many steps; the steps at which shots left.
  std::vector<int> hold(FireArms* weapon, int steps) {
    std::vector<int> at;
    for (int i = 0; i < steps; ++i) {
      const int before = m_shots.shots;
      weapon->handleEvent(c_eventFire, 0);
      if (m_shots.shots != before) at.push_back(i);
      step(weapon);
    }
    return at;
  }
  // One pull, then the trigger released until the cycle ran out.
  bool pull(FireArms* weapon) {
    const int before = m_shots.shots;
    weapon->handleEvent(c_eventFire, 0);
    step(weapon, 6);
    return m_shots.shots != before;
  }

  ShotCounter m_shots;
};

TEST_F(FireArmsTest, HeldTriggerEmptiesOneMagazinePerCycleAndWaitsForReload) {
  FireArms* gun = rifle();
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->getMagazines(), (std::vector<int32_t>{30, 30, 30}));
  EXPECT_EQ(gun->getTotalAmmo(), 90);
  // Built on the animated bundle: it answers the bundle's interface.
  EXPECT_NE(gun->queryInterface(IID_IAnimatedBundle), nullptr);

  const std::vector<int> shots = hold(gun, 200);
  ASSERT_EQ(shots.size(), 30u);
  // One round per fire cycle of 0.1 s (three or four steps of 1/30 s).
  for (size_t i = 1; i < shots.size(); ++i) {
    EXPECT_GE(shots[i] - shots[i - 1], 3);
    EXPECT_LE(shots[i] - shots[i - 1], 4);
  }
  EXPECT_EQ(*gun->getCurrentMagazine(), 0);
  EXPECT_EQ(gun->getTotalAmmo(), 60);

  gun->handleEvent(c_eventReload, 0);
  EXPECT_FLOAT_EQ(gun->getReloadTimer(), 1.0f);
  EXPECT_TRUE(gun->isReloadJustStarted());
  // The trigger does nothing while the reload runs; then the next magazine gives 30.
  const std::vector<int> after = hold(gun, 200);
  ASSERT_EQ(after.size(), 30u);
  EXPECT_GE(after.front(), 29);
  EXPECT_EQ(gun->getMagazines(), (std::vector<int32_t>{0, 30}));
}

// The count the state report lists: every round that left, with a
// projectile or (spawn suppressed: a shot the AI decides) without one; a
// pull on an empty magazine fires nothing.
TEST_F(FireArmsTest, RoundsFiredAreCountedWithOrWithoutAProjectile) {
  FireArms* gun = rifle("ObjectTemplate.magSize 2\n");
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->getShotsFired(), 0);
  EXPECT_TRUE(pull(gun));
  EXPECT_EQ(gun->getShotsFired(), 1);
  gun->setSpawnSuppressed(true);
  EXPECT_TRUE(pull(gun));
  EXPECT_EQ(gun->getShotsFired(), 2);
  EXPECT_FALSE(pull(gun)) << "the magazine is empty";
  EXPECT_EQ(gun->getShotsFired(), 2);
}

// A gun of one round a load on endless magazines that reloads by itself
// (the sample tank's cannon) fires again once its reload has run.
TEST_F(FireArmsTest, OneRoundLoadReloadsItselfAndFiresAgain) {
  FireArms* gun = rifle("ObjectTemplate.magSize 1\nObjectTemplate.numOfMag -1\nObjectTemplate.reloadTime 4\n"
                        "ObjectTemplate.autoReload 1\n");
  ASSERT_NE(gun, nullptr);
  EXPECT_TRUE(pull(gun));
  EXPECT_FALSE(pull(gun)) << "reloading";
  step(gun, 4 * 30 + 5);
  EXPECT_TRUE(pull(gun));
  EXPECT_EQ(gun->getShotsFired(), 2);
}

TEST_F(FireArmsTest, ReloadDropsTheRoundsLeftInTheMagazine) {
  FireArms* gun = rifle();
  ASSERT_NE(gun, nullptr);
  while (m_shots.shots < 18) hold(gun, 1);
  step(gun, 5);
  ASSERT_EQ(*gun->getCurrentMagazine(), 12);
  gun->handleEvent(c_eventReload, 0);
  step(gun, 31);
  EXPECT_FLOAT_EQ(gun->getReloadTimer() > 0.0f, false);
  EXPECT_EQ(gun->getMagazines(), (std::vector<int32_t>{30, 30}));
  EXPECT_EQ(gun->getTotalAmmo(), 60);
}

TEST_F(FireArmsTest, AddAmmoFillsWholeMagazinesAndGivesBackTheRest) {
  FireArms* gun = rifle("ObjectTemplate.numOfMag 4\n");
  ASSERT_NE(gun, nullptr);
  gun->getMagazines().pop_back();
  EXPECT_EQ(gun->addAmmo(45), 15);
  EXPECT_EQ(gun->getMagazines(), (std::vector<int32_t>{30, 30, 30, 30}));
  EXPECT_EQ(gun->addAmmo(10), 10);  // all held already
  // Fewer than a magazine are kept for later.
  gun->getMagazines().pop_back();
  EXPECT_EQ(gun->addAmmo(20), 0);
  EXPECT_EQ(gun->getMagazines().size(), 3u);
  EXPECT_EQ(gun->addAmmo(20), 10);
  EXPECT_EQ(gun->getMagazines().size(), 4u);
}

TEST_F(FireArmsTest, AddAmmoOnEndlessAndSingleMagazines) {
  FireArms* endless = rifle("ObjectTemplate.numOfMag -1\n");
  ASSERT_NE(endless, nullptr);
  EXPECT_EQ(endless->getMagazines(), (std::vector<int32_t>{30}));
  EXPECT_EQ(endless->getTotalAmmo(), -1);
  EXPECT_EQ(endless->addAmmo(25), 25);

  run("ObjectTemplate.create FireArms single\nObjectTemplate.numOfMag 1\nObjectTemplate.magSize 10\n");
  FireArms* single = make("single");
  ASSERT_NE(single, nullptr);
  single->getMagazines().front() = 4;
  EXPECT_EQ(single->addAmmo(9), 3);
  EXPECT_EQ(single->getMagazines().front(), 10);
}

TEST_F(FireArmsTest, FifthPullOverheatsWithoutAShot) {
  FireArms* gun = rifle("ObjectTemplate.heatAddWhenFire 0.25\nObjectTemplate.timeDelayOnOverHeat 2\n");
  ASSERT_NE(gun, nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(pull(gun)) << i;
  EXPECT_FLOAT_EQ(gun->getHeat(), 1.0f);
  gun->handleEvent(c_eventFire, 0);
  EXPECT_EQ(m_shots.shots, 4);
  EXPECT_FLOAT_EQ(gun->getOverheatTimer(), 2.0f);
  // Locked while the timer runs; heat does not fall without cooling.
  EXPECT_FALSE(pull(gun));
  EXPECT_FALSE(gun->canFire());
}

TEST_F(FireArmsTest, CoolingLowersHeatOnlyBetweenCycles) {
  FireArms* gun = rifle("ObjectTemplate.heatAddWhenFire 0.5\nObjectTemplate.coolDownPerSec 3\n");
  ASSERT_NE(gun, nullptr);
  gun->handleEvent(c_eventFire, 0);
  ASSERT_EQ(m_shots.shots, 1);
  EXPECT_FLOAT_EQ(gun->getHeat(), 0.5f);
  // No cooling while the cycle runs; 0.1 a step from the step it ran out.
  while (gun->getCycleTimer() > 0.0f) {
    EXPECT_FLOAT_EQ(gun->getHeat(), 0.5f);
    step(gun);
  }
  EXPECT_NEAR(gun->getHeat(), 0.4f, 1e-5f);
  step(gun, 2);
  EXPECT_NEAR(gun->getHeat(), 0.2f, 1e-5f);
  EXPECT_TRUE(gun->getHeatLimit());
}

TEST_F(FireArmsTest, FireDelayHoldsTheShotAndASecondPullAddsNone) {
  FireArms* gun = rifle("ObjectTemplate.fireDelay 0.5\n");
  ASSERT_NE(gun, nullptr);
  gun->handleEvent(c_eventFire, 0);
  EXPECT_TRUE(gun->isDelayedShotPending());
  EXPECT_TRUE(gun->isBusyFiring());
  int shotAt = -1;
  for (int i = 1; i <= 40; ++i) {
    if (i == 5) gun->handleEvent(c_eventFire, 0);
    const int before = m_shots.shots;
    step(gun);
    if (m_shots.shots != before && shotAt < 0) shotAt = i;
  }
  EXPECT_EQ(m_shots.shots, 1);
  // 0.5 s is fifteen steps (one more when the float sum falls short).
  EXPECT_GE(shotAt, 15);
  EXPECT_LE(shotAt, 16);
  EXPECT_FALSE(gun->isDelayedShotPending());
}

TEST_F(FireArmsTest, ActivationWaitIgnoresEverythingButEvent21) {
  FireArms* gun = rifle("ObjectTemplate.fireOnce 1\n");
  ASSERT_NE(gun, nullptr);
  gun->setWaitingForActivation(true);
  gun->handleEvent(c_eventFire, 0);
  EXPECT_EQ(m_shots.shots, 0);
  EXPECT_FALSE(gun->canFire());
  gun->handleEvent(c_eventActivated, 0);
  // fireOnce: the trigger must be released first.
  gun->handleEvent(c_eventFire, 0);
  EXPECT_EQ(m_shots.shots, 0);
  step(gun, 2);
  gun->handleEvent(c_eventFire, 0);
  EXPECT_EQ(m_shots.shots, 1);
}

TEST_F(FireArmsTest, StartUnloadedBeginsWithAnEmptyMagazine) {
  FireArms* gun = rifle("ObjectTemplate.startUnloaded 1\nObjectTemplate.autoReload 1\n");
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->getMagazines(), (std::vector<int32_t>{0, 30, 30, 30}));
  // The empty magazine asks for a reload by itself.
  step(gun);
  EXPECT_GT(gun->getReloadTimer(), 0.0f);
}

TEST_F(FireArmsTest, DeviationGrowsPerShotAndDecaysPerCall) {
  FireArms* gun = rifle("ObjectTemplate.setMinDev 0.5\nObjectTemplate.setFireDev 2 0.75 0.25\n");
  ASSERT_NE(gun, nullptr);
  EXPECT_FLOAT_EQ(gun->getDeviation(), 0.5f);
  for (int i = 0; i < 4; ++i) pull(gun);
  gun->updateDeviation(false);
  EXPECT_FLOAT_EQ(gun->getDeviation(), 0.5f + 2.0f - 0.25f);
  gun->setExtraDeviation(1.0f);
  EXPECT_FLOAT_EQ(gun->getDeviation(), 0.5f + 1.5f + 1.0f);
  gun->updateDeviation(false);
  EXPECT_FLOAT_EQ(gun->getDeviation(), 0.5f + 1.25f);
}

struct ViewDouble final : IWeaponView {
  float getFov() override { return fov; }
  void setFov(float value) override { fov = value; }
  void showScope(bool on) override { scope = on; }
  float fov = 1.5f;
  bool scope = false;
};

TEST_F(FireArmsTest, AltFireZoomsTheViewInAndOutAndReloadUnzooms) {
  FireArms* gun = rifle("ObjectTemplate.zoomFov 0.5\nObjectTemplate.useScope 1\n");
  ASSERT_NE(gun, nullptr);
  ViewDouble view;
  g_weaponView = &view;
  gun->handleEvent(c_eventAltFire, 0);
  EXPECT_TRUE(gun->isZoomed());
  EXPECT_TRUE(view.scope);
  // At most 5 a second toward the target; exactly on it at the end.
  gun->frameUpdate(0.1f);
  EXPECT_FLOAT_EQ(view.fov, 1.0f);
  for (int i = 0; i < 10; ++i) gun->frameUpdate(0.1f);
  EXPECT_FLOAT_EQ(view.fov, 0.5f);
  step(gun, 2);
  gun->handleEvent(c_eventAltFire, 0);
  EXPECT_FALSE(gun->isZoomed());
  EXPECT_FALSE(view.scope);
  for (int i = 0; i < 10; ++i) gun->frameUpdate(0.1f);
  EXPECT_FLOAT_EQ(view.fov, 1.5f);

  gun->handleEvent(c_eventAltFire, 0);
  ASSERT_TRUE(gun->isZoomed());
  hold(gun, 4);
  step(gun, 5);
  gun->handleEvent(c_eventReload, 0);
  EXPECT_FALSE(gun->isZoomed());
  g_weaponView = nullptr;
}

TEST_F(FireArmsTest, MissingPoolGivesNoObject) {
  run("ObjectTemplate.create FireArms orphan\n");
  fireArmsPool().release();
  EXPECT_EQ(find("orphan")->createObject(), nullptr);
  fireArmsPool().create();
}

}  // namespace
}  // namespace orka::ks::test
