#include "platform/sys/PeriodicTimer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/sys/Event.h"

namespace orka::platform {

namespace {

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

void pulseLoop(int timerFd, int stopFd, Event* target) {
  pollfd fds[2] = {{timerFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
  for (;;) {
    if (::poll(fds, 2, -1) < 0) continue;  // EINTR
    if (fds[1].revents) return;
    if (fds[0].revents & POLLIN) {
      uint64_t expiries = 0;
      if (::read(timerFd, &expiries, sizeof expiries) == sizeof expiries) target->set();
    }
  }
}

}  // namespace

PeriodicTimer::~PeriodicTimer() { stop(); }

bool PeriodicTimer::start(uint32_t periodMs, Event& target) {
  std::lock_guard<std::mutex> lock(m_mutex);
  stopLocked();
  if (periodMs == 0) periodMs = 1;
  m_timerFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
  m_stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  itimerspec period{};
  period.it_interval.tv_sec = periodMs / 1000;
  period.it_interval.tv_nsec = static_cast<long>(periodMs % 1000) * 1000000L;
  period.it_value = period.it_interval;
  if (m_timerFd < 0 || m_stopFd < 0 || ::timerfd_settime(m_timerFd, 0, &period, nullptr) != 0) {
    closeFd(m_timerFd);
    closeFd(m_stopFd);
    return false;
  }
  try {
    m_thread = std::thread(pulseLoop, m_timerFd, m_stopFd, &target);
  } catch (const std::system_error&) {
    closeFd(m_timerFd);
    closeFd(m_stopFd);
    return false;
  }
  return true;
}

void PeriodicTimer::stop() {
  std::lock_guard<std::mutex> lock(m_mutex);
  stopLocked();
}

void PeriodicTimer::stopLocked() {
  if (m_thread.joinable()) {
    uint64_t one = 1;
    while (::write(m_stopFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
    m_thread.join();
  }
  closeFd(m_timerFd);
  closeFd(m_stopFd);
}

bool PeriodicTimer::running() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_thread.joinable();
}

}  // namespace orka::platform
