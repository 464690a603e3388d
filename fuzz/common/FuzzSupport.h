#pragma once
// What the fuzz targets share: quiet logs with asserts as findings, a reader
// that takes values off the front of the fuzzer's bytes, and a file manager
// that serves files from memory only, so no input ever reaches the disk.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/MemoryStream.h"
#include "tests/common/MemoryFileManager.h"

namespace orka::fuzz {

// Logs go nowhere (they would only slow the run down); an assert is a fault
// that bad input must never reach, so it ends the run as a finding.
inline void quietLogs() {
  static bool done = [] {
    tes2::setDebugHandler(tes2::DTAssert,
                          [](int, const std::string& directory, const std::string& fileName, int line,
                             const std::string& expression, const std::string& message,
                             const std::string&) {
                            std::fprintf(stderr, "assert %s/%s:%d %s %s\n", directory.c_str(),
                                         fileName.c_str(), line, expression.c_str(), message.c_str());
                            std::abort();
                          });
    return true;
  }();
  (void)done;
}

// Takes values off the front of the input; past its end everything reads as zero.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool atEnd() const { return m_at >= m_size; }
  size_t left() const { return m_size - m_at; }
  uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
  uint32_t u32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(byte()) << (8 * i);
    return v;
  }
  // Everything not yet read.
  std::string_view rest() {
    std::string_view r(reinterpret_cast<const char*>(m_data) + m_at, m_size - m_at);
    m_at = m_size;
    return r;
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

// Splits text at every occurrence of separator.
inline std::vector<std::string> splitAt(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  size_t at = 0;
  for (;;) {
    size_t next = text.find(separator, at);
    if (next == std::string_view::npos) {
      parts.emplace_back(text.substr(at));
      return parts;
    }
    parts.emplace_back(text.substr(at, next - at));
    at = next + separator.size();
  }
}

// A file manager over in-memory files only (no disk root), installed as the
// process's file manager while it lives.
using MemoryFiles = orka::test::MemoryFileManager;

}  // namespace orka::fuzz
