// The console command list modders read (docs/console-commands.md) is the one
// the build writes from the program's modules, and holds every command a
// dedicated server's start-up registers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/Setup.h"
#include "engine/core/ConsoleDictionary.h"
#include "tests/app/InFolder.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {
namespace {

TEST(ConsoleCommandList, EveryCommandTheStartUpRegistersIsListed) {
  const std::string list = orka::test::readWholeFile(ORKA_SOURCE_DIR + "/docs/console-commands.md");
  ASSERT_FALSE(list.empty()) << "docs/console-commands.md is missing";

  orka::test::TempDir dir("app-command-list");
  ASSERT_TRUE(dir.ok());
  // The key store goes to the test's folder.
  ::setenv("XDG_CONFIG_HOME", dir.at("config").c_str(), 1);
  dir.write("mods/Kestal/init.con", "rem the mod's start script\n");
  dir.write("cache/orgDisplayMode.dat", std::string(148, '\0'));
  InFolder here(dir.str());
  ks::Setup setup;
  setup.dedicated = true;
  ASSERT_TRUE(setup.init());

  const auto& commands = tes2::consoleDictionary().getCommandList();
  ASSERT_GT(commands.size(), 100u);
  std::vector<std::string> missing;
  for (tes2::ConsoleCommand* command : commands) {
    const std::string entry = std::string("`") + command->getObjectName() + "." + command->getName() + "`";
    if (list.find(entry) == std::string::npos) missing.push_back(entry);
  }
  setup.shutdown(1);
  std::string names;
  for (const std::string& entry : missing) names += " " + entry;
  EXPECT_TRUE(missing.empty()) << missing.size() << " registered commands are not in docs/console-commands.md:"
                               << names;
}

// The build writes the list into its own folder; the tracked copy follows it
// by hand, so a new command's entry is reviewed with the change that adds it.
TEST(ConsoleCommandList, TheTrackedListIsTheOneTheBuildWrote) {
  const std::string built = ORKA_BUILD_DIR + "/app/console-commands/console-commands.md";
  const std::string written = orka::test::readWholeFile(built);
  ASSERT_FALSE(written.empty()) << built << " is missing: the build writes it";
  EXPECT_TRUE(written == orka::test::readWholeFile(ORKA_SOURCE_DIR + "/docs/console-commands.md"))
      << "docs/console-commands.md is out of date: copy " << built << " over it";
}

}  // namespace
}  // namespace orka::ks
