#pragma once
// A periodic timer that pulses an event: a timerfd read by a small thread of
// its own, which sets the event on every expiry (the waiter resets it). It may
// be stopped and started again from any thread.
#include <cstdint>
#include <mutex>
#include <thread>

namespace orka::platform {

class Event;

class PeriodicTimer {
 public:
  PeriodicTimer() = default;
  virtual ~PeriodicTimer();
  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;

  // Stops a running timer, then pulses the event every periodMs milliseconds
  // (at least 1), the first pulse one period from now. False, and no timer,
  // when the system refuses one.
  virtual bool start(uint32_t periodMs, Event& target);
  // Nothing when no timer runs; no pulse comes after it returns.
  virtual void stop();
  bool running() const;

 private:
  void stopLocked();

  mutable std::mutex m_mutex;
  std::thread m_thread;
  int m_timerFd = -1;
  int m_stopFd = -1;
};

}  // namespace orka::platform
