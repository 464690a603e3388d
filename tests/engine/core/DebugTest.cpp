#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orka::tes2;

namespace {

struct Received {
  int level;
  std::string directory, fileName, message;
  int line;
};
std::vector<Received> g_received;

void recordHandler(int level, const std::string& dir, const std::string& file, int line,
                   const std::string&, const std::string& message, const std::string&) {
  g_received.push_back({level, dir, file, message, line});
}

class DebugTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_received.clear();
    setBuildProfile(BuildProfile::Launcher);
    for (int level = 0; level < c_debugLevelCount; ++level) {
      setDebugHandler(level, recordHandler);
      turnOnAllDebug(level);
    }
  }
  void TearDown() override {
    for (int level = 0; level < c_debugLevelCount; ++level) setDebugHandler(level, nullptr);
    setBuildProfile(BuildProfile::Game);
  }
  static void send(int level, const char* path, const char* text) {
    DebugMessage(level, path, 7, "").stream() << text;
  }
};

TEST(HashStringNoCase, KnownValues) {
  struct Case { const char* text; uint32_t hash; } cases[] = {
      {"Core", 12326}, {"CORE", 12326}, {"abc", 5188}, {"ABC", 5188}, {"a", 260}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(hashStringNoCase(std::string(c.text)), c.hash) << c.text;
}

TEST(SplitSourcePath, Cases) {
  struct Case { const char* path; const char* dir; const char* file; } cases[] = {
      {"A\\B\\C\\file", "C", "file"}, {"x\\y", "x", "y"}, {"y", "y", "y"}, {"", "", ""},
      {"/src/engine/core/Debug.cpp", "core", "Debug.cpp"}};
  for (const auto& c : cases) {
    std::string dir, file;
    splitSourcePath(c.path, dir, file);
    EXPECT_EQ(dir, c.dir) << c.path;
    EXPECT_EQ(file, c.file) << c.path;
  }
}

TEST_F(DebugTest, NoHandlerDropsMessage) {
  setDebugHandler(DTError, nullptr);
  send(DTError, "a\\Core\\x.cpp", "lost");
  EXPECT_TRUE(g_received.empty());
}

TEST_F(DebugTest, DeliversDirectoryFileAndText) {
  send(DTError, "ENGINE\\Core\\ClassManager.cpp", "hello");
  ASSERT_EQ(g_received.size(), 1u);
  EXPECT_EQ(g_received[0].directory, "Core");
  EXPECT_EQ(g_received[0].fileName, "ClassManager.cpp");
  EXPECT_EQ(g_received[0].message, "hello");
  EXPECT_EQ(g_received[0].line, 7);
}

TEST_F(DebugTest, AllOffThenOneDirectoryOnMatchesAnyCase) {
  turnOffAllDebug(DTError);
  send(DTError, "e\\Core\\a.cpp", "1");
  turnOnDebug(DTError, "Core");
  send(DTError, "e\\Core\\a.cpp", "2");
  send(DTError, "e\\core\\a.cpp", "3");
  send(DTError, "e\\Cores\\a.cpp", "4");
  ASSERT_EQ(g_received.size(), 2u);
  EXPECT_EQ(g_received[0].message, "2");
  EXPECT_EQ(g_received[1].message, "3");
  turnOffDebug(DTError, "CORE");  // removes the entry made as "Core"
  send(DTError, "e\\core\\a.cpp", "5");
  EXPECT_EQ(g_received.size(), 2u);
}

TEST_F(DebugTest, OneDirectoryOffThenOnAgain) {
  turnOffDebug(DTWarning, "Io");
  send(DTWarning, "e\\Io\\a.cpp", "dropped");
  send(DTWarning, "e\\Core\\a.cpp", "kept");
  turnOnDebug(DTWarning, "Io");
  send(DTWarning, "e\\Io\\a.cpp", "again");
  ASSERT_EQ(g_received.size(), 2u);
  EXPECT_EQ(g_received[0].message, "kept");
  EXPECT_EQ(g_received[1].message, "again");
}

TEST_F(DebugTest, AllOnEmptiesTheExceptions) {
  turnOffDebug(DTWarning, "Io");
  turnOffDebug(DTWarning, "Core");
  turnOnAllDebug(DTWarning);
  send(DTWarning, "e\\Io\\a.cpp", "x");
  send(DTWarning, "e\\Core\\a.cpp", "y");
  EXPECT_EQ(g_received.size(), 2u);
}

TEST_F(DebugTest, LevelOutsideTableIsRefusedWithMessage) {
  EXPECT_FALSE(turnOnAllDebug(6));
  EXPECT_FALSE(turnOffDebug(-1, "Io"));
  ASSERT_EQ(g_received.size(), 2u);
  EXPECT_EQ(g_received[0].level, DTError);
  EXPECT_NE(g_received[0].message.find("outside 0 to 5"), std::string::npos);
}

TEST_F(DebugTest, ProfilesDecideWhichLevelsExistAndCarryLocation) {
  ORKA_LOG(DTWarning) << "launcher warning";
  ORKA_LOG(DTError) << "launcher error";
  setBuildProfile(BuildProfile::Game);
  ORKA_LOG(DTWarning) << "game warning";
  ORKA_LOG(DTInfo) << "game info";
  ORKA_LOG(DTError) << "game error";
  ORKA_LOG(DTLog) << "game log";
  ASSERT_EQ(g_received.size(), 4u);
  EXPECT_EQ(g_received[1].fileName, "DebugTest.cpp");
  EXPECT_EQ(g_received[2].message, "game error");
  // Every profile's errors say where they were raised.
  EXPECT_EQ(g_received[2].fileName, "DebugTest.cpp");
  EXPECT_GT(g_received[2].line, 0);
  EXPECT_EQ(g_received[3].message, "game log");
  EXPECT_EQ(g_received[3].fileName, "DebugTest.cpp");
}

}  // namespace
