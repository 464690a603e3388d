#include "engine/world/EnvironmentHearing.h"

#include "engine/world/IObject.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldFunctions.h"

namespace orka::tes2::world {

namespace {
IEnvironmentHearingObjects* g_objects = nullptr;
}

void setEnvironmentHearingObjects(IEnvironmentHearingObjects* objects) { g_objects = objects; }

EnvironmentHearing environmentHearingOf(IObject* controlled) {
  if (!controlled || !g_objects) return EnvironmentHearing::Unknown;
  IBase* control = nullptr;
  for (IObject* at = controlled; at && !control; at = at->getParent()) {
    auto* object = static_cast<IObject*>(at->queryInterface(IID_IObject));
    control = object ? object->queryInterface(IID_IPlayerControlObject) : nullptr;
  }
  if (!control) return EnvironmentHearing::Unknown;
  if (g_objects->isVehicleControl(control) == 0) return EnvironmentHearing::Hears;

  // The seat below the vehicle, not looking into other control objects.
  IObject* seat = WorldObject::findChildByTemplateId(controlled, CLSID_SeatTemplate, CLSID_PlayerControlObjectTemplate);
  uint32_t flags = 0;
  if (seat && g_objects->getSeatFlags(seat, flags) && (flags & c_seatHearsEnvironment))
    return EnvironmentHearing::Hears;
  return EnvironmentHearing::Deaf;
}

EnvironmentHearing localEnvironmentHearing() {
  IPlayer* player = g_playerManager ? g_playerManager->getLocalPlayer() : nullptr;
  return environmentHearingOf(player ? player->getVehicle() : nullptr);
}

}  // namespace orka::tes2::world
