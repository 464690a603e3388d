// How conditions score the two sides' values and how a prerequisite weighs
// them into a strategy's heat.
#include <gtest/gtest.h>

#include <array>

#include "ai/bot/strategy/Prerequisite.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "ai/bot/strategy/StrategyCondition.h"

using namespace orka::ks::ai;
using T = StrategyConditionTypes;

namespace {

T::Conditional var(int v) { return T::Conditional(v); }

struct Values {
  std::array<float, 48> friendly{}, enemy{};
};

TEST(StrategyCondition, ScoresByComparisonAndType) {
  struct Case {
    T::CompareType type;
    T::Compare compare;
    float a, b, target, expected;
  };
  const Case cases[] = {
      {T::Crisp, T::EqualGreater, 5, 2, 3, 1},
      {T::Crisp, T::EqualGreater, 5, 2, 3.5f, -1},
      {T::FuzzySqr, T::EqualSmaller, 5, 1, 2, -4},  // d - t = 2
      {T::FuzzySqr, T::EqualSmaller, 1, 1, 2, 4},   // d - t = -2
      {T::FuzzySqr, T::Equal, 3, 1, 2, 0},
      {T::Crisp, T::QuotientGreater, 5, 0, 3, 1},
      {T::Fuzzy, T::QuotientGreater, 5, 0, 3, 1000},
      {T::Crisp, T::QuotientSmaller, 5, 0, 3, -1},
      {T::Fuzzy, T::QuotientSmaller, 5, 0, 3, -1000},
      {T::Fuzzy, T::Quotient, 6, 2, 1, -2},
      {T::Fuzzy, T::Difference, 1, 4, 0, -3},
      {T::Crisp, T::CompareUndefined, 5, 2, 3, 0},
      {T::CompareTypeUndefined, T::EqualGreater, 5, 2, 3, 0},
  };
  for (const Case& c : cases) {
    ConstantCondition condition("c", c.type, c.compare, T::Friendly, var(4), c.b);
    condition.setTargetValue(c.target);
    Values v;
    v.friendly[4] = c.a;
    v.enemy[4] = 100;
    EXPECT_FLOAT_EQ(condition.evaluate(v.friendly.data(), v.enemy.data(), 1), c.expected)
        << c.type << ' ' << c.compare << ' ' << c.a << ' ' << c.b << ' ' << c.target;
  }
}

TEST(StrategyCondition, KindsTakeTheirValuesAndAVariableOutsideScoresZero) {
  Values v;
  v.friendly[1] = 4;
  v.enemy[1] = 1;
  v.friendly[2] = 9;
  v.enemy[2] = 2;
  const float* f = v.friendly.data();
  const float* e = v.enemy.data();
  EXPECT_EQ(ConstantCondition("c", T::Fuzzy, T::EqualGreater, T::Enemy, var(1), 0).evaluate(f, e, 1), 1);
  EXPECT_EQ(HomogenousCondition("h", T::Fuzzy, T::EqualGreater, var(1)).evaluate(f, e, 1), 3);
  EXPECT_EQ(HeterogeneousCondition("x", T::Fuzzy, T::EqualGreater, T::Friendly, var(1), var(2)).evaluate(f, e, 1), -5);
  EXPECT_EQ(HeterogeneousCondition("x", T::Fuzzy, T::EqualGreater, T::Enemy, var(1), var(2)).evaluate(f, e, 1), -1);
  EXPECT_EQ(HeterogeneousCondition("x", T::Fuzzy, T::EqualGreater, T::Both, var(1), var(2)).evaluate(f, e, 1), 2);
  EXPECT_EQ(HeterogeneousCondition("x", T::Crisp, T::EqualGreater, T::ConditionSideUndefined, var(1), var(2))
                .evaluate(f, e, 1),
            0);
  EXPECT_EQ(ConstantCondition("c", T::Crisp, T::EqualGreater, T::Friendly, var(48), -5).evaluate(f, e, 1), 0)
      << "an unknown name's variable is read from nowhere";
  EXPECT_EQ(HomogenousCondition("h", T::Crisp, T::EqualGreater, var(-1)).evaluate(f, e, 1), 0);
}

TEST(StrategyPrerequisite, StrengthsAndAbortConditions) {
  Values v;
  v.friendly[0] = 2;
  const float* f = v.friendly.data();
  const float* e = v.enemy.data();
  ConstantCondition plus("plus", T::Fuzzy, T::EqualGreater, T::Friendly, var(0), 0);   // 2
  ConstantCondition minus("minus", T::Fuzzy, T::EqualSmaller, T::Friendly, var(0), 1.5f);  // -0.5
  Prerequisite p("p");
  EXPECT_EQ(p.evaluate(f, e, true, 1), 0.0f) << "no entries";
  p.addCondition(&plus, 3);
  p.addCondition(nullptr, 1);
  EXPECT_FLOAT_EQ(p.evaluate(f, e, false, 1), 6);

  minus.setConditionStrength(T::RequiredPositive);
  p.addCondition(&minus, 2);
  EXPECT_EQ(p.evaluate(f, e, true, 1), 0.0f) << "-0.5 x 2 fails the required entry after a sum of 6";
  minus.setIsAbortCondition(true);
  EXPECT_FLOAT_EQ(p.evaluate(f, e, false, 1), 6) << "an abort condition is skipped for a candidate";
  EXPECT_EQ(p.evaluate(f, e, true, 1), 0.0f) << "and counts for the current strategy";

  minus.setIsAbortCondition(false);
  const std::pair<T::ConditionStrength, float> strengths[] = {
      {T::Advisory, 5}, {T::AdvisoryPositive, 6}, {T::AdvisoryNegative, 5}, {T::RequiredNegative, 5}};
  for (auto [strength, expected] : strengths) {
    minus.setConditionStrength(strength);
    EXPECT_FLOAT_EQ(p.evaluate(f, e, true, 1), expected) << strength;
  }
  plus.setConditionStrength(T::RequiredNegative);
  EXPECT_EQ(p.evaluate(f, e, true, 1), 0.0f) << "a positive RequiredNegative entry fails";
}

TEST(StrategyCondition, AreaConditionReadsTheAreasStatusForTheSide) {
  StrategicAreaManager& areas = getStrategicAreaManager();
  areas.clearAll();
  ASSERT_TRUE(areas.createArea("Bridge", {0, 0}, {5, 5}, 0));
  areas.getActiveArea()->setSide(1);
  AreaCondition owned("owned", "Bridge", -1, StatusMap::Owned);
  AreaCondition missing("missing", "Nowhere", -1, StatusMap::Owned);
  EXPECT_EQ(owned.evaluate(nullptr, nullptr, 1), -1) << "not resolved yet";
  owned.resolveArea();
  missing.resolveArea();
  EXPECT_EQ(owned.getAreaIndex(), 0);
  EXPECT_EQ(missing.getAreaIndex(), -1);
  EXPECT_EQ(areas.getActiveArea(), nullptr) << "the last look-up changed the active area";
  EXPECT_EQ(owned.evaluate(nullptr, nullptr, 1), 1);
  EXPECT_EQ(owned.evaluate(nullptr, nullptr, 2), -1) << "side 2 sees it Hostile";
  EXPECT_EQ(missing.evaluate(nullptr, nullptr, 1), -1);
  areas.clearAll();
}

}  // namespace
