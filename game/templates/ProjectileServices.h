#pragma once
// What a projectile asks of parts of the game that arrive with their own
// code: the AI's projectile listener, the soldiers' hit reactions and the
// dedicated-server setting. Until those land (and in tests) these hooks stay
// null or false and the projectile goes without.
#include <cstdint>

#include "engine/core/Hook.h"
#include "engine/core/Vec.h"

namespace orka::tes2::world {
class IObject;
}

namespace orka::ks {

// The AI registers its listener here while it exists.
class IAIProjectileListener {
 public:
  // A weapon launched the projectile; its owner, launch point and transform are set.
  virtual void projectileLaunched(tes2::world::IObject* projectile) = 0;
  // The server's hit processing: what the projectile struck (null for the
  // terrain) and where.
  virtual void projectileHit(tes2::world::IObject* projectile, tes2::world::IObject* hit,
                             const tes2::Vec3& impact) = 0;
  virtual void projectileEnded(tes2::world::IObject* projectile) = 0;

 protected:
  ~IAIProjectileListener() = default;
};
extern tes2::Hook<IAIProjectileListener*> g_aiProjectileListener;

// A soldier as a projectile meets it.
class ISoldierProjectileHits {
 public:
  virtual bool isDead(tes2::world::IObject* soldier) = 0;
  // A hit by a projectile of the team: the soldier plays its friendly-fire sound when the team is its own.
  virtual void hitByTeam(tes2::world::IObject* soldier, int32_t team) = 0;

 protected:
  ~ISoldierProjectileHits() = default;
};
extern tes2::Hook<ISoldierProjectileHits*> g_soldierProjectileHits;

// What the player who fired the projectile controls (his soldier, or the
// vehicle he fired from), or null: the physics' point response never lets a
// projectile hit it. The game module installs it.
tes2::world::IObject* projectileShooterObject(tes2::world::IObject* projectile);

// Set while the program runs as a dedicated server: projectiles make no start effects.
extern bool g_serverDedicated;
// Tells the object templates whether the program runs as a dedicated server.
void setDedicatedTemplates(bool dedicated);

}  // namespace orka::ks
