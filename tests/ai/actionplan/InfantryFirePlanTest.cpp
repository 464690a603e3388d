// The infantry fire plans run on the plan interpreter: a soldier or a fixed
// gun whose weapon the test fires, reloads and heats as the plan presses its
// inputs, under the stepped AI clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "ai/actionplan/BAPControlActions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPLookActions.h"
#include "ai/planinterpreter/BotScript.h"
#include "ai/planinterpreter/PlanDataObject.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/planinterpreter/BAPInterpreter.h"
#include "ai/bot/entries/ControlEntries.h"
#include "ai/bot/fire/InfantryFireGenerator.h"
#include "engine/io/InputMaps.h"
#include "tests/ai/actionplan/PlanDoubles.h"
#include "tests/ai/actionplan/SoldierDoubles.h"

namespace orka::ks::ai::test {
namespace {

namespace io = tes2::io;

constexpr AIObjectHandle c_enemy = 7;

struct WeaponTemplateHolder {
  AIWeaponTemplate weaponTemplate{0};
};

// A magazine weapon the test's "game" fires: each press of its fire input
// takes a round and adds heat; a press of reload refills an empty magazine.
class RoundWeapon final : private WeaponTemplateHolder, public AIWeaponData {
 public:
  RoundWeapon() : AIWeaponData(nullptr, weaponTemplate) {
    weaponTemplate.weaponFire = io::c_PIFire;
    weaponTemplate.weaponActivate = c_noPlayerInput;
    weaponTemplate.maxRange = 100.0f;
  }
  AIWeaponTemplate& editTemplate() { return weaponTemplate; }
  bool isLive() const override { return true; }
  int32_t getAmmunition() const override { return ammunition; }
  int32_t getMagazineCount() const override { return 1; }
  std::vector<int32_t> getMagazines() const override { return {magazine}; }
  float getStateValue() const override { return heat; }
  bool reloadsItself() const override { return false; }
  bool canOverheat() const override { return overheats; }

  int32_t magazine = 10;
  int32_t ammunition = 40;
  float heat = 0.0f;
  float heatPerShot = 0.0f;
  bool overheats = false;
  int32_t fired = 0;
  int32_t reloads = 0;
};

class FirePlanRun : public ::testing::Test {
 protected:
  FirePlanRun() : interpreter(31) {
    activateOwnStatements(interpreter);
    for (BAPStatementType type : {BAPSTChangeWeapon, BAPSTEvaluate, BAPSTAimingWrapper})
      interpreter.activateDefault(type, BLLFull);
    for (BAPControlEntry* entry : std::initializer_list<BAPControlEntry*>{
             &trigger, &held, &aimEntry, &lookEntry, &resetEntry})
      interpreter.addEntryAllLevels(entry);
    soldier.interpreter = &interpreter;
    soldier.places[c_enemy] = place({0.0f, 0.0f, 20.0f});
    soldier.memory[c_enemy] = MemoryPoint{{0.0f, 0.0f, 20.0f}, false};
    soldier.hasWeapon = true;
    soldier.weapon.exitSpeed = 500.0f;
    soldier.weapon.useAimerOnly = false;
    soldier.gravity = 0.0f;
    soldier.shotsAt[c_enemy] = 0;
  }
  ~FirePlanRun() override {
    BotScript::destroy(nullptr, root);
    clearOwnedStatementList(owned);
  }
  static ObjectPlace place(const tes2::Vec3& at) {
    ObjectPlace p;
    p.position = at;
    p.predicted = at;
    p.forward = {0.0f, 0.0f, 1.0f};
    p.hasCover = true;
    p.health = 1.0f;
    return p;
  }
  // A fixed gun: no movement part; a generous tolerance so that every solved aim is precise.
  InfantryPlanInputs inputs(int32_t burst) {
    InfantryPlanInputs in;
    in.bot = &soldier;
    in.creator = 3;
    in.order.target = c_enemy;
    in.order.weaponIndex = 0;
    in.order.burstLength = burst;
    in.own = soldier.own;
    in.masks.aim = fireInputMask(io::c_PIMouseLookX) | fireInputMask(io::c_PIMouseLookY);
    in.masks.look = in.masks.aim;
    in.weapon = &weapon;
    in.target = c_enemy;
    in.tolerance = 100.0f;
    in.owned = &owned;
    return in;
  }
  // One AI step of the plan, then the game's answer to the inputs.
  StepResult step() {
    clock.advance();
    soldier.weapon.muzzle.fromAxesAndPosition({1, 0, 0}, {0, 1, 0}, soldier.forward(), {soldier.x, 0.0f, soldier.z});
    const StepResult result = runStep(interpreter, root, soldier);
    const bool fire = soldier.input.values[io::c_PIFire] > 0.5f;
    if (fire && !firePressed && weapon.magazine > 0) {
      --weapon.magazine;
      --weapon.ammunition;
      ++weapon.fired;
      weapon.heat = std::min(1.0f, weapon.heat + weapon.heatPerShot);
    }
    firePressed = fire;
    if (soldier.input.values[io::c_PIReload] > 0.5f && weapon.magazine == 0) {
      weapon.magazine = 10;
      ++weapon.reloads;
    }
    weapon.heat = std::max(0.0f, weapon.heat - 0.01f);
    return result;
  }

  SteppedClock clock;
  SoldierBot soldier;
  BAPInterpreter interpreter;
  EntryTrigger trigger;
  EntryTriggerContinously held;
  EntryMouseTurretAimAt aimEntry;
  EntryMouseTurretLookAt lookEntry;
  EntryInfanteryResetControls resetEntry;
  RoundWeapon weapon;
  std::vector<PlanDataObject*> owned;
  BAPStatement* root = nullptr;
  bool firePressed = false;
};

TEST_F(FirePlanRun, FixedGunFiresItsBurstCountsEachShotAndEndsThePlan) {
  root = BBPFireInfantery::buildOrderPlan(inputs(3));
  ASSERT_NE(root, nullptr);
  StepResult result{true, false, true};
  int steps = 0;
  // The bot throws a plan away once its root finishes, so the burst is fired
  // within one run of the plan.
  for (; steps < 600; ++steps) {
    result = step();
    if (result.finished || !result.ok) break;
  }
  EXPECT_LT(steps, 600) << "the end statement ends the plan";
  EXPECT_FALSE(result.ok) << "it is the end statement that ends it";
  EXPECT_EQ(weapon.fired, 3);
  EXPECT_EQ(soldier.shotsAt[c_enemy], 3);
}

TEST_F(FirePlanRun, EmptiedMagazineReleasesTheTriggerAndReloadsWithoutCountingThatShot) {
  weapon.magazine = 1;
  root = BBPFireInfantery::buildOrderPlan(inputs(3));
  ASSERT_NE(root, nullptr);
  bool releasedWhileEmpty = true;
  bool emptyBefore = false;
  for (int steps = 0; steps < 600 && weapon.reloads == 0; ++steps) {
    step();
    // From the step after the emptying shot the fire input stays released.
    if (emptyBefore && weapon.magazine == 0 && soldier.input.values[io::c_PIFire] > 0.5f) releasedWhileEmpty = false;
    emptyBefore = weapon.magazine == 0;
  }
  EXPECT_EQ(weapon.fired, 1);
  EXPECT_EQ(weapon.reloads, 1) << "reload pressed on the empty magazine";
  EXPECT_EQ(soldier.shotsAt[c_enemy], 0) << "the shot that emptied the magazine";
  EXPECT_TRUE(releasedWhileEmpty);
}

TEST_F(FirePlanRun, HeatPausesFiringFromPointEightUntilPointFive) {
  weapon.overheats = true;
  weapon.heatPerShot = 0.45f;
  root = BBPFireInfantery::buildOrderPlan(inputs(5));
  ASSERT_NE(root, nullptr);
  float lowestHeatAtAShotAfterPause = 1.0f;
  bool paused = false;
  for (int steps = 0; steps < 2000 && weapon.fired < 4; ++steps) {
    const int32_t before = weapon.fired;
    const float heat = weapon.heat;
    step();
    if (heat >= 0.8f) paused = true;
    if (weapon.fired > before && paused) lowestHeatAtAShotAfterPause = std::min(lowestHeatAtAShotAfterPause, heat);
    if (weapon.fired > before) {
      EXPECT_LT(heat, 0.8f) << "no shot while hot";
    }
  }
  EXPECT_TRUE(paused);
  EXPECT_GE(weapon.fired, 3);
  EXPECT_LE(lowestHeatAtAShotAfterPause, 0.5f) << "firing resumes only once cooled to 0.5";
}

TEST_F(FirePlanRun, WeaponChangeOnlyForAWeaponWithAnActivateInput) {
  const auto changes = [](const BAPStatement* plan) {
    const auto* serial = dynamic_cast<const BAPFlowCSerial*>(plan);
    if (!serial) return -1;
    return int(std::count_if(serial->getChildren().begin(), serial->getChildren().end(), [](const BAPStatement* s) {
      return dynamic_cast<const BAPAChangeWeapon*>(s) != nullptr;
    }));
  };
  root = BBPFireInfantery::buildOrderPlan(inputs(1));
  EXPECT_EQ(changes(root), 0) << "weaponActivate 52";
  BotScript::destroy(nullptr, root);
  weapon.editTemplate().weaponActivate = io::c_PIMenuSelect2;
  root = BBPFireInfantery::buildOrderPlan(inputs(1));
  EXPECT_EQ(changes(root), 1);
}

TEST(FireMasks, TurnStatementGetsTheSingleBitOfTheTurnInput) {
  struct Case {
    int32_t turn;
    uint64_t mask;
  };
  AIControlInfoPlugIn& info = *new AIControlInfoPlugIn();
  for (const Case& c : {Case{io::c_PIYaw, 1u}, Case{c_noPlayerInput, 0u}, Case{-1, 0u}, Case{io::c_PIReload, 1u << 24}}) {
    info.driveTurnControl = c.turn;
    EXPECT_EQ(fireControlMasks(&info).turnMask(), c.mask) << c.turn;
  }
  info.driveTurnControl = io::c_PIYaw;
  SoldierBot bot;
  InfantryPlanInputs in;
  in.bot = &bot;
  in.target = c_enemy;
  in.masks = fireControlMasks(&info);
  in.vehicle = in.mobile = in.turnable = true;
  RoundWeapon weapon;
  in.weapon = &weapon;
  in.order.burstLength = 1;
  std::vector<PlanDataObject*> owned;
  in.owned = &owned;
  BAPStatement* branch = BBPFireInfantery::buildFireBranch(in, nullptr, nullptr);
  // The turn runs beside the cycle: find it under the branch's If.
  const auto* outer = dynamic_cast<const BAPFlowCParallel*>(branch);
  ASSERT_NE(outer, nullptr);
  const auto* keep = dynamic_cast<const BAPFlowCIf*>(outer->getChildren().back());
  ASSERT_NE(keep, nullptr);
  const auto* repeated = dynamic_cast<const BAPFlowCWhile*>(keep->getThen());
  ASSERT_NE(repeated, nullptr);
  const auto* body = dynamic_cast<const BAPFlowCParallel*>(repeated->getBody());
  ASSERT_NE(body, nullptr);
  const auto* turn = dynamic_cast<const BAPATurnTowardsObject*>(body->getChildren().front());
  ASSERT_NE(turn, nullptr);
  EXPECT_EQ(turn->getMask(), 1u);
  BotScript::destroy(nullptr, branch);
  clearOwnedStatementList(owned);
  info.release();
}

}  // namespace
}  // namespace orka::ks::ai::test
