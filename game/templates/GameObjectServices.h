#pragma once
// Small services the game objects, the game server and the HUD share: the
// client test, the walks to a part's armour and control object, the search
// for a vehicle entry point near a player, and a vehicle's fire arms.
#include <cstdint>
#include <string>

#include "engine/core/IBase.h"
#include "engine/core/Vec.h"

namespace orka::tes2::world {
class IArmor;
class IObject;
class IPlayerControlObject;
}  // namespace orka::tes2::world

namespace orka::ks {

using tes2::world::IObject;
using tes2::world::IPlayerControlObject;

constexpr tes2::InterfaceId IID_IGameClient = 120002;

// True in a process that runs only the game client.
bool isClientGame();

// Set while the in-game editor is active: no entry points are found then.
extern bool g_editorActive;

// The armour of the object or of its nearest parent that has one, or null.
tes2::world::IArmor* nearestArmor(IObject* object);
// The object's control interface, or null.
IPlayerControlObject* controlOf(IObject* object);
// The first control interface at or above the object, or null.
IPlayerControlObject* controlAbove(IObject* object);
// Whether the object's template is a FireArms or HandFireArms template.
bool isHandOrVehicleFireArm(IObject* object);
// The ammunition type of a fire arm's template; -1 for other objects.
int32_t ammoTypeOf(IObject* fireArm);

// The best free vehicle entry (a control interface) near the position for the
// team; mode 0 measures against radius, mode 1 against the entry point's own
// radius. A taken entry found on the way is written to taken when wanted.
IPlayerControlObject* findEntryPointNear(const tes2::Vec3& position, int32_t team, float radius, int32_t mode,
                                         IPlayerControlObject** taken = nullptr);
// The vehicle's control interface when it is free, intact and within reach.
IPlayerControlObject* getVehicleEntryIfNear(IObject* vehicle, const tes2::Vec3& position, float radius,
                                            bool useEntryRadius);
// Breadth first below the object, not below other control objects.
IObject* findEntryPointPart(IObject* object);
// Empties the control object's weapon list and adds the fire arms among the
// object's parts, not searching below other control objects.
void collectWeapons(IObject* object, IPlayerControlObject* control);

// findObjectSpawner and getObjectiveOfSpawner are the objective manager's (ObjectiveManager.h).

}  // namespace orka::ks
