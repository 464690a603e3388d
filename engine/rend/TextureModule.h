#pragma once
// The texture module: the texture manager singleton and the classes of the
// converter, the mipmap filter, the memory textures and the file handlers.
#include "engine/core/ClassManager.h"

namespace orka::tes2 {

// A new module with one reference.
IModule* createTextureModule();

}  // namespace orka::tes2
