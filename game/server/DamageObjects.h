#pragma once
// Finding the parts the damage rules act on: armour and player control
// objects up an object's parents, roots, and template kinds.
#include <cstdint>

#include "engine/world/IArmor.h"
#include "engine/world/IObject.h"
#include "engine/world/IPlayerControlObject.h"

namespace orka::tes2::world {
class IPhysicsNode;
}

namespace orka::ks {

tes2::world::IArmor* armorUpFrom(tes2::world::IObject* object);
// The object on the way up that carries the armour, or null.
tes2::world::IObject* armoredUpFrom(tes2::world::IObject* object);
tes2::world::IPlayerControlObject* controlUpFrom(tes2::world::IObject* object);
// The first control object of the tree below and including the object.
tes2::world::IPlayerControlObject* controlInTree(tes2::world::IObject* object);
tes2::world::IObject* rootOf(tes2::world::IObject* object);
// Whether the object's template is of the class or answers it.
bool templateIs(tes2::world::IObject* object, uint32_t classId);
bool isSoldier(tes2::world::IObject* object);
// The player's team (-1 when the player keeps none) and alive flag.
int32_t teamOf(tes2::world::IPlayer* player);
bool isAliveNow(tes2::world::IPlayer* player);
// The object's physics node, or null.
tes2::world::IPhysicsNode* physicsNodeOf(tes2::world::IObject* object);

}  // namespace orka::ks
