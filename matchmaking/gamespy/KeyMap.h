#pragma once
// The translation between the game's answer keys and the keys of the
// matchmaking service's replies, read once from "GameSpyKeyMap.ini". Each
// line is "group.key=value;" or "group.key=value #comment"; nothing is trimmed.
#include <cstdio>
#include <string>
#include <vector>

namespace orka::matchmaking::gamespy {

struct KeyMapEntry {
  std::string group;  // "basic", "info", "players", "teams" or "rules"
  std::string key;    // the game's key
  std::string value;  // the service's key
};

class KeyMap {
 public:
  KeyMap() = default;
  // Reads the file; a missing one leaves the map empty.
  explicit KeyMap(const std::string& fileName);

  // Appends the entries of the file; "Error locating file" on the standard
  // error stream when it cannot be opened.
  void load(const std::string& fileName);
  // The same over an open stream, which stays open.
  void load(std::FILE* file);

  // The value of the first entry with exactly this key; the key itself when none.
  std::string lookup(const std::string& key) const;

  const std::string& fileName() const { return m_fileName; }
  const std::vector<KeyMapEntry>& entries() const { return m_entries; }

  // The longest group, key or value a line may hold; a longer part skips its line.
  static constexpr size_t c_maxPart = 127;

 private:
  void readLine(const char* line);

  std::string m_fileName;
  std::vector<KeyMapEntry> m_entries;
};

}  // namespace orka::matchmaking::gamespy
