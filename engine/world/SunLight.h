#pragma once
// The sun-light direction the grid's terrain-shadow sampling reads. The sky
// connects its setting here; until then the direction is zero.
#include "engine/core/Vec.h"

namespace orka::tes2::world {

using SunLightSource = Vec3 (*)();

Vec3 getSunLightDirection();
// Null disconnects.
void setSunLightSource(SunLightSource source);

}  // namespace orka::tes2::world
