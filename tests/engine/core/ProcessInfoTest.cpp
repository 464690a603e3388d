// Thread CPU times and liveness by kernel thread id, as the profiler reads them.
#include "platform/sys/ProcessInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace orka::platform;

TEST(ProcessInfo, ReadsAnotherThreadAndNoticesItsEnd) {
  std::mutex mutex;
  std::condition_variable changed;
  KernelThreadHandle handle = 0;
  bool finish = false;
  std::thread worker([&] {
    std::unique_lock lock(mutex);
    handle = callingKernelThread();
    changed.notify_all();
    changed.wait(lock, [&] { return finish; });
  });
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return handle != 0; });
  }
  CpuTimes times;
  EXPECT_TRUE(kernelThreadTimes(handle, times));
  uint32_t code = 0;
  EXPECT_TRUE(kernelThreadExitCode(handle, code));
  EXPECT_EQ(code, c_threadStillActive);
  {
    std::lock_guard lock(mutex);
    finish = true;
  }
  changed.notify_all();
  worker.join();
  // The join returns as the thread leaves; the kernel lists it a moment longer.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (kernelThreadExitCode(handle, code) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(kernelThreadExitCode(handle, code));
  // The calling thread, by its id or by the stand-in handle.
  EXPECT_TRUE(kernelThreadTimes(c_callingThreadHandle, times));
  EXPECT_TRUE(kernelThreadTimes(callingKernelThread(), times));
  EXPECT_TRUE(kernelThreadExitCode(c_callingThreadHandle, code));
}
