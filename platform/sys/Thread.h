#pragma once
// Threads: ids of the calling thread and sleeping.
#include <cstdint>
#include <pthread.h>

namespace orka::platform {

// A process-unique id of a thread, never 0 (the kernel's thread id).
using ThreadId = uint64_t;
// A handle by which another thread's CPU time can be read.
using ThreadHandle = pthread_t;

ThreadId currentThreadId();
ThreadHandle currentThread();
// Sleeps at least ms milliseconds; 0 only yields.
void sleepMs(uint32_t ms);

}  // namespace orka::platform
