// Start-up of a dedicated server in a temporary game folder: in process for
// the state it leaves, and as the program for its exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "app/CrashGuard.h"
#include "app/ExitStatus.h"
#include "app/GameDisplay.h"
#include "app/SavedDisplayMode.h"
#include "app/ServerMenu.h"
#include "app/Setup.h"
#include "engine/core/ClassManager.h"
#include "engine/core/Debug.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend_dx8/NullDeviceRenderer.h"
#include "matchmaking/MatchmakingManager.h"
#include "game/templates/ProjectileServices.h"
#include "menus/HostPage.h"
#include "platform/sys/ProcessInfo.h"
#include "tests/app/InFolder.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {
namespace {

std::string hostLogPath() {
  std::string host;
  platform::computerName(host);
  return "mods/Kestal/Logs/KsLog_" + host + ".log";
}

std::string today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d", &local);
  return text;
}

const char* const c_header = "Version v1.45 Kestal (Ver:54176/17/07/2003, 3:09p)";

TEST(DedicatedStartup, InitLeavesAHeadlessServerAndWritesTheLogHeader) {
  orka::test::TempDir dir("app-init");
  ASSERT_TRUE(dir.ok());
  dir.write("mods/Kestal/init.con", "rem the mod's start script\n");
  dir.write("cache/orgDisplayMode.dat", std::string(148, '\0'));
  InFolder here(dir.str());

  ks::Setup setup;
  setup.dedicated = true;
  ASSERT_TRUE(setup.init());
  EXPECT_FLOAT_EQ(setup.lockFps, 60.0f);
  EXPECT_FALSE(setup.useMenu);
  EXPECT_FALSE(setup.displayActive);
  EXPECT_TRUE(setup.quitWithoutEndScript);
  // The templates know: a server's projectiles make no start effects.
  EXPECT_TRUE(g_serverDedicated);
  EXPECT_NE(dynamic_cast<tes2::NullDeviceRenderer*>(tes2::gRenderer), nullptr);
  // The menu host of a server: the host page reporting through the process's
  // one matchmaking manager; nothing shown, and the game's menu hooks stay off.
  auto* menu = dynamic_cast<ServerMenu*>(setup.menu.get());
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->hasPages());
  EXPECT_NE(menu->host().getPages().host, nullptr);
  EXPECT_EQ(menu->host().getPages().internetJoin, nullptr);
  EXPECT_EQ(menu->host().getFrontEndManager()->getGeneralOptionsPage(), nullptr);
  EXPECT_NE(menu->host().getMatchmaking(), nullptr);
  EXPECT_NE(matchmaking::g_matchmakingManager, nullptr);
  EXPECT_EQ(setup.menuHost, nullptr);
  EXPECT_EQ(setup.settingsPages, nullptr);
  tes2::ClassId plain = 0;
  ASSERT_TRUE(tes2::g_classManager->getDefaultClass(50040, plain));
  EXPECT_EQ(plain, 50061u);
  // Windowed: the saved mode is only deleted.
  EXPECT_FALSE(displayModeRestored());
  EXPECT_FALSE(std::filesystem::exists("cache/orgDisplayMode.dat"));

  std::string log = orka::test::readWholeFile(hostLogPath());
  EXPECT_NE(log.find(c_header), std::string::npos) << log;
  EXPECT_NE(log.find("Log created " + today()), std::string::npos) << log;
  EXPECT_NE(log.find("Running on "), std::string::npos) << log;
  setup.shutdown(1);
  EXPECT_EQ(setup.menu, nullptr);
  EXPECT_EQ(matchmaking::g_matchmakingManager, nullptr);
  setDedicatedTemplates(false);
}

int runProgram(const std::string& folder, const std::string& arguments) {
  std::string command = "cd '" + folder + "' && '" + ORKA_KESTAL_PATH + "' " + arguments + " >out.txt 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A dedicated server runs until it is told to stop.
TEST(ProgramExit, OrderlyRunEndsWithZero) {
  orka::test::TempDir dir("app-run");
  ASSERT_TRUE(dir.ok());
  dir.write("mods/Kestal/init.con", "rem the mod's start script\n");
  std::string command = "cd '" + dir.str() + "' && ('" + ORKA_KESTAL_PATH + "' +game Kestal +dedicated 1 >out.txt 2>&1 & "
                        "p=$!; i=0; while [ ! -s Kestal.pid ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done; "
                        "sleep 2; kill -TERM $p; wait $p)";
  int status = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << orka::test::readWholeFile(dir.at("out.txt"));
  std::string log = orka::test::readWholeFile(dir.at(hostLogPath()));
  EXPECT_NE(log.find(c_header), std::string::npos) << log;
  EXPECT_NE(log.find("Shutdown complete"), std::string::npos) << log;
}

TEST(ProgramExit, MissingModInitScriptEndsWithItsOwnStatusAfterTheHeader) {
  orka::test::TempDir dir("app-noinit");
  ASSERT_TRUE(dir.ok());
  std::filesystem::create_directories(dir.at("mods/Kestal"));
  EXPECT_EQ(runProgram(dir.str(), "+game Kestal +dedicated 1"), c_exitNoModInit) << orka::test::readWholeFile(dir.at("out.txt"));
  std::string log = orka::test::readWholeFile(dir.at(hostLogPath()));
  EXPECT_NE(log.find(c_header), std::string::npos) << log;
  EXPECT_EQ(log.find("Shutdown complete"), std::string::npos) << log;
}

// The forking style, so the child writes into this test's folder.
TEST(ProgramExitDeathTest, CrashInsideTheRunEndsWithOneAndNoShutdown) {
  GTEST_FLAG_SET(death_test_style, "fast");
  orka::test::TempDir dir("app-crash");
  ASSERT_TRUE(dir.ok());
  dir.write("mods/Kestal/init.con", "rem the mod's start script\n");
  EXPECT_EXIT(
      {
        InFolder here(dir.str());
        ks::Setup setup;
        setup.frameStep = [] {
          volatile int* nowhere = nullptr;
          return *nowhere == 0;
        };
        runGuarded([&] {
          setup.run("+game Kestal +dedicated 1");
          return 0;
        });
      },
      testing::ExitedWithCode(1), "Fatal signal 11, build ");
  std::string log = orka::test::readWholeFile(dir.at(hostLogPath()));
  EXPECT_NE(log.find(c_header), std::string::npos) << log;
  EXPECT_EQ(log.find("Shutdown complete"), std::string::npos) << log;
  EXPECT_NE(log.find("Fatal signal 11, build "), std::string::npos) << log;
  EXPECT_FALSE(std::filesystem::exists(dir.at("Kestal.pid")));
}

TEST(ProgramExitDeathTest, EscapedExceptionEndsWithOne) {
  EXPECT_EXIT(runGuarded([]() -> int { throw std::runtime_error("boom"); }), testing::ExitedWithCode(1),
              "Unhandled exception: boom");
}

TEST(ProgramExitDeathTest, ErrorWithoutErrorWindowEndsWith255AfterLogging) {
  ks::Setup setup;
  testing::internal::CaptureStderr();
  setup.logMessage(tes2::DTError, "Io", "File.cpp", 3, "", "still running", "Io/File.cpp");  // the window switch is off
  testing::internal::GetCapturedStderr();
  setup.doNotDisplayErrorWindow = true;
  EXPECT_EXIT(setup.logMessage(tes2::DTError, "Io", "File.cpp", 3, "", "broken level", "Io/File.cpp"),
              testing::ExitedWithCode(255), "Error: Io: broken level");
}

}  // namespace
}  // namespace orka::ks
