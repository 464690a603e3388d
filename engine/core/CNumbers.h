// The C library's whole-number readings (atoi, strtoul) without the locale and
// without their overflow: leading white space is skipped, an optional sign and
// the longest run of digits are read, and no digits give 0. atoi's reading
// saturates at the int range instead of wrapping. Header only, so the
// matchmaking plug-ins can use it without linking the engine.
#pragma once

#include <climits>
#include <cstdint>
#include <string_view>

namespace orka::tes2 {

inline bool isCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads the sign and digits, saturating at the unsigned maximum; false without digits.
inline bool readCDigits(std::string_view text, bool& negative, unsigned long long& value) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end && isCSpace(*p)) ++p;
  negative = false;
  value = 0;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if (p >= end || *p < '0' || *p > '9') return false;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    const unsigned digit = static_cast<unsigned>(*p - '0');
    value = value > (ULLONG_MAX - digit) / 10 ? ULLONG_MAX : value * 10 + digit;
  }
  return true;
}

inline int32_t cAtoi(std::string_view text) {
  bool negative;
  unsigned long long value;
  if (!readCDigits(text, negative, value)) return 0;
  if (negative) return value >= 0x80000000ull ? INT32_MIN : -static_cast<int32_t>(value);
  return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

// strtoul's reading on 32 bits: a minus sign negates modulo 2^32.
inline uint32_t cStrtoul(std::string_view text) {
  bool negative;
  unsigned long long value;
  if (!readCDigits(text, negative, value)) return 0;
  if (value > UINT32_MAX) return UINT32_MAX;
  return negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(value)) : static_cast<uint32_t>(value);
}

}  // namespace orka::tes2
