// The console object's behaviour modifier sets, personalities and morale
// administrators, on the real settings and behaviour registry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai/bot/console/AIConsole.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/behaviour/BehaviourRegistry.h"
#include "ai/bot/bots/MoraleAdmin.h"

using namespace orka::ks::ai;

namespace {

struct ModifierSets : ::testing::Test {
  // Idle, Fire and Roam are ids 0..2 of three behaviours.
  void nameThree() {
    settings.setNBehaviours(3);
    behaviours.setBehaviourName(0, "Idle");
    behaviours.setBehaviourName(1, "Fire");
    behaviours.setBehaviourName(2, "Roam");
  }

  AISettings settings;
  BehaviourRegistry behaviours;
  AIConsole console;
};

TEST_F(ModifierSets, NothingHappensBeforeTheBehaviourCountIsSet) {
  console.createBehaviourModifiers("Aggressive");
  EXPECT_EQ(console.findBehaviourModifiers("Aggressive"), nullptr);
  EXPECT_EQ(console.getActiveBehaviourModifiers(), "");
  EXPECT_EQ(console.listBehaviourModifiers(), "");
  EXPECT_EQ(console.getMoraleAdmin("default"), nullptr);
}

TEST_F(ModifierSets, CreateActivateListAndClear) {
  nameThree();
  console.createBehaviourModifiers("Aggressive");
  EXPECT_EQ(console.getActiveBehaviourModifiers(), "Aggressive");
  console.setBehaviourModifier("Fire", 2.5f);
  EXPECT_EQ(console.listBehaviourModifiers(), "Idle = 0.000000\nFire = 2.500000\nRoam = 0.000000\n");
  EXPECT_FLOAT_EQ(console.getBehaviourModifier("Fire"), 2.5f);
  EXPECT_EQ(console.getBehaviourModifier("Swim"), 0.0f) << "a name never declared";
  console.setBehaviourModifier("Swim", 9.0f);  // no id: nothing written

  console.createBehaviourModifiers("Calm");
  EXPECT_EQ(console.getActiveBehaviourModifiers(), "Calm");
  console.createBehaviourModifiers("Aggressive");
  EXPECT_EQ(console.getActiveBehaviourModifiers(), "Calm") << "an existing name is not made active";
  EXPECT_EQ(console.getBehaviourModifier("Fire"), 0.0f);
  console.setActiveBehaviourModifiers("unknown");
  EXPECT_EQ(console.getActiveBehaviourModifiers(), "Calm");
  console.setActiveBehaviourModifiers("Aggressive");
  EXPECT_FLOAT_EQ(console.getBehaviourModifier("Fire"), 2.5f) << "the second create did not replace the set";

  EXPECT_TRUE(console.clear());
  EXPECT_EQ(console.getActiveBehaviourModifiers(), "");
  EXPECT_EQ(console.findBehaviourModifiers("Aggressive"), nullptr);
  EXPECT_EQ(console.listBehaviourModifiers(), "");
}

TEST_F(ModifierSets, RaisingTheCountLaterListsTheNewIdsAsZero) {
  nameThree();
  console.createBehaviourModifiers("Small");
  settings.setNBehaviours(5);
  behaviours.setBehaviourName(4, "Late");
  console.setBehaviourModifier("Late", 7.0f);  // past the set: not written
  EXPECT_EQ(console.getBehaviourModifier("Late"), 0.0f);
  EXPECT_EQ(console.listBehaviourModifiers(),
            "Idle = 0.000000\nFire = 0.000000\nRoam = 0.000000\n = 0.000000\nLate = 0.000000\n");
}

TEST_F(ModifierSets, WeightsAndPersonalitiesGoToTheSettingsAndAreDroppedWithTheSets) {
  nameThree();
  console.createBehaviourModifiers("Brave");
  console.setBasicBotWeights("nothing");
  EXPECT_EQ(Bot::s_basicWeights, nullptr);
  console.setBasicBotWeights("Brave");
  EXPECT_EQ(Bot::s_basicWeights, console.findBehaviourModifiers("Brave"));

  EXPECT_FALSE(console.setStandardPersonality("nothing", 1));
  EXPECT_FALSE(console.setStandardPersonality("Brave", 3));
  EXPECT_TRUE(console.setStandardPersonality("Brave", 2));
  EXPECT_EQ(settings.getStandardPersonality(2), console.findBehaviourModifiers("Brave"));

  console.clear();
  EXPECT_EQ(Bot::s_basicWeights, nullptr);
  EXPECT_EQ(settings.getStandardPersonality(2), nullptr);
}

TEST_F(ModifierSets, OnlyTheDefaultMoraleAdministratorIsBuilt) {
  nameThree();
  std::unique_ptr<MoraleAdmin> a(console.getMoraleAdmin("default"));
  std::unique_ptr<MoraleAdmin> b(console.getMoraleAdmin("default"));
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(*a, *b);
  EXPECT_EQ(a->levelCount, 1);
  EXPECT_EQ(a->thresholds, (std::vector<float>{0.0f, 1.0f}));
  ASSERT_EQ(a->levels.size(), 1u);
  const MoraleLevel& level = a->levels[0];
  EXPECT_EQ(level.entryCount, 1);
  EXPECT_EQ(level.values, (std::vector<std::vector<float>>{{1.0f, 1.0f, 1.0f}}));
  EXPECT_EQ(level.flags, (std::vector<uint8_t>{1}));
  EXPECT_EQ(level.weights, (std::vector<float>{1.0f}));
  EXPECT_EQ(console.getMoraleAdmin("veteran"), nullptr);
  EXPECT_EQ(console.getMoraleAdmin("Default"), nullptr) << "the name is exact";
}

// Under LeakSanitizer: the administrators handed to the settings are freed,
// whether replaced, refused or left until the console goes.
TEST_F(ModifierSets, StandardMoraleAdministratorsAreOwnedByTheConsole) {
  nameThree();
  console.setStandardMoraleAdmin("veteran", 1);
  EXPECT_EQ(settings.getStandardMoraleAdmin(1), nullptr);
  console.setStandardMoraleAdmin("default", 1);
  MoraleAdmin* first = settings.getStandardMoraleAdmin(1);
  ASSERT_NE(first, nullptr);
  console.setStandardMoraleAdmin("default", 1);
  EXPECT_NE(settings.getStandardMoraleAdmin(1), nullptr);
  console.setStandardMoraleAdmin("default", 3);  // refused by the settings
  console.setStandardMoraleAdmin("default", 2);
  console.clear();
  EXPECT_EQ(settings.getStandardMoraleAdmin(1), nullptr);
  EXPECT_EQ(settings.getStandardMoraleAdmin(2), nullptr);
  console.setStandardMoraleAdmin("default", 2);  // freed by the destructor
}

}  // namespace
