#include "ai/utils/BitSet.h"

namespace orka::ks::ai {

uint32_t* BitSet::set(uint32_t n) {
  if (n / 32 >= m_words.size()) return nullptr;
  uint32_t& word = m_words[n / 32];
  word |= uint32_t(1) << (n % 32);
  return &word;
}

}  // namespace orka::ks::ai
