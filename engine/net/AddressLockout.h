#pragma once
// Failed logins counted per address, not per connection: after a number of
// them the address is refused for a while, so reconnecting does not buy a
// guesser fresh tries. Main thread only.
#include <chrono>
#include <cstdint>
#include <cstddef>
#include <map>

namespace orka::tes2::net {

class AddressLockout {
 public:
  // Addresses remembered at most: when full, those not locked out are
  // forgotten, and while every one is locked out a new address goes uncounted.
  static constexpr size_t c_maxAddresses = 4096;

  AddressLockout(int maxFailures, int seconds) : m_maxFailures(maxFailures), m_seconds(seconds) {}
  void configure(int maxFailures, int seconds) {
    m_maxFailures = maxFailures;
    m_seconds = seconds;
  }
  int maxFailures() const { return m_maxFailures; }
  int seconds() const { return m_seconds; }
  size_t size() const { return m_failures.size(); }

  // Counts a failure of the address; true when it locks the address out.
  bool fail(uint32_t ip) {
    if (m_failures.size() >= c_maxAddresses && !m_failures.count(ip)) {
      forgetUnlocked();
      if (m_failures.size() >= c_maxAddresses) return false;
    }
    Failures& f = m_failures[ip];
    if (++f.count < m_maxFailures) return false;
    f.until = std::chrono::steady_clock::now() + std::chrono::seconds(m_seconds);
    f.count = 0;
    return true;
  }
  bool lockedOut(uint32_t ip) const {
    auto it = m_failures.find(ip);
    return it != m_failures.end() && std::chrono::steady_clock::now() < it->second.until;
  }

 private:
  struct Failures {
    int count = 0;
    std::chrono::steady_clock::time_point until;
  };
  void forgetUnlocked() {
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(m_failures, [now](const auto& entry) { return entry.second.until <= now; });
  }

  int m_maxFailures;
  int m_seconds;
  std::map<uint32_t, Failures> m_failures;
};

}  // namespace orka::tes2::net
