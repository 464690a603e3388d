#pragma once
// String and path helpers. Case folding affects ASCII letters only; paths take
// either separator and the helpers never touch the file system.
#include <cstdarg>
#include <string>

namespace orka::tes2 {

// printf-style formatting, independent of the user's locale for the C locale's
// conversions; the text is cut at 255 characters.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same over a va_list, cut at limit characters.
std::string formatStringV(const char* format, va_list args, size_t limit) __attribute__((format(printf, 1, 0)));

int compareNoCase(const std::string& a, const std::string& b);
int compareNoCaseN(const std::string& a, const std::string& b, size_t n);  // 1 when n is 0
bool equalsNoCase(const std::string& a, const std::string& b);
bool startsWithNoCase(const std::string& a, const std::string& b, size_t n);  // true when n is 0

// Ordering for maps and sets keyed by names that compare without case.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const { return compareNoCase(a, b) < 0; }
};

void toUpperInPlace(std::string& text);
void toLowerInPlace(std::string& text);
std::string toUpperCopy(const std::string& text);
std::string toLowerCopy(const std::string& text);

std::string getFileExtension(const std::string& path);
std::string getFileName(const std::string& path);
std::string getFileDirectory(const std::string& path, char separator);
std::string getFileBaseName(const std::string& path);
std::string removeFileExtension(const std::string& path);
void unifySeparatorsWithTrailing(std::string& path, char separator);
void unifySeparators(std::string& path, char separator);
std::string toDirectoryPath(const std::string& path, char separator);
std::string unifySeparatorsCopy(const std::string& path, char separator);

// One plain path component that also stays one word of a script line: not
// empty, no separator, no "..", no quote, space or control character. Level
// names become archive paths and map list lines, and remote operators send them.
bool isPlainLevelName(const std::string& name);

// Widens 8-bit text from code page 1252 to 16-bit text (its five undefined
// bytes keep their value); the user's locale plays no part.
std::u16string widenCodePage1252(const std::string& text);
// The code page 1252 byte of a code point, -1 when the page has none for it.
int codePage1252Byte(char32_t codePoint);
// UTF-8 text (a clipboard's) as code page 1252 for a one-line field: code
// points the page lacks and malformed bytes are left out, a line break or tab
// becomes one space and every other control character is dropped.
std::string utf8ToCodePage1252Line(const std::string& text);

}  // namespace orka::tes2
