// The client's main loop in this process under a virtual X server: a quit
// message runs the end script once, SDL's quit event (the session or window
// manager closing the program) skips it like a closed window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/Setup.h"
#include "platform/window/Window.h"
#include "tests/app/InFolder.h"
#include "tests/app/ModCopy.h"
#include "tests/common/TempDir.h"

namespace orka::ks {
namespace {

// Runs the client on a copy of the mod; quit is called before the third frame.
void runClient(const test::TempDir& dir, const std::function<void()>& quit, bool& skippedEndScript) {
  ASSERT_TRUE(test::copyModWithScripts(dir, "rem nothing to start\n", test::c_markingEndScript));
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  ::setenv("XDG_CONFIG_HOME", dir.at("config").c_str(), 1);
  InFolder here(dir.str());
  Setup setup;
  // A box would wait for a click: reports go to stderr.
  setup.session.errorReportsToStderr = true;
  int frames = 0;
  setup.frameStep = [&] {
    if (++frames == 3) quit();
    return setup.frame();
  };
  setup.run("+game Kestal");
  EXPECT_GE(frames, 3);
  skippedEndScript = setup.quitWithoutEndScript;
}

class MainLoopWindow : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") || !platform::windowSystemAvailable())
      GTEST_SKIP() << "no display can be had: " << platform::windowSystemError();
    ASSERT_TRUE(m_dir.ok());
  }
  test::TempDir m_dir{"app-main-loop"};
};

TEST_F(MainLoopWindow, SdlQuitEventSkipsTheEndScript) {
  bool skipped = false;
  runClient(
      m_dir,
      [] {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
      },
      skipped);
  EXPECT_TRUE(skipped);
  EXPECT_FALSE(std::filesystem::exists(m_dir.at("EndRan.con")));
}

TEST_F(MainLoopWindow, QuitMessageRunsTheEndScriptOnce) {
  bool skipped = true;
  // The end script's error line is the developer's debugger output.
  ::setenv("KESTAL_DEBUG_OUTPUT", "1", 1);
  testing::internal::CaptureStderr();
  runClient(m_dir, [] { platform::postQuitMessage(); }, skipped);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(skipped);
  EXPECT_TRUE(std::filesystem::exists(m_dir.at("EndRan.con")));
  EXPECT_EQ(test::countOf(errors, test::c_endScriptLogLine), 1) << errors;
}

}  // namespace
}  // namespace orka::ks
