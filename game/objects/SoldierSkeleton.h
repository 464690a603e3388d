#pragma once

#include "engine/core/Hook.h"
// How vehicle parts reach the skeleton of the soldier seated in them; the
// soldier installs it. While null no inverse kinematics target is set.
namespace orka::tes2::geom {
class Skeleton;
}
namespace orka::tes2::world {
class IObject;
}

namespace orka::ks {

extern tes2::Hook<tes2::geom::Skeleton* (*)(tes2::world::IObject* soldier)> g_soldierSkeletonOf;

}  // namespace orka::ks
