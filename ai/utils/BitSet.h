#pragma once
// A fixed number of bits in 32-bit words, bit 0 the lowest bit of word 0;
// the pathfinding maps mark cells in it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orka::ks::ai {

class BitSet {
 public:
  explicit BitSet(size_t words = 0) : m_words(words, 0u) {}

  // Sets bit n and answers its word; null (nothing set) beyond the words.
  uint32_t* set(uint32_t n);
  bool test(uint32_t n) const {
    return n / 32 < m_words.size() && (m_words[n / 32] & (uint32_t(1) << (n % 32))) != 0;
  }
  // Clears bit n; nothing beyond the words.
  void clear(uint32_t n) {
    if (n / 32 < m_words.size()) m_words[n / 32] &= ~(uint32_t(1) << (n % 32));
  }
  void clearAll() { m_words.assign(m_words.size(), 0u); }
  size_t wordCount() const { return m_words.size(); }
  uint32_t word(size_t index) const { return index < m_words.size() ? m_words[index] : 0u; }

 private:
  std::vector<uint32_t> m_words;
};

}  // namespace orka::ks::ai
