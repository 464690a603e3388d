#pragma once
// What the aircraft fire part and its attack generator read of the world
// beyond the fire scene: the flight of the bot's object, the enemies the AI
// world lists around it with what they are, and the two objects of an attack. The program's reads the AI objects, tests give their own.
#include <cstdint>
#include <vector>

#include "ai/bot/fire/FireBehaviour.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/fire/WeaponChoice.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

// The bot's object in flight.
struct AircraftFlightView {
  tes2::Vec3 forward{0.0f, 0.0f, 1.0f};  // its transform's forward row
};

// An enemy the AI world lists around the bot, rated as a known one would be.
struct AircraftCandidate {
  FireTargetView view;
  bool structure = false;
  bool unit = false;  // it has a unit part
};

// The attacker: the bot's object.
struct AircraftAttackerView {
  AIObjectHandle handle = c_noAIObjectHandle;
  tes2::Vec3 position;
  tes2::Vec3 forward{0.0f, 0.0f, 1.0f};
  float radius = 0.0f;
  bool mobile = false;
  float maxSpeed = 0.0f;
  float turnRadius = 0.0f;
  uint64_t driveMask = 0;  // with the roll and pitch inputs
  uint64_t aimMask = 0;
  WeaponList weapons;
};

struct AircraftTargetView {
  AIObjectHandle handle = c_noAIObjectHandle;
  int32_t strengthType = 0;
  bool ground = false;
  bool mobile = false;
  float radius = 0.0f;
  tes2::Vec3 boxMin, boxMax;
  // Its unit's player control answers occupied: the plan lives while it does.
  bool occupied = false;
  // Driven by a bot whose state value is above 0.
  bool stateBot = false;
};

class IAircraftFireScene {
 public:
  virtual ~IAircraftFireScene() = default;
  // False when the bot controls nothing that resolves.
  virtual bool describeFlight(Bot& bot, AircraftFlightView& flight) = 0;
  // The enemy units around the bot (600 m for an aircraft, else 75 m).
  virtual void listObjectsNear(Bot& bot, std::vector<AircraftCandidate>& out) = 0;

  // False when the object lacks its armament, control or health part.
  virtual bool describeAttacker(Bot& bot, AircraftAttackerView& own) = 0;
  // False when the target is gone or has no health part.
  virtual bool describeAttackTarget(Bot& bot, AIObjectHandle handle, AircraftTargetView& target) = 0;
  // The object's plug-ins update; its weapon list is built afresh.
  virtual void refreshWeapons(Bot& bot) = 0;
  virtual void selectWeapon(Bot& bot, int32_t weaponIndex) = 0;
  // The AI map's side along x (the map is taken as square).
  virtual float worldSize() = 0;
};
IAircraftFireScene& programAircraftFireScene();

}  // namespace orka::ks::ai
