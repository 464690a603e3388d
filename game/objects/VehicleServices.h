#pragma once
// What a vehicle position asks of parts of the game that arrive with their
// own code: the game session's view of players and of the world's bounds,
// the line test of the exit check, the soldier's vehicle pose and the
// armour's fall height. Until those land (and in tests) the session
// stays null and the defaults named below stand in.
#include <cstdint>

#include "engine/core/Vec.h"

namespace orka::tes2::world {
class IArmor;
class ICamera;
class IObject;
class IPlayer;
}  // namespace orka::tes2::world

namespace orka::ks {

// The active combat area: minimum corner and extent in x and z.
struct CombatArea {
  float minX = 0.0f;
  float minZ = 0.0f;
  float width = 0.0f;
  float depth = 0.0f;
};

class IVehicleSession {
 public:
  // Default: false.
  virtual bool isAi(tes2::world::IPlayer* player) = 0;
  // The player's view through the camera; answers what the player answers. Default: the camera.
  virtual tes2::world::ICamera* setCamera(tes2::world::IPlayer* player, tes2::world::ICamera* camera) = 0;
  // The game's own exit of a player from his vehicle.
  virtual void exitVehicle(tes2::world::IPlayer* player, int32_t mode) = 0;
  // Removes the object and its tree through the game.
  virtual void destroyObjects(tes2::world::IObject* object) = 0;
  // The object id the game keeps for the player; -1 none (the default).
  virtual int32_t getPlayerObjectId(tes2::world::IPlayer* player) = 0;
  // The player's own object was destroyed.
  virtual void playerObjectDestroyed(int32_t playerId) = 0;
  // Whether the player is in the world (spawned). Default: false.
  virtual bool isInWorld(tes2::world::IPlayer* player) = 0;
  // False without an active combat area (the default).
  virtual bool getCombatArea(CombatArea& area) = 0;
  // The terrain material that counts as out of the world; default -1.
  virtual int32_t getOutOfWorldMaterial() = 0;
  // Line test with collision mask 512 that ignores the vehicle's own tree. Default: free.
  virtual bool isLineFree(tes2::world::IObject* vehicleRoot, const tes2::Vec3& from, const tes2::Vec3& to) = 0;

 protected:
  ~IVehicleSession() = default;
};
// Null: the defaults above.
extern IVehicleSession* g_vehicleSession;

// What the soldier's animation and the armour give a position; null: nothing.
class IVehicleOccupants {
 public:
  // The soldier takes the vehicle pose with the flags (no animation names).
  virtual void resetPose(tes2::world::IObject* soldier, uint32_t flags) = 0;
  virtual void setFallHeight(tes2::world::IArmor* armor, float height) = 0;

 protected:
  ~IVehicleOccupants() = default;
};
extern IVehicleOccupants* g_vehicleOccupants;

// A spawn point inside a vehicle, switched off while the vehicle is manned
// when its position says so; reached with dynamic_cast.
class ISpawnPointSwitch {
 public:
  virtual void setEnabled(bool enabled) = 0;

 protected:
  ~ISpawnPointSwitch() = default;
};

}  // namespace orka::ks
