#pragma once
// Text helpers every GUI class shares: number to text and back, independent
// of the locale, and small narrow/wide text operations.
#include <cstddef>

namespace orka::glyx {

// Room for any float with up to 9 decimals: sign, 39 integer digits, point.
constexpr int c_numberTextSize = 64;
constexpr int c_cachedDecimals = 9;
constexpr int c_storedDecimals = 7;

// Carried in long double, so the digits of the float are exact. Writes the
// integer part whole and the decimals truncated, never rounded;
// infinities and NaN read "inf", "-inf" and "nan". size must be at least
// c_numberTextSize.
void floatToText(float value, int decimals, char* out, size_t size);
void intToText(int value, char* out, size_t size);

// As atof reads: leading blanks, sign, digits, fraction, exponent; 0 when no
// number begins the text or the text is missing.
float textToFloat(const char* text);
// The low bytes up to the first zero one, at most 63 characters, then as textToFloat.
float wideTextToFloat(const char16_t* text);

// Each byte becomes the character of the same code; out holds size characters.
void widenText(const char* text, char16_t* out, size_t size);
char16_t* widenCopy(const char* text);  // null or "" gives null
int compareText(const char* a, const char* b);
int compareTextIgnoringCase(const char* a, const char* b);
const char* lastOf(const char* text, char c);
void freeAndClear(char** text);
void freeAndClear(char16_t** text);

// Float value turned into text once per change; the buffer is allocated once.
class FloatTextCache {
 public:
  FloatTextCache() = default;
  FloatTextCache(const FloatTextCache&) = delete;
  FloatTextCache& operator=(const FloatTextCache&) = delete;
  ~FloatTextCache();
  int charAt(float value, int position);

 private:
  char* m_text = nullptr;
  float m_value = 0;
};

class IntTextCache {
 public:
  IntTextCache() = default;
  IntTextCache(const IntTextCache&) = delete;
  IntTextCache& operator=(const IntTextCache&) = delete;
  ~IntTextCache();
  int charAt(int value, int position);

 private:
  char* m_text = nullptr;
  int m_value = 0;
};

// The character at position of a text, 0 at and past its end or without text.
int charOfText(const char* text, int position);
int charOfText(const char16_t* text, int position);

}  // namespace orka::glyx
