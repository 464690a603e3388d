// Active kit parts: the property commands in their script units, the state
// pairs by stance, the start mode, heat, bursts, the ceiling test and the
// replicated mode.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/InputMaps.h"
#include "engine/world/IPhysicsComponents.h"
#include "game/templates/ActiveKitPartTemplate.h"
#include "game/templates/KsSoldierTemplate.h"
#include "tests/game/objects/soldieractions/ActionsWorld.h"

namespace orka::ks::test {
namespace {

using tes2::Vec3;
using tes2::world::IObject;
namespace io = tes2::io;

class ActiveKitPartTest : public ActionsWorld {
 protected:
  void SetUp() override {
    ActionsWorld::SetUp();
    run("ObjectTemplate.create ActiveKitPart jetpack\n");
    jetpack()->triggerInput = io::c_PIFire;
  }
  ActiveKitPartTemplate* jetpack() { return find<ActiveKitPartTemplate>("jetpack"); }
  ActiveKitPartImpl* part() {
    auto* made = dynamic_cast<ActiveKitPartImpl*>(makeCarried("jetpack"));
    if (made) made->start();
    return made;
  }
  // One input step with the fire and alternate fire keys as given.
  static void press(ActiveKitPartImpl* part, bool trigger, bool switchOff = false, uint32_t flags = 0) {
    io::PlayerInputState input;
    input.setHasInput(io::c_PIFire, true);
    input.setHasInput(io::c_PIAltFire, true);
    input.values[io::c_PIFire] = trigger ? 1.0f : 0.0f;
    input.values[io::c_PIAltFire] = switchOff ? 1.0f : 0.0f;
    part->handleInput(input, flags, nullptr);
  }
};

TEST_F(ActiveKitPartTest, CommandsReadBackInScriptUnitsAndKeepPerStepValues) {
  run("ObjectTemplate.activeHeatIncrement 3\nObjectTemplate.coolingFactor 1.5\n"
      "ObjectTemplate.burstFrequency 4\nObjectTemplate.activeEffectPersistance 0.5\n");
  EXPECT_NEAR(jetpack()->activeHeatIncrement, 0.1f, 1e-6f);
  EXPECT_NEAR(jetpack()->coolingFactor, 0.05f, 1e-6f);
  EXPECT_FLOAT_EQ(jetpack()->burstPeriod, 0.25f);
  EXPECT_FLOAT_EQ(jetpack()->activeEffectPersistence, 15.0f);
  const struct {
    const char* command;
    float value;
  } cases[] = {{"activeHeatIncrement", 3.0f},
               {"coolingFactor", 1.5f},
               {"burstFrequency", 4.0f},
               {"activeEffectPersistance", 0.5f}};
  for (const auto& c : cases)
    EXPECT_NEAR(std::stof(run(std::string("ObjectTemplate.") + c.command + "\n")), c.value, 1e-5f) << c.command;
}

TEST_F(ActiveKitPartTest, StatePairAndFallbackFollowTheStanceAndTheAirborneBits) {
  run("ObjectTemplate.setDefaultAnims Empty Ub_Jet\nObjectTemplate.setInAirAnims Lb_Jet empty\n"
      "ObjectTemplate.setCrouchingFallbackAnimOverride Ub_CrouchJet\n");
  const struct {
    uint32_t flags;
    uint32_t bits;
    int32_t answer;
    const char* lower;
    const char* upper;
  } cases[] = {
      {0, 0, 0x2, "", "Ub_Jet"},
      {0, 0x4000, 0x1, "Lb_Jet", ""},
      // Under the parachute or steering its fall is not free flight.
      {0, 0x4000 | 0x10, 0x2, "", "Ub_Jet"},
      {0, 0x4000 | 0x2000, 0x2, "", "Ub_Jet"},
      {AsmIsCrouching, 0, 0, "", ""},
  };
  for (const auto& c : cases) {
    std::string lower, upper;
    EXPECT_EQ(jetpack()->getStatePair(lower, upper, c.flags, c.bits), c.answer) << c.flags << " " << c.bits;
    EXPECT_EQ(lower, c.lower);
    EXPECT_EQ(upper, c.upper);
  }
  std::string name;
  EXPECT_TRUE(jetpack()->getFallbackUpperState(name, AsmIsCrouching, 0));
  EXPECT_EQ(name, "Ub_CrouchJet");
  // The crouching fallback gives way to the lying one, which is empty.
  EXPECT_FALSE(jetpack()->getFallbackUpperState(name, AsmIsCrouching | AsmIsLying, 0));
}

TEST_F(ActiveKitPartTest, WithoutASwitchOffInputThePartThrustsAtOnceElseItWaitsForThatInput) {
  ActiveKitPartImpl* free = part();
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(free->getMode(), 3);
  press(free, true);
  EXPECT_EQ(free->getMode(), 0);
  EXPECT_TRUE(free->isThrusting());

  jetpack()->activationInput = io::c_PIAltFire;
  ActiveKitPartImpl* switched = part();
  ASSERT_NE(switched, nullptr);
  EXPECT_EQ(switched->getMode(), 4);
  press(switched, true);
  EXPECT_EQ(switched->getMode(), 4);
  press(switched, false, true);
  EXPECT_EQ(switched->getMode(), 3);
  press(switched, true);
  EXPECT_EQ(switched->getMode(), 0);
  // Switching off again silences the part with trigger 4.
  m_sound.calls.clear();
  press(switched, false, true);
  EXPECT_EQ(switched->getMode(), 4);
  // The coasting step ends the effect first.
  EXPECT_EQ(m_sound.calls, (std::vector<std::string>{"trigger 1", "stop", "trigger 4"}));
}

TEST_F(ActiveKitPartTest, HeatJustBelowTheLimitThrustsAndAtTheLimitRefusesUntilCooled) {
  jetpack()->activeHeatIncrement = 0.363f;
  jetpack()->coolingFactor = 0.03f;
  jetpack()->setBurstFrequency(1000.0f);
  ActiveKitPartImpl* pack = part();
  ASSERT_NE(pack, nullptr);
  // 0.363 - 0.03 per thrust: 0.333, 0.666, 0.999, 1.332.
  for (int i = 0; i < 3; ++i) press(pack, true);
  ASSERT_LT(pack->getHeat(), 1.0f);
  press(pack, true);
  EXPECT_EQ(pack->getMode(), 0);
  ASSERT_GE(pack->getHeat(), 1.0f);

  int refused = 0;
  while (pack->getHeat() >= 1.0f && refused < 100) {
    m_sound.calls.clear();
    press(pack, true);
    EXPECT_EQ(pack->getMode(), 3);
    EXPECT_EQ(pack->getSoundState(), 2);
    EXPECT_EQ(m_sound.calls, (std::vector<std::string>{"stop", "trigger 2"}));
    ++refused;
  }
  EXPECT_EQ(refused, 12);
  press(pack, true);
  EXPECT_EQ(pack->getMode(), 0);
}

TEST_F(ActiveKitPartTest, RequiredAndForbiddenFlagsBlockWithTrigger3) {
  jetpack()->addToPositiveMask(AsmIsJumping);
  jetpack()->addToNegativeMask(AsmIsSwimming);
  ActiveKitPartImpl* pack = part();
  ASSERT_NE(pack, nullptr);
  press(pack, true, false, 0);
  EXPECT_EQ(pack->getMode(), 3);
  EXPECT_EQ(m_sound.calls.back(), "trigger 3");
  press(pack, true, false, AsmIsJumping | AsmIsSwimming);
  EXPECT_EQ(pack->getMode(), 3);
  press(pack, true, false, AsmIsJumping);
  EXPECT_EQ(pack->getMode(), 0);
}

TEST_F(ActiveKitPartTest, BurstFrequencyFourAllowsTheNextThrustAfterEightSteps) {
  run("ObjectTemplate.burstFrequency 4\n");
  ActiveKitPartImpl* pack = part();
  ASSERT_NE(pack, nullptr);
  press(pack, true);
  ASSERT_EQ(pack->getMode(), 0);
  int steps = 0;
  do {
    press(pack, true);
    ++steps;
  } while (pack->getMode() != 0 && steps < 50);
  EXPECT_EQ(steps, 8);
}

TEST_F(ActiveKitPartTest, ACeilingAboveTheWearerKeepsThePartCoastingWithoutPassiveAcceleration) {
  run("ObjectTemplate.create KsSoldier Soldier\nObjectTemplate.createSkeleton Objects/Soldiers/Soldier.ske\n"
      "ObjectTemplate.create SimpleObject roof\n");
  jetpack()->activeAcceleration = {0.0f, 20.0f, 0.0f};
  jetpack()->passiveAcceleration = {0.0f, 5.0f, 0.0f};
  KsSoldierImpl* wearers[2] = {soldier({0.0f, 10.0f, 0.0f}, -1), soldier({50.0f, 10.0f, 0.0f}, -1)};
  ASSERT_TRUE(wearers[0] && wearers[1]);
  place(make("roof"), {50.0f, 14.0f, 0.0f}, 0.5f);
  fileGrid();
  for (bool roofed : {false, true}) {
    KsSoldierImpl* wearer = wearers[roofed ? 1 : 0];
    ActiveKitPartImpl* pack = part();
    ASSERT_NE(pack, nullptr);
    wearer->addChild(pack);
    press(pack, true);
    EXPECT_EQ(pack->getMode(), roofed ? 1 : 0) << roofed;
    EXPECT_EQ(pack->isClearAbove(), !roofed);
    const Vec3 acceleration = pack->getAcceleration();
    EXPECT_FLOAT_EQ(acceleration.y, roofed ? 0.0f : 20.0f);
  }
}

TEST_F(ActiveKitPartTest, AReplicatedThrustHoldsForOneRemoteUpdate) {
  run("ObjectTemplate.create KsSoldier Soldier\nObjectTemplate.createSkeleton Objects/Soldiers/Soldier.ske\n");
  jetpack()->activeHeatIncrement = 0.1f;
  KsSoldierImpl* wearer = soldier({0.0f, 10.0f, 0.0f}, 3);
  ActiveKitPartImpl* pack = part();
  ASSERT_NE(wearer, nullptr);
  ASSERT_NE(pack, nullptr);
  wearer->addChild(pack);
  pack->setMode(0);
  pack->update();
  EXPECT_EQ(pack->getMode(), 0);
  EXPECT_NEAR(pack->getHeat(), 0.1f, 1e-6f);
  pack->update();
  EXPECT_EQ(pack->getMode(), 1);
}

}  // namespace
}  // namespace orka::ks::test

namespace orka::ks::test {
namespace {

TEST_F(ActiveKitPartTest, TheSoldierFeedsItsActiveKitPartsAndTakesTheirStatesAndThrust) {
  run("ObjectTemplate.create KsSoldier Soldier\nObjectTemplate.createSkeleton Objects/Soldiers/Soldier.ske\n");
  jetpack()->setAnims(ActiveKitPartTemplate::Default, "Empty", "Ub_Jet");
  jetpack()->setFallbackAnimOverride(ActiveKitPartTemplate::Default, "Ub_Jet");
  jetpack()->overrideAirMovementInhibitations = true;
  jetpack()->activeAcceleration = {0.0f, 30.0f, 0.0f};
  KsSoldierImpl* wearer = soldier({0.0f, 10.0f, 0.0f}, -1);
  ActiveKitPartImpl* pack = part();
  ASSERT_TRUE(wearer && pack);
  wearer->addChild(pack);
  wearer->activeKitParts.push_back(pack);
  fileGrid();

  std::string lower, upper;
  EXPECT_EQ(wearer->kitPartStates(0, lower, upper), 0x2);
  EXPECT_EQ(upper, "Ub_Jet");
  EXPECT_EQ(wearer->kitPartUpperState(0), "Ub_Jet");
  EXPECT_TRUE(wearer->kitPartAllowsAirMovement());

  // The input step on a server hands the fire key on and pushes the body up.
  io::PlayerInputState input;
  input.setHasInput(io::c_PIFire, true);
  input.values[io::c_PIFire] = 1.0f;
  auto* node = static_cast<tes2::world::IPhysicsNode*>(
      wearer->getComponent(tes2::world::CIPhysicsNode, tes2::world::IID_IPhysicsNode));
  wearer->handleSoldierInput(nullptr, input, 1.0f / 30.0f);
  EXPECT_EQ(pack->getMode(), 0);
  EXPECT_GT(node->getForce().y, 0.0f);
  wearer->activeKitParts.clear();
}

}  // namespace
}  // namespace orka::ks::test
