// A bot taking over what its player controls (soldier, vehicle, nothing),
// its controls and pose, and what it hears.
#include <gtest/gtest.h>

#include <memory>

#include "ai/bot/AITemplates.h"
#include "ai/bot/AIWeaponObject.h"
#include "ai/bot/Bot.h"
#include "ai/bot/BotManager.h"
#include "ai/bot/ObjectKindParts.h"
#include "engine/world/IObject.h"
#include "engine/world/Player.h"
#include "tests/ai/bot/AIDoubles.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::ks::ai {
namespace {

namespace world = tes2::world;

// A player who controls whatever the test hands him.
class Rider final : public world::Player {
 public:
  world::IObject* getVehicle() override { return controlled; }
  world::IObject* controlled = nullptr;
};

// A bot that counts the resets a change of equipment makes.
class CountingBot final : public Bot {
 public:
  using Bot::Bot;
  void resetPaths() override { ++pathResets; }
  void resetControls(bool, bool, bool) override { ++controlResets; }
  int pathResets = 0;
  int controlResets = 0;
};

class BotEquipment : public ::testing::Test {
 protected:
  BotEquipment() {
    rider = new Rider();
    bot.setPlayer(rider);
  }
  ~BotEquipment() override {
    bot.setPlayer(nullptr);
    rider->release();
    world.manager()->removeAllObjects();
  }
  // A world object with an AI object of the template, or none.
  world::IObject* object(bool withAI = true) {
    world::IObject* made = world::test::makeGriddedObject({0, 0, 0}, 1.0f);
    if (withAI) {
      AIObjectAdapter* adapter = unit.createAIObject(0, made);
      made->setComponent(world::CIAiObject, static_cast<AIComponent*>(adapter));
      adapter->release();
    }
    return made;
  }
  AIObjectInformation* infoOf(world::IObject* o) {
    return resolveAIObject(aiObjectOf(o)->getInformationHandle(bot.getSide()));
  }

  world::test::WorldEnvironment world;
  test::FakeClock clock;
  AITemplate unit{"unit"};
  Rider* rider = nullptr;
  CountingBot bot{0};
};

TEST_F(BotEquipment, EnteringAndLeavingRestoresBothTemperatures) {
  world::IObject* soldier = object();
  world::IObject* jeep = object();
  rider->controlled = soldier;
  bool lost = true;
  ASSERT_TRUE(bot.updateEquipment(&lost));
  EXPECT_FALSE(lost);
  AIObjectInformation* onFoot = infoOf(soldier);
  AIObjectInformation* inJeep = infoOf(jeep);
  ASSERT_NE(onFoot, nullptr);
  ASSERT_NE(inJeep, nullptr);
  EXPECT_EQ(bot.getEquipment(), aiObjectOf(soldier)->getInformationHandle(bot.getSide()));
  onFoot->setTemperature(3.0f);
  inJeep->setTemperature(6.0f);

  rider->controlled = jeep;
  EXPECT_TRUE(bot.updateEquipment(nullptr));
  EXPECT_FLOAT_EQ(onFoot->getTemperature(), 2.25f);
  EXPECT_FLOAT_EQ(inJeep->getTemperature(), 8.0f);
  rider->controlled = soldier;
  EXPECT_TRUE(bot.updateEquipment(nullptr));
  EXPECT_FLOAT_EQ(onFoot->getTemperature(), 3.0f);
  EXPECT_FLOAT_EQ(inJeep->getTemperature(), 6.0f);
}

TEST_F(BotEquipment, UnchangedEquipmentKeepsPathsAndControls) {
  rider->controlled = object();
  ASSERT_TRUE(bot.updateEquipment(nullptr));
  const int paths = bot.pathResets;
  const int controls = bot.controlResets;
  EXPECT_FALSE(bot.updateEquipment(nullptr));
  EXPECT_EQ(bot.pathResets, paths);
  EXPECT_EQ(bot.controlResets, controls);
  EXPECT_FALSE(bot.hasScript()) << "the next decision starts afresh";
}

TEST_F(BotEquipment, AnObjectWithoutAIComponentIsLost) {
  rider->controlled = object();
  ASSERT_TRUE(bot.updateEquipment(nullptr));
  rider->controlled = object(false);
  const int paths = bot.pathResets;
  bool lost = false;
  EXPECT_TRUE(bot.updateEquipment(&lost));
  EXPECT_TRUE(lost);
  EXPECT_EQ(bot.pathResets, paths + 1);
  EXPECT_EQ(bot.getEquipment(), c_noAIObjectHandle);
}

}  // namespace
}  // namespace orka::ks::ai

namespace orka::ks::ai {
namespace {

using namespace tes2::io;

// An AI object whose soldier pose the test sets.
class PosedObject final : public test::StandInObject {
 public:
  explicit PosedObject(uint32_t types) : StandInObject(types) {}
  AIPose getPose() const override { return pose; }
  AIPose pose = c_poseStanding;
};

class BotPose : public ::testing::Test {
 protected:
  BotPose() { bot.setEquipment(soldier.getHandle()); }
  test::FakeClock clock;
  PosedObject soldier{1u << ITSoldier};
  Bot bot{0};
};

TEST_F(BotPose, CrouchIsPressedAndHeldOnceCrouched) {
  bot.setPose(2);
  bot.updatePose();
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PICrouch], 1.0f);
  EXPECT_TRUE(bot.isPosePending());
  bot.setPose(3);
  EXPECT_EQ(bot.getDesiredPose(), 2) << "ignored while a press is pending";
  soldier.pose = AIObjectAdapter::c_poseCrouching;
  clock.time = 0.1f;
  bot.updatePose();
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PICrouch], 1.0f);
  EXPECT_FALSE(bot.isPosePending());
  clock.time = 0.2f;
  bot.updatePose();
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PICrouch], 1.0f) << "held between evaluations";
}

TEST_F(BotPose, LyingWithStandWantedPressesLieOnceMore) {
  soldier.pose = AIObjectAdapter::c_poseLying;
  bot.setPose(1);
  clock.time = 20.0f;
  bot.updatePose();
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PILie], 1.0f);
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PICrouch], 0.0f);
  EXPECT_TRUE(bot.isPosePending());
  // The press lasts one frame once the soldier stands.
  soldier.pose = AIObjectAdapter::c_poseStanding;
  bot.updatePose();
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PILie], 0.0f);
  EXPECT_FALSE(bot.isPosePending());
}

TEST_F(BotPose, AnAircraftKeepsItsThrottle) {
  PosedObject plane{1u << ITAir};
  bot.setEquipment(plane.getHandle());
  bot.inputState().setInput(c_PIThrottle, 0.8f);
  bot.inputState().setInput(c_PIYaw, 0.5f);
  bot.resetControls(true, false, false);
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PIThrottle], 0.8f);
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PIYaw], 0.0f);
  bot.setEquipment(soldier.getHandle());
  bot.resetControls(true, false, false);
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PIThrottle], 0.0f);
}

TEST_F(BotPose, ButtonsKeepASoldiersPoseAndApplyDropsTheTransientOnes) {
  for (int index : {c_PIFire, c_PICrouch, c_PILie, c_PIReload}) bot.inputState().setInput(index, 1.0f);
  bot.resetControls(false, false, true);
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PIFire], 0.0f);
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PICrouch], 1.0f);
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PILie], 1.0f);
  bot.inputState().setInput(c_PIFire, 1.0f);
  EXPECT_FALSE(bot.applyControls(true)) << "no player to hand them to";
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PIFire], 0.0f);
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PILie], 0.0f);
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PICrouch], 1.0f);
  bot.setDisabled(true);
  bot.resetControls(false, false, true);
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PICrouch], 0.0f);
}

}  // namespace
}  // namespace orka::ks::ai

namespace orka::ks::ai {
namespace {

// A bot of side 2 on an AI object of its own that counts what it hears.
class ListeningBot final : public Bot {
 public:
  explicit ListeningBot(int32_t index) : Bot(index) {}
  void hear(AIObjectHandle) override { ++heard; }
  int heard = 0;
};

class BotHearing : public BotEquipment {
 protected:
  BotHearing() {
    tes2::world::g_playerManager = players;
    auto* mobile = new AIMobilePlugIn();
    mobile->soundSphereRadius = {5.0f, 5.0f};
    engine.addPlugIn(mobile);
    mobile->release();
    noisy = world::test::makeGriddedObject({0, 0, 0}, 1.0f);
    AIObjectAdapter* adapter = engine.createAIObject(0, noisy);
    adapter->setSide(1);
    noisy->setComponent(world::CIAiObject, static_cast<AIComponent*>(adapter));
    adapter->release();
    rider->controlled = noisy;
    rider->addRef();
    players->addPlayer(rider);
  }
  ~BotHearing() override {
    players->removePlayer(rider);
    rider->release();
    tes2::world::g_playerManager = nullptr;
    players->release();
  }
  // A frame with one listener at the position.
  int heardAt(const tes2::Vec3& position) {
    test::FakeObject ears(position);
    BotManager bots(nullptr, [](int32_t index) { return std::make_unique<ListeningBot>(index); });
    bots.createBot(nullptr, 2, nullptr, nullptr);
    auto& listener = static_cast<ListeningBot&>(*bots.getBotAt(0));
    listener.setEquipment(ears.getHandle());
    double budget = 1.0;
    bots.action(budget);
    return listener.heard;
  }

  world::PlayerManager* players = new world::PlayerManager();
  AITemplate engine{"engine"};
  world::IObject* noisy = nullptr;
};

TEST_F(BotHearing, AnEngineIsHeardUpToItsRadius) {
  EXPECT_EQ(heardAt({5.0f, 0, 0}), 1) << "the boundary is within";
  EXPECT_EQ(heardAt({5.01f, 0, 0}), 0);
}

TEST_F(BotHearing, AShotIsHeardUpToItsWeaponsRadiusForLessThanThreeSeconds) {
  AIArmamentPlugIn plugIn;
  AIObjectAdapter* adapter = aiObjectOf(noisy);
  auto* armament = new ArmamentObjectPart(*adapter, plugIn);
  adapter->setPart(armament);
  AIWeaponTemplate rifle(6);
  rifle.weaponActivate = 14;  // slot 0
  rifle.soundSphereRadius = 20.0f;
  AIWeaponObject weapon(nullptr, rifle);
  ASSERT_TRUE(armament->placeWeapon(&weapon));
  clock.time = 10.0f;
  weapon.markUsed();
  const struct {
    float time;
    float distance;
    int heard;
  } cases[] = {{12.99f, 20.0f, 1}, {12.99f, 20.01f, 0}, {13.0f, 20.0f, 0}, {13.0f, 5.0f, 1}};
  for (const auto& c : cases) {
    clock.time = c.time;
    EXPECT_EQ(heardAt({c.distance, 0, 0}), c.heard) << c.time << " s, " << c.distance << " m";
  }
  armament->clearSlots();
}

}  // namespace
}  // namespace orka::ks::ai
