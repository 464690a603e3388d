// A strategy's heat: the succession rules first, then its prerequisite's
// value times its weight. The prerequisite's value is a fake that records
// what the strategy handed on.
#include <gtest/gtest.h>

#include <string>

#include "ai/bot/strategy/Prerequisite.h"
#include "ai/bot/strategy/Strategy.h"

using namespace orka::ks::ai;

namespace {

struct Handed {
  const Prerequisite* prerequisite = nullptr;
  const float* friendly = nullptr;
  const float* enemy = nullptr;
  bool isCurrent = false;
  int32_t side = 0;
  int calls = 0;
};
Handed s_handed;

float fakeValue(const Prerequisite& prerequisite, const float* friendly, const float* enemy, bool isCurrent,
                int32_t side) {
  s_handed = {&prerequisite, friendly, enemy, isCurrent, side, s_handed.calls + 1};
  return 2.5f;
}

TEST(StrategyEvaluate, SuccessionRulesThenPrerequisiteTimesWeight) {
  Strategy scored("Attack"), required("Scout"), prohibited("Retreat"), other("Hold");
  Prerequisite prerequisite("Ready");
  scored.setPrerequisite(&prerequisite);
  scored.prerequisiteWeight = 0.5f;
  const float friendly[48] = {}, enemy[48] = {};

  struct Case {
    const char* what;
    bool withRequired;
    bool withProhibited;
    const Strategy* last;
    float heat;
    bool isCurrent;
  };
  const Case cases[] = {
      {"no rules, no last strategy", false, false, nullptr, 1.25f, false},
      {"no rules, itself last", false, false, &scored, 1.25f, true},
      {"required set, last missing from it", true, false, &other, 0.0f, false},
      {"required set, no last strategy", true, false, nullptr, 0.0f, false},
      {"required set, last in it", true, false, &required, 1.25f, false},
      {"prohibited set, last in it", false, true, &prohibited, 0.0f, false},
      {"prohibited set, last not in it", false, true, &other, 1.25f, false},
      {"both sets, last required and not prohibited", true, true, &required, 1.25f, false},
  };
  for (const Case& c : cases) {
    Strategy strategy("Attack");
    strategy.setPrerequisite(&prerequisite);
    strategy.prerequisiteWeight = 0.5f;
    if (c.withRequired) strategy.addRequiredPrecedingStrategy(&required);
    if (c.withProhibited) strategy.addProhibitedPrecedingStrategy(&prohibited);
    // "Itself last" is the strategy scored.
    const Strategy* last = c.last == &scored ? &strategy : c.last;
    s_handed = {};
    EXPECT_EQ(strategy.evaluate(friendly, enemy, last, 2, fakeValue), c.heat) << c.what;
    if (c.heat == 0.0f) {
      EXPECT_EQ(s_handed.calls, 0) << c.what << ": the prerequisite is not asked";
      continue;
    }
    EXPECT_EQ(s_handed.calls, 1) << c.what;
    EXPECT_EQ(s_handed.prerequisite, &prerequisite) << c.what;
    EXPECT_EQ(s_handed.friendly, friendly) << c.what;
    EXPECT_EQ(s_handed.enemy, enemy) << c.what;
    EXPECT_EQ(s_handed.isCurrent, c.isCurrent) << c.what;
    EXPECT_EQ(s_handed.side, 2) << c.what;
  }

  // Without a prerequisite nothing makes the strategy worth following.
  Strategy bare("Bare");
  EXPECT_EQ(bare.evaluate(friendly, enemy, nullptr, 1, fakeValue), 0.0f);
}

}  // namespace
