// The game's objectives reach the strategic areas through the game's face,
// which the AI installs while it lives: on an AI level each objective of a
// related template adds its share to the area, and its end takes one away.
#include <gtest/gtest.h>

#include "ai/bot/console/AILifecycle.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "game/objects/ObjectiveServices.h"
#include "tests/ai/bot/AIMainDoubles.h"

using namespace orka::ks::ai;
namespace ks = orka::ks;

namespace {

TEST(StrategicAreaObjectives, InstalledWhileTheAILivesAndCountingEachObjective) {
  // Earlier tests may have shut the AI down; AI.reset starts it as the program does.
  resetAI();
  ASSERT_NE(ks::g_strategicAreaManager.get(), nullptr) << "a started AI installs the areas' face";
  StrategicAreaManager& areas = getStrategicAreaManager();
  ASSERT_TRUE(areas.createArea("Bridge", {0, 0}, {10, 10}, 1.0f));
  areas.setAreaObjectiveRelation("flagTemplate", 2.5f, "Bridge");
  areas.setAreaObjectiveRelation("flagTemplate", 9.0f, "Bridge");  // the first relation stays
  areas.setAreaObjectiveRelation("lost", 1.0f, "NoSuchArea");

  ks::IStrategicAreaManager* face = ks::g_strategicAreaManager.get();
  face->registerObject("flagTemplate");
  face->registerObject("flagTemplate");
  face->registerObject("lost");
  face->registerObject("unrelated");
  StrategicArea* bridge = areas.getAreaByName("Bridge");
  EXPECT_FLOAT_EQ(bridge->objectiveWeight, 5.0f);
  face->unregisterObject("flagTemplate");
  EXPECT_FLOAT_EQ(bridge->objectiveWeight, 2.5f);
  EXPECT_EQ(bridge->getSide(), 0) << "registration changes no side";

  killAI();
  EXPECT_EQ(ks::g_strategicAreaManager.get(), nullptr) << "objectives outliving the AI reach nothing";
  EXPECT_EQ(areas.getAreaCount(), 0u);
  resetAI();
  EXPECT_NE(ks::g_strategicAreaManager.get(), nullptr);
}

}  // namespace
