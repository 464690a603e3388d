#pragma once
// How flags and flag bases see the players: team, alive value, carries-flag
// byte and soldier, and the nearest soldier in reach among the players of
// the manager's list.
#include <cstdint>
#include <functional>

#include "engine/core/Vec.h"

namespace orka::tes2::world {
class IObject;
class IPlayer;
}  // namespace orka::tes2::world

namespace orka::ks::flags {

using tes2::world::IObject;
using tes2::world::IPlayer;

int32_t teamOf(IPlayer* player);
// Only a player whose alive value is set counts.
bool isAlive(IPlayer* player);
bool carriesFlag(IPlayer* player);
void setCarriesFlag(IPlayer* player, bool carries);
// The player's controlled object when it is a soldier, else null.
IObject* soldierOf(IPlayer* player);

struct Reach {
  IPlayer* player = nullptr;
  IObject* soldier = nullptr;
};

// The player whose soldier is nearest the centre within the radius among
// those the test accepts; on a tie the first in list order.
Reach nearestSoldier(const tes2::Vec3& centre, float radius, const std::function<bool(IPlayer*)>& accepts);
// Calls visit for every accepted player whose soldier is within the radius.
void forSoldiersWithin(const tes2::Vec3& centre, float radius, const std::function<bool(IPlayer*)>& accepts,
                       const std::function<void(const Reach&)>& visit);

}  // namespace orka::ks::flags
