#pragma once
// What the device renderer makes at init while the translucency sorter has no
// factory yet.
#include <memory>

#include "engine/rend/RendererParts.h"

namespace orka::tes2 {

std::unique_ptr<ITranslucencySorter> makeStandInSorter();

}  // namespace orka::tes2
