#pragma once
// The patch line parser of sound scripts and the text scanners that it shares
// with the preprocessor. Every scanner works on bytes.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace orka::tes2::sound {

class SoundPatch;

// The first run of bytes 0x21..0x7D and everything after it (starting with
// the byte that ended the word). No word byte: both empty.
void splitWord(std::string_view line, std::string& word, std::string& rest);
// The first run of digits, '-' and '.', and everything after it.
void scanNumber(std::string_view text, std::string& number, std::string& rest);
// Drops leading and trailing spaces (0x20 only).
std::string trimSpaces(std::string_view text);

// Replaces every variable name in the text by its value, names in byte
// order, each until it no longer occurs. A variable whose value holds its
// own name would never end: it is left out with a message.
std::string substituteVariables(const std::string& text, const std::map<std::string, std::string>& variables);

// The index of a patch keyword (0..22), or -1.
int32_t patchKeywordIndex(const std::string& word);

// One script line: its command word and rest, applied to the current patch
// (null before the first "newPatch", when the line is ignored). Unknown
// words and names are ignored silently. Variables come from the given table.
void parsePatchLine(const std::string& rest, SoundPatch* patch, const std::string& word,
                    const std::map<std::string, std::string>& variables);

}  // namespace orka::tes2::sound
