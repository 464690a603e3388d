// Ending things on the application object: the two-step pause toggle through
// its state table, stopping a game, the ordered shutdown and the error box.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppHosts.h"
#include "app/GameDisplay.h"
#include "app/SavedDisplayMode.h"
#include "app/Setup.h"
#include "engine/input/InputSampler.h"
#include "engine/iofile/Win32FileSystem.h"
#include "engine/sound/VoiceManager.h"
#include "engine/world/IGame.h"
#include "platform/window/Window.h"
#include "tests/app/DisplayModesDouble.h"
#include "tests/app/InFolder.h"
#include "tests/app/RecordingWindow.h"
#include "tests/common/StubGame.h"
#include "tests/common/TempDir.h"

namespace orka::ks {
namespace {

namespace world = tes2::world;
namespace pw = orka::platform;

// A game root that keeps its status, answers the server interface when told
// to, and notes the calls that end it.
class SessionGame final : public tes2::test::StubGame {
 public:
  explicit SessionGame(std::vector<std::string>& journal) : m_journal(journal) {}
  uint32_t addRef() override { return 1; }
  uint32_t release() override {
    m_journal.push_back("release");
    return 0;
  }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == world::IID_IGame || (server && iid == world::IID_IGameServer) ? this : nullptr;
  }
  int32_t getGameStatus() override { return status; }
  void setGameStatus(int32_t value) override { status = value; }
  bool stop() override {
    m_journal.push_back("stop");
    return true;
  }
  bool shutdown() override {
    m_journal.push_back("shutdown");
    return true;
  }

  bool server = true;
  int32_t status = world::GSPlaying;

 private:
  std::vector<std::string>& m_journal;
};

class PauseMenu final : public IKsMenu {
 public:
  bool getFullscreenMap() override { return false; }
  void toggleFullscreenMap() override {}
  void toggleDebugMap() override {}
  void setPauseMessageShown(bool shown) override { messageShown = shown; }
  float getVolumePercent() override { return 70.0f; }
  bool messageShown = false;
};

class PauseToggle : public ::testing::Test {
 protected:
  void SetUp() override {
    world::g_game = &game;
    setup.menu = std::make_unique<PauseMenu>();
    tes2::sound::voiceManager().registerSoundGroup("Default");
    tes2::sound::voiceManager().setSoundGroupVolume("Default", 0.5f);
  }
  void TearDown() override { world::g_game = nullptr; }
  PauseMenu& menu() { return static_cast<PauseMenu&>(*setup.menu); }
  float volume() { return *tes2::sound::voiceManager().getSoundGroupVolume("Default"); }
  // What the frame does while a toggle is armed.
  void frameStep() {
    if (setup.pauseTogglePending) setup.toggleGamePause(setup.pauseShowMenu);
  }

  std::vector<std::string> journal;
  SessionGame game{journal};
  ks::Setup setup;
};

TEST_F(PauseToggle, ArmsThenPausesAtTheNextFrameAndResumesToTheSameStatus) {
  setup.toggleGamePause(true);
  EXPECT_TRUE(setup.pauseTogglePending);
  EXPECT_EQ(game.status, world::GSPlaying);
  EXPECT_FLOAT_EQ(volume(), 0.5f);

  frameStep();
  EXPECT_FALSE(setup.pauseTogglePending);
  EXPECT_EQ(game.status, world::GSPaused);
  EXPECT_TRUE(menu().messageShown);
  EXPECT_FLOAT_EQ(volume(), 0.0f);

  setup.toggleGamePause(true);
  frameStep();
  EXPECT_FALSE(setup.pauseTogglePending);
  EXPECT_EQ(game.status, world::GSPlaying);
  EXPECT_FALSE(menu().messageShown);
  EXPECT_FLOAT_EQ(volume(), 0.7f);
}

TEST_F(PauseToggle, PreGameKeepsTheToggleArmedUntilThePhaseEnds) {
  game.status = world::GSPreGame;
  setup.toggleGamePause(true);
  frameStep();
  frameStep();
  EXPECT_TRUE(setup.pauseTogglePending);
  EXPECT_EQ(game.status, world::GSPreGame);
  game.status = world::GSPlaying;
  frameStep();
  EXPECT_EQ(game.status, world::GSPaused);
  EXPECT_EQ(setup.statusBeforePause, world::GSPlaying);
}

TEST_F(PauseToggle, ClientOrEndOfRoundArmsNothing) {
  struct Case {
    const char* name;
    bool server;
    int32_t status;
  };
  for (const Case& c : {Case{"client", false, world::GSPlaying}, Case{"end of round", true, world::GSEndGame}}) {
    SCOPED_TRACE(c.name);
    game.server = c.server;
    game.status = c.status;
    setup.toggleGamePause(true);
    EXPECT_FALSE(setup.pauseTogglePending);
    EXPECT_EQ(game.status, c.status);
  }
  // Armed on a server, the round then ends: the frame leaves it armed.
  game.server = true;
  game.status = world::GSPlaying;
  setup.toggleGamePause(true);
  game.status = world::GSEndGame;
  frameStep();
  EXPECT_TRUE(setup.pauseTogglePending);
  EXPECT_EQ(game.status, world::GSEndGame);
}

TEST_F(PauseToggle, SecondRequestWhileArmedCompletesAtOnceWithItsOwnFlag) {
  setup.toggleGamePause(true);
  setup.toggleGamePause(false);
  EXPECT_FALSE(setup.pauseTogglePending);
  EXPECT_EQ(game.status, world::GSPaused);
  EXPECT_FALSE(menu().messageShown);
}

TEST(StopGame, SecondCallAnswersFalseAndTouchesNothing) {
  std::vector<std::string> journal;
  SessionGame game(journal);
  world::g_game = &game;
  ks::Setup setup;
  setup.gameRunning = true;
  EXPECT_TRUE(setup.stopGame());
  EXPECT_EQ(journal, (std::vector<std::string>{"stop", "shutdown", "release"}));
  EXPECT_EQ(world::g_game, nullptr);
  EXPECT_FALSE(setup.gameRunning);

  SessionGame other(journal);
  world::g_game = &other;
  journal.clear();
  EXPECT_FALSE(setup.stopGame());
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(world::g_game, &other);
  world::g_game = nullptr;
}


class Shutdown : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    setup.session.shutdownStep = [this](int step) { steps.push_back(step); };
    setup.session.displayModes = &modes;
  }
  // A desktop mode read back at start-up, as after a restart.
  void restoreDesktopMode() {
    std::filesystem::create_directories("cache");
    auto* files = new tes2::io::Win32FileSystem();
    platform::DisplayModeRecord mode;
    mode.width = 1024;
    mode.height = 768;
    ASSERT_TRUE(writeSavedDisplayMode(*files, mode));
    restoreSavedDisplayMode(*files, true);
    files->release();
    ASSERT_TRUE(displayModeRestored());
  }

  test::TempDir dir{"shutdown"};
  InFolder here{dir.str()};
  DisplayModesDouble modes;
  std::vector<int> steps;
  ks::Setup setup;
};

TEST_F(Shutdown, MissingPartsAreSkippedAndTheRestRunsInOrder) {
  setup.display.reset();
  EXPECT_TRUE(setup.shutdown(true));
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 6, 9, 10, 13, 14, 15}));
  EXPECT_FALSE(setup.displayActive);
}

TEST_F(Shutdown, EveryPartPresentRunsEveryStep) {
  restoreDesktopMode();
  std::vector<std::string> journal;
  setup.menu = std::make_unique<PauseMenu>();
  setup.window = new RecordingWindow(journal);
  // A sampler as start-up leaves it (the test window never has the focus).
  setup.inputSampler = std::make_unique<tes2::io::InputSampler>(30.0f, 1024);
  setup.display->fullScreen = true;
  EXPECT_TRUE(setup.shutdown(true));
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(setup.menu, nullptr);
  EXPECT_EQ(setup.window, nullptr);
  EXPECT_EQ(setup.inputSampler, nullptr);
  EXPECT_EQ(journal, std::vector<std::string>{"destroy"});
  EXPECT_EQ(modes.stored, std::vector<std::string>{"1024x768 reset"});
}

TEST_F(Shutdown, WithoutRestoringTheDisplayModeStaysEvenInFullScreen) {
  restoreDesktopMode();
  setup.display->fullScreen = true;
  setup.shutdown(false);
  EXPECT_TRUE(modes.stored.empty());
  EXPECT_EQ(std::count(steps.begin(), steps.end(), 12), 0);
}

// A quit that lands in the middle of a load: the running game is stopped and
// released before the shutdown (its objects hold the level's templates), and
// a stop signal ends the process as orderly as a stop after the load.
TEST_F(Shutdown, AQuitDuringALoadStopsTheGameBeforeTheShutdown) {
  struct Case {
    bool signalled;
    int code;
  };
  for (const Case c : {Case{false, 255}, Case{true, 0}}) {
    SCOPED_TRACE(c.signalled);
    std::vector<std::string> journal;
    SessionGame game(journal);
    world::g_game = &game;
    ks::Setup loading;
    loading.window = new RecordingWindow(journal);
    loading.gameRunning = true;
    loading.quitRequested = true;
    if (c.signalled) {
      pw::installQuitSignals();
      ::raise(SIGTERM);
    }
    loading.session.shutdownStep = [&journal](int step) { journal.push_back("step " + std::to_string(step)); };
    int code = -2;
    loading.session.exitProcess = [&code](int value) { code = value; };
    loading.closeAfterLoading();
    EXPECT_EQ(code & 0xff, c.code);
    EXPECT_EQ(world::g_game, nullptr);
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 4),
              (std::vector<std::string>{"stop", "shutdown", "release", "step 1"}));
  }
}

class ErrorBox : public ::testing::Test {
 protected:
  void SetUp() override {
    setup.window = window;
    setup.session.errorBox = [this](const std::string& caption, const std::string& text) {
      journal.push_back("box " + caption + ": " + text);
      return answer;
    };
  }
  void TearDown() override {
    setup.window = nullptr;
    window->release();
  }

  std::vector<std::string> journal;
  RecordingWindow* window = new RecordingWindow(journal);
  platform::MessageBoxAnswer answer = platform::MessageBoxAnswer::Ignore;
  ks::Setup setup;
};

TEST_F(ErrorBox, FullScreenDropsToASmallFramedWindowFirst) {
  setup.display->fullScreen = true;
  for (auto a : {platform::MessageBoxAnswer::Ignore, platform::MessageBoxAnswer::Retry}) {
    journal.clear();
    answer = a;
    setup.showError("broken");
    EXPECT_EQ(journal, (std::vector<std::string>{"destroy", std::string("create Error ") + c_buildText +
                                                                 " 128x128 popup=0 cursor=1",
                                                 "box Kestal Error: broken"}));
  }
}

TEST_F(ErrorBox, WindowedShowsTheBoxAsItIs) {
  setup.display->fullScreen = false;
  setup.showError("broken");
  EXPECT_EQ(journal, std::vector<std::string>{"box Kestal Error: broken"});
}

TEST_F(ErrorBox, NoBoxWhenTheErrorWindowCannotBeMade) {
  setup.window = nullptr;
  window->release();
  window = new RecordingWindow(journal, false);
  setup.window = window;
  setup.display->fullScreen = true;
  setup.showError("broken");
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[1].rfind("create Error ", 0), 0u);
}

TEST_F(ErrorBox, WithoutADisplayTheMessageGoesToStderr) {
  setup.session.errorBox = nullptr;
  setup.displayActive = false;
  testing::internal::CaptureStderr();
  setup.showError("nothing to show it on\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "nothing to show it on\n");
}

TEST_F(ErrorBox, AbortEndsTheProcessWithMinusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  answer = platform::MessageBoxAnswer::Abort;
  EXPECT_EXIT(setup.showError("fatal"), testing::ExitedWithCode(255), "");
}

}  // namespace
}  // namespace orka::ks
