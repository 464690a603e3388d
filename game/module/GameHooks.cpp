// The hooks the game's own objects answer for the engine's physics and vehicle
// parts: the game module installs them when it starts.
#include "engine/world/physics/PointResponsePhysics.h"
#include "game/module/GameModule.h"
#include "game/objects/KsSoldier.h"
#include "game/objects/SoldierSkeleton.h"
#include "game/players/PlayerViewModes.h"
#include "game/templates/ProjectileServices.h"

namespace orka::ks {

namespace {
tes2::geom::Skeleton* soldierSkeleton(tes2::world::IObject* object) {
  KsSoldierImpl* soldier = soldierObjectOf(object);
  return soldier ? soldier->getDisplaySkeleton() : nullptr;
}
}  // namespace

void installGameHooks(bool on) {
  tes2::world::g_projectileShooterObject = on ? &projectileShooterObject : nullptr;
  g_soldierSkeletonOf = on ? &soldierSkeleton : nullptr;
  g_playerViewModes = on ? &playerViewModesOf : nullptr;
}

}  // namespace orka::ks
