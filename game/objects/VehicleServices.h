#pragma once
// What a vehicle position asks of parts of the game that arrive with their
// own code: the game session's view of players and of the world's bounds and
// the line test of the exit check. Until those land (and in tests) the
// session stays null and the defaults named below stand in. The vehicle pose
// a seat or a position gives its soldier goes through g_setVehiclePose.
#include <cstdint>
#include <string>

#include "engine/core/Hook.h"
#include "engine/core/Vec.h"
#include "game/spawn/SpawnServices.h"

namespace orka::tes2::world {
class ICamera;
class IObject;
class IPlayer;
}  // namespace orka::tes2::world

namespace orka::ks {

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
extern tes2::Hook<IVehicleSession*> g_vehicleSession;

// Puts a soldier into the vehicle pose (flags, lower-body and upper-body
// animation names; empty names take the defaults). Seats and positions call
// it; it points at the soldier's own pose and tests may record through it.
using VehiclePoseFunction = void (*)(tes2::world::IObject* soldier, uint32_t flags, const std::string& lowerBody,
                                     const std::string& upperBody);
extern tes2::Hook<VehiclePoseFunction> g_setVehiclePose;
// The soldier's pose, where g_setVehiclePose starts; objects that are no soldier are left alone.
void poseSoldierInVehicle(tes2::world::IObject* soldier, uint32_t flags, const std::string& lowerBody,
                          const std::string& upperBody);

}  // namespace orka::ks
