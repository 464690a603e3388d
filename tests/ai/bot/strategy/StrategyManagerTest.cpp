#include "ai/bot/strategy/StrategyManager.h"

#include <gtest/gtest.h>

#include "ai/bot/strategy/Prerequisite.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "ai/bot/strategy/Strategy.h"
#include "ai/bot/strategy/StrategyCondition.h"

using namespace orka::ks::ai;
using SC = StrategyConditionTypes;

namespace {

class StrategyManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    getStrategicAreaManager().clearAll();
    getStrategicAreaManager().createArea("North", {}, {}, 0);
    getStrategicAreaManager().createArea("Bridge", {}, {}, 0);
  }
  void TearDown() override { getStrategicAreaManager().clearAll(); }
  StrategyManager manager;
};

TEST_F(StrategyManagerTest, DuplicateStrategyLeavesNoneActive) {
  EXPECT_TRUE(manager.createStrategy("a"));
  EXPECT_EQ(manager.getActiveStrategyName(), "a");
  Strategy* a = manager.getActiveStrategy();
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(manager.createStrategy("a"));
  EXPECT_EQ(manager.getActiveStrategy(), nullptr);
  EXPECT_EQ(manager.getActiveStrategyName(), "NULL");
  EXPECT_EQ(manager.findStrategy("a"), a);

  EXPECT_EQ(manager.setActiveStrategy("A"), nullptr) << "names are case-sensitive";
  EXPECT_EQ(manager.getActiveStrategyName(), "NULL");
  EXPECT_EQ(manager.setActiveStrategy("a"), a);
  EXPECT_EQ(manager.getActiveStrategyName(), "a");
}

TEST_F(StrategyManagerTest, ListsAreInByteOrderOfTheNames) {
  for (const char* name : {"b", "a", "B"}) {
    manager.createStrategy(name);
    manager.createPrerequisite(name);
    manager.createHomogenousCondition(name, SC::Crisp, SC::Equal, SC::Air);
  }
  EXPECT_EQ(manager.listStrategies(), "B\na\nb\n");
  EXPECT_EQ(manager.listPrerequisites(), "B\na\nb\n");
  EXPECT_EQ(manager.listConditions(), "B\na\nb\n");
}

TEST_F(StrategyManagerTest, DuplicatePrerequisiteKeepsTheActiveOne) {
  EXPECT_TRUE(manager.createPrerequisite("p1"));
  EXPECT_TRUE(manager.createPrerequisite("p2"));
  Prerequisite* p2 = manager.getActivePrerequisite();
  EXPECT_FALSE(manager.createPrerequisite("p1"));
  EXPECT_EQ(manager.getActivePrerequisite(), p2);
  EXPECT_EQ(manager.getActivePrerequisiteName(), "p2");

  EXPECT_EQ(manager.setActivePrerequisite("nope"), nullptr);
  EXPECT_EQ(manager.getActivePrerequisiteName(), "");
}

TEST_F(StrategyManagerTest, ConditionsKeepTheirKindsValues) {
  EXPECT_EQ(manager.getActiveConditionName(), "");
  ASSERT_TRUE(manager.createConstantCondition("c", SC::Fuzzy, SC::EqualGreater, SC::Enemy, SC::Ticket, 12.5f));
  EXPECT_EQ(manager.getActiveConditionName(), "c");
  ASSERT_TRUE(manager.createHomogenousCondition("h", SC::Crisp, SC::Quotient, SC::Infantry));
  ASSERT_TRUE(manager.createHeterogeneousCondition("x", SC::FuzzySqr, SC::Difference, SC::Friendly, SC::Air, SC::Naval));
  ASSERT_TRUE(manager.createAreaCondition("a", "Bridge", StatusMap::Hostile));

  auto* constant = dynamic_cast<ConstantCondition*>(manager.findCondition("c"));
  ASSERT_NE(constant, nullptr);
  EXPECT_EQ(constant->getCompareType(), SC::Fuzzy);
  EXPECT_EQ(constant->getCompare(), SC::EqualGreater);
  EXPECT_EQ(constant->getSide(), SC::Enemy);
  EXPECT_EQ(constant->getConditional(), SC::Ticket);
  EXPECT_FLOAT_EQ(constant->getConstant(), 12.5f);
  auto* homogenous = dynamic_cast<HomogenousCondition*>(manager.findCondition("h"));
  ASSERT_NE(homogenous, nullptr);
  EXPECT_EQ(homogenous->getSide(), SC::Both);
  auto* heterogeneous = dynamic_cast<HeterogeneousCondition*>(manager.findCondition("x"));
  ASSERT_NE(heterogeneous, nullptr);
  EXPECT_EQ(heterogeneous->getFirstConditional(), SC::Air);
  EXPECT_EQ(heterogeneous->getSecondConditional(), SC::Naval);
  auto* area = dynamic_cast<AreaCondition*>(manager.findCondition("a"));
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->getAreaIndex(), -1);
  EXPECT_EQ(area->getStatus(), StatusMap::Hostile);

  // A taken name, whatever the kind, leaves no active condition.
  EXPECT_FALSE(manager.createConstantCondition("h", SC::Crisp, SC::Equal, SC::Both, SC::Time, 0.0f));
  EXPECT_EQ(manager.getActiveCondition(), nullptr);
  EXPECT_EQ(manager.getActiveConditionName(), "");
  EXPECT_EQ(manager.findCondition("h"), homogenous);
  manager.setActiveCondition("x");
  EXPECT_EQ(manager.getActiveCondition(), heterogeneous);
  manager.setActiveCondition("y");
  EXPECT_EQ(manager.getActiveCondition(), nullptr);
}

TEST_F(StrategyManagerTest, SettingsGoToTheActiveStrategyAndPrerequisite) {
  manager.createHomogenousCondition("c", SC::Crisp, SC::Equal, SC::Air);
  manager.createPrerequisite("p");
  manager.addCondition("c", 2.0f);
  manager.addCondition("undefined");
  manager.addCondition("c");
  Prerequisite* p = manager.findPrerequisite("p");
  ASSERT_EQ(p->getConditions().size(), 2u);
  EXPECT_FLOAT_EQ(p->getConditions()[0].second, 2.0f);
  EXPECT_FLOAT_EQ(p->getConditions()[1].second, 1.0f);

  // Nothing active yet: nothing changes.
  EXPECT_FALSE(manager.addRequiredPrecedingStrategy("x"));
  EXPECT_TRUE(manager.addSpecificObjectModifier("Bridge", 3.0f));
  manager.createStrategy("first");
  manager.createStrategy("second");
  manager.setPrerequisite("p");
  EXPECT_EQ(manager.getActiveStrategy()->getPrerequisite(), p);
  EXPECT_TRUE(manager.addRequiredPrecedingStrategy("first"));
  EXPECT_FALSE(manager.addRequiredPrecedingStrategy("first")) << "already in the set";
  EXPECT_FALSE(manager.addProhibitedPrecedingStrategy("undefined"));
  EXPECT_TRUE(manager.addProhibitedPrecedingStrategy("first"));
  manager.setPrerequisite("undefined");
  EXPECT_EQ(manager.getActiveStrategy()->getPrerequisite(), nullptr);
}

TEST_F(StrategyManagerTest, ForceStrategyAnswersPerSide) {
  manager.createStrategy("a");
  Strategy* a = manager.findStrategy("a");
  struct Case {
    const char* name;
    int side;
    const char* answer;
    Strategy* forced1;
  };
  const Case cases[] = {
      {"a", 1, "Strategy is activated : a", a},
      {"x", 3, "Side must be 1 or 2, current side: 3", a},
      {"a", 0, "Side must be 1 or 2, current side: 0", a},
      {"x", 1, "No active strategy chosen : x", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(manager.forceStrategy(c.name, c.side), c.answer);
    EXPECT_EQ(manager.getForcedStrategy(1), c.forced1) << c.answer;
  }
  EXPECT_EQ(manager.getForcedStrategy(2), nullptr);
  EXPECT_EQ(manager.getForcedStrategy(3), nullptr);
}

TEST_F(StrategyManagerTest, CompletingResolvesAreaNamesOnlyWhenTheAreasExist) {
  manager.createStrategy("s");
  manager.addSpecificObjectModifier("Bridge", 2.7f);
  manager.addSpecificObjectModifier("Nowhere", 5.0f);
  manager.createAreaCondition("on", "Bridge", StatusMap::Owned);
  manager.createAreaCondition("off", "Nowhere", StatusMap::Owned);

  manager.completeStrategies();
  manager.completeStrategies();
  EXPECT_EQ(manager.findStrategy("s")->getSpecificObjectModifiers(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(getStrategicAreaManager().getActiveArea(), nullptr) << "the last name looked up was undefined";

  manager.completeConditions();
  EXPECT_EQ(static_cast<AreaCondition*>(manager.findCondition("on"))->getAreaIndex(), 1);
  EXPECT_EQ(static_cast<AreaCondition*>(manager.findCondition("off"))->getAreaIndex(), -1);
}

TEST_F(StrategyManagerTest, ResetDestroysEverythingAndForgetsWhatPointedAtIt) {
  manager.createStrategy("s");
  manager.addSpecificObjectModifier("Bridge", 2.0f);
  manager.createPrerequisite("p");
  manager.createAreaCondition("c", "Bridge", StatusMap::Owned);
  manager.forceStrategy("s", 2);
  manager.setDebugEnabled(true);

  EXPECT_TRUE(manager.reset());
  EXPECT_EQ(manager.getActiveStrategyName(), "No Strategiws");
  EXPECT_EQ(manager.getActivePrerequisiteName(), "No Prerequisites");
  EXPECT_EQ(manager.getActiveStrategy(), nullptr);
  EXPECT_EQ(manager.getActivePrerequisite(), nullptr);
  EXPECT_EQ(manager.getActiveConditionName(), "");
  EXPECT_EQ(manager.getForcedStrategy(2), nullptr);
  EXPECT_FALSE(manager.isDebugEnabled());
  EXPECT_EQ(manager.listStrategies() + manager.listPrerequisites() + manager.listConditions(), "");

  // Would touch the destroyed strategy and condition if their records stayed.
  getStrategicAreaManager().setActiveArea("North");
  manager.completeStrategies();
  manager.completeConditions();
  EXPECT_EQ(getStrategicAreaManager().getActiveArea()->getName(), "North") << "nothing was looked up";

  EXPECT_TRUE(manager.createStrategy("s")) << "the names are free again";
}

TEST(Strategy, SettingsIgnoreIndicesOutsideTheirTables) {
  Strategy s("s");
  EXPECT_FLOAT_EQ(s.aggression, 0.5f);
  EXPECT_FLOAT_EQ(s.timeLimit, 1e9f);
  s.setTreeModifier(TTNRadar, 2.0f);
  s.setTreeModifier(static_cast<TemperatureTreeNode>(41), 9.0f);
  EXPECT_FLOAT_EQ(s.getTreeModifier(TTNRadar), 2.0f);
  EXPECT_FLOAT_EQ(s.getTreeModifier(TTNUndefined), 0.0f);
  s.setTreeModifierCombatStrength(TTNTop, CSTNumberOfTypes, 9.0f);
  s.setTreeModifierCombatStrength(TTNTop, CSTAir, 3.0f);
  EXPECT_FLOAT_EQ(s.getTreeModifierCombatStrength(TTNTop, CSTAir), 3.0f);
  EXPECT_FLOAT_EQ(s.getTreeModifierCombatStrength(TTNTop, CSTNumberOfTypes), 0.0f);

  s.setStrategicObjectsModifier(AIStrategicObject::Bridge, StatusMap::Hostile, 4.0f);
  EXPECT_FLOAT_EQ(s.getStrategicObjectsModifier(AIStrategicObject::Bridge, StatusMap::Unknown), 2.0f) << "mean";
  s.setStrategicObjectsModifier(AIStrategicObject::Bridge, StatusMap::Unknown, 5.0f);
  EXPECT_FLOAT_EQ(s.getStrategicObjectsModifier(AIStrategicObject::Bridge, StatusMap::Owned), 5.0f);
  s.setStrategicObjectsModifier(AIStrategicObject::StrategicObjectTypeUndefined, StatusMap::Owned, 7.0f);
  s.clearAllStrategicObjectsModifiers();
  EXPECT_FLOAT_EQ(s.getStrategicObjectsModifier(AIStrategicObject::Bridge, StatusMap::Hostile), 1.0f);

  s.addSpecificObjectModifier(3, -2.9f);
  s.addSpecificObjectModifier(-1, 8.0f);
  s.addSpecificObjectModifier(0, 1e20f);
  EXPECT_EQ(s.getSpecificObjectModifiers(), (std::vector<int32_t>{INT32_MAX, 1, 1, -2}));
}

}  // namespace
