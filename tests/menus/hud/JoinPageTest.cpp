#include "menus/JoinPage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/input/InputDeviceIds.h"
#include "glyx/Data.h"
#include "menus/GeneralOptionsPage.h"
#include "menus/LevelList.h"
#include "menus/join/ManagedPageFaces.h"
#include "tests/engine/input/InputFixture.h"
#include "tests/glyx/support/RecordingSystem.h"
#include "tests/menus/MenuApplicationStub.h"

namespace orka::ks {
namespace {

using Lines = std::vector<std::string>;

Lines* s_errors = nullptr;
void recordError(int, const std::string&, const std::string&, int, const std::string&, const std::string& message,
                 const std::string&) {
  if (s_errors) s_errors->push_back(message);
}

struct MenuRecorder : IJoinPageMenu {
  int32_t getSessionKind() override { return sessionKind; }
  void setSessionKind(int32_t kind) override { sessionKind = kind; }
  bool isInternet() override { return internet; }
  std::u16string lookupText(const std::string& key) override { return u"<" + std::u16string(key.begin(), key.end()) + u">"; }
  void showErrorText(const std::string& key) override { lines.push_back("error " + key); }
  void showUpdateErrorText(const std::string& key) override { lines.push_back("updateError " + key); }
  void showQuestionText(const std::string& key) override { lines.push_back("question " + key); }
  std::string getStoredMessageText() override { return "SERVER_MESSAGE"; }
  void playMenuInvalid() override { lines.push_back("invalid"); }
  void playMenuMusic(int32_t stream) override { lines.push_back("music " + std::to_string(stream)); }
  void stopMenuMusic() override { lines.push_back("stopMusic"); }
  void returnToMenuLook() override { lines.push_back("menuLook"); }
  void showLoadingLook() override { lines.push_back("loadingLook"); }
  bool isLoadingMusicPlaying() override { return loadingMusic; }
  void playLoadingMusic(const std::string& path) override {
    lines.push_back("loadingMusic " + path);
    loadingMusic = true;
  }
  void stopLoadingMusic() override {
    lines.push_back("stopLoadingMusic");
    loadingMusic = false;
  }
  void continueInternetJoin() override { lines.push_back("continueJoin"); }

  int32_t sessionKind = -1;
  bool internet = false;
  bool loadingMusic = false;
  Lines lines;
};

struct ApplicationRecorder : menus::testing::MenuApplicationStub {
  void restartKestalexe(const std::string& options, const std::string& mod) override {
    restarts.push_back(options + (mod.empty() ? "" : " | " + mod));
  }
  std::string getModPath() override { return "mods/Kestal/"; }
  Lines restarts;
};

struct GameRecorder : IJoinPageApplication {
  void setMenuOnly(bool on) override { menuOnly = on; }
  std::string getReconnectPassword() override { return reconnectPassword; }
  std::string getCurrentLevelPath() override { return levelPath; }
  void checkForPatch() override { ++patchChecks; }
  void refreshLoadCounter(int32_t value) override { loadCounter.push_back(value); }
  bool menuOnly = false;
  std::string levelPath = "Kestal/Levels/Omaha_Beach/";
  std::string reconnectPassword = "1234";
  int patchChecks = 0;
  std::vector<int32_t> loadCounter;
};

struct SoundRecorder : menus::IMenuSound {
  bool setSoundGroupVolume(const std::string& name, float volume) override {
    groups.push_back(name + " " + std::to_string(volume));
    return true;
  }
  void setMasterVolume(float) override {}
  void updateStreams(float) override {}
  Lines groups;
};

class JoinFixture : public tes2::io::test::InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    system.init();
    JoinLoadingLinks links;
    links.menu = &menu;
    links.application = &application;
    links.game = &game;
    links.sound = &sound;
    links.levels = &levels;
    links.markScoreboardShown = [this] { ++scoreboardMarks; };
    page.setLinks(links);
    page.setSystem(&system);
    page.registerData();
    page.registerFunctions();
    s_errors = &errors;
    tes2::setDebugHandler(tes2::DTError, recordError);
  }
  void TearDown() override {
    tes2::setDebugHandler(tes2::DTError, nullptr);
    s_errors = nullptr;
    InputFixture::TearDown();
  }

  bool call(const std::string& path) {
    auto* function = dynamic_cast<glyx::Function*>(system.find(path.c_str()));
    return function && function->call(system);
  }
  void typePassword(const std::string& password) {
    auto* data = dynamic_cast<glyx::Data*>(system.find("Password/NewPassword"));
    ASSERT_NE(data, nullptr);
    menus::setDataString(system, data, password);
  }

  glyx::testing::RecordingSystem system{800, 600};
  MenuRecorder menu;
  ApplicationRecorder application;
  GameRecorder game;
  SoundRecorder sound;
  menus::LevelList levels;
  int scoreboardMarks = 0;
  Lines errors;
  JoinPage page;
};

TEST_F(JoinFixture, AJoinRestartsWithTheServerTheBrowserAndBothPasswords) {
  page.join("10.0.0.5:14567");
  EXPECT_EQ(menu.sessionKind, 2);

  typePassword("p w");
  ASSERT_TRUE(call("Password/JoinPassword"));
  EXPECT_TRUE(page.hasPendingConnection());
  EXPECT_EQ(page.getPassword(), "p w");
  menu.internet = true;
  game.reconnectPassword = "12 34";
  page.join("server.example.net:65535");

  // Quoted, a password keeps its blanks; the restart moves both into the
  // environment, off the command line.
  EXPECT_EQ(application.restarts,
            (Lines{"+joinServer 10.0.0.5:14567 +isInternet 0 +reconnectPassword \"1234\"",
                   "+joinServer server.example.net:65535 +isInternet 1 +password \"p w\" +reconnectPassword \"12 34\""}));
}

// The password the program was started with stands in the prompt's text and
// goes on with the next restart to join, without the prompt.
TEST_F(JoinFixture, AStartUpPasswordIsTheJoinsAndGoesOnWithItsRestart) {
  page.setPassword("s3cret");
  EXPECT_EQ(page.getPassword(), "s3cret");
  EXPECT_FALSE(page.getShowPassword());
  page.join("10.0.0.5:14567");
  EXPECT_EQ(application.restarts,
            (Lines{"+joinServer 10.0.0.5:14567 +isInternet 0 +password \"s3cret\" +reconnectPassword \"1234\""}));
  // The prompt shows what it holds.
  ASSERT_TRUE(call("Password/JoinPassword"));
  EXPECT_EQ(page.getPassword(), "s3cret");
}

TEST_F(JoinFixture, NothingFromTheServerOrThePromptAddsOptionsToTheRestart) {
  page.join("10.0.0.5:14567 +hostServer 1");
  page.join("10.0.0.5");
  page.join("10.0.0.5:65536");
  page.join("10.0.0.5:99999");
  page.join("10.0.0.5\r\x1b[2J:14567");
  EXPECT_TRUE(application.restarts.empty());
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_EQ(errors.back(), "Join: \"10.0.0.5[2J:14567\" is not a server address; not joined")
      << "no control character reaches the log";

  typePassword("a +goToInterface 3");
  call("Password/JoinPassword");
  game.reconnectPassword = "x\"y";
  page.join("10.0.0.5:14567");
  EXPECT_EQ(application.restarts, (Lines{"+joinServer 10.0.0.5:14567 +isInternet 0 +reconnectPassword \"\""}));
}

TEST_F(JoinFixture, WithoutAnApplicationAJoinIsLoggedAsAnError) {
  JoinPage unlinked;
  unlinked.join("10.0.0.5:14567");
  ASSERT_EQ(errors.size(), 1u) << "no menu host in this test";
  EXPECT_NE(errors[0].find("no application"), std::string::npos);
}

TEST_F(JoinFixture, TheThirdPasswordCancelsTheJoin) {
  menu.sessionKind = 2;
  page.setLoadState(JoinPage::c_loadStarting);
  for (int attempt = 1; attempt <= 2; ++attempt) {
    page.setShowPassword(1);
    call("Password/JoinPassword");
    EXPECT_TRUE(page.hasPendingConnection()) << attempt;
    EXPECT_FALSE(page.getShowPassword());
    page.clearPendingConnection();
    EXPECT_EQ(page.getLoadState(), JoinPage::c_loadStarting);
  }
  call("Password/JoinPassword");
  EXPECT_FALSE(page.hasPendingConnection());
  EXPECT_EQ(page.getLoadState(), -1);
  EXPECT_EQ(menu.sessionKind, -1);
  EXPECT_EQ(sound.groups, (Lines{"Default 0.000000"}));
  EXPECT_TRUE(game.menuOnly);
  EXPECT_EQ(menu.lines, (Lines{"menuLook", "stopMusic", "music 1", "stopLoadingMusic"}));
}

TEST_F(JoinFixture, EscapeWhileLoadingGoesBackToTheBrowserOrTheSessionsScreen) {
  ASSERT_TRUE(initDevices(tes2::io::IDFKeyboard));
  struct Case {
    int32_t sessionKind;
    bool internet;
    const char* options;
  };
  const Case cases[] = {{2, false, "+goToInterface 7"}, {2, true, "+goToInterface 6"}, {0, false, "+goToInterface 0"}};
  input.pressKey(tes2::io::IDKey_Escape);
  for (const Case& c : cases) {
    menu.sessionKind = c.sessionKind;
    menu.internet = c.internet;
    application.restarts.clear();
    page.updateLoading(40.0f, 0.1f);
    EXPECT_EQ(application.restarts, (Lines{c.options}));
    EXPECT_FALSE(page.isLoadingStarted());
  }
  input.releaseKey(tes2::io::IDKey_Escape);
  application.restarts.clear();
  page.updateLoading(40.0f, 0.1f);
  EXPECT_TRUE(application.restarts.empty());
  EXPECT_TRUE(page.isLoadingStarted());
  EXPECT_FLOAT_EQ(page.getLoadPercent(), 40.0f);
}

TEST_F(JoinFixture, LoadingPicksTheLevelOfTheCurrentPathThenStartsItsMusic) {
  levels.readLevel("Kestal/Levels/", "Omaha_Beach");
  levels.setBackgroundMusic("Music/Omaha.ogg");
  levels.readLevel("Kestal/Levels/", "Berlin");
  levels.setCurrent(nullptr);
  page.updateLoading(10.0f, 0.1f);
  ASSERT_NE(levels.getCurrent(), nullptr);
  EXPECT_EQ(levels.getCurrent()->folderName, "Omaha_Beach");
  page.updateLoading(20.0f, 0.1f);
  page.updateLoading(30.0f, 0.1f);
  EXPECT_EQ(menu.lines, (Lines{"loadingLook", "music 2", "loadingMusic mods/Kestal/Music/Omaha.ogg", "loadingLook",
                               "music 2", "loadingLook", "music 2"}));

  // The briefing ends the load and its music; no loading frame starts it again.
  menu.lines.clear();
  page.setLoadState(JoinPage::c_loadBriefingFilled);
  page.updateLoading(100.0f, 0.1f);
  EXPECT_EQ(menu.lines, (Lines{"stopLoadingMusic", "loadingLook", "music 2"}));
  EXPECT_FALSE(menu.loadingMusic);
}

// A joined client draws loading frames before its server names the level:
// the last entry stands in until the path is the server's, then gives way.
TEST_F(JoinFixture, TheCurrentLevelFollowsThePathTheServerNamesLate) {
  levels.readLevel("Kestal/Levels/", "Omaha_Beach");
  levels.readLevel("Kestal/Levels/", "Harbour");
  levels.readLevel("Kestal/Levels/", "Harbour_Convoy");
  levels.setCurrent(nullptr);
  game.levelPath = "kestal/levels/guadalCanal/";
  page.updateLoading(0.0f, 0.1f);
  ASSERT_NE(levels.getCurrent(), nullptr);
  EXPECT_EQ(levels.getCurrent()->folderName, "Harbour_Convoy");

  struct Step {
    std::string path;
    std::string current;
  };
  // Matched without regard to case; a path no entry has keeps the current one.
  for (const Step& step : {Step{"kestal/levels/Harbour/", "Harbour"}, Step{"kestal/levels/Harbour/", "Harbour"},
                           Step{"kestal/levels/Nowhere/", "Harbour"}, Step{"KESTAL/LEVELS/OMAHA_BEACH/", "Omaha_Beach"},
                           Step{"", "Omaha_Beach"}}) {
    game.levelPath = step.path;
    page.updateLoading(50.0f, 0.1f);
    ASSERT_NE(levels.getCurrent(), nullptr) << step.path;
    EXPECT_EQ(levels.getCurrent()->folderName, step.current) << step.path;
  }
}

TEST_F(JoinFixture, TheJoinPagesFaceForwardsToThePage) {
  typePassword("secret");
  call("Password/JoinPassword");
  ManagedLoadingPage face(&page);
  IJoinLoadingPage& loading = face;
  loading.setAttemptCount(2);
  loading.setLoadState(JoinPage::c_loadStarting);
  loading.setInfoText(u"press escape");
  loading.setErrorText(u"connecting");
  loading.setShowDefaultLoadingPicture(true);
  loading.setTransitionEffect(2);
  EXPECT_EQ(page.getPasswordAttempts(), 2);
  EXPECT_EQ(page.getLoadState(), JoinPage::c_loadStarting);
  EXPECT_EQ(page.getEscapeText(), u"press escape");
  EXPECT_EQ(page.getLevelNameText(), u"connecting");
  auto* picture = dynamic_cast<glyx::Data*>(system.find("ShowDefaultLoadingPicture"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(menus::getDataString(system, *picture), "true");
  EXPECT_EQ(page.getTransitionEffect(), 2);
  EXPECT_EQ(loading.getPassword(), "secret");

  menus::GeneralOptionsPage general;
  general.setConnection(3);
  ManagedOptionsPage options(&general);
  EXPECT_EQ(static_cast<IJoinOptionsPage&>(options).getConnectionSetting(), 3);
}

TEST_F(JoinFixture, DisconnectReasonsGiveTheirTextAndOnlyTheFirstErrorShows) {
  struct Case {
    int32_t reason;
    const char* shown;
  };
  const Case cases[] = {{1, "error ERROR_DISCONNECT_FROM_SERVER"},
                        {4, "error ERROR_KICKED_FROM_SERVER"},
                        {7, "updateError ERROR_MESSAGE_CORRUPT_DATA"},
                        {12, "question INFO_MESSAGE_MAP_NOT_FOUND_DOWNLOAD_QUESTION"},
                        {13, "error SERVER_MESSAGE"},
                        {99, "error ERROR_DISCONNECT_FROM_SERVER"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    JoinPage fresh(JoinLoadingLinks{&menu, &application, &game, &sound, &levels, {}});
    menu.lines.clear();
    menu.sessionKind = 2;
    fresh.setLoadState(6);
    fresh.reportDisconnect(c.reason);
    // The menu look first, so the question is not hidden again.
    EXPECT_EQ(menu.lines, (Lines{"menuLook", "stopMusic", "music 1", "invalid", c.shown, "stopLoadingMusic"}));
    EXPECT_EQ(fresh.getLoadState(), -1);
    EXPECT_EQ(menu.sessionKind, -1);

    menu.lines.clear();
    fresh.reportDisconnect(1);
    EXPECT_TRUE(menu.lines.empty()) << "a second report";
  }

  menu.lines.clear();
  page.suppressNextConnectionError();
  page.reportDisconnect(1);
  EXPECT_TRUE(menu.lines.empty());
  EXPECT_FALSE(page.isErrorShown());
}

// Every probing frame of a client whose server restarts says it waits: the
// menus cover the game and ask to wait once; a wait that fails still shows
// its disconnect text.
TEST_F(JoinFixture, WaitingForTheServerCoversTheGameOnceAndAFailedWaitStillShowsItsError) {
  menu.lines.clear();
  game.menuOnly = false;
  for (int frame = 0; frame < 3; ++frame) page.showWaitingForServer();
  EXPECT_TRUE(game.menuOnly);
  EXPECT_TRUE(page.isWaitingForServerShown());
  EXPECT_EQ(menu.lines, (Lines{"question INFO_MESSAGE_PLEASE_WAIT"}));
  menu.lines.clear();
  page.reportDisconnect(1);
  ASSERT_GE(menu.lines.size(), 1u);
  EXPECT_NE(std::find(menu.lines.begin(), menu.lines.end(), "error ERROR_DISCONNECT_FROM_SERVER"), menu.lines.end());
}

TEST_F(JoinFixture, TheLoadingScreenTexts) {
  levels.readLevel("Kestal/Levels/", "Omaha_Beach");
  levels.setLoadPicture("../../Kestal/Levels/Omaha_Beach/Menu/load.dds");
  page.setLevelName(u"Omaha_Beach_1944");
  EXPECT_EQ(page.getLevelNameText(), u"Omaha Beach 1944");
  EXPECT_EQ(page.getLoadPicture(), "../../Kestal/Levels/Omaha_Beach/Menu/load.dds");
  EXPECT_EQ(page.getTransitionEffect(), 6);
  EXPECT_EQ(game.loadCounter, (std::vector<int32_t>{0, 1}));

  levels.readLevel("Kestal/Levels/", "Berlin");
  EXPECT_EQ(page.getLoadingText("kestal/levels/omaha_beach/", ""), u"<BRIEFING_LOADING> <OMAHA BEACH>");
  EXPECT_EQ(levels.getCurrent()->folderName, "Omaha_Beach");
  EXPECT_EQ(page.getLoadingText("", "Berlin"), u"<BRIEFING_LOADING> <BERLIN>");
  EXPECT_EQ(page.getLoadingText("Kestal/Levels/Nowhere/", "Nowhere"), u"<BRIEFING_LOADING>");
  EXPECT_EQ(levels.getCurrent()->folderName, "Berlin");

  // The host and join pages' names for the level and escape lines.
  page.setErrorText(u"connecting");
  page.setInfoText(u"press escape");
  auto text = [&](const char* path) {
    auto* data = dynamic_cast<glyx::Data*>(system.find(path));
    return data ? menus::getDataString(system, *data) : std::string("<missing>");
  };
  EXPECT_EQ(text("Load/LevelName"), "connecting");
  EXPECT_EQ(text("Briefing/EscapeToCancel"), "press escape");

  page.setShowLoadingText(true);
  EXPECT_EQ(scoreboardMarks, 1);
  EXPECT_EQ(text("Loading/ShowLoadingText"), "true");
}

TEST_F(JoinFixture, TheMenuFilesFunctions) {
  page.setShowFailedToJoin(3);
  EXPECT_TRUE(call("Join/FailedToJoin"));
  EXPECT_FALSE(page.getShowFailedToJoin());
  EXPECT_EQ(page.getTransitionEffect(), 4);
  EXPECT_TRUE(call("Join/UpdateVersion"));
  EXPECT_EQ(game.patchChecks, 1);

  EXPECT_TRUE(call("ContinueLoading"));  // not joined through the internet browser
  menu.internet = true;
  menu.sessionKind = 2;
  EXPECT_TRUE(call("ContinueLoading"));
  EXPECT_EQ(menu.lines, (Lines{"continueJoin"}));

  EXPECT_TRUE(call("CancelLoading"));
  EXPECT_EQ(menu.sessionKind, -1);
  EXPECT_TRUE(call("Password/CancelPassword"));
}

}  // namespace
}  // namespace orka::ks
