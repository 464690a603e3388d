// The Debug console object: filter commands and the load statistics switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ConsoleDictionary.h"
#include "engine/core/Debug.h"
#include "engine/core/LoadStat.h"

using namespace orka::tes2;

namespace {

int g_delivered = 0;
void countHandler(int, const std::string&, const std::string&, int, const std::string&,
                  const std::string&, const std::string&) {
  ++g_delivered;
}

std::string call(ConsoleDictionary& dictionary, const std::string& object,
                 const std::string& command, std::vector<std::string> args) {
  ConsoleCallCheck check;
  if (!checkConsoleCall(dictionary, object, command, static_cast<int>(args.size()), c_totalAccess,
                        false, check))
    return "error: " + check.message;
  std::string result;
  check.command->invoke(result, args.data(), static_cast<int>(args.size()));
  return result;
}

TEST(DebugCommandsTest, FilterCommandsChangeWhatReachesTheHandler) {
  ConsoleDictionary dictionary;
  dictionary.registerCommands(getModuleCommandList("core"));
  ConsoleCommand* command = dictionary.findCommand("debug", "turnOnDebug");
  ASSERT_NE(command, nullptr);
  EXPECT_STREQ(command->getObjectName(), "Debug");  // recorded as declared
  EXPECT_EQ(command->getAccess(), c_fullAccess);

  setBuildProfile(BuildProfile::Launcher);
  setDebugHandler(DTError, countHandler);
  g_delivered = 0;
  EXPECT_EQ(call(dictionary, "Debug", "turnOffAllDebug", {"4"}), "");
  DebugMessage(DTError, "A\\Core\\x.cpp", 1, "").stream() << "dropped";
  EXPECT_EQ(call(dictionary, "Debug", "turnOnDebug", {"4", "Core"}), "");
  DebugMessage(DTError, "A\\Core\\x.cpp", 1, "").stream() << "passes";
  DebugMessage(DTError, "A\\core\\x.cpp", 1, "").stream() << "passes";
  DebugMessage(DTError, "A\\Io\\x.cpp", 1, "").stream() << "dropped";
  EXPECT_EQ(g_delivered, 2);
  EXPECT_EQ(call(dictionary, "debug", "turnOnAllDebug", {"4"}), "");
  DebugMessage(DTError, "A\\Io\\x.cpp", 1, "").stream() << "passes";
  EXPECT_EQ(g_delivered, 3);
  EXPECT_EQ(call(dictionary, "debug", "turnOffDebug", {"4"}),
            "error: Too few arguments, the min no of arguments is 2!");
  setDebugHandler(DTError, nullptr);
}

std::vector<std::string> g_directories;
void directoryHandler(int, const std::string& directory, const std::string&, int,
                      const std::string&, const std::string&, const std::string&) {
  g_directories.push_back(directory);
}

// The folders are lower-case; the names people type follow the modules' names.
TEST(DebugCommandsTest, DirectoryNamesMatchTheSourceFoldersInAnyCase) {
  ConsoleDictionary dictionary;
  dictionary.registerCommands(getModuleCommandList("core"));
  setBuildProfile(BuildProfile::Launcher);  // where errors carry their source location
  setDebugHandler(DTError, directoryHandler);
  g_directories.clear();
  // A level outside the table makes engine/core/Debug.cpp log an error.
  auto logFromCore = [] { turnOnAllDebug(c_debugLevelCount); };
  EXPECT_EQ(call(dictionary, "debug", "turnOffDebug", {"4", "Core"}), "");
  logFromCore();
  DebugMessage(DTError, "engine/io/x.cpp", 1, "").stream() << "other folders still pass";
  EXPECT_EQ(g_directories, std::vector<std::string>{"io"});
  EXPECT_EQ(call(dictionary, "debug", "turnOnDebug", {"4", "CORE"}), "");
  logFromCore();
  EXPECT_EQ(g_directories, (std::vector<std::string>{"io", "core"}));
  setDebugHandler(DTError, nullptr);
  setBuildProfile(BuildProfile::Game);
}

TEST(DebugCommandsTest, LoadStatisticsSwitches) {
  ConsoleDictionary dictionary;
  dictionary.registerCommands(getModuleCommandList("core"));
  ConsoleCommand* property = dictionary.findCommand("Debug", "getOutputLoadStats");
  ASSERT_NE(property, nullptr);
  EXPECT_STREQ(property->getObjectName(), "debug");
  g_loadStat->outputLoadStats = false;
  EXPECT_EQ(call(dictionary, "debug", "outputLoadStats", {}), "0");
  EXPECT_EQ(call(dictionary, "debug", "setOutputLoadStats", {"1"}), "");
  EXPECT_TRUE(g_loadStat->outputLoadStats);
  g_loadStat->outputLoadStats = false;
  g_loadStat->fileOpens = 5;
  EXPECT_EQ(call(dictionary, "debug", "resetLoadStats", {}), "");
  EXPECT_EQ(g_loadStat->fileOpens, 0);
}

}  // namespace
