// The general options page: its saved file against a golden text (writable
// install, read-only install with the documents copy, decimal-comma locale),
// loading, the player name rules and what its setters hand to the game, the
// HUD and the tool-tip page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "glyx/StringData.h"
#include "glyx/System.h"
#include "menus/GeneralOptionsPage.h"
#include "menus/MenuPage.h"
#include "tests/engine/core/CommaLocale.h"
#include "tests/menus/profile/ProfileWorld.h"

namespace orka::menus::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* c_golden = R"(rem *** Generated ***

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
chat.setChatMessageSize 4
chat.setGameInfoMessageSize 2
chat.setKillMessageSize 3
chat.setOldChatListStyle 0
chat.setOldChatListHistory 8
chat.setIgnoreRadioText 0
chat.setIgnoreRadioAudio 0
chat.setTimeUntilMessageRemoved 5.000000
)";

void type(ProfileWorld& world, const char* path, const std::string& text) {
  auto* data = dynamic_cast<glyx::Data*>(world.system.find(path));
  ASSERT_NE(data, nullptr) << path;
  data->setString(world.system, text.c_str());
}

bool samePath(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

// "Default" current, no profile view: the save goes to "Custom", Default's file stays.
void saveFromDefault(ProfileWorld& world) {
  world.profile().selectProfile("Default");
  ASSERT_EQ(world.profile().profileName, "Default");
  world.profile().showMainProfile = 0;
  world.general().setCrossHairColor(300, -5, 128);
  type(world, "Options/General/PlayerName", "a\"b\\c");
  world.join.address = "10.0.0.5";
  world.join.port = 14567;
  const std::string defaultFile = world.installed("Settings/Profiles/Default/GeneralOptions.con");
  const std::string before = orka::test::readWholeFile(defaultFile);

  EXPECT_TRUE(world.call("Options/General/SaveGeneralOptions"));

  EXPECT_EQ(world.profile().profileName, "Custom");
  EXPECT_EQ(world.read("Settings/GeneralOptions.con"), "rem ** Custom **\nrun Profiles/Custom/GeneralOptions.con\n");
  const std::string saved = world.read("Settings/Profiles/Custom/GeneralOptions.con");
  EXPECT_EQ(saved, c_golden);
  EXPECT_EQ(saved.find('\r'), std::string::npos);
  EXPECT_EQ(orka::test::readWholeFile(defaultFile), before);
  EXPECT_FALSE(fs::exists(SettingsApplication::documentsTree() + "Settings/Profiles/Default/GeneralOptions.con"));
  EXPECT_EQ(world.confirmation, c_confirmSaved);
  EXPECT_EQ(world.join.sets, 1);

  // Loaded back from where it was written: the pointer, then the profile's file.
  ASSERT_EQ(world.application.scripts.size(), 2u);
  EXPECT_TRUE(samePath(world.application.scripts[0], world.written("Settings/GeneralOptions.con")))
      << world.application.scripts[0];
  EXPECT_TRUE(samePath(world.application.scripts[1], world.written("Settings/Profiles/Custom/GeneralOptions.con")))
      << world.application.scripts[1];
  EXPECT_EQ(world.general().playerName, "abc");
}

class SaveGeneralOptions : public ::testing::TestWithParam<bool> {};

TEST_P(SaveGeneralOptions, FromDefaultWritesCustomsFileAsTheGoldenText) {
  ProfileWorld world(GetParam());
  ASSERT_TRUE(world.dir.ok());
  saveFromDefault(world);
  if (GetParam()) {
    // Nothing of the read-only install changed.
    EXPECT_EQ(orka::test::readWholeFile(world.installed("Settings/GeneralOptions.con")),
              SettingsFiles::pointerText(SettingsKind::GeneralOptions, "Custom"));
    EXPECT_EQ(orka::test::readWholeFile(world.installed("Settings/Profiles/Custom/GeneralOptions.con")),
              "rem *** Generated ***\n\ngame.setPlayerName \"Custom Player\"\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Install, SaveGeneralOptions, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("ReadOnly") : std::string("Writable");
                         });

TEST(SaveGeneralOptionsLocale, DecimalCommaLocaleWritesTheSameFile) {
  orka::test::CommaLocale locale;
  if (!locale.active()) GTEST_SKIP() << "no locale with a decimal comma is installed (locale -a)";
  ProfileWorld world;
  ASSERT_TRUE(world.dir.ok());
  saveFromDefault(world);
}

TEST(GeneralOptions, AFileThatDoesNotOpenReportsFourAndWritesNoMore) {
  ProfileWorld world(true);
  ::setenv("HOME", "", 1);  // read-only install and no documents folder
  world.profile().showMainProfile = 0;
  world.call("Options/General/SaveGeneralOptions");
  EXPECT_EQ(world.confirmation, c_confirmFileNotOpened);
  EXPECT_TRUE(world.application.scripts.empty());

  // While the profile view shows, no confirmation is set; a save without one clears it.
  world.confirmation = 7;
  world.profile().showMainProfile = 1;
  world.general().saveOptions();
  EXPECT_EQ(world.confirmation, 7);
  world.general().saveWithoutConfirmation();
  EXPECT_EQ(world.confirmation, 0);
  EXPECT_FALSE(world.general().saving);
}

TEST(GeneralOptions, LoadingTakesThePlayerNameLineBeforeTheFileRuns) {
  ProfileWorld world;
  const std::string file = "Settings/Profiles/Custom/GeneralOptions.con";
  // Which line wins: the first "PlayerName=" line that has a name.
  world.write(file, "rem x\r\nPlayerName=\r\nPlayerName=Sam\"\\\r\ngame.setConnection 3\n");
  EXPECT_TRUE(world.call("Options/General/LoadGeneralOptions"));
  EXPECT_EQ(world.general().playerName, "Sam");
  EXPECT_STREQ(world.general().playerNameData->text(), "Sam");
  ASSERT_FALSE(world.application.commands.empty());
  EXPECT_EQ(world.application.commands.back(), "game.setConnection 3");

  // The file's own name line, run by the console, comes after and normalised.
  world.write(file, "PlayerName=Sam\ngame.setPlayerName \"\"\n");
  world.general().loadGeneralOptions();
  EXPECT_EQ(world.general().playerName, "Soldier");
}

TEST(GeneralOptions, PlayerNamesLoseQuotesBackslashesAndLineBreaks) {
  const OptionsTexts texts = testTexts();
  EXPECT_EQ(GeneralOptionsPage::normalisePlayerName("a\"b\\c\r\nd", texts), "abcd");
  EXPECT_EQ(GeneralOptionsPage::normalisePlayerName("\"\\\r\n", texts), "Soldier");
  EXPECT_EQ(GeneralOptionsPage::normalisePlayerName("", texts), "Soldier");
  EXPECT_EQ(GeneralOptionsPage::normalisePlayerName("  long name with ; and 'quotes' ", texts),
            "  long name with ; and 'quotes' ");
}

TEST(GeneralOptions, TheDefaultAddressStaysOneQuotedWord) {
  ProfileWorld world;
  world.join.address = "1.2.3.4\" 80\ngame.quit \"";
  world.join.port = 80;
  world.general().saveOptions();
  const std::string saved = world.read("Settings/Profiles/Custom/GeneralOptions.con");
  EXPECT_NE(saved.find("game.setDefaultIp \"1.2.3.4_ 80_game.quit _\" 80\n"), std::string::npos) << saved;
}

TEST(GeneralOptions, RestoringDefaultsSavesDefaultsValuesIntoTheCurrentProfile) {
  ProfileWorld world;
  world.write("Settings/Profiles/Default/GeneralOptions.con", "game.setPlayerName \"Def\"\n");
  type(world, "Options/General/PlayerName", "Mine");
  EXPECT_TRUE(world.call("Options/General/DefaultGeneralOptions"));
  EXPECT_EQ(world.read("Settings/GeneralOptions.con"), "rem ** Custom **\nrun Profiles/Custom/GeneralOptions.con\n");
  const std::string saved = world.read("Settings/Profiles/Custom/GeneralOptions.con");
  EXPECT_NE(saved.find("game.setPlayerName \"Def\"\n"), std::string::npos) << saved;
  EXPECT_EQ(orka::test::readWholeFile(world.installed("Settings/Profiles/Default/GeneralOptions.con")),
            "game.setPlayerName \"Def\"\n");
}

TEST(GeneralOptions, SettersReachTheGameTheHudAndTheToolTipPage) {
  ProfileWorld world;
  GeneralOptionsPage& page = world.general();

  // Only a network client is told its connection type.
  world.game.exists = true;
  world.game.network = true;
  page.setConnection(4);
  page.setConnection(1);
  page.setConnection(7);
  EXPECT_EQ(world.game.connectionTypes, (std::vector<int32_t>{5, 2}));
  EXPECT_EQ(page.lineSpeed, 7);
  world.game.server = true;
  page.setConnection(4);
  EXPECT_EQ(world.game.connectionTypes.size(), 2u);
  world.game.exists = false;

  page.setMinimapTransparency(20);
  ASSERT_EQ(world.hud.opacities.size(), 1u);
  EXPECT_FLOAT_EQ(world.hud.opacities[0], 0.8f);
  page.setStaticMinimap(false);
  EXPECT_EQ(world.hud.staticMinimap, std::vector<bool>{false});
  world.menu.hud = nullptr;
  page.setMinimapTransparency(50);
  EXPECT_EQ(page.minimapTransparency, 50);

  page.setCrossHairColor(300, -5, 128);
  EXPECT_EQ(page.crossHairRed, 255.0f);
  EXPECT_EQ(page.crossHairGreen, 0.0f);
  EXPECT_EQ(page.crossHairBlue, 128.0f);

  page.setToolTip(true);
  page.setToolTip(false);
  page.setRadioToolTip(true);
  EXPECT_EQ(world.toolTip.calls, (std::vector<std::string>{"on", "hide", "off", "radio on"}));
  EXPECT_EQ(world.toolTip.texts, std::vector<std::u16string>{u"Tips on|T: turn them off"});
  EXPECT_TRUE(page.savedRadioToolTip);
}

TEST(GeneralOptions, PercentagesFollowTheSessionKind) {
  ProfileWorld world;
  GeneralOptionsPage& page = world.general();
  page.setCampaignPercentageOfBots(50);
  page.setCampaignPercentageOfCpu(40);
  page.setSkirmishPercentageOfBots(70);
  page.setSkirmishPercentageOfCpu(30);
  world.menu.sessionKind = 1;
  EXPECT_FLOAT_EQ(page.getPercentageOfBots(), 0.5f);
  EXPECT_FLOAT_EQ(page.getPercentageOfCpu(), 0.4f);
  world.menu.sessionKind = 0;
  EXPECT_FLOAT_EQ(page.getPercentageOfBots(), 0.7f);
  EXPECT_FLOAT_EQ(page.getPercentageOfCpu(), 0.3f);
}

TEST(GeneralOptions, ARadioColourChangeSavesOnlyWhileAGameExists) {
  ProfileWorld world;
  const std::string file = "Settings/Profiles/Custom/GeneralOptions.con";
  world.general().setRadioToolTipColor(0.25f, 0.5f, 1.0f);
  EXPECT_EQ(world.read(file).find("RadioToolTipColor"), std::string::npos);
  world.game.exists = true;
  world.general().setRadioToolTipColor(0.25f, 0.5f, 1.0f);
  EXPECT_NE(world.read(file).find("game.setRadioToolTipColor 0.250000 0.500000 1.000000\n"), std::string::npos);
  EXPECT_EQ(world.confirmation, 0);
}

TEST(GeneralOptions, ARenameDuringASaveReachesTheGameOnce) {
  ProfileWorld world;
  world.game.exists = true;
  world.menu.sessionKind = 2;
  type(world, "Options/General/PlayerName", "New");
  world.general().saveOptions();
  EXPECT_EQ(world.game.renames, std::vector<std::string>{"New"});
  world.general().saveOptions();
  EXPECT_EQ(world.game.renames.size(), 1u);
}

std::vector<std::string> s_boxes;
void recordBox(const std::string& caption, const std::string& text) { s_boxes.push_back(caption + "|" + text); }

TEST(GeneralOptions, ADataObjectThatCannotBeMadeShowsOneBoxAndTheRestIsRegistered) {
  s_boxes.clear();
  const RegisterErrorSink previousSink = setRegisterErrorSink(recordBox);
  const AllocationFailure previous = setAllocationFailure([](const std::string& name) { return name == "LineSpeed"; });
  glyx::testing::RecordingSystem system;
  system.init();
  GeneralOptionsPage page;
  page.setSystem(&system);
  EXPECT_TRUE(page.registerData());
  EXPECT_TRUE(page.registerFunctions());
  setAllocationFailure(previous);
  setRegisterErrorSink(previousSink);

  EXPECT_EQ(s_boxes, std::vector<std::string>{"Error RegisterData|Failed to register: LineSpeed in Options/General"});
  EXPECT_EQ(system.find("Options/General/LineSpeed"), nullptr);
  for (const char* path : {"Options/General/ToolTip", "Options/General/PlayerName", "Radio/Color/RadioBlue",
                           "CrossHair/CrossHairRed", "Options/General/SaveGeneralOptions"})
    EXPECT_NE(system.find(path), nullptr) << path;
  EXPECT_EQ(system.find("Options/General/PlayerName"), page.playerNameData);
}

}  // namespace
}  // namespace orka::menus::testing
