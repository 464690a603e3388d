#pragma once
// What a soldier asks of parts of the game that arrive with their own code:
// the AI component of its root, the game session's view of its players, the
// render view's distance scale and the draws of rand(). Until those land
// (and in tests) the defaults below stand in.
#include <cstdint>

#include "engine/core/Hook.h"
#include "game/templates/AIComponent.h"
#include "game/templates/SoldierSettings.h"

namespace orka::tes2::world {
class IObject;
class IPlayer;
}  // namespace orka::tes2::world

namespace orka::ks {

// The game session's knowledge of a player and of itself.
class ISoldierSession {
 public:
  // The player's round-trip time in milliseconds.
  virtual float getPing(tes2::world::IPlayer* player) = 0;
  // The team of the player (1 Axis, 2 Allies, 0 none).
  virtual int32_t getTeam(tes2::world::IPlayer* player) = 0;
  // What the player controls once he leaves the soldier; null when nothing.
  virtual tes2::world::IObject* getFallbackObject(tes2::world::IPlayer* player) = 0;
  // The current render view's factor on camera distances.
  virtual float getDistanceScale() = 0;

 protected:
  ~ISoldierSession() = default;
};
// Null: ping 0, team 0, no fallback object, distance scale 1.
extern tes2::Hook<ISoldierSession*> g_soldierSession;

// Admin.collisionLatency is g_collisionLatency of SoldierSettings.h.
// Input samples a second: the soldier's step rate.
constexpr int32_t c_inputSampleRate = 30;

// The soldier's rand(); tests put a fixed sequence here.
extern tes2::Hook<int (*)()> g_soldierRand;

}  // namespace orka::ks
