#pragma once
// Whole files read through the file manager.
#include <cstdint>
#include <string>
#include <vector>

namespace orka::tes2::menu {

// Files above this size count as unreadable.
constexpr uint32_t c_maxMenuFileBytes = 64u << 20;

// False when the file cannot be opened or is too large; out holds its bytes.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out);
bool fileExists(const std::string& path);

}  // namespace orka::tes2::menu
