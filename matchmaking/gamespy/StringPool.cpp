#include "matchmaking/gamespy/StringPool.h"

#include <cstring>

namespace orka::matchmaking::gamespy {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

uint32_t hashText(char* const& text) { return stringHash(text); }
int compareKeys(char* const& a, char* const& b) { return compareTextNoCase(a, b); }
int compareValues(char* const& a, char* const& b) { return std::strcmp(a, b); }
void freeText(char*& text) {
  delete[] text;
  text = nullptr;
}

char* copyText(const char* text, size_t length) {
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length);
  copy[length] = 0;
  return copy;
}

}  // namespace

// Looks the text up and adds a copy when it is missing and there is room.
const char* StringPool::intern(HashTable<char*>& table, size_t& count, size_t limit, const char* text,
                               size_t length) {
  // A probe key must be terminated; short texts stay on the stack.
  char small[128];
  char* probe = length < sizeof small ? small : new char[length + 1];
  std::memcpy(probe, text, length);
  probe[length] = 0;
  char** found = table.find(probe);
  const char* pooled = found ? *found : nullptr;
  if (!found && count < limit && m_bytes + length + 1 <= MaxBytes) {
    pooled = *table.enter(copyText(text, length));
    ++count;
    m_bytes += length + 1;
  }
  if (probe != small) delete[] probe;
  return pooled;
}

int compareTextNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const unsigned char x = static_cast<unsigned char>(lower(*a));
    const unsigned char y = static_cast<unsigned char>(lower(*b));
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

uint32_t stringHash(const char* text) {
  uint32_t h = 0;
  for (; *text; ++text) h = static_cast<uint32_t>(static_cast<unsigned char>(lower(*text))) - h * 1664117991u;
  return h;
}

StringPool::StringPool()
    : m_keys(BucketCount, BucketRoom, hashText, compareKeys, freeText),
      m_values(BucketCount, BucketRoom, hashText, compareValues, freeText) {}

const char* StringPool::internKey(const char* text, size_t length) {
  return intern(m_keys, m_keyCount, MaxKeys, text, length);
}
const char* StringPool::internKey(const char* text) { return internKey(text, std::strlen(text)); }
const char* StringPool::internValue(const char* text, size_t length) {
  return intern(m_values, m_valueCount, MaxValues, text, length);
}
const char* StringPool::internValue(const char* text) { return internValue(text, std::strlen(text)); }

const char* StringPool::findKey(const char* text) {
  char* probe = const_cast<char*>(text);
  char** found = m_keys.find(probe);
  return found ? *found : nullptr;
}

}  // namespace orka::matchmaking::gamespy
