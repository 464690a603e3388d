#pragma once
// What the world asks of everything a player can control (soldiers, vehicle
// positions, the free camera) and of object spawners; the game objects answer
// them.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/IBase.h"
#include "engine/core/Vec.h"

namespace orka::tes2::world {

class IObject;
class IPlayer;
class ICamera;

constexpr InterfaceId IID_IPlayerControlObject = 50373;
constexpr InterfaceId IID_IObjectSpawner = 50374;

class IPlayerControlObject : public IBase {
 public:
  virtual IPlayer* getPlayer() = 0;
  // What the player controlled before he entered (his soldier), or null.
  virtual IObject* getOccupant() { return nullptr; }
  // While true, entry points refuse players.
  virtual bool isOccupied() = 0;
  // -1 before anyone left.
  virtual int32_t getLastPlayerId() = 0;
  virtual double getLastExitTime() = 0;
  // Ignored for a null player, and for an occupied place unless forced.
  virtual void setPlayer(IPlayer* player, bool force) = 0;
  virtual void removePlayer(bool stayOccupied) = 0;
  // Out without an exit; answers the occupant.
  virtual IObject* detachPlayer() = 0;
  // The occupant leaves the world (its object stops): the place keeps no
  // pointer to it. Nothing else changes; another occupant is not touched.
  virtual void releaseOccupant(IObject*) {}
  // The place's number within its vehicle.
  virtual int32_t getPcoId() = 0;
  virtual void setPcoIdIfUnset(int32_t id) = 0;
  // Ordered by camera id.
  virtual const std::vector<ICamera*>& getCameras() = 0;
  virtual ICamera* nextCamera() = 0;
  virtual ICamera* getCurrentCamera() = 0;
  // The place's camera follows the object (a camera of its own tree), so a
  // view moved elsewhere from it comes back when the player leaves.
  virtual bool isCameraLinked() { return !getCameras().empty(); }
  // On a vehicle's root: every place by its number.
  virtual const std::map<int32_t, IPlayerControlObject*>& getPositions() = 0;
  virtual const std::vector<int32_t>& getPcoPosIds() = 0;
  // The place that receives the player's input.
  virtual IPlayerControlObject* getInputTarget() = 0;
  virtual void clearWeapons() = 0;
  virtual void addWeapon(IObject* weapon) = 0;
  virtual int32_t getWeaponCount() = 0;
  virtual const std::vector<IObject*>& getWeapons() = 0;
  // Null (and an error logged) outside the list.
  virtual IObject* getWeapon(int32_t index) = 0;
  virtual bool isSubPos() = 0;
  virtual bool isSonarPos() = 0;
  virtual bool isArtPos() = 0;
  // Counts one more holder of the team.
  virtual void setTeam(int32_t team) = 0;
  virtual void releaseTeam() = 0;
  virtual int32_t getTeam() = 0;
  virtual void addInputObject(IObject* object) = 0;
  virtual void removeInputObject(IObject* object) = 0;
  // -1 switches the abandoned-vehicle time off.
  virtual void setAbandonTime(float seconds) = 0;
  virtual void setSpawnerId(int32_t objectId) = 0;
  // The object spawner that made the object; -1 when none.
  virtual int32_t getSpawnerId() = 0;
  virtual void setHeldBySpawner(bool held) = 0;
  virtual bool isHeldBySpawner() = 0;
  virtual Vec3 getNameTagOffset() = 0;
  // Offset of a free camera following the vehicle.
  virtual Vec3 getSecondaryOffset() = 0;
  // Scales the root's radius for a following free camera.
  virtual float getOffsetScale() = 0;
  // -1: no shake.
  virtual int32_t getVehicleCameraShake() { return -1; }
  // 0: the view keeps its own field of view.
  virtual float getVehicleFov() { return 0.0f; }

  bool hasSpawner() { return getSpawnerId() != -1; }
  // A small state of the place that the AI reads; 0 for places without one.
  virtual int32_t getStateValue() { return 0; }
  // Whether a player (a bot too) is in the place now: the AI counts a
  // unit's strength only while it is.
  virtual bool getFlag() { return false; }

 protected:
  ~IPlayerControlObject() override = default;
};

class IObjectSpawner : public IBase {
 public:
  // The id of the object the spawner holds, -1 when none.
  virtual int32_t getSpawnedObjectId() = 0;
  // Lets go of the object it holds in place; nothing when it holds none.
  virtual void releaseSpawnedObject() {}
};

}  // namespace orka::tes2::world
