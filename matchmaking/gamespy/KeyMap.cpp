#include "matchmaking/gamespy/KeyMap.h"

#include <cstring>
#include <optional>
#include <string_view>

namespace orka::matchmaking::gamespy {

namespace {
// One part of a line, tokenised as the file format has always been read:
// skip leading delimiters, then run to the next delimiter or the end. `at`
// moves past the delimiter that ended the part. None when only delimiters remain.
std::optional<std::string_view> nextPart(std::string_view line, size_t& at, const char* delimiters) {
  size_t start = line.find_first_not_of(delimiters, at);
  if (start == std::string_view::npos) {
    at = line.size();
    return std::nullopt;
  }
  size_t end = line.find_first_of(delimiters, start);
  if (end == std::string_view::npos) end = line.size();
  at = end < line.size() ? end + 1 : end;
  return line.substr(start, end - start);
}
}  // namespace

KeyMap::KeyMap(const std::string& fileName) { load(fileName); }

void KeyMap::load(const std::string& fileName) {
  m_fileName = fileName;
  std::FILE* file = std::fopen(fileName.c_str(), "r");
  if (!file) {
    std::fputs("Error locating file\n", stderr);
    return;
  }
  load(file);
  std::fclose(file);
}

void KeyMap::load(std::FILE* file) {
  // 255 characters with the line break; the rest of a longer line comes as
  // further lines of their own.
  char line[256];
  while (std::fgets(line, sizeof line, file)) readLine(line);
}

void KeyMap::readLine(const char* text) {
  // A zero byte inside the line ends it, as it ends any text of the file.
  std::string_view line(text, std::strlen(text));
  size_t at = 0;
  std::optional<std::string_view> group = nextPart(line, at, ".");
  std::optional<std::string_view> key = group ? nextPart(line, at, "=") : std::nullopt;
  std::optional<std::string_view> value = key ? nextPart(line, at, "#;") : std::nullopt;
  if (!value) return;
  if (group->size() > c_maxPart || key->size() > c_maxPart || value->size() > c_maxPart) return;
  m_entries.push_back({std::string(*group), std::string(*key), std::string(*value)});
}

std::string KeyMap::lookup(const std::string& key) const {
  for (const KeyMapEntry& entry : m_entries)
    if (entry.key == key) return entry.value;
  return key;
}

}  // namespace orka::matchmaking::gamespy
