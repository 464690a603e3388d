#pragma once
// Log lines a peer can make the program say again and again, limited per
// address rather than per connection: reconnecting buys no fresh lines. Each
// address may say `perAddress` lines in a window, all addresses together
// `overall`; a line left out is counted, and the address's next line says
// how many were. Not thread-safe: its owner locks when threads share it.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/net/RateLimit.h"

namespace orka::tes2::net {

class AddressLogLimit {
 public:
  static constexpr uint32_t c_perAddress = 2;
  static constexpr uint32_t c_overall = 20;
  static constexpr double c_windowSeconds = 10.0;
  // Addresses remembered at most; when full, those whose window is over go,
  // and while none is, a new address shares the overall limit only.
  static constexpr size_t c_maxAddresses = 4096;

  explicit AddressLogLimit(uint32_t perAddress = c_perAddress, uint32_t overall = c_overall,
                           double seconds = c_windowSeconds)
      : m_perAddress(perAddress), m_seconds(seconds), m_overall(overall, seconds) {}

  // True when a line of the address (host order or as stored: only equality
  // matters) is to be logged now; `note` is then what it ends with: nothing,
  // or " (N more not shown)" for the address's lines left out since.
  bool due(uint32_t ip, std::string& note) {
    return due(ip, std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(), note);
  }
  bool due(uint32_t ip, double now, std::string& note) {
    auto it = m_addresses.find(ip);
    if (it == m_addresses.end()) {
      if (m_addresses.size() >= c_maxAddresses)
        std::erase_if(m_addresses, [&](const auto& entry) { return now - entry.second.lastSeen >= m_seconds; });
      if (m_addresses.size() >= c_maxAddresses) {
        note.clear();
        return m_overall.allow(now);
      }
      it = m_addresses.emplace(ip, Address{RateLimit(m_perAddress, m_seconds), 0, now}).first;
    }
    Address& address = it->second;
    address.lastSeen = now;
    if (!address.limit.allow(now) || !m_overall.allow(now)) {
      ++address.leftOut;
      ++m_leftOut;
      return false;
    }
    note = address.leftOut > 0 ? " (" + std::to_string(address.leftOut) + " more not shown)" : std::string();
    address.leftOut = 0;
    return true;
  }
  uint64_t leftOut() const { return m_leftOut; }

 private:
  struct Address {
    RateLimit limit;
    uint64_t leftOut;
    double lastSeen;
  };
  uint32_t m_perAddress;
  double m_seconds;
  RateLimit m_overall;
  std::unordered_map<uint32_t, Address> m_addresses;
  uint64_t m_leftOut = 0;
};

}  // namespace orka::tes2::net
