#pragma once
// Threads of this process named by their kernel id (currentThreadId), so that
// one thread can read another's kernel and user times and notice its end.
#include <cstdint>
#include <string>

#include "platform/sys/Time.h"

namespace orka::platform {

using KernelThreadHandle = uint32_t;
// Stands for whichever thread makes the call.
constexpr KernelThreadHandle c_callingThreadHandle = 0xfffffffe;
// The exit code a thread reports while it still runs.
constexpr uint32_t c_threadStillActive = 259;

// Kernel and user time (100-ns units); false when the thread is gone or its
// times cannot be read.
bool kernelThreadTimes(KernelThreadHandle thread, CpuTimes& times);
// c_threadStillActive while the thread runs; false once it is gone.
bool kernelThreadExitCode(KernelThreadHandle thread, uint32_t& exitCode);
// The calling thread's handle of this kind.
KernelThreadHandle callingKernelThread();

// This process's id.
uint32_t processId();
// The computer's name, cut to 15 characters; false (name empty) when it
// cannot be read.
bool computerName(std::string& name);
constexpr size_t c_maxComputerNameLength = 15;

}  // namespace orka::platform
