#pragma once
// Number and name texts of the script writers, independent of the locale.
#include <string>

#include "engine/core/Distributions.h"
#include "engine/core/Vec.h"

namespace orka::tes2::world {

// The default stream form: six significant digits, no trailing zeros.
std::string scriptNumber(float value);
// x/y/z.
std::string scriptVector(const Vec3& value);
// The text form of a distribution ("CRD_UNIFORM/0.5/2/0").
std::string scriptDistribution(const RandomDistribution& value);
// The name as one console word: in double quotes when it holds a blank or tab.
std::string scriptName(const std::string& name);

}  // namespace orka::tes2::world
