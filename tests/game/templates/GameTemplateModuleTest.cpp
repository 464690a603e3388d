#include <string>

#include <gtest/gtest.h>

#include "engine/io/OldConsole.h"
#include "game/templates/GameTemplateKinds.h"
#include "game/templates/GameTemplateModule.h"

namespace orka::ks {
namespace {

std::string constant(const char* name) {
  std::string value, error;
  if (!tes2::io::getMainConsole()->substitute(name, value, error)) return "undefined";
  return value;
}

TEST(GameTemplateModule, InitDefinesTheConstantsAndKeepsOnesAlreadyDefined) {
  ASSERT_TRUE(tes2::io::defineConsoleConstant("c_CGLadders", "99"));
  tes2::IModule* module = createGameTemplateModule();
  EXPECT_TRUE(module->init());
  EXPECT_EQ(constant("c_SstKilled"), "21");
  EXPECT_EQ(constant("c_AsmPlayOnce"), "0");
  EXPECT_EQ(constant("c_AsmFaceState"), "0");
  EXPECT_EQ(constant("c_SeatIsOutside"), "8");
  EXPECT_EQ(constant("c_True"), "1");
  EXPECT_EQ(constant("c_CGLadders"), "99");
  EXPECT_EQ(tes2::io::getNetworkConsole()->listConstants("c_SstKilled"),
            tes2::io::getMainConsole()->listConstants("c_SstKilled"));
  for (const auto& [name, value] : gameConsoleConstants()) {
    EXPECT_TRUE(std::string(name).starts_with("c_")) << name;
    if (std::string(name).starts_with("c_Sst")) {
      EXPECT_NE(value, 20) << name;
      EXPECT_NE(value, 5) << name;
    }
  }
  EXPECT_TRUE(module->shutdown());
  module->release();
}

TEST(GameTemplateModule, KindsKeepTheirScriptNamesAndFamilies) {
  const GameTemplateKind* timer = findGameTemplateKind(CLSID_TimerObjectiveTemplate);
  ASSERT_NE(timer, nullptr);
  EXPECT_STREQ(timer->typeName, "TimerObjectiveTemplate");
  EXPECT_STREQ(timer->classIdString, "orka.tes2.world.ObjectTemplate.TimerCompositeObjective");
  EXPECT_TRUE(kindAnswersFamily(*timer, c_objectiveFamily));
  EXPECT_FALSE(kindAnswersFamily(*timer, 38001));

  const GameTemplateKind* hand = findGameTemplateKind(CLSID_HandFireArmsTemplate);
  ASSERT_NE(hand, nullptr);
  for (uint32_t family : {38039u, 38036u, 38044u, 38001u, 38014u, 37999u}) EXPECT_TRUE(kindAnswersFamily(*hand, family));
  const GameTemplateKind* depot = findGameTemplateKind(CLSID_SupplyDepotTemplate);
  ASSERT_NE(depot, nullptr);
  EXPECT_FALSE(kindAnswersFamily(*depot, 38001));
  EXPECT_EQ(gameTemplateKinds().size(), 23u);
}

}  // namespace
}  // namespace orka::ks
