#pragma once
// Writing generated files: whole, or not at all.
#include <filesystem>
#include <string>

namespace orka::content {

// Writes the bytes to the file (its folder made first); false with a line on
// standard error when it cannot.
bool writeContentFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace orka::content
