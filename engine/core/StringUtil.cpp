#include "engine/core/StringUtil.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>

namespace orka::tes2 {

namespace {
// Code page 1252 from 0x80 to 0x9f; the undefined bytes keep their value.
const char16_t c_cp1252High[32] = {
    0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021,
    0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008d, 0x017d, 0x008f,
    0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
    0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178,
};
}  // namespace

std::u16string widenCodePage1252(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    out.push_back(byte >= 0x80 && byte <= 0x9f ? c_cp1252High[byte - 0x80] : static_cast<char16_t>(byte));
  }
  return out;
}

int codePage1252Byte(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xa0 && codePoint <= 0xff)) return static_cast<int>(codePoint);
  for (int i = 0; i < 32; ++i)
    if (c_cp1252High[i] == codePoint) return 0x80 + i;
  return -1;
}

std::string utf8ToCodePage1252Line(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  bool lastBreak = false;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80 ? 0 : (lead & 0xe0) == 0xc0 ? 1 : (lead & 0xf0) == 0xe0 ? 2 : (lead & 0xf8) == 0xf0 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
      ++i;  // a stray continuation byte, a bad lead byte or a cut sequence
      continue;
    }
    char32_t c = extra == 0 ? lead : lead & (0x3f >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xc0) != 0x80) ok = false;
      c = (c << 6) | (next & 0x3f);
    }
    i += ok ? static_cast<size_t>(extra) + 1 : 1;
    if (!ok) continue;
    // "\r\n" is one break.
    const bool lineBreak = c == '\n' || c == '\r' || c == '\t';
    if (lineBreak) {
      if (!(c == '\n' && lastBreak && i >= 2 && text[i - 2] == '\r')) out += ' ';
      lastBreak = true;
      continue;
    }
    lastBreak = false;
    if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0)) continue;
    const int byte = codePage1252Byte(c);
    if (byte >= 0) out += static_cast<char>(byte);
  }
  return out;
}

namespace {
inline unsigned char foldLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
inline bool isSeparator(char c) { return c == '/' || c == '\\'; }
size_t lastSeparator(const std::string& path) { return path.find_last_of("/\\"); }
}  // namespace

namespace {
// Numbers keep their decimal point when the process runs in a decimal-comma locale.
class CLocaleScope {
 public:
  CLocaleScope() {
    static const locale_t c_locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (c_locale != static_cast<locale_t>(nullptr)) m_previous = ::uselocale(c_locale);
  }
  ~CLocaleScope() {
    if (m_previous != static_cast<locale_t>(nullptr)) ::uselocale(m_previous);
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t m_previous = static_cast<locale_t>(nullptr);
};
}  // namespace

std::string formatStringV(const char* format, va_list args, size_t limit) {
  CLocaleScope cLocale;
  char buffer[256];
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
  va_end(copy);
  if (n < 0) return std::string();
  if (static_cast<size_t>(n) < sizeof buffer || limit < sizeof buffer) {
    std::string text(buffer);
    if (text.size() > limit) text.resize(limit);
    return text;
  }
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<size_t>(n) < limit ? static_cast<size_t>(n) : limit);
  return text;
}

std::string formatString(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatStringV(format, args, 255);
  va_end(args);
  return text;
}

int compareNoCase(const std::string& a, const std::string& b) {
  return compareNoCaseN(a, b, std::string::npos) ;
}

int compareNoCaseN(const std::string& a, const std::string& b, size_t n) {
  if (n == 0) return 1;
  // C-string semantics: an embedded or final terminator ends the comparison.
  const char* pa = a.c_str();
  const char* pb = b.c_str();
  for (size_t i = 0; i < n; ++i) {
    int ca = foldLower(static_cast<unsigned char>(pa[i]));
    int cb = foldLower(static_cast<unsigned char>(pb[i]));
    if (ca != cb) return ca - cb;
    if (ca == 0) return 0;
  }
  return 0;
}

bool equalsNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && compareNoCase(a, b) == 0;
}

bool startsWithNoCase(const std::string& a, const std::string& b, size_t n) {
  if (n == 0) return true;
  return compareNoCaseN(a, b, n) == 0;
}

void toUpperInPlace(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
}

void toLowerInPlace(std::string& text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
}

std::string toUpperCopy(const std::string& text) {
  std::string copy = text;
  toUpperInPlace(copy);
  return copy;
}

std::string toLowerCopy(const std::string& text) {
  std::string copy = text;
  toLowerInPlace(copy);
  return copy;
}

std::string getFileExtension(const std::string& path) {
  size_t dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string getFileName(const std::string& path) {
  size_t sep = lastSeparator(path);
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string getFileDirectory(const std::string& path, char separator) {
  size_t sep = lastSeparator(path);
  if (sep == std::string::npos) return std::string();
  return path.substr(0, sep) + separator;
}

std::string getFileBaseName(const std::string& path) {
  std::string name = getFileName(path);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string removeFileExtension(const std::string& path) {
  std::string result = unifySeparatorsCopy(path, '/');
  size_t dot = result.rfind('.');
  if (dot != std::string::npos) result.resize(dot);
  return result;
}

void unifySeparators(std::string& path, char separator) {
  for (char& c : path)
    if (isSeparator(c)) c = separator;
}

void unifySeparatorsWithTrailing(std::string& path, char separator) {
  if (path.empty()) return;
  unifySeparators(path, separator);
  if (path.back() != separator) path += separator;
}

std::string toDirectoryPath(const std::string& path, char separator) {
  std::string copy = path;
  unifySeparatorsWithTrailing(copy, separator);
  return copy;
}

std::string unifySeparatorsCopy(const std::string& path, char separator) {
  std::string copy = path;
  unifySeparators(copy, separator);
  return copy;
}

bool isPlainLevelName(const std::string& name) {
  if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (isSeparator(c) || c == '"' || c == '\'' || c == ' ' || byte < 0x20 || byte == 0x7f) return false;
  }
  return true;
}

}  // namespace orka::tes2
