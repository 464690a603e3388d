#pragma once
// The console text forms of unsigned vectors: "128/128/8" (any one character
// may separate the numbers) and back.
#include <cstdint>
#include <string>

namespace orka::tes2::geom {

// False (out unchanged) when the text does not hold count numbers.
bool parseUIntVector(const std::string& text, uint32_t* out, int count);
std::string formatUIntVector(const uint32_t* values, int count);

}  // namespace orka::tes2::geom
