#pragma once
// The shader classes: the shader manager and the standard shader handler.
#include "engine/core/ClassManager.h"

namespace orka::tes2 {

// Answers a new module with one reference.
IModule* createShaderModule();

}  // namespace orka::tes2
