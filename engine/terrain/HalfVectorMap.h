#pragma once
// The half-vector cube map of the water's specular pass for a light direction.
#include "engine/core/Vec.h"

namespace orka::tes2 {
class ITexture;
}

namespace orka::tes2::geom {

// A 64-texel cube map of the format code 2, one reference; null without one.
ITexture* makeHalfVectorMap(const Vec3& direction);

}  // namespace orka::tes2::geom
