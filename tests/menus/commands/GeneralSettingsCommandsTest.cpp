// The general options file's commands, the default address and the two
// cross-hair scales through the console: what each stores in its page, what
// it applies at once, when it is available, and the general page's file read
// back through them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileManager.h"
#include "glyx/StringData.h"
#include "menus/MenuPage.h"
#include "tests/engine/iofile/IoFileTestSupport.h"
#include "tests/menus/commands/SettingsStack.h"

namespace orka::ks::test {
namespace {

class SettingsConsole : public tes2::io::test::FileManagerFolderTest {
 protected:
  void SetUp() override {
    FileManagerFolderTest::SetUp();
    tes2::io::g_fileManager = m_manager;
    make({});
  }
  void TearDown() override {
    stack.reset();
    tes2::io::g_fileManager = nullptr;
    FileManagerFolderTest::TearDown();
  }
  void make(SettingsFrontEndPages pages) {
    stack.reset();
    stack = std::make_unique<SettingsStack>(m_root, pages);
    general = stack->general;
  }

  std::string run(const std::string& line) {
    std::string result;
    stack->console.execute(line, result, tes2::c_fullAccess);
    return result;
  }
  // Every line of text, as a script's lines run; the statements' output.
  std::string runLines(const std::string& text) {
    std::string output;
    stack->console.executeText(text, output, false, false, false, true, true);
    return output;
  }
  std::string shownPlayerName() { return menus::getDataString(stack->system, *general->playerNameData); }

  std::unique_ptr<SettingsStack> stack;
  menus::GeneralOptionsPage* general = nullptr;
};

constexpr const char* c_unknown = "Unknown object or method!";

TEST_F(SettingsConsole, CrossHairScalesReadAndSet) {
  EXPECT_EQ(run("game.crossHairRadius"), "5");
  EXPECT_EQ(run("game.crossHairSize"), "5");
  EXPECT_EQ(run("game.crossHairRadius 2.5"), "");
  EXPECT_EQ(run("game.crossHairRadius"), "2.5");
  EXPECT_EQ(stack->crossHair->radiusScale, 2.5f);
  EXPECT_EQ(stack->crossHair->deviationScale, 5.0f);
  EXPECT_EQ(run("game.crossHairSize 0.125"), "");
  EXPECT_EQ(run("game.crossHairSize"), "0.125");
  EXPECT_EQ(stack->crossHair->radiusScale, 2.5f);
  EXPECT_EQ(run("game.crossHairSize 1 2"), "Properties only takes one argument!");
  EXPECT_EQ(stack->crossHair->deviationScale, 0.125f);
  // Without the in-game pages the two names are unknown; the front end's commands stay.
  stack->inGame.reset();
  EXPECT_EQ(run("game.crossHairRadius"), c_unknown);
  EXPECT_EQ(run("game.crossHairSize 3"), c_unknown);
  EXPECT_EQ(run("game.setConnection 3"), "");
}

TEST_F(SettingsConsole, CrossHairColorIsCutAndLimitedRadioColorIsNot) {
  EXPECT_EQ(run("game.setCrossHairColor 300 -20 12.9"), "");
  EXPECT_EQ(general->crossHairRed, 255.0f);
  EXPECT_EQ(general->crossHairGreen, 0.0f);
  EXPECT_EQ(general->crossHairBlue, 12.0f);
  run("game.setCrossHairColor -0.5 254.9 1e30");
  EXPECT_EQ(general->crossHairRed, 0.0f);
  EXPECT_EQ(general->crossHairGreen, 254.0f);
  EXPECT_EQ(general->crossHairBlue, 255.0f);
  run("game.setCrossHairColor -1e30 128 255");
  EXPECT_EQ(general->crossHairRed, 0.0f);
  EXPECT_EQ(general->crossHairGreen, 128.0f);
  EXPECT_EQ(general->crossHairBlue, 255.0f);

  EXPECT_EQ(run("game.setRadioToolTipColor 300 -20 12.9"), "");
  EXPECT_EQ(general->radioRed, 300.0f);
  EXPECT_EQ(general->radioGreen, -20.0f);
  EXPECT_EQ(general->radioBlue, 12.9f);
  EXPECT_EQ(run("game.setCrossHairColor 1 2"), "Too few arguments, the min no of arguments is 3!");
  EXPECT_EQ(general->crossHairRed, 0.0f);
}

TEST_F(SettingsConsole, RadioColorSavesTheFileOnlyWhileAGameRuns) {
  const std::string file = m_root + "/Settings/Profiles/Custom/GeneralOptions.con";
  run("game.setRadioToolTipColor 0.1 0.2 0.3");
  EXPECT_FALSE(menus::SettingsFiles::readFile(file));
  stack->game.exists = true;
  stack->profiles.confirmation = 7;
  run("game.setRadioToolTipColor 0.5 0.25 1");
  const std::optional<std::string> text = menus::SettingsFiles::readFile(file);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("game.setRadioToolTipColor 0.500000 0.250000 1.000000\n"), std::string::npos) << *text;
  EXPECT_EQ(stack->profiles.confirmation, menus::c_confirmNothing);
  EXPECT_FALSE(general->saving);
}

TEST_F(SettingsConsole, ConnectionReachesTheGameOnlyInAJoinedClient) {
  struct Case {
    bool exists, network, server;
    int value;
    std::vector<int32_t> types;
  };
  const Case cases[] = {
      {true, true, false, 3, {4}},  {true, true, false, 1, {2}}, {true, true, false, 4, {5}},
      {true, true, false, 7, {}},   {true, true, false, 0, {}},  {true, true, true, 3, {}},
      {true, false, false, 3, {}},  {false, true, false, 3, {}},
  };
  for (const Case& c : cases) {
    stack->game.exists = c.exists;
    stack->game.network = c.network;
    stack->game.server = c.server;
    stack->game.connectionTypes.clear();
    EXPECT_EQ(run("game.setConnection " + std::to_string(c.value)), "");
    EXPECT_EQ(general->lineSpeed, c.value);
    EXPECT_EQ(stack->game.connectionTypes, c.types) << c.value << c.exists << c.network << c.server;
  }
}

TEST_F(SettingsConsole, PlayerNameLosesWhatALineCannotCarry) {
  run("game.setPlayerName \"Sam Hill\"");
  EXPECT_EQ(general->playerName, "Sam Hill");
  EXPECT_EQ(shownPlayerName(), "Sam Hill");
  run("game.setPlayerName a\\b");
  EXPECT_EQ(shownPlayerName(), "ab");
  // A text made only of double quotes leaves nothing: the lexicon's default name.
  run("game.setPlayerName \"\"");
  EXPECT_EQ(general->playerName, "Soldier");
  EXPECT_EQ(shownPlayerName(), "Soldier");
  // The console reads four quotes as two empty words.
  general->setPlayerName("x");
  EXPECT_EQ(run("game.setPlayerName \"\"\"\""), "Too many arguments, the max no of arguments is 1!");
  EXPECT_EQ(shownPlayerName(), "x");
  EXPECT_EQ(run("game.setPlayerName"), "Too few arguments, the min no of arguments is 1!");
}

TEST_F(SettingsConsole, MinimapSettingsReachTheHudWhenThereIsOne) {
  run("game.setMinimapTransparency 100");
  EXPECT_EQ(general->minimapTransparency, 100);
  EXPECT_EQ(stack->hud.opacity, 0.0f);
  run("game.setMinimapTransparency 30");
  EXPECT_FLOAT_EQ(stack->hud.opacity, 0.7f);
  run("game.setMinimapTransparency 150");
  EXPECT_FLOAT_EQ(stack->hud.opacity, -0.5f);
  run("game.setStaticMinimap 0");
  EXPECT_FALSE(general->staticMinimap);
  EXPECT_FALSE(stack->hud.staticMinimap);
  EXPECT_EQ(stack->hud.staticMinimapSets, 1);

  stack->menu.hud = nullptr;
  run("game.setStaticMinimap 1");
  run("game.setMinimapTransparency 40");
  EXPECT_TRUE(general->staticMinimap);
  EXPECT_EQ(general->minimapTransparency, 40);
  EXPECT_EQ(stack->hud.staticMinimapSets, 1);
  EXPECT_FLOAT_EQ(stack->hud.opacity, -0.5f);
}

TEST_F(SettingsConsole, ToolTipSwitchesReachTheToolTipPage) {
  run("game.setToolTip 1");
  EXPECT_TRUE(general->toolTip);
  EXPECT_TRUE(stack->toolTip.toolTipsOn);
  EXPECT_EQ(stack->toolTip.firstText, u"TOOLTIP_ON");
  run("game.setToolTip 0");
  EXPECT_FALSE(general->toolTip);
  EXPECT_FALSE(stack->toolTip.toolTipsOn);
  EXPECT_EQ(stack->toolTip.hides, 1);

  run("game.setRadioToolTip 1");
  EXPECT_TRUE(general->radioToolTip);
  EXPECT_TRUE(general->savedRadioToolTip);
  EXPECT_TRUE(stack->toolTip.showRadioToolTip);
  // Only 0 and 1 are flags: anything else leaves the last value read.
  run("game.setRadioToolTip 2");
  EXPECT_TRUE(general->radioToolTip);
}

TEST_F(SettingsConsole, PercentagesAndTheDefaultAddress) {
  runLines(
      "game.setSkirmishPercentageOfBots 11\n"
      "game.setSkirmishPercentageOfCpu 22\n"
      "game.setCampaignPercentageOfBots 33\n"
      "game.setCampaignPercentageOfCpu 44\n"
      "game.setDefaultIp \"10.1.2.3\" 15000\n");
  EXPECT_EQ(general->skirmishPercentageOfBots, 11);
  EXPECT_EQ(general->skirmishPercentageOfCpu, 22);
  EXPECT_EQ(general->campaignPercentageOfBots, 33);
  EXPECT_EQ(general->campaignPercentageOfCpu, 44);
  EXPECT_EQ(stack->internet->getDefaultAddress(), "10.1.2.3");
  EXPECT_EQ(stack->internet->getAddPort(), 15000);
  auto* shown = dynamic_cast<glyx::Data*>(stack->system.find("Join/AddServer/IP1"));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(menus::getDataString(stack->system, *shown), "10.1.2.3");
  EXPECT_EQ(run("game.setDefaultIp 10.1.2.3"), "Too few arguments, the min no of arguments is 2!");
}

TEST_F(SettingsConsole, EachCommandNeedsItsOwnPage) {
  SettingsFrontEndPages noInternet;
  noInternet.withInternet = false;
  make(noInternet);
  EXPECT_EQ(run("game.setDefaultIp \"10.1.2.3\" 15000"), c_unknown);
  EXPECT_EQ(run("game.setConnection 3"), "");
  EXPECT_EQ(general->lineSpeed, 3);

  SettingsFrontEndPages noGeneral;
  noGeneral.withGeneral = false;
  make(noGeneral);
  for (const char* line : {"game.setPlayerName x", "game.setConnection 3", "game.setToolTip 1",
                           "game.setRadioToolTip 1", "game.setCrossHairColor 1 2 3", "game.setStaticMinimap 1",
                           "game.setMinimapTransparency 3", "game.setRadioToolTipColor 1 2 3",
                           "game.setSkirmishPercentageOfBots 1", "game.setSkirmishPercentageOfCpu 1",
                           "game.setCampaignPercentageOfBots 1", "game.setCampaignPercentageOfCpu 1"})
    EXPECT_EQ(run(line), c_unknown) << line;
  EXPECT_EQ(run("game.setDefaultIp \"10.1.2.3\" 15000"), "");

  stack->frontEnd.reset();
  EXPECT_EQ(run("game.setDefaultIp \"10.1.2.3\" 15000"), c_unknown);
}

// The file the general page writes (the golden text of its own tests without
// the chat settings' lines, which the game layer's commands read).
constexpr const char* c_generalOptionsFile = R"(rem *** Generated ***

game.setPlayerName "abc"
game.setConnection 2
game.setToolTip 0
game.setRadioToolTip 0
game.setCrossHairColor 255.000000 0.000000 128.000000
game.setStaticMinimap 1
game.setMinimapTransparency 20
game.setSkirmishPercentageOfBots 100
game.setSkirmishPercentageOfCpu 20
game.setCampaignPercentageOfBots 100
game.setCampaignPercentageOfCpu 20
game.setDefaultIp "10.0.0.5" 14567
game.setRadioToolTipColor 0.700000 0.700000 0.700000
)";

// Every value the general page saves, and the internet page's address.
struct GeneralValues {
  std::string playerName;
  int lineSpeed;
  bool toolTip, radioToolTip;
  float crossHair[3];
  bool staticMinimap;
  int transparency;
  int percentages[4];
  std::string address;
  int port;
  float radio[3];

  static GeneralValues of(SettingsStack& stack) {
    const menus::GeneralOptionsPage& g = *stack.general;
    return {menus::getDataString(stack.system, *g.playerNameData),
            g.lineSpeed,
            g.toolTip,
            g.radioToolTip,
            {g.crossHairRed, g.crossHairGreen, g.crossHairBlue},
            g.staticMinimap,
            g.minimapTransparency,
            {g.skirmishPercentageOfBots, g.skirmishPercentageOfCpu, g.campaignPercentageOfBots,
             g.campaignPercentageOfCpu},
            stack.internet->getDefaultAddress(),
            stack.internet->getAddPort(),
            {g.radioRed, g.radioGreen, g.radioBlue}};
  }
  void expectEqual(const GeneralValues& o) const {
    EXPECT_EQ(playerName, o.playerName);
    EXPECT_EQ(lineSpeed, o.lineSpeed);
    EXPECT_EQ(toolTip, o.toolTip);
    EXPECT_EQ(radioToolTip, o.radioToolTip);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(crossHair[i], o.crossHair[i]) << i;
    EXPECT_EQ(staticMinimap, o.staticMinimap);
    EXPECT_EQ(transparency, o.transparency);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(percentages[i], o.percentages[i]) << i;
    EXPECT_EQ(address, o.address);
    EXPECT_EQ(port, o.port);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(radio[i], o.radio[i]) << i;
  }
};

TEST_F(SettingsConsole, TheGeneralFileRunBackSetsEveryValue) {
  // Start from values the file does not hold.
  general->setPlayerName("old");
  general->lineSpeed = 4;
  general->toolTip = true;
  general->radioToolTip = true;
  general->setCrossHairColor(1, 2, 3);
  general->staticMinimap = false;
  general->minimapTransparency = 90;
  general->setSkirmishPercentageOfBots(1);
  general->setSkirmishPercentageOfCpu(2);
  general->setCampaignPercentageOfBots(3);
  general->setCampaignPercentageOfCpu(4);
  general->setRadioToolTipColor(0.1f, 0.2f, 0.3f);
  stack->internet->setDefaultIp("1.1.1.1", 1);

  EXPECT_EQ(runLines(c_generalOptionsFile), "");
  GeneralValues expected{"abc", 2, false, false, {255, 0, 128}, true, 20, {100, 20, 100, 20}, "10.0.0.5", 14567,
                         {0.7f, 0.7f, 0.7f}};
  expected.expectEqual(GeneralValues::of(*stack));
  EXPECT_FALSE(general->savedRadioToolTip);
  EXPECT_FLOAT_EQ(stack->hud.opacity, 0.8f);
}

TEST_F(SettingsConsole, WhatThePageSavesReadsBackWhole) {
  general->setPlayerName("Sam Hill");
  general->lineSpeed = 3;
  general->toolTip = true;
  general->radioToolTip = true;
  general->setCrossHairColor(12, 250, 0);
  general->staticMinimap = false;
  general->minimapTransparency = 55;
  general->setSkirmishPercentageOfBots(75);
  general->setSkirmishPercentageOfCpu(15);
  general->setCampaignPercentageOfBots(50);
  general->setCampaignPercentageOfCpu(90);
  general->setRadioToolTipColor(0.25f, 0.5f, 1.5f);
  stack->internet->setDefaultIp("192.168.7.9", 14600);
  const GeneralValues saved = GeneralValues::of(*stack);

  general->saveOptions();
  ASSERT_EQ(stack->profiles.confirmation, menus::c_confirmSaved);
  const std::optional<std::string> text =
      menus::SettingsFiles::readFile(m_root + "/Settings/Profiles/Custom/GeneralOptions.con");
  ASSERT_TRUE(text);

  make({});
  EXPECT_EQ(runLines(*text), "");
  saved.expectEqual(GeneralValues::of(*stack));
}

}  // namespace
}  // namespace orka::ks::test
