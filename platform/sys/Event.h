#pragma once
// An event object: a flag that threads wait on, set and reset explicitly
// (manual reset) or cleared by the one wait it releases (auto reset). Any
// thread may call any operation.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace orka::platform {

class Event {
 public:
  explicit Event(bool manualReset = true, bool initiallySet = false)
      : m_manualReset(manualReset), m_set(initiallySet) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void set();
  void reset();
  // True when the event was set within the time (0 polls). An auto-reset event
  // is cleared by the wait that sees it set.
  bool wait(uint32_t milliseconds);
  void waitForever();
  bool isSet();

  static constexpr uint32_t c_infinite = 0xffffffff;

 private:
  std::mutex m_mutex;
  std::condition_variable m_condition;
  bool m_manualReset;
  bool m_set;
};

}  // namespace orka::platform
