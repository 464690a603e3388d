#pragma once
// The typed characters that the window's character messages leave for the
// console, the chat line and the terrain editor. Holds at most 256 unread
// characters; a push into a full ring drops the oldest unread one, so a burst
// of typing loses its start instead of everything. Main thread only.
#include <cstdint>

namespace orka::ks {

class KeyCharacterQueue {
 public:
  static constexpr int32_t c_capacity = 256;

  void push(uint8_t c) {
    if (m_count == c_capacity) {
      m_read = (m_read + 1) % c_capacity;
      --m_count;
    }
    m_chars[m_write] = c;
    m_write = (m_write + 1) % c_capacity;
    ++m_count;
  }
  // False (c untouched) when nothing is unread.
  bool take(uint8_t& c) {
    if (m_count == 0) return false;
    c = m_chars[m_read];
    m_read = (m_read + 1) % c_capacity;
    --m_count;
    return true;
  }
  bool empty() const { return m_count == 0; }
  int32_t size() const { return m_count; }
  void clear() {
    m_count = 0;
    m_read = m_write;
  }

 private:
  uint8_t m_chars[c_capacity] = {};
  int32_t m_count = 0;
  int32_t m_read = 0;
  int32_t m_write = 0;
};

}  // namespace orka::ks
