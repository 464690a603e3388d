#pragma once
// Blocks of the skeleton pools (see Skeleton.h); internal to the skeleton code.
#include <cstddef>

#include "engine/geom/Skeleton.h"

namespace orka::tes2::geom {

// A block for count bones (1..80); pool says where it came from.
void* allocateBoneBlock(int count, BonePool& pool);
void freeBoneBlock(void* block, BonePool pool);

}  // namespace orka::tes2::geom
