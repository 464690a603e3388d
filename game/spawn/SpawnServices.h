#pragma once
// What spawn points and object spawners ask of the game session beyond the
// world's IGame: object creation at a place, the player limit, the combat
// area, the damaging ground material and the spawn-effect event. The session
// installs g_spawnGame; while it is null nothing is spawned, there is no
// combat area and no ground material damages.
#include <cstdint>

#include "engine/core/Hook.h"
#include "engine/core/Vec.h"

namespace orka::tes2::world {
class IObject;
class IObjectTemplate;
}  // namespace orka::tes2::world

namespace orka::ks {

// The active combat area: minimum corner and extent in x and z.
struct CombatArea {
  float x0 = 0.0f;
  float z0 = 0.0f;
  float extentX = 0.0f;
  float extentZ = 0.0f;
};

class ISpawnGame {
 public:
  // A started object of the template at the position with the angles in
  // degrees (networked on a server), or null.
  virtual tes2::world::IObject* spawnObject(tes2::world::IObjectTemplate* objectTemplate, const tes2::Vec3& position,
                                            const tes2::Vec3& angles) = 0;
  // Takes an object out of the game (server).
  virtual void destroyObject(tes2::world::IObject* object) = 0;
  virtual int32_t getMaxPlayers() = 0;
  // False when the game uses no active combat area.
  virtual bool getCombatArea(CombatArea& area) = 0;
  // The terrain material that hurts (materialToGiveDamage).
  virtual int32_t getMaterialToGiveDamage() = 0;
  // Tells the clients (and a listen server) that the spawner of that id spawned.
  virtual void spawnEffectAt(int32_t spawnerId) = 0;

 protected:
  ~ISpawnGame() = default;
};

extern tes2::Hook<ISpawnGame*> g_spawnGame;

}  // namespace orka::ks
