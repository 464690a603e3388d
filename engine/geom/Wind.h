#pragma once
// The wind velocity that particle drag pushes against. The physics system
// connects its wind here; until then the wind is calm.
#include "engine/core/Vec.h"

namespace orka::tes2::geom {

using WindSource = Vec3 (*)();

Vec3 getWind();
// Null disconnects.
void setWindSource(WindSource source);

}  // namespace orka::tes2::geom
