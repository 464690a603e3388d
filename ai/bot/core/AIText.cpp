#include "ai/bot/core/AIText.h"

#include <charconv>

namespace orka::ks::ai {

std::string formatShortFloat(double value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 6);
  return std::string(buffer, result.ptr);
}

std::string formatPos2(const tes2::Pos2& value) { return formatShortFloat(value.x) + "/" + formatShortFloat(value.y); }

std::string formatPos3(const tes2::Pos3& value) {
  return formatShortFloat(value.x) + "/" + formatShortFloat(value.y) + "/" + formatShortFloat(value.z);
}

std::string scriptToken(const std::string& name) {
  bool quote = name.empty();
  std::string inner;
  inner.reserve(name.size());
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == ' ') {
      quote = true;
      inner += c;
    } else if (c == '"' || u < 0x20 || u == 0x7f) {
      quote = true;
      inner += '_';
    } else {
      inner += c;
    }
  }
  return quote ? "\"" + inner + "\"" : inner;
}

}  // namespace orka::ks::ai
