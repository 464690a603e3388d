#include "engine/geom/ConsoleVectorTypes.h"

#include <charconv>

namespace orka::tes2::geom {

bool parseUIntVector(const std::string& text, uint32_t* out, int count) {
  uint32_t values[3] = {};
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      if (p >= end) return false;
      ++p;  // one separator of any kind
    }
    auto result = std::from_chars(p, end, values[i]);
    if (result.ec != std::errc()) return false;
    p = result.ptr;
  }
  for (int i = 0; i < count; ++i) out[i] = values[i];
  return true;
}

std::string formatUIntVector(const uint32_t* values, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += '/';
    text += std::to_string(values[i]);
  }
  return text;
}

}  // namespace orka::tes2::geom
