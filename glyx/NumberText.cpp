#include "glyx/NumberText.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "glyx/Memory.h"

namespace orka::glyx {

void floatToText(float number, int decimals, char* out, size_t size) {
  long double value = number;
  if (!out || size == 0) return;
  if (size < static_cast<size_t>(c_numberTextSize)) {
    out[0] = 0;
    return;
  }
  size_t at = 0;
  if (std::isnan(value)) {
    std::memcpy(out, "nan", 4);
    return;
  }
  if (value < 0) {
    out[at++] = '-';
    value = -value;
  }
  if (std::isinf(value)) {
    std::memcpy(out + at, "inf", 4);
    return;
  }
  // A float's integer part stays below 2^128, so it converts exactly.
  long double whole = std::trunc(value);
  value -= whole;
  __extension__ typedef unsigned __int128 Whole;
  auto digitsLeft = static_cast<Whole>(whole);
  char digits[48];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + static_cast<int>(digitsLeft % 10));
    digitsLeft /= 10;
  } while (digitsLeft != 0);
  while (count > 0) out[at++] = digits[--count];
  if (decimals > 0) {
    out[at++] = '.';
    for (int i = 0; i < decimals && at + 1 < size; ++i) {
      value *= 10.0L;
      int digit = static_cast<int>(value);
      if (digit > 9) digit = 9;
      out[at++] = static_cast<char>('0' + digit);
      value -= digit;
    }
  }
  out[at] = 0;
}

void intToText(int value, char* out, size_t size) {
  if (out && size > 0) std::snprintf(out, size, "%i", value);
}

namespace {
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

float textToFloat(const char* text) {
  if (!text) return 0;
  while (isBlank(*text)) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  // from_chars takes neither a sign before the digits nor a hexadecimal prefix.
  if (*text == '+' || *text == '-') return 0;
  const char* end = text + std::strlen(text);
  auto format = std::chars_format::general;
  const char* start = text;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    format = std::chars_format::hex;
    start = text + 2;
  }
  long double value = 0;
  auto result = std::from_chars(start, end, value, format);
  if (result.ec == std::errc::result_out_of_range) {
    // As atof: too large gives infinity, too small zero.
    value = HUGE_VALL;
    for (const char* p = start; p + 1 < result.ptr; ++p)
      if (*p == 'e' || *p == 'E' || (format == std::chars_format::hex && (*p == 'p' || *p == 'P')))
        value = p[1] == '-' ? 0.0L : HUGE_VALL;
  } else if (result.ec != std::errc()) {
    value = 0;
  }
  if (negative) value = -value;
  if (value > FLT_MAX) return HUGE_VALF;
  if (value < -FLT_MAX) return -HUGE_VALF;
  return static_cast<float>(value);
}

float wideTextToFloat(const char16_t* text) {
  char narrow[64];
  int length = 0;
  if (text)
    while (length < 63 && (text[length] & 0xff) != 0) {
      narrow[length] = static_cast<char>(text[length] & 0xff);
      ++length;
    }
  narrow[length] = 0;
  return textToFloat(narrow);
}

void widenText(const char* text, char16_t* out, size_t size) {
  if (!out || size == 0) return;
  size_t i = 0;
  if (text)
    for (; text[i] && i + 1 < size; ++i) out[i] = static_cast<unsigned char>(text[i]);
  out[i] = 0;
}

char16_t* widenCopy(const char* text) {
  if (!text || !*text) return nullptr;
  size_t length = std::strlen(text) + 1;
  auto* copy = static_cast<char16_t*>(allocate(length * sizeof(char16_t)));
  widenText(text, copy, length);
  return copy;
}

int compareText(const char* a, const char* b) {
  return std::strcmp(a ? a : "", b ? b : "");
}

int compareTextIgnoringCase(const char* a, const char* b) {
  a = a ? a : "";
  b = b ? b : "";
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : static_cast<unsigned char>(c); };
  for (;; ++a, ++b) {
    int difference = lower(*a) - lower(*b);
    if (difference != 0 || !*a) return difference;
  }
}

const char* lastOf(const char* text, char c) { return text ? std::strrchr(text, c) : nullptr; }

void freeAndClear(char** text) {
  if (!text) return;
  freeText(*text);
  *text = nullptr;
}

void freeAndClear(char16_t** text) {
  if (!text) return;
  freeText(*text);
  *text = nullptr;
}

int charOfText(const char* text, int position) {
  if (!text || position < 0) return 0;
  for (int i = 0; i < position; ++i)
    if (!text[i]) return 0;
  return static_cast<unsigned char>(text[position]);
}

int charOfText(const char16_t* text, int position) {
  if (!text || position < 0) return 0;
  for (int i = 0; i < position; ++i)
    if (!text[i]) return 0;
  return text[position];
}

FloatTextCache::~FloatTextCache() { deallocate(m_text); }

int FloatTextCache::charAt(float value, int position) {
  if (!m_text || !(m_value == value)) {
    if (!m_text) m_text = static_cast<char*>(allocate(c_numberTextSize));
    m_value = value;
    floatToText(value, c_cachedDecimals, m_text, c_numberTextSize);
  }
  return charOfText(m_text, position);
}

IntTextCache::~IntTextCache() { deallocate(m_text); }

int IntTextCache::charAt(int value, int position) {
  if (!m_text || m_value != value) {
    if (!m_text) m_text = static_cast<char*>(allocate(c_numberTextSize));
    m_value = value;
    intToText(value, m_text, c_numberTextSize);
  }
  return charOfText(m_text, position);
}

}  // namespace orka::glyx
