#include "app/ContentCrcList.h"

#include <cctype>

namespace orka::ks {

namespace {

constexpr char c_command[] = "game.addContentCrc32";
constexpr size_t c_commandLength = sizeof c_command - 1;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Unsigned decimal that fits 32 bits.
bool parseChecksum(const std::string& text, uint32_t& value) {
  if (text.empty() || text.size() > 10) return false;
  uint64_t sum = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    sum = sum * 10 + static_cast<uint64_t>(c - '0');
  }
  if (sum > 0xffffffffull) return false;
  value = static_cast<uint32_t>(sum);
  return true;
}

bool startsWithCommand(const std::string& word) {
  if (word.size() < c_commandLength) return false;
  for (size_t i = 0; i < c_commandLength; ++i)
    if (std::tolower(static_cast<unsigned char>(word[i])) != std::tolower(static_cast<unsigned char>(c_command[i])))
      return false;
  return true;
}

}  // namespace

std::string contentCrcKey(const std::string& mod, const std::string& level, const std::string& mode) {
  return mod + "_" + level + "_" + mode;
}

const char* contentCrcModeName(int32_t mode) {
  static const char* const names[] = {"CTF", "CQ", "TDM", "COOP", "OBJECTIVEMODE"};
  return mode >= 1 && mode <= 5 ? names[mode - 1] : "";
}

size_t readContentCrcList(const std::string& text, ContentCrcLists& lists) {
  size_t taken = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> fields;
    for (size_t at = start; at < end;) {
      while (at < end && isBlank(text[at])) ++at;
      size_t wordStart = at;
      while (at < end && !isBlank(text[at])) ++at;
      if (at > wordStart) fields.emplace_back(text, wordStart, at - wordStart);
      if (fields.size() > 5) break;
    }
    start = end + 1;
    uint32_t checksum = 0;
    if (fields.size() != 5 || !startsWithCommand(fields[0]) || !parseChecksum(fields[4], checksum)) continue;
    lists[contentCrcKey(fields[1], fields[2], fields[3])].push_back(checksum);
    ++taken;
  }
  return taken;
}

}  // namespace orka::ks
