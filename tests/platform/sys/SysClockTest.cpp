#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/sys/MemoryStatus.h"
#include "platform/sys/Thread.h"
#include "platform/sys/Time.h"

using namespace orka::platform;

namespace {

TEST(SysThread, IdsDifferPerThreadAndStay) {
  ThreadId mine = currentThreadId();
  EXPECT_NE(mine, 0u);
  EXPECT_EQ(currentThreadId(), mine);
  ThreadId other = 0;
  std::thread([&] { other = currentThreadId(); }).join();
  EXPECT_NE(other, 0u);
  EXPECT_NE(other, mine);
  EXPECT_TRUE(pthread_equal(currentThread(), pthread_self()));
}

TEST(SysTime, CounterIsMonotonicAndSleepWaits) {
  EXPECT_EQ(counterFrequency(), 1000000000);
  int64_t before = queryCounter();
  sleepMs(2);
  int64_t after = queryCounter();
  EXPECT_GE(after - before, 2000000);  // at least the time asked for
  sleepMs(0);
}

TEST(SysTime, CpuTimesGrowWithWork) {
  CpuTimes process, thread;
  ASSERT_TRUE(processTimes(process));
  ASSERT_TRUE(threadTimes(thread));
  EXPECT_GT(process.creation, 0u);
  // Burn a little CPU until the thread clock moves.
  CpuTimes later;
  volatile uint64_t sink = 0;
  do {
    for (int i = 0; i < 100000; ++i) sink = sink + i;
    ASSERT_TRUE(threadTimes(later));
  } while (later.user + later.kernel == thread.user + thread.kernel);
  EXPECT_GT(later.user + later.kernel, thread.user + thread.kernel);

  CpuTimes byHandle;
  EXPECT_TRUE(threadTimes(currentThread(), byHandle));
}

TEST(SysMemory, StatusIsConsistent) {
  MemoryStatus status;
  ASSERT_TRUE(memoryStatus(status));
  EXPECT_GT(status.totalPhysical, 0u);
  EXPECT_LE(status.availablePhysical, status.totalPhysical);
  EXPECT_LE(status.memoryLoad, 100u);
  EXPECT_GT(status.totalVirtual, 0u);
  EXPECT_LT(status.availableVirtual, status.totalVirtual);
}

}  // namespace
