#include "engine/core/LoadStat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"

using namespace orka::tes2;

namespace {

int g_redraws = 0;
std::vector<uint32_t> g_sleeps;
void countRedraw() { ++g_redraws; }
void recordSleep(uint32_t ms) { g_sleeps.push_back(ms); }

class LoadStatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_redraws = 0;
    g_sleeps.clear();
    LoadStat::setSleepFunction(recordSleep);
  }
  void TearDown() override { LoadStat::setSleepFunction(nullptr); }
  LoadStat stat;
};

TEST_F(LoadStatTest, ProgressAgainstExpectedBytes) {
  stat.expectedBytes = 1000;
  stat.bytesRead = 500;
  EXPECT_FLOAT_EQ(stat.getProgress(), 50.0f);
  stat.bytesRead = 950;
  EXPECT_FLOAT_EQ(stat.getProgress(), 95.0f);
  stat.bytesRead = 960;
  EXPECT_FLOAT_EQ(stat.getProgress(), 100.0f);
  EXPECT_EQ(stat.expectedBytes, 1000u);
  stat.bytesRead = 1200;
  EXPECT_FLOAT_EQ(stat.getProgress(), 100.0f);
  EXPECT_EQ(stat.expectedBytes, 1200u);
}

TEST_F(LoadStatTest, IdleProgressClimbsAndWraps) {
  for (int i = 1; i <= 25; ++i) EXPECT_FLOAT_EQ(stat.getProgress(), 4.0f * i);
  EXPECT_FLOAT_EQ(stat.getProgress(), 0.0f);
  EXPECT_FLOAT_EQ(stat.getProgress(), 4.0f);
  stat.reset();
  EXPECT_FLOAT_EQ(stat.getProgress(), 4.0f);
}

TEST_F(LoadStatTest, FinishRedrawsAndHoldsHundredUntilReset) {
  stat.progressCallback = countRedraw;
  stat.expectedBytes = 5000;
  stat.addBytesRead(100);
  EXPECT_EQ(g_redraws, 1);
  stat.finish();
  EXPECT_EQ(g_redraws, 6);
  EXPECT_EQ(g_sleeps, std::vector<uint32_t>(5, 100));
  EXPECT_EQ(stat.expectedBytes, 100u);
  EXPECT_EQ(stat.progressCallback, nullptr);
  stat.bytesRead = 0;
  stat.expectedBytes = 1000;
  EXPECT_FLOAT_EQ(stat.getProgress(), 100.0f);
  stat.reset();
  EXPECT_FALSE(stat.isFinished());
  EXPECT_EQ(stat.bytesRead, 0u);
  EXPECT_EQ(stat.expectedBytes, 0u);
}

TEST_F(LoadStatTest, FinishWithoutCallbackOnlyClearsIt) {
  stat.expectedBytes = 1000;
  stat.bytesRead = 10;
  stat.finish();
  EXPECT_FALSE(stat.isFinished());
  EXPECT_EQ(stat.expectedBytes, 1000u);
  EXPECT_TRUE(g_sleeps.empty());
}

std::vector<std::string> g_logged;
void recordLog(int, const std::string&, const std::string&, int, const std::string&,
               const std::string& message, const std::string&) {
  g_logged.push_back(message);
}

TEST_F(LoadStatTest, FileOpenedLogsWhileOutputOnAndKeepsFileWhileLoading) {
  setBuildProfile(BuildProfile::Launcher);
  setDebugHandler(DTInfo, recordLog);
  g_logged.clear();
  stat.fileOpened("a.txt");
  EXPECT_TRUE(g_logged.empty());
  EXPECT_EQ(stat.currentFile, "");
  stat.outputLoadStats = true;
  stat.fileOpened("");
  stat.fileOpened("b.txt");
  EXPECT_EQ(g_logged, std::vector<std::string>{"Open:b.txt"});
  stat.progressCallback = countRedraw;
  stat.fileOpened("c.txt");
  EXPECT_EQ(stat.currentFile, "c.txt");
  // The game's build has no DTInfo statements.
  setBuildProfile(BuildProfile::Game);
  stat.fileOpened("d.txt");
  EXPECT_EQ(g_logged.size(), 2u);
  setDebugHandler(DTInfo, nullptr);
}

TEST(LoadStatGlobal, ExistsBeforeMain) {
  ASSERT_NE(g_loadStat, nullptr);
  g_loadStat->countFileOpen();
  g_loadStat->countFileExists();
  EXPECT_EQ(g_loadStat->fileOpens, 1);
  EXPECT_EQ(g_loadStat->fileExistsChecks, 1);
  g_loadStat->reset();
  EXPECT_EQ(g_loadStat->fileOpens, 0);
}

}  // namespace
