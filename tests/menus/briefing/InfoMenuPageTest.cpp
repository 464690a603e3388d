// The briefing over a recording GUI system, a level record of its own and a
// game double: the settings lines by session and mode, the game type and
// objectives, the loading hand-over, the comment lines and the conversions.
#include "menus/InfoMenuPage.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "glyx/Data.h"
#include "menus/KsMenu.h"
#include "menus/LevelList.h"
#include "menus/MenuPage.h"
#include "tests/glyx/support/RecordingSystem.h"

namespace orka::ks {
namespace {

std::vector<std::string>& errors() {
  static std::vector<std::string> lines;
  return lines;
}

void recordError(int, const std::string&, const std::string&, int, const std::string&, const std::string& message,
                 const std::string&) {
  errors().push_back(message);
}

class BriefingGame final : public IBriefingGame {
 public:
  int32_t getGamePlayMode() override { return mode; }
  bool getServerValues(BriefingServerValues& out) override {
    out = values;
    return server;
  }
  int32_t getServerSettingsGamePlayMode() override { return settingsMode; }
  int32_t mode = InfoMenuPage::c_conquest;
  // The mode a client copies from the server: may differ from the game's.
  int32_t settingsMode = InfoMenuPage::c_conquest;
  bool server = true;
  BriefingServerValues values{0.5f, 1.5f, 5, true};
};

std::string narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

class InfoMenuPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    errors().clear();
    tes2::setDebugHandler(tes2::DTError, recordError);
    ASSERT_TRUE(system.init());
    level.displayName = "BIG HILL";
    level.folderName = "Big_Hill";
    level.multiplayerBriefingObjectives = "Hold_the_Hill";
    level.multiplayerBriefingMapType = "Big_Hill";
    level.objectiveTexts[menus::LevelInfo::Briefing] = "Blow_the_Bridge";
    levels.setCurrent(&level);

    InfoMenuPageLinks links;
    links.game = &game;
    links.sessionKind = [this] { return kind; };
    links.lookupText = [this](const std::string& key) {
      auto found = lexicon.find(key);
      return InfoMenuPage::toWideString(found == lexicon.end() ? key : found->second);
    };
    links.loadingTextShown = [this] { return loadingText; };
    links.getLoadState = [this] { return loadState; };
    links.setLoadState = [this](int32_t state) { loadState = state; };
    links.setTransitionEffect = [this](int32_t effect) { transition = effect; };
    links.skirmishLivesChoice = [this] { return livesChoice; };
    links.setEndOfRoundState = [this](int32_t state) { endOfRound = state; };
    links.applyTeamSkins = [this] { ++skins; };
    links.resumeGame = [this] { ++resumed; };
    links.openSpawnScreen = [this] { ++spawnScreens; };
    links.clearBriefingFlag = [this] { ++briefingCleared; };
    page.setLinks(links);
    page.setSystem(&system);
    ASSERT_TRUE(page.registerData());
    ASSERT_TRUE(page.registerFunctions());
  }
  void TearDown() override { tes2::setDebugHandler(tes2::DTError, nullptr); }

  std::vector<std::string> generalLines() {
    return {narrow(page.getGeneralInfo(0)), narrow(page.getGeneralInfo(1)), narrow(page.getGeneralInfo(2))};
  }
  std::string data(const std::string& path) {
    auto* found = dynamic_cast<glyx::Data*>(system.find(path.c_str()));
    return found ? menus::getDataString(system, *found) : "<none>";
  }

  glyx::testing::RecordingSystem system;
  menus::LevelList levels;
  menus::LevelInfo level;
  BriefingGame game;
  InfoMenuPage page;
  std::map<std::string, std::string> lexicon{{"INFO_MENU_ON", "On"},
                                             {"INFO_MENU_OFF", "Off"},
                                             {"CONQUEST", "Conquest"},
                                             {"CTF", "Capture the flag"},
                                             {"MULTIPLAYER_BRIEFING_CAPTURE_THE_FLAG", "Take their flag home"},
                                             {"BIG HILL", "The Big Hill"}};
  int32_t kind = 3;
  bool loadingText = false;
  int32_t loadState = 0, transition = 0, livesChoice = 2, endOfRound = 0;
  int skins = 0, resumed = 0, spawnScreens = 0, briefingCleared = 0;
};

TEST_F(InfoMenuPageTest, TheSettingsLinesFollowTheSessionAndTheMode) {
  constexpr float c_nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float c_infinity = std::numeric_limits<float>::infinity();
  struct Case {
    int32_t kind, mode, settingsMode;
    float friendlyFire, ticketRatio;
    bool noseCamera;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {3, InfoMenuPage::c_conquest, InfoMenuPage::c_conquest, 0.5f, 1.5f, true, {"50%", "On", "150%"}},
      {3, InfoMenuPage::c_ctf, InfoMenuPage::c_ctf, 0.5f, 1.5f, false, {"50%", "Off", "5"}},
      // The value follows the game's mode (score limit), its form the settings' mode.
      {3, InfoMenuPage::c_ctf, InfoMenuPage::c_conquest, 0.5f, 1.5f, true, {"50%", "On", "5%"}},
      // Values that cannot be whole numbers show 0; huge ones stop at the int range.
      {3, InfoMenuPage::c_conquest, InfoMenuPage::c_conquest, c_nan, c_infinity, true, {"0%", "On", "0%"}},
      {3,
       InfoMenuPage::c_conquest,
       InfoMenuPage::c_conquest,
       -1e30f,
       3e7f,
       true,
       {"-2147483648%", "On", "2147483647%"}},
      // A skirmish shows its lives: the third choice is 10.
      {0, InfoMenuPage::c_conquest, InfoMenuPage::c_conquest, 0.5f, 1.5f, true, {"50%", "On", "10"}},
      // Objective mode leaves the third line as it was.
      {3, InfoMenuPage::c_objectiveMode, InfoMenuPage::c_objectiveMode, 0.5f, 1.5f, true, {"50%", "On", "10"}},
  };
  livesChoice = 3;
  for (const Case& c : cases) {
    kind = c.kind;
    game.mode = c.mode;
    game.settingsMode = c.settingsMode;
    game.values.soldierFriendlyFire = c.friendlyFire;
    game.values.ticketRatio = c.ticketRatio;
    game.values.allowNoseCamera = c.noseCamera;
    page.updateBriefing();
    EXPECT_EQ(generalLines(), c.lines) << c.kind << " " << c.mode << " " << c.settingsMode << " " << c.friendlyFire;
  }
  EXPECT_EQ(data("InfoMenu/InfoMenuGeneralInfo1"), "50%");

  // A client passes the server's values straight on.
  game.settingsMode = InfoMenuPage::c_conquest;
  kind = 2;
  page.setGeneralInfo(c_infinity, c_nan, false);
  EXPECT_EQ(generalLines(), (std::vector<std::string>{"0%", "On", "0%"}));
}

TEST_F(InfoMenuPageTest, AJoinedGameLeavesTheGeneralLinesToTheServer) {
  page.setGeneralInfo(25.0f, 200.0f, false);
  kind = 2;
  page.updateBriefing();
  EXPECT_EQ(generalLines(), (std::vector<std::string>{"25%", "On", "200%"}));
  // The rest of the briefing is still written.
  EXPECT_EQ(narrow(page.getHeading()), "The Big Hill");
  EXPECT_EQ(skins, 1);
  EXPECT_EQ(loadState, 5);
  EXPECT_EQ(transition, 1);
}

TEST_F(InfoMenuPageTest, LevelTextsShowBlanksUnlessTheyAreLexiconKeys) {
  page.updateBriefing();
  EXPECT_EQ(narrow(page.getObjectives()), "Hold the Hill");
  EXPECT_EQ(narrow(page.getGameType()), "Conquest - Big Hill");

  level.localized = true;
  lexicon["Big_Hill"] = "Hill 112";
  page.updateBriefing();
  EXPECT_EQ(narrow(page.getObjectives()), "Hold_the_Hill");  // a key without text shows as itself
  EXPECT_EQ(narrow(page.getGameType()), "Conquest - Hill 112");

  level.localized = false;
  game.mode = InfoMenuPage::c_objectiveMode;
  page.updateBriefing();
  EXPECT_EQ(narrow(page.getObjectives()), "Blow the Bridge");
  EXPECT_EQ(data("InfoMenu/InfoMenuObjectives"), "Blow the Bridge");
}

TEST_F(InfoMenuPageTest, CaptureTheFlagObjectivesComeFromTheLexiconWhateverTheLevelSays) {
  game.mode = InfoMenuPage::c_ctf;
  page.updateBriefing();
  EXPECT_EQ(narrow(page.getObjectives()), "Take their flag home");
  EXPECT_EQ(narrow(page.getGameType()), "Capture the flag");
}

TEST_F(InfoMenuPageTest, AnUnknownModeIsLoggedAndKeepsTheTexts) {
  page.updateBriefing();
  for (int32_t mode : {6, 0}) {
    errors().clear();
    game.mode = mode;
    page.updateBriefing();
    EXPECT_EQ(narrow(page.getGameType()), "Conquest - Big Hill") << mode;
    EXPECT_EQ(narrow(page.getObjectives()), "Hold the Hill") << mode;
    EXPECT_EQ(errors(), mode == 6 ? std::vector<std::string>{"This game type is not supported."}
                                  : std::vector<std::string>{})
        << mode;
  }
}

TEST_F(InfoMenuPageTest, WhileTheLoadingTextShowsOnlyTheLoadingStateMoves) {
  loadingText = true;
  page.updateBriefing();
  EXPECT_EQ(endOfRound, 3);
  EXPECT_EQ(loadState, 6);
  EXPECT_EQ(skins, 0);
  EXPECT_TRUE(page.getHeading().empty());
  EXPECT_TRUE(page.getGeneralInfo(0).empty());

  loadingText = false;
  kind = -1;
  page.updateBriefing();
  EXPECT_EQ(loadState, 6);
}

TEST_F(InfoMenuPageTest, DismissingTheBriefingOpensTheSpawnScreen) {
  kind = 0;
  auto* function = dynamic_cast<glyx::Function*>(system.find("InfoMenu/DeActivateInfoMenu"));
  ASSERT_NE(function, nullptr);
  EXPECT_TRUE(function->call(system));
  EXPECT_EQ(endOfRound, 1);
  EXPECT_EQ(loadState, 3);
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(spawnScreens, 1);
  EXPECT_EQ(briefingCleared, 1);
  EXPECT_FALSE(page.isBriefingShown());
  loadState = 4;
  EXPECT_TRUE(page.isBriefingShown());

  kind = 2;
  page.deactivate();
  EXPECT_EQ(resumed, 1);  // only a skirmish pauses behind the briefing
}

// Without links of their own the end-of-round state and the briefing flag are
// the menu host's, as the program's briefing page is made.
TEST_F(InfoMenuPageTest, WithoutItsLinksTheBriefingWritesTheMenuHostsRoundStateAndFlag) {
  menus::KsMenu host{menus::KsMenuLinks{}};
  host.endOfRoundState = 0;
  host.briefingFlag = true;
  InfoMenuPageLinks links;
  links.game = &game;
  links.menu = &host;
  links.sessionKind = [this] { return kind; };
  links.loadingTextShown = [this] { return loadingText; };
  links.setLoadState = [this](int32_t state) { loadState = state; };
  InfoMenuPage own(links);
  loadingText = true;
  own.updateBriefing();
  EXPECT_EQ(host.endOfRoundState, 3);
  EXPECT_TRUE(host.briefingFlag);
  loadingText = false;
  kind = 2;
  own.deactivate();
  EXPECT_EQ(host.endOfRoundState, 1);
  EXPECT_FALSE(host.briefingFlag);
  EXPECT_EQ(loadState, 3);
}

TEST_F(InfoMenuPageTest, CommentLinesAreTheHostsWelcomeLines) {
  menus::IHostInfoPage& host = page;
  host.setText(0, "Welcome");
  host.setText(9, "Last");
  host.setText(10, "Beyond");
  page.setComment(-1, "Before");
  EXPECT_EQ(host.getWelcomeLine(0), "Welcome");
  EXPECT_EQ(data("InfoMenu/InfoMenuComments1"), "Welcome");
  EXPECT_EQ(data("InfoMenu/InfoMenuComments10"), "Last");
  EXPECT_EQ(host.getWelcomeLine(10), "");
  host.setWelcomeLineCount(2);
  EXPECT_EQ(host.getWelcomeLineCount(), 2);
}

TEST_F(InfoMenuPageTest, NarrowTextsWidenWithCodePage1252) {
  EXPECT_EQ(InfoMenuPage::toWideString("Caf\xE9 \x80"), u"Caf\u00E9 \u20AC");
  EXPECT_EQ(InfoMenuPage::toWideWithBlanks("Big_Hill_\x80"), u"Big Hill \u20AC");
  EXPECT_EQ(InfoMenuPage::toWideString(""), u"");
}

}  // namespace
}  // namespace orka::ks
