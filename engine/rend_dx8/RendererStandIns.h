#pragma once
// What the device renderer makes at init while the shader programs have no factory yet.
#include <memory>

#include "engine/rend/RendererParts.h"

namespace orka::tes2 {

std::unique_ptr<IShaderProgramCache> makeStandInProgramCache();

}  // namespace orka::tes2
