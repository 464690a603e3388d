#pragma once
// What the diagnostics read of the running process and the machine: the
// high-resolution counter, CPU times of the process and of single threads, and
// the machine's physical memory. CPU times are in 100-nanosecond units.
//
// A thread handle is the thread's kernel id, or c_currentThreadHandle, which
// always stands for whichever thread makes the call.
#include <cstdint>

namespace orka::platform {

using ThreadHandle = uint32_t;
constexpr ThreadHandle c_currentThreadHandle = 0xfffffffe;
// The exit code a thread reports while it still runs.
constexpr uint32_t c_threadStillActive = 259;

// Monotonic counter and its ticks per second.
int64_t readHighResCounter();
int64_t getHighResFrequency();

// Kernel and user time of this process; false when they cannot be read.
bool getProcessCpuTimes(uint64_t& kernel, uint64_t& user);
// Kernel and user time of one thread of this process; false when the thread is
// gone or its times cannot be read.
bool getThreadCpuTimes(ThreadHandle thread, uint64_t& kernel, uint64_t& user);
// c_threadStillActive while the thread runs; false once it is gone.
bool getThreadExitCode(ThreadHandle thread, uint32_t& exitCode);
// The calling thread's kernel id, usable as its handle.
uint32_t getCallingThreadId();

// Total and available physical memory of the machine, in bytes.
bool getPhysicalMemory(uint64_t& total, uint64_t& available);

}  // namespace orka::platform
