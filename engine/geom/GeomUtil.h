#pragma once
// Small helpers the tree and simple geometry classes share.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vec.h"

namespace orka::tes2 {
class IIndexBlock;
}

namespace orka::tes2::geom {

// Releases a counted object and forgets it.
template <class T>
void releaseAndClear(T*& object) {
  if (object) object->release();
  object = nullptr;
}

// "x/y/z", as the console writes vectors (script lines use the same form).
std::string vectorText(const Vec3& v);

// Writes 16-bit index values little-endian into the block.
bool fillIndexBlock(IIndexBlock* block, const std::vector<uint16_t>& indexes);

}  // namespace orka::tes2::geom
