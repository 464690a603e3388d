// The AI's singletons from program start through AI.reset, AI.init and
// AI.kill: what exists after each step and what the commands answer. Run under
// ASan/LSan, a kill that touched a destroyed object or lost one shows here.
#include <gtest/gtest.h>

#include <string>

#include "ai/bot/console/AIConsole.h"
#include "ai/bot/debug/AIDebugShapes.h"
#include "ai/bot/world/AIKitTemplateRegistry.h"
#include "ai/bot/console/AILifecycle.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/world/AITemplates.h"
#include "tests/ai/bot/AIDoubles.h"
#include "ai/bot/world/AITemplateRegistries.h"
#include "ai/bot/behaviour/BehaviourRegistry.h"
#include "ai/bot/core/CurveTables.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/core/IAISettingsConfig.h"
#include "ai/bot/strategy/LandingZone.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "engine/world/IAIMain.h"
#include "tests/ai/bot/AIMainDoubles.h"

using namespace orka::ks::ai;
namespace tes2 = orka::tes2;

namespace {

struct GameInstalled {
  GameInstalled() { tes2::world::g_game = &game; }
  ~GameInstalled() { tes2::world::g_game = nullptr; }
  test::AILevelGame game;
};

// The eight globals the start-up and AI.reset fill.
int globalsSet() {
  return (getHandleTable() != nullptr) + (AIConsole::instance() != nullptr) +
         (AITemplateRegistry::instance() != nullptr) + (AITemplatePlugInRegistry::instance() != nullptr) +
         (AIWeaponTemplateRegistry::instance() != nullptr) + (AIKitTemplateRegistry::instance() != nullptr) +
         (BehaviourRegistry::instance() != nullptr) + (IAISettings::instance() != nullptr);
}

bool allGone() {
  return globalsSet() == 0 && IAISettingsConfig::instance() == nullptr && tes2::world::g_aiMain == nullptr;
}

using Placeholder = test::StandInObject;

TEST(AILifecycle, StartResetInitAndKillInAnyOrder) {
  GameInstalled installed;
  ASSERT_EQ(globalsSet(), 8) << "the program start made every singleton";
  AITemplateRegistry* started = AITemplateRegistry::instance();
  started->create("Tank");
  getLandingZoneManager().createLandingZone("north", {0, 0}, {100, 50}, LZXMax);
  getStrategicAreaManager().createArea("Bridge", {}, {}, 0);

  installed.game.aiLevel = true;
  EXPECT_EQ(resetAI(), "AI reseted.");
  EXPECT_EQ(globalsSet(), 8);
  EXPECT_EQ(AITemplateRegistry::instance()->find("Tank"), nullptr) << "a fresh registry";
  EXPECT_EQ(getLandingZoneManager().getZoneCount(), 0u) << "the kill inside the reset cleared the zones";
  EXPECT_EQ(getStrategicAreaManager().getAreaCount(), 0u);
  EXPECT_FALSE(installed.game.aiLevel);

  AIConsole::instance()->init(0);
  ASSERT_NE(getAIMain(), nullptr);
  EXPECT_EQ(AIConsole::instance()->getAIMain(), getAIMain());
  // What the AI main object brings with it: the clock, the debug-shape recorder and the curve tables.
  EXPECT_EQ(AIClock::instance(), static_cast<AIClock*>(getAIMain()));
  EXPECT_EQ(IAIDebugShapes::instance(), getAIMain()->getDebugShapes());
  EXPECT_NE(IAIDebugShapes::instance(), nullptr);
  EXPECT_FLOAT_EQ(curveLookupStep(0.5f), 17.0f / 19.0f);

  installed.game.aiLevel = true;
  EXPECT_EQ(killAI(), "AI shut down.");
  EXPECT_TRUE(allGone()) << "every global is null, the AI main object went with the console";
  EXPECT_EQ(IAIDebugShapes::instance(), nullptr);
  EXPECT_EQ(AIClock::instance(), nullptr);
  EXPECT_FALSE(installed.game.aiLevel);
  EXPECT_EQ(killAI(), "AI shut down.") << "a second kill finds nothing to touch";
  EXPECT_TRUE(allGone());

  installed.game.aiLevel = true;
  EXPECT_EQ(resetAI(), "AI reseted.");
  EXPECT_EQ(globalsSet(), 8);
  EXPECT_EQ(getAIMain(), nullptr) << "AI.init must run again after a reset";
  EXPECT_FALSE(installed.game.aiLevel);
  {
    Placeholder first;
    EXPECT_EQ(first.getHandle(), 1u) << "the new table starts again at index 1, generation 0";
  }
  EXPECT_EQ(killAI(), "AI shut down.");
  EXPECT_TRUE(allGone());
}

TEST(AILifecycle, ResetAfterKillAndObjectsWithoutATable) {
  EXPECT_EQ(killAI(), "AI shut down.");
  {
    Placeholder orphan;  // no table: handle 0, which resolves to nothing
    EXPECT_EQ(orphan.getHandle(), 0u);
    EXPECT_EQ(resolveAIObject(orphan.getHandle()), nullptr);
  }
  EXPECT_EQ(resetAI(), "AI reseted.") << "no game installed: the switch is skipped";
  EXPECT_EQ(globalsSet(), 8);
  Placeholder placed;
  EXPECT_EQ(resolveAIObject(placed.getHandle()), &placed.information());
  EXPECT_EQ(killAI(), "AI shut down.");
}

// AI.reset in the middle of a level: the level's objects keep their AI
// objects, whose parts read the template's plug-ins and whose weapons read
// their weapon template. Those live on until the last AI object holding them
// goes (under ASan a read of a freed plug-in or template shows here, and
// LeakSanitizer a template its last holder did not take with it).
TEST(AILifecycle, AResetKeepsWhatTheLivingAIObjectsReadUntilTheLastGoes) {
  GameInstalled installed;
  ASSERT_EQ(resetAI(), "AI reseted.");
  AITemplatePlugInRegistry::instance()->create("Mobile", "SoldierMobile");
  auto* mobile = static_cast<AIMobilePlugIn*>(AITemplatePlugInRegistry::instance()->find("SoldierMobile"));
  ASSERT_NE(mobile, nullptr);
  mobile->vehicleNumber = 0;
  AITemplateRegistry::instance()->create("Soldier");
  AITemplateRegistry::instance()->addPlugIn("SoldierMobile");
  AITemplate* soldier = AITemplateRegistry::instance()->find("Soldier");
  ASSERT_NE(soldier, nullptr);
  AIWeaponTemplateRegistry::instance()->create("Rifle");
  AIWeaponTemplate* rifle = AIWeaponTemplateRegistry::instance()->find("Rifle");
  ASSERT_NE(rifle, nullptr);
  rifle->exitVelocity = 300.0f;
  AITemplateRegistry::instance()->create("Jeep");  // held by nothing: goes at once

  AIObjectAdapter* adapter = soldier->createAIObject(0, nullptr);
  ASSERT_NE(adapter, nullptr);
  ASSERT_NE(adapter->getPart(AITemplate::c_mobile), nullptr);
  auto* weapon = new AIWeaponObject(nullptr, *rifle);

  EXPECT_EQ(resetAI(), "AI reseted.");
  EXPECT_EQ(AITemplateRegistry::instance()->find("Soldier"), nullptr) << "the registries start empty";
  // What the level's frames do next: the object moves and is updated (it
  // finds the new table and drops its knowledge), the weapon is read.
  adapter->positionChanged();
  adapter->update();
  EXPECT_EQ(adapter->getInformationHandle(0), c_noAIObjectHandle) << "orphaned by the reset";
  adapter->positionChanged();
  adapter->update();
  EXPECT_FLOAT_EQ(weapon->getTemplate().exitVelocity, 300.0f);
  EXPECT_EQ(killAI(), "AI shut down.") << "a kill after the reset, the objects still there";
  adapter->positionChanged();

  weapon->release();
  adapter->release();
  EXPECT_EQ(resetAI(), "AI reseted.");
  EXPECT_EQ(killAI(), "AI shut down.");
}

// Templates outside a registry (made by their owner) are never deleted by
// their holders.
TEST(AILifecycle, AnOwnedTemplateOutlivesTheAIObjectsItMade) {
  AITemplate owned("Hut");
  AIWeaponTemplate ownedWeapon(6);
  for (int round = 0; round < 2; ++round) {
    AIObjectAdapter* adapter = owned.createAIObject(0, nullptr);
    ASSERT_NE(adapter, nullptr);
    auto* weapon = new AIWeaponObject(nullptr, ownedWeapon);
    weapon->release();
    adapter->release();
  }
  EXPECT_EQ(owned.getName(), "Hut");
}

}  // namespace
