// The game's text classes in menu files: created by class name, their fields
// travel, and a scroll node of an unknown version fails the read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "glyx/NumberData.h"
#include "glyx/StringData.h"
#include "menus/GameGuiClasses.h"
#include "menus/KsCreditsNode.h"
#include "menus/KsLocaleData.h"
#include "menus/KsSliderNodes.h"
#include "menus/KsStyles.h"
#include "menus/KsTextNode.h"
#include "menus/KsVerticalScrollNodes.h"
#include "tests/menus/MenusTestSupport.h"

namespace orka::glyx::testing {
namespace {

TEST(GameTextMenuFiles, EveryClassIsCreatedByItsName) {
  registerGameGuiClasses();
  for (const char* name :
       {"orka::glyx::KsStyle", "orka::glyx::KsStyle2", "orka::glyx::KsCenterStyle", "orka::glyx::KsOutlineStyle",
        "orka::glyx::KsLeftOutlineStyle", "orka::glyx::KsTextNode", "orka::glyx::KsAddSubEffectNode",
        "orka::glyx::KsAddSubNextEffectNode", "orka::glyx::KsMultiplyColorEffect",
        "orka::glyx::KsMultiplyColorEffect2", "orka::glyx::KsSliderNode", "orka::glyx::KsFixedSliderNode",
        "orka::glyx::KsCreditsNode", "orka::glyx::KsVerticalScrollNode", "orka::glyx::KsVerticalScrollExNode",
        "orka::glyx::KsLocaleData", "orka::glyx::KsLocaleStringData", "orka::glyx::KsLocaleNode"}) {
    Object* object = createByClassName(name);
    ASSERT_NE(object, nullptr) << name;
    EXPECT_STREQ(object->getClassInfo()->getFullName(), name);
    object->deleteObject();
  }
}

// Root -> fixed slider -> credits -> scroll (Ex) -> locale node, saved and loaded.
class GameTextMenuFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system.init();
    auto* slider = new KsFixedSliderNode;
    slider->interval = 0.25f;
    slider->maximum = 4;
    auto* credits = new KsCreditsNode;
    credits->time = 10;
    credits->resetValue = 120;
    // Without them its update, run once after the load, would fail the load.
    credits->value = new FloatData;
    credits->go = new FloatData;
    auto* scroll = new KsVerticalScrollExNode;
    scroll->scrollSpeed = 1234.5f;
    scroll->text = new StringData("credits", nullptr);
    auto* localeNode = new KsLocaleNode;
    auto* locale = new KsLocaleData;
    locale->setName("Locale");
    system.registerObject(locale, "Menus");  // shared by name
    localeNode->localeData = locale;
    auto* text = new KsTextNode;
    auto* strings = new KsLocaleStringData;
    strings->localeData = localeNode->localeData;
    strings->stringId = new StringData("MENU_OK", nullptr);
    text->text = strings;
    text->type = new FloatData;
    slider->setLink(0, credits);
    credits->setLink(0, scroll);
    scroll->setLink(0, localeNode);
    localeNode->setLink(0, text);
    auto* root = new NameNode;
    root->setName("Root");
    *root->getLink(0) = slider;
    system.registerObject(root, "Menus");
    ASSERT_TRUE(system.saveNamedObjects()) << system.logText();
  }
  RecordingSystem system;
};

TEST_F(GameTextMenuFileTest, FieldsTravel) {
  RecordingSystem fresh;
  fresh.init();
  fresh.files = system.files;
  ASSERT_TRUE(fresh.load("Menus/Root")) << fresh.logText();
  auto* slider = dynamic_cast<KsFixedSliderNode*>(fresh.getRoot()->getNext());
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->interval, 0.25f);
  EXPECT_EQ(slider->maximum, 4);
  auto* credits = dynamic_cast<KsCreditsNode*>(slider->getNext());
  ASSERT_NE(credits, nullptr);
  EXPECT_EQ(credits->time, 10);
  EXPECT_EQ(credits->resetValue, 120);
  auto* scroll = dynamic_cast<KsVerticalScrollExNode*>(credits->getNext());
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->scrollSpeed, 1234.5f);
  ASSERT_NE(scroll->text, nullptr);
  auto* localeNode = dynamic_cast<KsLocaleNode*>(scroll->getNext());
  ASSERT_NE(localeNode, nullptr);
  auto* locale = dynamic_cast<KsLocaleData*>(localeNode->localeData);
  EXPECT_EQ(locale, fresh.find("Menus/Locale"));
  ASSERT_NE(locale, nullptr);
  auto* text = dynamic_cast<KsTextNode*>(localeNode->getNext());
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->isDirty());
  auto* strings = dynamic_cast<KsLocaleStringData*>(text->text);
  ASSERT_NE(strings, nullptr);
  EXPECT_EQ(strings->locale(), locale);
  EXPECT_EQ(locale->attachedCount, 1);  // counted once, when read
}

TEST_F(GameTextMenuFileTest, AScrollNodeOfAnotherVersionFailsTheRead) {
  // The version is the last int 1 ahead of the scroll node's inline text.
  ASSERT_EQ(system.files.count("Menus/Root"), 1u);
  std::vector<uint8_t> bytes = system.files["Menus/Root"];
  const std::string text = "credits";
  const uint8_t one[4] = {1, 0, 0, 0};
  auto textAt = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
  ASSERT_NE(textAt, bytes.end());
  auto version = std::find_end(bytes.begin(), textAt, one, one + 4);
  ASSERT_NE(version, textAt);
  *version = 2;
  RecordingSystem fresh;
  fresh.init();
  fresh.files = system.files;
  fresh.files["Menus/Root"] = bytes;
  EXPECT_FALSE(fresh.load("Menus/Root"));
  EXPECT_NE(fresh.logText().find("unknown version 2"), std::string::npos) << fresh.logText();
}

}  // namespace
}  // namespace orka::glyx::testing
