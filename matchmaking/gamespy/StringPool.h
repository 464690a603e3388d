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
  // What a pool holds at most, whatever masters and servers send: a text
  // beyond it is not pooled (null).
  static constexpr size_t MaxKeys = 1024;
  static constexpr size_t MaxValues = 65536;
  static constexpr size_t MaxBytes = size_t(8) << 20;

  StringPool();

  // The pooled key equal to the text ignoring case, added when missing;
  // null when it is missing and the pool is full.
  const char* internKey(const char* text, size_t length);
  const char* internKey(const char* text);
  // The pooled key, or null when no key of that text (ignoring case) is pooled.
  const char* findKey(const char* text);
  // The pooled value of exactly this text, added when missing; null as for keys.
  const char* internValue(const char* text, size_t length);
  const char* internValue(const char* text);

  size_t keyCount() const { return m_keyCount; }
  size_t valueCount() const { return m_valueCount; }
  size_t byteCount() const { return m_bytes; }

 private:
  const char* intern(HashTable<char*>& table, size_t& count, size_t limit, const char* text, size_t length);

  HashTable<char*> m_keys;
  HashTable<char*> m_values;
  // Counted here: the tables count by walking every bucket.
  size_t m_keyCount = 0;
  size_t m_valueCount = 0;
  size_t m_bytes = 0;
};

}  // namespace orka::matchmaking::gamespy
