#include "platform/sys/PriorityThread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include <atomic>
#include <condition_variable>
#include <cstdio>

namespace orka::platform {

namespace {

std::atomic<bool> s_priorityNoted{false};
std::atomic<bool> s_aboveNormalNoted{false};

void raisePriority(ThreadPriority priority) {
  if (priority == ThreadPriority::AboveNormal) {
    // Lowering a nice value needs the right to it; most users lack it.
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, 0);
    if ((nice == -1 && errno != 0) ||
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), nice - 1) != 0) {
      if (!s_aboveNormalNoted.exchange(true))
        std::fprintf(stderr, "above-normal thread priority not permitted, running at normal priority\n");
    }
    return;
  }
  sched_param param{};
  param.sched_priority = sched_get_priority_max(SCHED_FIFO);
  if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) != 0 && !s_priorityNoted.exchange(true))
    std::fprintf(stderr, "time-critical thread priority not permitted, running at normal priority\n");
}

}  // namespace

PriorityThread::~PriorityThread() { join(); }

bool PriorityThread::start(const std::string& name, std::function<void()> body, ThreadPriority priority) {
  if (m_thread.joinable()) return false;
  std::mutex startMutex;
  std::condition_variable started;
  bool ready = false;
  KernelThreadHandle handle = 0;
  try {
    m_thread = std::thread([&, body = std::move(body), name, priority]() {
      pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
      raisePriority(priority);
      {
        // Notified under the lock: once start sees ready it returns and its
        // condition variable is gone.
        std::lock_guard<std::mutex> lock(startMutex);
        handle = callingKernelThread();
        ready = true;
        started.notify_one();
      }
      body();
    });
  } catch (const std::system_error&) {
    return false;
  }
  std::unique_lock<std::mutex> lock(startMutex);
  started.wait(lock, [&] { return ready; });
  m_kernelHandle = handle;
  return true;
}

void PriorityThread::join() {
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

}  // namespace orka::platform
