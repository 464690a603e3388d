#pragma once
// What the device renderer makes at init while the shader programs and the
// sorter have no factories yet.
#include <memory>

#include "engine/rend/RendererParts.h"

namespace orka::tes2 {

std::unique_ptr<IShaderProgramCache> makeStandInProgramCache();
std::unique_ptr<ITranslucencySorter> makeStandInSorter();

}  // namespace orka::tes2
