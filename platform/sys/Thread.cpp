#include "platform/sys/Thread.h"

#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace orka::platform {

namespace {
// Cached per thread: the allocator asks for the id on every request.
thread_local ThreadId t_threadId = 0;
}  // namespace

ThreadId currentThreadId() {
  if (t_threadId == 0) t_threadId = static_cast<ThreadId>(::syscall(SYS_gettid));
  return t_threadId;
}

ThreadHandle currentThread() { return ::pthread_self(); }

void sleepMs(uint32_t ms) {
  if (ms == 0) {
    ::sched_yield();
    return;
  }
  timespec request{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  timespec remaining{};
  while (::nanosleep(&request, &remaining) != 0 && errno == EINTR) request = remaining;
}

}  // namespace orka::platform
