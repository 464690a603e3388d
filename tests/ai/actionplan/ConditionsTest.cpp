// The logical and timing conditions, the weapon conditions and their ids.
#include <gtest/gtest.h>

#include "ai/actionplan/BAPConditions.h"
#include "ai/planinterpreter/PlanDataObject.h"
#include "tests/ai/actionplan/PlanDoubles.h"

namespace orka::ks::ai::test {
namespace {

std::string answers(BAPCondition& condition, IBot& bot, SteppedClock& clock, const std::vector<float>& times) {
  std::string out;
  for (float t : times) {
    clock.set(t);
    out += condition.evaluate(bot) ? 'T' : 'F';
  }
  return out;
}

TEST(Conditions, TimerWithAndWithoutCadence) {
  SteppedClock clock;
  PlanBot bot;
  BAPConTime cadence(2.0f, true, true);
  EXPECT_EQ(answers(cadence, bot, clock, {1.9f, 2.5f, 4.2f}), "FTT");
  EXPECT_FLOAT_EQ(cadence.getEndTime(), 6.0f);
  clock.set(0.0f);
  BAPConTime noCadence(2.0f, false, true);
  EXPECT_EQ(answers(noCadence, bot, clock, {1.9f, 2.5f, 4.2f}), "FTF");
  EXPECT_FLOAT_EQ(noCadence.getEndTime(), 4.5f);
  // Not started: counts from its first evaluation.
  clock.set(0.0f);
  BAPConTime later(2.0f, true, false);
  EXPECT_EQ(answers(later, bot, clock, {3.0f, 4.9f, 5.0f}), "FFT");
}

TEST(Conditions, HysteresisOnTheWeaponsStateValue) {
  PlanBot bot;
  Held<FakeWeapon> weapon;
  PlanDataObject source(weapon.object);
  BAPConValueHysteresis condition(&source, 0.8f, 0.5f);
  std::string out;
  for (float value : {0.7f, 0.8f, 0.6f, 0.5f, 0.7f}) {
    weapon->stateValue = value;
    out += condition.evaluate(bot) ? 'T' : 'F';
  }
  EXPECT_EQ(out, "TFFTT");
  EXPECT_EQ(condition.getConditionId(), 39);
}

TEST(Conditions, AndAndOrStopEarly) {
  SteppedClock clock;
  PlanBot bot;
  auto* andTimer = new BAPConTime(1.0f, true, false);
  BAPConAnd conjunction;
  conjunction.addCondition(new BAPConFalse);
  EXPECT_EQ(conjunction.addCondition(andTimer), 2);
  auto* orTimer = new BAPConTime(1.0f, true, false);
  BAPConOr disjunction({new BAPConTrue, orTimer});
  EXPECT_FALSE(conjunction.evaluate(bot));
  EXPECT_TRUE(disjunction.evaluate(bot));
  // The later timers were never evaluated: they have not started.
  clock.set(5.0f);
  EXPECT_FALSE(andTimer->evaluate(bot));
  EXPECT_FALSE(orTimer->evaluate(bot));
  EXPECT_TRUE(BAPConAnd().evaluate(bot));
  EXPECT_FALSE(BAPConOr().evaluate(bot));
  EXPECT_EQ(andTimer->getOwner(), &conjunction);
  EXPECT_EQ(orTimer->getOwner(), &disjunction);
}

TEST(Conditions, NotHoldsOnePartAndIsTrueWithout) {
  PlanBot bot;
  EXPECT_TRUE(BAPConNot().evaluate(bot));
  BAPConTrue second;
  BAPConFalse third;
  BAPConNot fromList({new BAPConTrue, &second, &third});
  EXPECT_FALSE(fromList.evaluate(bot));
  EXPECT_EQ(fromList.getParts().size(), 1u);
  EXPECT_EQ(second.getOwner(), nullptr);
  EXPECT_EQ(fromList.addCondition(&third), 1);
  EXPECT_EQ(third.getOwner(), nullptr);
}

TEST(Conditions, SharedCopyReadsThePrimarysLastAnswer) {
  PlanBot bot;
  auto* flag = new BAPConFalse;
  auto* primary = new BAPConSharedResult(new BAPConNot(flag));
  BAPConSharedResult* copy = primary->share();
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->evaluate(bot));
  EXPECT_TRUE(primary->evaluate(bot));
  EXPECT_TRUE(copy->evaluate(bot));
  EXPECT_FALSE(copy->isPrimary());
  // The cell outlives the primary (ASan watches the copy's read).
  delete primary;
  EXPECT_TRUE(copy->evaluate(bot));
  delete copy;
}

TEST(Conditions, MagazineAgainstAnAmount) {
  PlanBot bot;
  Held<FakeWeapon> weapon;
  PlanDataObject holder(weapon.object);
  PlanDataObject amount;
  struct Case {
    int32_t magazines;
    std::vector<int32_t> rounds;
    int32_t amount;
    bool differs;
    bool expected;
  };
  const Case cases[] = {
      {0, {}, 5, false, true},    {0, {}, 0, true, false},   {0, {}, 3, true, true},
      {-1, {}, 5, false, false},  {-1, {}, 5, true, false},  {2, {4, 30}, 5, false, true},
      {2, {6, 30}, 5, false, false}, {2, {-1}, 5, false, false}, {2, {5}, 5, true, false},
      {2, {4}, 5, true, true},
  };
  for (const Case& c : cases) {
    weapon->magazineCount = c.magazines;
    weapon->magazines = c.rounds;
    amount.count = c.amount;
    BAPConWeaponMagAmmo condition(&holder, &amount, c.differs);
    EXPECT_EQ(condition.evaluate(bot), c.expected) << c.magazines << " " << c.amount << " " << c.differs;
  }
}

TEST(Conditions, PathCompleteAndTheConditionIds) {
  PlanBot bot;
  BAPConPathComplete path;
  EXPECT_FALSE(path.evaluate(bot));
  bot.pathComplete = true;
  EXPECT_TRUE(path.evaluate(bot));
  EXPECT_EQ(BAPConTrue().getConditionId(), 35);
  EXPECT_EQ(BAPConFalse().getConditionId(), 6);
  EXPECT_EQ(BAPConAnd().getConditionId(), 4);
  EXPECT_EQ(BAPConOr().getConditionId(), 30);
  EXPECT_EQ(BAPConNot().getConditionId(), 12);
  EXPECT_EQ(path.getConditionId(), 5);
  EXPECT_EQ(BAPConTime(1.0f, false, true).getConditionId(), 34);
}

}  // namespace
}  // namespace orka::ks::ai::test
