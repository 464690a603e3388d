#include "engine/terrain/HalfVectorMap.h"

namespace orka::tes2::geom {

ITexture* makeHalfVectorMap(const Vec3&) { return nullptr; }

}  // namespace orka::tes2::geom
