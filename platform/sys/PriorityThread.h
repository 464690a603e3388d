#pragma once
// A named, joinable thread that asks for time-critical (real-time) priority,
// and a mutex whose try-lock the network receive loops rely on.
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/sys/ProcessInfo.h"

namespace orka::platform {

class Mutex {
 public:
  void lock() { m_mutex.lock(); }
  void unlock() { m_mutex.unlock(); }
  bool tryLock() { return m_mutex.try_lock(); }
  // Lets std::lock_guard and std::unique_lock take it.
  bool try_lock() { return tryLock(); }

 private:
  std::mutex m_mutex;
};

enum class ThreadPriority {
  TimeCritical,  // real-time scheduling
  AboveNormal,   // a nice value one step below the process's
};

class PriorityThread {
 public:
  PriorityThread() = default;
  ~PriorityThread();  // joins a thread still running
  PriorityThread(const PriorityThread&) = delete;
  PriorityThread& operator=(const PriorityThread&) = delete;

  // Starts body under the name (at most 15 characters reach the system).
  // Without the right to the priority the thread runs at normal priority and
  // one line says so. False when no thread could be made.
  bool start(const std::string& name, std::function<void()> body,
             ThreadPriority priority = ThreadPriority::TimeCritical);
  void join();
  bool running() const { return m_thread.joinable(); }
  // The kernel handle of the thread, valid once start returned true.
  KernelThreadHandle kernelHandle() const { return m_kernelHandle; }

 private:
  std::thread m_thread;
  KernelThreadHandle m_kernelHandle = 0;
};

}  // namespace orka::platform
