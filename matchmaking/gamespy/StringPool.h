#pragma once
// The texts of one server list, each stored once, so record keys are found
// by the pooled pointer alone. Keys are pooled without regard to letter case
// (the first spelling stays); values by their exact text, so one server's
// casing never shows in another server's value.
#include <cstddef>

#include "matchmaking/gamespy/HashTable.h"

namespace orka::matchmaking::gamespy {

// Byte-wise order with ASCII letters folded to lower case: -1, 0 or 1.
int compareTextNoCase(const char* a, const char* b);

class StringPool {
 public:
  static constexpr size_t BucketCount = 500;
  static constexpr size_t BucketRoom = 4;

  StringPool();

  // The pooled key equal to the text ignoring case, added when missing.
  const char* internKey(const char* text, size_t length);
  const char* internKey(const char* text);
  // The pooled key, or null when no key of that text (ignoring case) is pooled.
  const char* findKey(const char* text);
  // The pooled value of exactly this text, added when missing.
  const char* internValue(const char* text, size_t length);
  const char* internValue(const char* text);

  size_t keyCount() const { return m_keys.count(); }
  size_t valueCount() const { return m_values.count(); }

 private:
  HashTable<char*> m_keys;
  HashTable<char*> m_values;
};

}  // namespace orka::matchmaking::gamespy
