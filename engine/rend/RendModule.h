#pragma once
// The rend module (render view class) and the math module (console names of the vector types).
#include "engine/core/ClassManager.h"

namespace orka::tes2 {

// Each answers a new module with one reference.
IModule* createRendModule();
IModule* createMathModule();

}  // namespace orka::tes2
