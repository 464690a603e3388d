#pragma once
// The accepted content checksums of "contentCrc32.con": lines of
// "game.addContentCrc32 mod level mode checksum", keyed "mod_level_mode".
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orka::ks {

using ContentCrcLists = std::map<std::string, std::vector<uint32_t>>;

// Appends the checksum of every well-formed line of text to its key's list,
// in file order; any other line is skipped. Returns the lines taken.
size_t readContentCrcList(const std::string& text, ContentCrcLists& lists);

// "mod_level_mode".
std::string contentCrcKey(const std::string& mod, const std::string& level, const std::string& mode);

// The short name of a game-play mode in checksum keys ("CTF", "CQ", ...); "" for any other value.
const char* contentCrcModeName(int32_t mode);

}  // namespace orka::ks
