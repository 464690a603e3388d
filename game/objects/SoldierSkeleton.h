#pragma once
// How vehicle parts reach the skeleton of the soldier seated in them; the
// soldier installs it. While null no inverse kinematics target is set.
namespace orka::tes2::geom {
class Skeleton;
}
namespace orka::tes2::world {
class IObject;
}

namespace orka::ks {

extern tes2::geom::Skeleton* (*g_soldierSkeletonOf)(tes2::world::IObject* soldier);

}  // namespace orka::ks
