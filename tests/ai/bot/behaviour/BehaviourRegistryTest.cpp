#include "ai/bot/behaviour/BehaviourRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/bot/console/AIConsole.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/behaviour/BehaviourGenerators.h"
#include "ai/bot/core/UtilityCurves.h"

using namespace orka::ks::ai;

namespace {

// Settings with five behaviour ids, a registry and a console, as AI.reset leaves them.
struct Behaviours : ::testing::Test {
  void SetUp() override { settings.setNBehaviours(5); }

  // Declares the names at ids 0, 1, 2...
  void declare(std::initializer_list<const char*> names) {
    int id = 0;
    for (const char* name : names) registry.setBehaviourName(id++, name);
  }

  std::unique_ptr<BehaviourPart> construct(const std::string& behaviour, const std::string& kind,
                                           const std::string& generator, uint32_t mask = 0,
                                           const std::string& curve = "", const float* modifiers = nullptr) {
    error.clear();
    return console.constructBehaviour(behaviour, kind, generator, 7, mask, curve, modifiers, error);
  }

  AISettings settings;
  BehaviourRegistry registry;
  AIConsole console;
  std::string error;
};

TEST_F(Behaviours, FreshRegistryHoldsTheKindsAndNoNames) {
  EXPECT_EQ(getBehaviourRegistry(), &registry);
  const std::vector<std::string> kinds = {
      "BBAvoid",       "BBBailOut",     "BBChange",        "BBChangeLandingCraft", "BBChangeTeleport",
      "BBFire",        "BBFire3d",      "BBFireDriver",    "BBFireGuided",         "BBFireInfantery",
      "BBFireLargeBore", "BBFireUnarmed", "BBIdle",        "BBMedicAssist",        "BBMoveTo",
      "BBMoveToFixed", "BBRoam",        "BBScout",         "BBTakeCover",          "BBTakeCover3d",
      "BBTakeCoverInfantry"};
  EXPECT_EQ(registry.getKindNames(), kinds);
  for (const std::string& kind : kinds) EXPECT_NE(registry.findFactory(kind), nullptr) << kind;
  EXPECT_EQ(registry.getBehaviourId("Idle"), -1);
  EXPECT_EQ(registry.getBehaviourId(""), -1);
  EXPECT_EQ(registry.getBehaviourName(0), "");
  EXPECT_EQ(registry.getBehaviourName(-1), "");
}

TEST_F(Behaviours, NamingFillsTheTableAndKeepsEarlierMappings) {
  registry.setBehaviourName(3, "Roam");
  for (int id : {0, 1, 2}) EXPECT_EQ(registry.getBehaviourName(id), "") << id;
  EXPECT_EQ(registry.getBehaviourName(3), "Roam");
  EXPECT_EQ(registry.getBehaviourName(4), "");

  // A name given twice maps to the later id; the earlier id keeps the name.
  registry.setBehaviourName(2, "Fire");
  registry.setBehaviourName(4, "Fire");
  EXPECT_EQ(registry.getBehaviourId("Fire"), 4);
  EXPECT_EQ(registry.getBehaviourName(2), "Fire");

  // Renaming an id keeps the old name reachable.
  registry.setBehaviourName(2, "Shoot");
  EXPECT_EQ(registry.getBehaviourId("Shoot"), 2);
  EXPECT_EQ(registry.getBehaviourName(2), "Shoot");

  registry.setBehaviourName(0, "Idle");
  EXPECT_EQ(registry.getBehaviourId("idle"), -1);  // case-sensitive

  // Ids outside the settings' count change nothing.
  registry.setBehaviourName(5, "Far");
  registry.setBehaviourName(-1, "Neg");
  EXPECT_EQ(registry.getBehaviourId("Far"), -1);
  EXPECT_EQ(registry.getBehaviourId("Neg"), -1);
  EXPECT_EQ(registry.getBehaviourName(5), "");
}

TEST_F(Behaviours, FactoriesPickTheGeneratorByExactName) {
  declare({"Idle", "Roam", "Fire"});
  auto roam3d = construct("Roam", "BBRoam", "BBPRoam3d");
  ASSERT_NE(roam3d, nullptr);
  auto* part = dynamic_cast<BBRoam*>(roam3d.get());
  ASSERT_NE(part, nullptr);
  EXPECT_NE(dynamic_cast<BBPRoam3d*>(part->getGenerator()), nullptr);
  EXPECT_EQ(part->getGenerator()->getBehaviourId(), 1);
  EXPECT_EQ(part->getBehaviourId(), 1);
  EXPECT_EQ(part->getPriorityLevel(), 7);

  // A generator name the kind does not take is no error: no generator.
  for (const char* name : {"BBPRoamBoat", "bbproam3d", ""}) {
    auto plain = construct("Roam", "BBRoam", name);
    ASSERT_NE(plain, nullptr) << name;
    EXPECT_EQ(static_cast<BBRoam*>(plain.get())->getGenerator(), nullptr) << name;
    EXPECT_TRUE(error.empty());
  }

  // BBMoveToFixed takes only the id and the parameter.
  auto fixed = construct("Idle", "BBMoveToFixed", "BBPGotoWaypoint2d", 1u, "", nullptr);
  auto* fixedPart = dynamic_cast<BBMoveToFixed*>(fixed.get());
  ASSERT_NE(fixedPart, nullptr);
  EXPECT_EQ(fixedPart->getGenerator(), nullptr);
  EXPECT_TRUE(fixedPart->getKindList().empty());

  // The same generator name selects the same class in another kind.
  auto largeBore = construct("Fire", "BBFireLargeBore", "BBPFireInfantery");
  auto* largeBorePart = dynamic_cast<BBFireLargeBore*>(largeBore.get());
  ASSERT_NE(largeBorePart, nullptr);
  EXPECT_NE(dynamic_cast<BBPFireInfantery*>(largeBorePart->getGenerator()), nullptr);
  EXPECT_EQ(largeBorePart->getVariant(), 0);
}

TEST_F(Behaviours, ConstructionChecksTheBehaviourBeforeTheKind) {
  declare({"Fire"});
  EXPECT_EQ(construct("Idle", "BBIdle", "BBPIdle2d"), nullptr);
  EXPECT_EQ(error, "Error: Behaviour 'Idle' doesn't exist");
  EXPECT_EQ(construct("Fire", "bbidle", "BBPIdle2d"), nullptr);
  EXPECT_EQ(error, "AIConsole::constructBehaviour, internal error");
  EXPECT_EQ(registry.getKindNames().size(), 21u);  // the lookup adds no kind
}

TEST_F(Behaviours, KindMaskBecomesTheListOfSetBits) {
  declare({"Fire"});
  const std::pair<uint32_t, std::vector<int>> cases[] = {
      {0u, {}}, {0x80000001u, {0, 31}}, {0x16u, {1, 2, 4}}, {0xffffffffu, {}}};
  for (const auto& [mask, expected] : cases) {
    auto made = construct("Fire", "BBFire", "BBPFire2d", mask);
    ASSERT_NE(made, nullptr);
    auto& list = static_cast<BBFire*>(made.get())->getKindList();
    if (mask == 0xffffffffu) {
      ASSERT_EQ(list.size(), 32u);
      EXPECT_EQ(list.front(), 0);
      EXPECT_EQ(list.back(), 31);
    } else {
      EXPECT_EQ(list, expected) << mask;
    }
  }
}

TEST(UtilityCurveTest, CurvesEvaluateAndNeverGoBelowZero) {
  UCLinear linear(-0.5f, 1.0f);
  EXPECT_FLOAT_EQ(linear.evaluate(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(linear.evaluate(2.0f), 0.0f);
  EXPECT_FLOAT_EQ(linear.evaluate(3.0f), 0.0f);
  EXPECT_FLOAT_EQ(UCXInverse(1, 1, 1, 0).evaluate(1.0f), 0.5f);
  EXPECT_FLOAT_EQ(UCXInverse(1, 1, 1, -1).evaluate(1.0f), 0.0f);
  EXPECT_FLOAT_EQ(UCXInverse(0, 0, 1, 0).evaluate(0.0f), 0.0f);  // 0 / 0
  EXPECT_FLOAT_EQ(UCXInverse(1, 0, 1, 0).evaluate(0.0f), 0.0f);  // 1 / 0: the pole answers 0
  EXPECT_FLOAT_EQ(UCXInverse(1, 1, 1, -0.5f).evaluate(3.0f), 0.0f);
  EXPECT_FLOAT_EQ(UCConstant(-2.0f).evaluate(1.0f), -2.0f);  // not clamped
  EXPECT_FLOAT_EQ(UCConstant(2.5f).evaluate(100.0f), 2.5f);
}

TEST_F(Behaviours, CurvesAreFiledReplacedAndCleared) {
  declare({"Fire"});
  EXPECT_EQ(registry.createUCConstant("flat", 2.0f), "UCConstant created");
  EXPECT_EQ(registry.createUCLinear("ramp", -0.5f, 1.0f), "UCLinear created");
  EXPECT_EQ(registry.createUCXInverse("inv", 1, 1, 1, 0), "UCXInverse created");

  auto withCurve = construct("Fire", "BBFire", "BBPFire2d", 0, "flat");
  const UtilityCurve* curve = static_cast<BBFire*>(withCurve.get())->getCurve();
  ASSERT_NE(curve, nullptr);
  EXPECT_FLOAT_EQ(curve->evaluate(0.0f), 2.0f);

  // A second curve under the name is what later constructions use.
  registry.createUCConstant("flat", 3.0f);
  auto replaced = construct("Fire", "BBFire", "BBPFire2d", 0, "flat");
  EXPECT_FLOAT_EQ(static_cast<BBFire*>(replaced.get())->getCurve()->evaluate(0.0f), 3.0f);

  // An unknown curve is no error.
  auto none = construct("Fire", "BBFire", "BBPFire2d", 0, "Flat");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(static_cast<BBFire*>(none.get())->getCurve(), nullptr);

  EXPECT_TRUE(registry.clear());
  for (const char* name : {"flat", "ramp", "inv"}) EXPECT_EQ(registry.findCurve(name), nullptr) << name;
  EXPECT_EQ(registry.getBehaviourId("Fire"), -1);
  EXPECT_EQ(registry.getBehaviourName(0), "");
  EXPECT_EQ(registry.getKindNames().size(), 21u);
}

TEST(BehaviourRegistryTest, GlobalFollowsTheInstance) {
  {
    BehaviourRegistry registry;
    EXPECT_EQ(getBehaviourRegistry(), &registry);
    // Without settings no id is in range.
    registry.setBehaviourName(0, "Idle");
    EXPECT_EQ(registry.getBehaviourId("Idle"), -1);
  }
  EXPECT_EQ(getBehaviourRegistry(), nullptr);
}

}  // namespace
