// The plan classes' pools: releases of another size, first-in first-out
// reuse, and random trees of every class built, run and deleted (ASan and
// LSan watch every node).
#include <gtest/gtest.h>

#include <random>

#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPStatements.h"
#include "ai/actionplan/BAPWrappers.h"
#include "ai/planinterpreter/PlanDataObject.h"
#include "ai/actionplan/PlanPrinter.h"
#include "tests/ai/actionplan/PlanDoubles.h"

namespace orka::ks::ai::test {
namespace {

struct LargerTrue : BAPConTrue {
  char extra[40] = {};
};

struct LargerSerial : BAPFlowCSerial {
  LargerSerial() : BAPFlowCSerial(0) {}
  char extra[40] = {};
};

TEST(PlanPools, AReleaseOfAnotherSizeGoesToTheGlobalAllocator) {
  RecordedLog log;
  delete new BAPConTrue;  // the pool has a block from here on
  MemoryPool& pool = BAPConTrue::pool();
  const size_t freeBefore = pool.freeCount();
  const uint32_t blocksBefore = pool.getBlockCount();
  BAPCondition* larger = new LargerTrue;
  EXPECT_FALSE(pool.owns(larger));
  delete larger;
  ASSERT_EQ(RecordedLog::lines().size(), 1u);
  const RecordedLog::Line& line = RecordedLog::lines()[0];
  EXPECT_EQ(line.level, tes2::DTAssert);
  EXPECT_EQ(line.directory, "AIUtils");
  EXPECT_EQ(line.file, "MemoryPool");
  EXPECT_EQ(line.text, "Unallowed delete.");
  EXPECT_EQ(pool.freeCount(), freeBefore);
  EXPECT_EQ(pool.getBlockCount(), blocksBefore);

  // Every other plan class stays silent.
  delete new BAPFlowCSerial(0);
  MemoryPool& serialPool = BAPFlowCSerial::pool();
  const size_t serialFree = serialPool.freeCount();
  BAPStatement* serial = new LargerSerial;
  EXPECT_FALSE(serialPool.owns(serial));
  delete serial;
  EXPECT_EQ(RecordedLog::lines().size(), 1u);
  EXPECT_EQ(serialPool.freeCount(), serialFree);
}

TEST(PlanPools, ARebuiltTreeReusesElementsInTheOrderTheyWereFreed) {
  auto build = [] { return new BAPFlowCSerial({new BAPICScout, new BAPICScout, new BAPICScout}, 0); };
  BAPFlowCSerial* tree = build();
  std::vector<const BAPStatement*> first(tree->getChildren().begin(), tree->getChildren().end());
  delete tree;  // the children go back in list order, behind the free elements
  MemoryPool& pool = BAPICScout::pool();
  ASSERT_GE(pool.freeCount(), 3u);
  std::vector<void*> held;
  while (pool.freeCount() > 3) held.push_back(pool.allocate(sizeof(BAPICScout)));
  tree = build();
  EXPECT_EQ(std::vector<const BAPStatement*>(tree->getChildren().begin(), tree->getChildren().end()), first);
  delete tree;
  for (void* element : held) pool.deallocate(element, sizeof(BAPICScout));
}

// Random trees of every plan class.
class TreeMaker {
 public:
  TreeMaker(uint32_t seed, PlanDataObject& weapon, PlanDataObject& number)
      : m_random(seed), m_weapon(weapon), m_number(number) {}

  BAPStatement* statement(int depth) {
    const int kinds = depth > 3 ? 6 : 21;
    switch (pick(kinds)) {
      case 0: return new TestAction("a", BAPStatementType(pick(31)), uint64_t(1) << pick(8), pick(4));
      case 1: return new BAPICScout;
      case 2: return new BAPICChangeVehicle(AIObjectHandle(pick(5)));
      case 3: return new BAPNotifyBot(pick(2), &m_number, &m_number);
      case 4: return new BAPWeaponWrapper(0, &m_number, &m_weapon, pick(2));
      case 5: return new BAPWeaponWrapper(1, BAPWeaponWrapper::FloatTarget{&m_number}, &m_weapon, pick(2));
      case 6: return new BAPFlowCWait(condition(depth + 1), 1);
      case 7: return new BAPFlowCEnd(1, pick(4), pick(2) ? condition(depth + 1) : nullptr);
      case 8: return new BAPFlowCSerial(list(depth), 1);
      case 9: {
        auto* parallel = new BAPFlowCParallel(1, pick(2));
        for (BAPStatement* child : list(depth)) parallel->addStatement(child);
        return parallel;
      }
      case 10:
        return new BAPFlowCIf(condition(depth + 1), pick(3) ? statement(depth + 1) : nullptr,
                              pick(2) ? statement(depth + 1) : nullptr, 1, pick(2));
      case 11: return new BAPFlowCWhile(condition(depth + 1), statement(depth + 1), pick(2), 1);
      case 12: return new BAPInfoWrapper(statement(depth + 1), 1);
      case 13: return new BAPInfoWrapperTarget(1, true, false, 2, -1, statement(depth + 1), 1);
      case 14: return new BAPInfoWrapperValue({1, 2, 3}, statement(depth + 1), 1);
      case 15: return new BAPInfoWrapperPoint({1, 2, 3}, statement(depth + 1), 1);
      case 16: return new BAPInfoWrapperNumber(4, statement(depth + 1), 1);
      case 17: return new BAPInfoWrapperDirection({0, 0, 1}, statement(depth + 1), 1);
      case 18: return new BAPInfoWrapperLocation(AIObjectHandle(3), statement(depth + 1), 1);
      case 19: return new BAPInfoWrapperLocation(tes2::Vec3{1, 0, 1}, statement(depth + 1), 1);
      default: return new BAPInfoWrapperIndex(2, statement(depth + 1), 1);
    }
  }

  BAPCondition* condition(int depth) {
    switch (pick(depth > 4 ? 7 : 11)) {
      case 0: return new BAPConTrue;
      case 1: return new BAPConFalse;
      case 2: return new BAPConTime(float(pick(3)) * 0.1f, pick(2), pick(2));
      case 3: return new BAPConValueHysteresis(&m_weapon, 0.8f, 0.5f);
      case 4: return new BAPConWeaponMagAmmo(&m_weapon, &m_number, pick(2));
      case 5: return new BAPConPathComplete;
      case 6: return new BAPConValueHysteresis(&m_weapon, 0.5f);
      case 7: {
        auto* conjunction = new BAPConAnd;
        for (int n = pick(3); n > 0; --n) conjunction->addCondition(condition(depth + 1));
        return conjunction;
      }
      case 8: {
        ConditionList parts;
        for (int n = pick(3); n > 0; --n) parts.push_back(condition(depth + 1));
        return new BAPConOr(parts);
      }
      case 9: return pick(2) ? new BAPConNot(condition(depth + 1)) : new BAPConNot();
      default: {
        // A primary and a copy of it, side by side under an And.
        auto* primary = new BAPConSharedResult(condition(depth + 1));
        auto* both = new BAPConAnd;
        both->addCondition(primary);
        both->addCondition(primary->share());
        return both;
      }
    }
  }

 private:
  int pick(int n) { return int(m_random() % uint32_t(n)); }
  StatementList list(int depth) {
    StatementList children;
    for (int n = pick(4); n > 0; --n) children.push_back(statement(depth + 1));
    return children;
  }
  std::mt19937 m_random;
  PlanDataObject& m_weapon;
  PlanDataObject& m_number;
};

TEST(PlanPools, RandomTreesOfEveryClassAreBuiltRunAndDeleted) {
  SteppedClock clock;
  Held<FakeWeapon> weapon;
  weapon->magazineCount = 2;
  weapon->magazines = {3, 30};
  PlanDataObject weaponHolder(weapon.object);
  PlanDataObject number;
  BAPInterpreter interpreter(31);
  for (int type = 0; type < 31; ++type) interpreter.activateDefault(BAPStatementType(type), BLLFull);
  PlanBot bot;
  bot.interpreter = &interpreter;
  bot.shotsAt[1] = 0;
  TreeMaker maker(20261216, weaponHolder, number);
  for (int tree = 0; tree < 10000; ++tree) {
    BAPStatement* root = maker.statement(0);
    root->take(&bot);
    for (int step = 0; step < 4; ++step) {
      if (runStep(interpreter, root, bot).finished) break;
      clock.advance();
    }
    if (tree % 100 == 0) {
      PlanPrinter printer(root, bot);
      std::vector<std::string> texts;
      printer.collectTexts(texts);
      EXPECT_FALSE(texts.empty());
    }
    BotScript::destroy(&bot, root);
  }
}

TEST(PlanPools, ClearOwnedStatementListDeletesInOrderAndEmpties) {
  std::vector<std::string> order;
  struct Noted : PlanDataObject {
    Noted(std::vector<std::string>& order, std::string name) : order(order), name(std::move(name)) {}
    ~Noted() override { order.push_back(name); }
    std::vector<std::string>& order;
    std::string name;
  };
  std::list<PlanDataObject*> list = {new Noted(order, "a"), nullptr, new Noted(order, "b")};
  clearOwnedStatementList(list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  clearOwnedStatementList(list);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace orka::ks::ai::test
