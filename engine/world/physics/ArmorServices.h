#pragma once
// What the armor asks of parts built elsewhere: the game's player counting
// destroyed vehicles and the soldier's swimming state.
#include <cstdint>

#include "engine/core/IBase.h"

namespace orka::tes2::world {

// The game's player answers it (found by a cast of the world's player).
class IVehicleDestroyedCounter {
 public:
  virtual void addVehicleDestroyed(int32_t templateId) = 0;

 protected:
  ~IVehicleDestroyedCounter() = default;
};

// A soldier object answers it (found by a cast of the owner): whether its
// current animation state swims.
class ISwimmingState {
 public:
  virtual bool isSwimming() = 0;

 protected:
  ~ISwimmingState() = default;
};

}  // namespace orka::tes2::world
