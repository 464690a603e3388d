#pragma once
// What the armor asks of parts built elsewhere: the game's player counting
// destroyed vehicles, and the LOD selectors that have a destroyed level.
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

constexpr ClassId CLSID_DestroyedLevelLodSelector = 38066;
// Asked of a selector of class 38066; the id is this code's own.
constexpr InterfaceId IID_IDestroyedLevelSwitch = 38067;

class IDestroyedLevelSwitch : public IBase {
 public:
  virtual void setDestroyed(bool destroyed) = 0;
};

}  // namespace orka::tes2::world

namespace orka::tes2::world {

// A soldier object answers it (found by a cast of the owner): whether its
// current animation state swims.
class ISwimmingState {
 public:
  virtual bool isSwimming() = 0;

 protected:
  ~ISwimmingState() = default;
};

}  // namespace orka::tes2::world
