#pragma once
// What the game's template objects ask of game objects that arrive with their
// own code (the soldier, the fire arms, the object spawner, the game's player
// and spawn point manager). The objects answer them by inheritance and are
// reached with dynamic_cast; a missing answer means the object goes without.
#include <cstdint>
#include <string>

#include "engine/core/Vec.h"

namespace orka::tes2::world {
class IObject;
class IPlayer;
}  // namespace orka::tes2::world

namespace orka::ks {

using tes2::world::IObject;

// The game's player: the soldier he spawned with (null before).
class IKsPlayer {
 public:
  virtual IObject* getSoldier() = 0;

 protected:
  ~IKsPlayer() = default;
};

class IKsSoldier {
 public:
  // Damage above 0 hurts, below 0 heals; then the soldier's reaction.
  virtual void handleDamage(float amount) = 0;
  virtual void setFirstPerson(bool on) = 0;
  // False when the item was not filed.
  virtual bool addItem(IObject* item, int32_t index) = 0;
  virtual void enableItem(int32_t index) = 0;
  // Nothing when no kit template has the name.
  virtual void addKitByName(const std::string& name) = 0;
  // Nothing for a layer other than 0 and 1 or an unknown state.
  virtual void setAnimationState(int32_t layer, const std::string& state, bool force) = 0;

 protected:
  ~IKsSoldier() = default;
};

class IFireArmsAmmo {
 public:
  // Offers rounds; answers those the weapon did not take. 0 changes nothing.
  virtual int32_t addAmmo(int32_t rounds) = 0;

 protected:
  ~IFireArmsAmmo() = default;
};

// A vehicle's abandonment countdown; a countdown that reached exactly 0 bars repair.
class IAbandonCountdown {
 public:
  virtual float getAbandonTimeLeft() = 0;

 protected:
  ~IAbandonCountdown() = default;
};

// The server-side object spawner as the Object commands drive it.
class IKsObjectSpawner {
 public:
  // In pre-game also the current team, and the spawn timer restarts (-1).
  virtual void setTeam(int32_t team) = 0;
  virtual void setTeamField(int32_t team) = 0;
  virtual int32_t getCurrentTeam() = 0;
  virtual void setCurrentTeam(int32_t team) = 0;
  // Unless the spawn timer is -1 it is drawn anew from the player count.
  virtual void setActive(bool active) = 0;
  // Above 0 the spawn point manager files the spawner under the id.
  virtual void setOSId(int32_t id) = 0;
  virtual int32_t getOSId() = 0;
  virtual tes2::Vec3 getSpawnOffset() = 0;
  virtual void setSpawnOffset(const tes2::Vec3& offset) = 0;

 protected:
  ~IKsObjectSpawner() = default;
};

// Area objects take the camera's position as a new point of their outline.
class IAreaPoints {
 public:
  virtual void addPointAtCamera() = 0;

 protected:
  ~IAreaPoints() = default;
};

}  // namespace orka::ks
