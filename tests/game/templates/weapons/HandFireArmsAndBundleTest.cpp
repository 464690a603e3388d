#include <string>

#include <gtest/gtest.h>

#include "game/templates/FireArmsBundleTemplate.h"
#include "game/templates/FireArmsTemplate.h"
#include "game/templates/HandFireArmsTemplate.h"
#include "tests/game/templates/weapons/TemplateScriptWorld.h"

namespace orka::ks::test {
namespace {

using HandFireArmsTest = TemplateScriptWorld;
using FireArmsBundleTest = TemplateScriptWorld;

// The text after the fire arms lines (which end with the velocity line here).
std::string afterVelocity(const std::string& script) {
  const std::string velocity = "ObjectTemplate.velocity 200\n";
  const size_t at = script.find(velocity);
  return at == std::string::npos ? "no velocity line in " + script : script.substr(at + velocity.size());
}

TEST_F(HandFireArmsTest, FreshTemplateWritesTheDeviationLinesOnly) {
  ASSERT_EQ(run("ObjectTemplate.create HandFireArms rifle\n"), "rifle");
  auto* rifle = find<HandFireArmsTemplate>("rifle");
  ASSERT_NE(rifle, nullptr);
  EXPECT_EQ(rifle->getClassId(), CLSID_HandFireArmsTemplate);
  EXPECT_EQ(rifle->getFlags() & 0x2, 0x2u);
  for (uint32_t family : {38039u, 38036u, 38044u, 38001u, 38014u, 37999u})
    EXPECT_EQ(rifle->queryTemplateInterface(family), rifle) << family;
  EXPECT_EQ(rifle->queryTemplateInterface(CLSID_ItemTemplate), nullptr);

  // delayToUse starts at 0.5 here, so the fire arms lines carry it.
  EXPECT_EQ(afterVelocity(script("rifle")),
            "ObjectTemplate.delayToUse 0.5\n"
            "ObjectTemplate.setTurnDev 0 0 0 0\n"
            "ObjectTemplate.setSpeedDev 0 0 0 0\n"
            "ObjectTemplate.setMiscDev 0 0 0\n"
            "ObjectTemplate.setDevMod 1 1 1\n");
}

TEST_F(HandFireArmsTest, DeviationKeepsTheMaximumLastAndWritesItFirst) {
  run("ObjectTemplate.create HandFireArms pistol\n"
      "ObjectTemplate.setTurnDev 4 1 2 3\n"
      "ObjectTemplate.setSpeedDev 8 5 6 7\n"
      "ObjectTemplate.setMiscDev 0.75 0.25 0.5\n"
      "ObjectTemplate.setDevMod 1 0.5 0.25\n"
      "ObjectTemplate.itemIndex 2\nObjectTemplate.itemType 11\nObjectTemplate.cantSelectWhenNoAmmo 1\n"
      // The fire arms family reaches a hand fire arm too.
      "ObjectTemplate.magSize 7\n");
  auto* pistol = find<HandFireArmsTemplate>("pistol");
  ASSERT_NE(pistol, nullptr);
  EXPECT_EQ(pistol->turnDeviation, (std::array<float, 4>{1, 2, 3, 4}));
  EXPECT_EQ(pistol->speedDeviation, (std::array<float, 4>{5, 6, 7, 8}));
  EXPECT_EQ(pistol->miscDeviation, (std::array<float, 3>{0.25f, 0.5f, 0.75f}));
  EXPECT_TRUE(pistol->cantSelectWhenNoAmmo);
  EXPECT_EQ(pistol->magSize, 7);

  auto* item = static_cast<IItemTemplate*>(pistol->queryInterface(IID_IItemTemplate));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getItemIndex(), 2);
  EXPECT_EQ(item->getItemType(), 11);
  EXPECT_EQ(run("ObjectTemplate.itemType\n"), "11");

  const std::string text = script("pistol");
  EXPECT_EQ(afterVelocity(text),
            "ObjectTemplate.delayToUse 0.5\n"
            "ObjectTemplate.itemType 11\n"
            "ObjectTemplate.itemIndex 2\n"
            "ObjectTemplate.setTurnDev 4 1 2 3\n"
            "ObjectTemplate.setSpeedDev 8 5 6 7\n"
            "ObjectTemplate.setMiscDev 0.75 0.25 0.5\n"
            "ObjectTemplate.setDevMod 1 0.5 0.25\n");

  endWorld();
  startWorld();
  ASSERT_EQ(run(text), "pistol");
  EXPECT_EQ(script("pistol"), text);
  EXPECT_EQ(find<HandFireArmsTemplate>("pistol")->turnDeviation, (std::array<float, 4>{1, 2, 3, 4}));
}

TEST_F(HandFireArmsTest, ItemCommandsStayOffOtherFireArms) {
  run("ObjectTemplate.create FireArms cannon\n");
  EXPECT_EQ(run("ObjectTemplate.setTurnDev 4 1 2 3\n"), "Unknown object or method!");
  EXPECT_EQ(run("ObjectTemplate.itemIndex 3\n"), "Unknown object or method!");
  EXPECT_EQ(run("ObjectTemplate.setMiscDev 1 2\n"), "Unknown object or method!");
  run("ObjectTemplate.create HandFireArms knife\n");
  EXPECT_EQ(run("ObjectTemplate.setMiscDev 1 2\n"), "Too few arguments, the min no of arguments is 3!");
  EXPECT_EQ(find<HandFireArmsTemplate>("knife")->miscDeviation, (std::array<float, 3>{}));
}

TEST_F(FireArmsBundleTest, FreshBundleWritesNoneOfItsLines) {
  ASSERT_EQ(run("ObjectTemplate.create FireArmsBundle twin\n"), "twin");
  auto* twin = find<FireArmsBundleTemplate>("twin");
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->getClassId(), CLSID_FireArmsBundleTemplate);
  EXPECT_EQ(twin->queryTemplateInterface(CLSID_FireArmsTemplate), nullptr);
  const std::string text = script("twin");
  for (const char* command : {"numOfMag", "inputFire", "inputReload", "reloadTime", "roundOfFire", "fireAllAtOnce"})
    EXPECT_EQ(text.find(command), std::string::npos) << command;
  EXPECT_EQ(run("ObjectTemplate.inputReload\n"), "9");
  EXPECT_EQ(run("ObjectTemplate.numOfMag\n"), "3");
}

TEST_F(FireArmsBundleTest, ChangedBundleWritesInItsOrderAndReplays) {
  run("ObjectTemplate.create FireArmsBundle twin\n"
      "ObjectTemplate.fireAllAtOnce 1\nObjectTemplate.roundOfFire 4\nObjectTemplate.reloadTime 3\n"
      "ObjectTemplate.inputReload 24\nObjectTemplate.inputFire 23\nObjectTemplate.numOfMag 5\n");
  EXPECT_EQ(run("ObjectTemplate.numOfMag\n"), "5");
  const std::string text = script("twin");
  const std::string lines =
      "ObjectTemplate.numOfMag 5\n"
      "ObjectTemplate.inputFire c_PIAltFire\n"
      "ObjectTemplate.inputReload c_PIReload\n"
      "ObjectTemplate.reloadTime 3\n"
      "ObjectTemplate.roundOfFire 4\n"
      "ObjectTemplate.fireAllAtOnce 1\n";
  ASSERT_GE(text.size(), lines.size());
  EXPECT_EQ(text.substr(text.size() - lines.size()), lines);

  endWorld();
  startWorld();
  ASSERT_EQ(run(text), "twin");
  EXPECT_EQ(script("twin"), text);
  EXPECT_EQ(find<FireArmsBundleTemplate>("twin")->inputReload, 24);
}

TEST_F(FireArmsBundleTest, SharedNamesReachTheActiveTemplatesFamily) {
  run("ObjectTemplate.create FireArms gun\nObjectTemplate.create FireArmsBundle pair\n"
      "ObjectTemplate.reloadTime 4\nObjectTemplate.numOfMag 6\n");
  EXPECT_FLOAT_EQ(find<FireArmsBundleTemplate>("pair")->reloadTime, 4.0f);
  EXPECT_FLOAT_EQ(find<FireArmsTemplate>("gun")->reloadTime, 1.0f);
  EXPECT_EQ(find<FireArmsTemplate>("gun")->numOfMag, 3);
  EXPECT_EQ(run("ObjectTemplate.velocity 9\n"), "Unknown object or method!");

  tes2::world::g_objectTemplateManager->setActiveTemplate(find("gun"));
  run("ObjectTemplate.reloadTime 2\n");
  EXPECT_FLOAT_EQ(find<FireArmsTemplate>("gun")->reloadTime, 2.0f);
  EXPECT_FLOAT_EQ(find<FireArmsBundleTemplate>("pair")->reloadTime, 4.0f);
}

TEST_F(FireArmsBundleTest, MagazineCountsBeyondAFloatsPrecisionStillReadAndReplay) {
  run("ObjectTemplate.create FireArmsBundle big\nObjectTemplate.numOfMag 2147483647\n");
  // As a float the count is 2^31, one beyond the int range.
  EXPECT_EQ(run("ObjectTemplate.numOfMag\n"), "2147483647");
  run("ObjectTemplate.numOfMag 12345678\n");
  const std::string text = script("big");
  EXPECT_NE(text.find("ObjectTemplate.numOfMag 12345678\n"), std::string::npos) << text;
  endWorld();
  startWorld();
  run(text);
  EXPECT_EQ(find<FireArmsBundleTemplate>("big")->getNumOfMag(), 12345678);
}

}  // namespace
}  // namespace orka::ks::test
