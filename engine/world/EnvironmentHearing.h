#pragma once
// Whether the local player's place hears the environment sound: a soldier
// does, a vehicle only from a seat that lets its occupant hear outside. The
// game answers what only its control objects and seats know.
#include <cstdint>

#include "engine/core/IBase.h"

namespace orka::tes2::world {

class IObject;

constexpr InterfaceId IID_ISeat = 50376;
constexpr ClassId CLSID_SeatTemplate = 50374;
// The seat flag that lets the occupant hear the environment.
constexpr uint32_t c_seatHearsEnvironment = 8;

class IEnvironmentHearingObjects {
 public:
  // The control object's (interface 50373) answer: 0 for soldiers and every
  // object that is not a vehicle's control object.
  virtual int32_t isVehicleControl(IBase* control) = 0;
  // The seat interface's (50376) flag word; false when the object has none.
  virtual bool getSeatFlags(IObject* seat, uint32_t& flags) = 0;

 protected:
  ~IEnvironmentHearingObjects() = default;
};
// Not owned; without one every answer is Unknown.
void setEnvironmentHearingObjects(IEnvironmentHearingObjects* objects);

enum class EnvironmentHearing { Unknown, Hears, Deaf };

// For the object a player controls.
EnvironmentHearing environmentHearingOf(IObject* controlled);
// For the local player's controlled object; Unknown without one.
EnvironmentHearing localEnvironmentHearing();

}  // namespace orka::tes2::world
