#include "menus/ToolTipPage.h"

#include <gtest/gtest.h>

#include <map>

#include "glyx/StringData.h"
#include "menus/ControlsOptionsPage.h"
#include "tests/glyx/support/RecordingSystem.h"

namespace orka::ks {
namespace {

// Lexicon texts show as "<key>"; the tool-tip key (row 65) is "F1".
class ToolTipFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    system.init();
    ToolTipPageLinks links;
    links.toolTipsOn = [this] { return optionOn; };
    links.inputKeyName = [this](int32_t input) {
      auto found = keys.find(input);
      return found == keys.end() ? std::u16string() : found->second;
    };
    links.countShown = [this] { ++shownCount; };
    links.texts.lookupWide = [](const std::string& key) {
      return u"<" + std::u16string(key.begin(), key.end()) + u">";
    };
    page.setLinks(links);
    page.setSystem(&system);
    page.registerData();
  }

  // What the menu file reads under path.
  std::string data(const std::string& path) {
    glyx::Object* object = system.find(path.c_str());
    auto* data = dynamic_cast<glyx::Data*>(object);
    return data ? menus::getDataString(system, *data) : "<missing " + path + ">";
  }

  glyx::testing::RecordingSystem system{800, 600};
  ToolTipPage page;
  bool optionOn = true;
  int shownCount = 0;
  std::map<int32_t, std::u16string> keys{{ToolTipPage::c_toolTipInput, u"F1"}, {12, u"E"}};
};

ToolTipInfo proximity(int32_t index) { return ToolTipInfo(index, "TOOLTIP_PROX", 10.0f, false, 0, 1, false); }
ToolTipInfo game(int32_t index, bool once = false) {
  return ToolTipInfo(index, "TOOLTIP_GAME", 15.0f, false, 0, 2, once);
}

TEST_F(ToolTipFixture, IsTheProgramsToolTipPageWhileItLives) {
  EXPECT_EQ(toolTipPage(), &page);
  {
    ToolTipPage second;
    EXPECT_EQ(toolTipPage(), &second);
  }
  // The older page is not brought back: the program makes one.
}

TEST(ToolTipPages, NoneIsReachedOnceTheOnlyPageHasGone) {
  { ToolTipPage only; }
  EXPECT_EQ(toolTipPage(), nullptr);
}

TEST_F(ToolTipFixture, AHigherOrEqualPriorityReplacesTheTipOnScreenALowerOneNever) {
  page.showToolTip(proximity(23));
  EXPECT_EQ(page.getToolTipIndex(), 23);
  EXPECT_EQ(data("ToolTip/ShowToolTip"), "true");

  page.showToolTip(game(7));  // priority 2 over 1
  EXPECT_EQ(page.getToolTipIndex(), 7);
  page.showToolTip(proximity(24));  // 1 never over 2
  EXPECT_EQ(page.getToolTipIndex(), 7);
  page.showToolTip(game(8));  // equal replaces
  EXPECT_EQ(page.getToolTipIndex(), 8);
  EXPECT_EQ(data("ToolTip/ToolTipIndex"), "8");
  page.showToolTip(game(8));  // the tip on screen again: nothing
  EXPECT_EQ(shownCount, 3);

  // Once closed, any priority comes up.
  page.hideToolTip(8);
  page.showToolTip(proximity(24));
  EXPECT_EQ(page.getToolTipIndex(), 24);
}

TEST_F(ToolTipFixture, AKnownIndexKeepsWhatItWasFirstGivenAndAOnceOnlyTipShowsOnce) {
  page.showToolTip(game(0, true));
  EXPECT_EQ(data("ToolTip/MaxToolTipTime"), "15.000000000");
  page.hideToolTip(0);
  ToolTipInfo changed(0, "OTHER", 5.0f, true, 0, 2, false);
  page.showToolTip(changed);  // still once-only, already shown
  EXPECT_FALSE(page.isShowing());
  EXPECT_EQ(shownCount, 1);
  EXPECT_EQ(page.getBodyText(), u"<TOOLTIP_GAME>");
}

TEST_F(ToolTipFixture, QueuedTipsComeUpInOrderAndReRegisteringQueuesNothing) {
  for (int32_t index : {0, 30, 1, 30, 0}) page.registerToolTip(game(index, true));
  ASSERT_EQ(page.getPending().size(), 3u);

  std::vector<int32_t> shown;
  // The status step: when nothing shows, the first queued tip comes up.
  while (!page.getPending().empty()) {
    ASSERT_FALSE(page.isShowing());
    ToolTipInfo* next = page.getPending().front();
    page.getPending().pop_front();
    page.showToolTip(*next);
    shown.push_back(page.getToolTipIndex());
    page.hideCurrentToolTip();
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{0, 30, 1}));
  page.registerToolTip(game(30, true));
  EXPECT_TRUE(page.getPending().empty());
}

TEST_F(ToolTipFixture, KeyLinesNameTheirKeyFromZeroAndTakeTheirTextFromOne) {
  page.setKeyName(23, 0, 12);
  page.storeKeyName(23, 2, u"X");
  page.storeKeyName(23, 2, u"Q");  // replaces
  page.showToolTip(ToolTipInfo(23, "TOOLTIP_PICKUP", 10.0f, true, 3, 1, false));

  EXPECT_EQ(data("ToolTip/Key/ToolTipKey0"), "E: ");
  EXPECT_EQ(data("ToolTip/Key/ToolTipKeyText0"), "<TOOLTIP_PICKUP_1>");
  EXPECT_EQ(data("ToolTip/Key/ToolTipKey1"), ": ") << "a key never named";
  EXPECT_EQ(data("ToolTip/Key/ToolTipKeyText1"), "<TOOLTIP_PICKUP_2>");
  EXPECT_EQ(data("ToolTip/Key/ToolTipKey2"), "Q: ");
  EXPECT_EQ(data("ToolTip/Key/ToolTipKey3"), "");
  EXPECT_EQ(data("ToolTip/Key/ToolTipKeyText9"), "");
  EXPECT_EQ(data("ToolTip/ToolTipKeyString"), "<TOOLTIP_PICKUP>");
  EXPECT_EQ(data("ToolTip/ToolTipHeading"), "<TOOLTIP_PICKUP_HEADING>");
  EXPECT_EQ(data("ToolTip/ToolTipFooter"), "F1: <TOOLTIP_CLOSE>");
  EXPECT_EQ(data("ToolTip/SmallToolTip"), "true");
  EXPECT_EQ(data("ToolTip/Text/ShowToolTipText"), "true");
  EXPECT_EQ(data("ToolTip/Text/ToolTipState"), "<TOOLTIP_ON>");
  EXPECT_EQ(data("ToolTip/Text/ToolTipStateChange"), "F1: <TOOLTIP_CLOSE>");

  // A shorter tip empties the lines it does not use.
  page.showToolTip(ToolTipInfo(24, "TOOLTIP_FLAG", 10.0f, false, 0, 1, false));
  EXPECT_EQ(data("ToolTip/Key/ToolTipKey0"), "");
  EXPECT_EQ(data("ToolTip/Key/ToolTipKeyText0"), "");
}

TEST_F(ToolTipFixture, HidingClosesOnlyTheTipOnScreenAndOffersToTurnTipsOff) {
  page.showToolTip(game(7));
  page.hideToolTip(8);
  EXPECT_TRUE(page.isShowing());
  page.hideToolTip(7);
  EXPECT_FALSE(page.isShowing());
  EXPECT_EQ(data("ToolTip/ToolTipTime"), "0.000000000");
  EXPECT_EQ(data("ToolTip/Text/ToolTipStateChange"), "F1: <TOOLTIP_TURN_OFF>");
  EXPECT_EQ(page.getCurrent()->index, 7) << "the current definition stays";
}

TEST_F(ToolTipFixture, WithTheOptionOffNothingShowsOrCloses) {
  page.showToolTip(game(7));
  optionOn = false;
  page.hideToolTip(7);
  EXPECT_TRUE(page.isShowing());
  page.showToolTip(game(8));
  EXPECT_EQ(page.getToolTipIndex(), 7);
  EXPECT_EQ(shownCount, 1);

  // The general options' switch when no option is linked.
  ToolTipPage own;
  own.setToolTipsOn(false);
  own.showToolTip(game(7));
  EXPECT_FALSE(own.isShowing());
}

TEST_F(ToolTipFixture, TheGeneralOptionsSetTheStatusLineAndTheRadioHelp) {
  menus::IToolTipPage& face = page;
  face.setText(u"on", u"F1: off");
  face.setShowRadioToolTip(true);
  EXPECT_EQ(data("ToolTip/Text/ToolTipState"), "on");
  EXPECT_EQ(data("ToolTip/Text/ToolTipStateChange"), "F1: off");
  EXPECT_EQ(data("Radio/ShowRadioToolTip"), "true");
}

TEST(ToolTipKeys, TheControlsPageNamesTheKeysOfTheTipsByInput) {
  menus::ControlsOptionsPage controls;
  controls.setAlternateColumn(false);
  controls.placeBinding(ToolTipPage::c_toolTipInput, u"F1", "Key_F1");
  controls.placeBinding(12, u"E", "Key_E");
  EXPECT_EQ(controls.getInputKeyName(12), u"E");
  EXPECT_EQ(controls.getInputKeyName(13), u"");
  EXPECT_EQ(controls.getInputKeyName(80), u"") << "past the table";
  EXPECT_EQ(controls.getInputKeyName(-1), u"");

  ToolTipPageLinks links;
  links.inputKeyName = [&controls](int32_t input) { return controls.getInputKeyName(input); };
  links.texts.lookupWide = [](const std::string& key) { return std::u16string(key.begin(), key.end()); };
  ToolTipPage page(links);
  page.setKeyName(23, 0, 12);
  page.showToolTip(ToolTipInfo(23, "TOOLTIP_PICKUP", 10.0f, false, 1, 1, false));
  EXPECT_EQ(page.getKeyLineName(0), u"E: ");
  EXPECT_EQ(page.getFooterText(), u"F1: TOOLTIP_CLOSE");
}

TEST(ToolTipTypes, VehicleTypesGiveTheirIndexAndTextKey) {
  struct Case {
    int32_t type;
    int32_t index;
    const char* text;
  };
  const Case cases[] = {{0, 7, "TOOLTIP_HEAVY_TANK"}, {14, 21, "TOOLTIP_LCVP"},  {15, 56, "TOOLTIP_DEFGUN"},
                        {16, 31, "TOOLTIP_BF110"},     {22, 39, "TOOLTIP_AW52"},  {28, 54, "TOOLTIP_GOBLIN"},
                        {29, 45, "TOOLTIP_COMMANDORAFT"}, {37, 53, "TOOLTIP_ROCKETPACK"},
                        {38, -1, "unchanged"},         {-1, -1, "unchanged"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::string text = "unchanged";
    EXPECT_EQ(ToolTipPage::toolTipIndexForType(c.type), c.index);
    ToolTipPage::toolTipTextForType(c.type, text);
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
}  // namespace orka::ks
