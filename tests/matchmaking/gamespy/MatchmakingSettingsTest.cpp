// The settings file the plug-ins ship with and what a broken one does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "matchmaking/gamespy/MatchmakingSettings.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::matchmaking::gamespy {
namespace {

TEST(MatchmakingSettings, TheShippedFileHoldsEveryValue) {
  std::vector<std::string> problems;
  MatchmakingSettings settings = MatchmakingSettings::load(ORKA_SHIPPED_SETTINGS, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(settings.validationKey.size(), 6u);
  EXPECT_FALSE(settings.masterServer.empty());
  EXPECT_EQ(settings.listPort, 28900);
  EXPECT_EQ(settings.heartbeatPort, 27900);
  EXPECT_EQ(settings.lanDiscovery, "255.255.255.255");
}

TEST(MatchmakingSettings, BadLinesAreReportedAndChangeNothing) {
  orka::test::TempDir folder("orka-mm-settings");
  std::string path = folder.write("Matchmaking.ini",
                                  "# comment\n\n  validationKey = Ab3dE6 \r\n"
                                  "masterServer=127.0.0.1\nlistPort=0\nheartbeatPort=65536\nheartbeatPort=12x\n"
                                  "heartbeatPort=4000\nlistPort\ncolour=blue\n"
                                  "lanDiscovery=127.0.0.1\nlanDiscovery=10.0.0.300\n");
  std::vector<std::string> problems;
  MatchmakingSettings settings = MatchmakingSettings::load(path, problems);
  EXPECT_EQ(settings.validationKey, "Ab3dE6");
  EXPECT_EQ(settings.masterServer, "127.0.0.1");
  EXPECT_EQ(settings.listPort, 28900);
  EXPECT_EQ(settings.heartbeatPort, 4000);
  EXPECT_EQ(settings.lanDiscovery, "127.0.0.1");
  ASSERT_EQ(problems.size(), 6u);
  EXPECT_EQ(problems[0], path + "(5): not a port: 0");
  EXPECT_EQ(problems[3], path + "(9): no \"=\" in the line");
  EXPECT_EQ(problems[4], path + "(10): unknown setting colour");
  EXPECT_EQ(problems[5], path + "(12): not an IPv4 address: 10.0.0.300");
  for (const std::string& problem : problems) EXPECT_EQ(problem.find("Ab3dE6"), std::string::npos);
}

TEST(MatchmakingSettings, AMissingFileLeavesNoKeyAndNoMaster) {
  std::vector<std::string> problems;
  MatchmakingSettings settings = MatchmakingSettings::load("/nonexistent/Matchmaking.ini", problems);
  EXPECT_EQ(problems, std::vector<std::string>{"Cannot read /nonexistent/Matchmaking.ini"});
  EXPECT_TRUE(settings.validationKey.empty());
  EXPECT_TRUE(settings.masterServer.empty());
}

}  // namespace
}  // namespace orka::matchmaking::gamespy
