// The remote console's admin commands on the application object, typed as
// plain lines before any server has started, and what the admin settings
// file then keeps.
#include <gtest/gtest.h>

#include <string>

#include "app/Setup.h"
#include "engine/io/OldConsole.h"
#include "engine/net/RemoteConsoleServices.h"
#include "tests/app/SettingsFiles.h"

namespace orka::ks {
namespace {

class RemoteConsoleCommands : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(world.dir.ok()); }
  std::string typed(const std::string& line) {
    std::string result;
    console.execute(line, result, 1);
    return result;
  }
  std::string adminFile() {
    setup.saveAdminSettings();
    return world.read("mods/Kestal/Settings/AdminSettings.con");
  }

  test::SettingsWorld world;
  ks::Setup setup;
  tes2::io::OldConsole console;
};

TEST_F(RemoteConsoleCommands, WithoutAServerTheValuesAreKeptAndTheConsoleStaysClosed) {
  EXPECT_EQ(typed("admin.getRemoteConsoleEnabled"), "0");
  EXPECT_EQ(typed("admin.enableRemoteConsole u p"), "");
  EXPECT_TRUE(setup.remoteConsoleConfigured);
  EXPECT_EQ(setup.remoteConsolePort, 4711);
  EXPECT_EQ(setup.remoteConsole, nullptr);
  EXPECT_EQ(typed("admin.getRemoteConsoleEnabled"), "0");
  EXPECT_EQ(adminFile(), "admin.enableRemoteConsole \"u\" \"p\" 4711\n");
  // The file's own line comes back as it was written.
  EXPECT_EQ(typed("admin.enableRemoteConsole \"op\" \"pw\" 4712"), "");
  EXPECT_EQ(setup.remoteConsoleUser, "op");
  EXPECT_EQ(setup.remoteConsolePassword, "pw");
  EXPECT_EQ(setup.remoteConsolePort, 4712);

  EXPECT_EQ(typed("admin.enableRemoteConsole u"), "Too few arguments, the min no of arguments is 2!");
  EXPECT_EQ(typed("admin.enableRemoteConsole u p 1 2"), "Too many arguments, the max no of arguments is 3!");
  EXPECT_EQ(setup.remoteConsolePort, 4712);

  // The command reads the open flag as it stands.
  setup.remoteConsoleEnabled = true;
  EXPECT_EQ(typed("admin.getRemoteConsoleEnabled"), "1");
  EXPECT_EQ(typed("admin.disableRemoteConsole"), "");
  EXPECT_FALSE(setup.remoteConsoleConfigured);
  EXPECT_EQ(typed("admin.getRemoteConsoleEnabled"), "0");
  EXPECT_EQ(adminFile(), "");
}

TEST_F(RemoteConsoleCommands, TheConsoleInfoServerSwitchTurnsTheInfoServiceAndNothingElse) {
  EXPECT_EQ(typed("admin.enableRemoteConsole u p"), "");
  const std::string before = adminFile();
  EXPECT_FALSE(setup.consoleInfoServer);
  EXPECT_EQ(typed("admin.enableConsoleInfoServer"), "");
  EXPECT_TRUE(setup.consoleInfoServer);
  ASSERT_TRUE(setup.consoleInfoListener);
  EXPECT_TRUE(setup.consoleInfoListener->enabled);
  EXPECT_EQ(adminFile(), before);
  EXPECT_TRUE(setup.remoteConsoleConfigured);
  EXPECT_EQ(typed("admin.getRemoteConsoleEnabled"), "0");
  EXPECT_EQ(typed("admin.disableConsoleInfoServer"), "");
  EXPECT_FALSE(setup.consoleInfoServer);
  EXPECT_FALSE(setup.consoleInfoListener->enabled);
  EXPECT_EQ(adminFile(), before);
}

}  // namespace
}  // namespace orka::ks
