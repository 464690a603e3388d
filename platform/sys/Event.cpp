#include "platform/sys/Event.h"

#include <chrono>

namespace orka::platform {

void Event::set() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = true;
  }
  if (m_manualReset)
    m_condition.notify_all();
  else
    m_condition.notify_one();
}

void Event::reset() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_set = false;
}

bool Event::wait(uint32_t milliseconds) {
  if (milliseconds == c_infinite) {
    waitForever();
    return true;
  }
  std::unique_lock<std::mutex> lock(m_mutex);
  if (!m_condition.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_set; }))
    return false;
  if (!m_manualReset) m_set = false;
  return true;
}

void Event::waitForever() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_condition.wait(lock, [this] { return m_set; });
  if (!m_manualReset) m_set = false;
}

bool Event::isSet() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_set;
}

}  // namespace orka::platform
