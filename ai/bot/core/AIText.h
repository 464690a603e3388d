#pragma once
// Number and name forms of the AI's text replies and script files: the same
// in every locale.
#include <string>

#include "engine/core/Vec.h"

namespace orka::ks::ai {

// Six significant digits, the shorter of fixed and exponent form, trailing
// zeros dropped.
std::string formatShortFloat(double value);
// "x/z".
std::string formatPos2(const tes2::Pos2& value);
// "x/y/z".
std::string formatPos3(const tes2::Pos3& value);
// A name as one script token: as stored, or in double quotes when it holds a
// blank, a quote or a control character (quotes and controls become '_'). An
// empty name is "".
std::string scriptToken(const std::string& name);

}  // namespace orka::ks::ai
