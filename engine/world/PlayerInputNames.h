#pragma once
// Player inputs as text: the reader takes the bare name ("PIPitch"), the writer
// gives the console constant form ("c_PIPitch"), which scripts read back
// through the console's constants.
#include <cstdint>
#include <istream>
#include <ostream>

namespace orka::tes2::world {

// One word from the stream; -1 for a word that names no input.
std::istream& readPlayerInputMap(std::istream& in, int32_t& value);
// Nothing for a value without a text.
std::ostream& writePlayerInputMap(std::ostream& out, int32_t value);
// The writer text, or an empty text.
const char* playerInputText(int32_t value);

}  // namespace orka::tes2::world
