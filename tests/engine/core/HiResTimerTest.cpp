#include "engine/core/HiResTimer.h"

#include <gtest/gtest.h>


using namespace orka::tes2;

namespace {

int64_t g_now = 0;
int64_t g_step = 0;
int64_t steppingCounter() { return g_now += g_step; }

class HiResTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_now = 5000;
    g_step = 10;
    setPerformanceCounterSource(steppingCounter, 1000000);
  }
  void TearDown() override { setPerformanceCounterSource(nullptr, 0); }
};

TEST_F(HiResTimerTest, ConstructionIntervalAndAccumulation) {
  HiResTimer timer;  // reads 5010 then 5020
  EXPECT_DOUBLE_EQ(timer.getSecondsPerTick(), 1e-6);
  EXPECT_DOUBLE_EQ(timer.getElapsedSeconds(), 10e-6);
  g_step = 1000;
  timer.update();
  g_step = 1;
  timer.update();
  EXPECT_DOUBLE_EQ(timer.getElapsedSeconds(), 1e-6);
  EXPECT_DOUBLE_EQ(timer.getAccumulatedSeconds(), (10 + 1000 + 1) * 1e-6);
  // Reading the interval does not sample the counter.
  EXPECT_DOUBLE_EQ(timer.getElapsedSeconds(), timer.getElapsedSeconds());
  EXPECT_EQ(g_now, 5000 + 10 + 10 + 1000 + 1);
}

TEST(HiResCounter, SystemCounterRunsForward) {
  queryCounterFrequency();
  EXPECT_GT(getCounterFrequency(), 0);
  int64_t a = readPerformanceCounter();
  int64_t b = readPerformanceCounter();
  EXPECT_LE(a, b);
}

}  // namespace
