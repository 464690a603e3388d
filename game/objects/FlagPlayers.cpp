#include "game/objects/FlagPlayers.h"

#include <vector>

#include "engine/world/IObject.h"
#include "engine/world/IPlayer.h"
#include "engine/world/WorldFunctions.h"
#include "game/objects/FlagServices.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::ks::flags {

using namespace tes2::world;

int32_t teamOf(IPlayer* player) {
  auto* values = gameValuesOf(player);
  return values ? values->getTeam() : 0;
}

bool isAlive(IPlayer* player) {
  auto* values = gameValuesOf(player);
  return values && values->isAlive();
}

bool carriesFlag(IPlayer* player) {
  auto* carrier = dynamic_cast<IFlagCarrier*>(player);
  return carrier && carrier->carriesFlag();
}

void setCarriesFlag(IPlayer* player, bool carries) {
  if (auto* carrier = dynamic_cast<IFlagCarrier*>(player)) carrier->setCarriesFlag(carries);
}

IObject* soldierOf(IPlayer* player) {
  IObject* controlled = player ? player->getVehicle() : nullptr;
  return controlled && templateClassOf(controlled) == CLSID_KsSoldierTemplate ? controlled : nullptr;
}

void forSoldiersWithin(const tes2::Vec3& centre, float radius, const std::function<bool(IPlayer*)>& accepts,
                       const std::function<void(const Reach&)>& visit) {
  if (!g_playerManager) return;
  // A copy: what visit sets off may change the list.
  const std::vector<IPlayer*> players = g_playerManager->getPlayerList();
  for (IPlayer* player : players) {
    if (!player || !accepts(player)) continue;
    IObject* soldier = soldierOf(player);
    if (!soldier || (soldier->getPosition() - centre).lengthSquared() > radius * radius) continue;
    visit({player, soldier});
  }
}

Reach nearestSoldier(const tes2::Vec3& centre, float radius, const std::function<bool(IPlayer*)>& accepts) {
  Reach best;
  float bestDistance = 0.0f;
  forSoldiersWithin(centre, radius, accepts, [&](const Reach& reach) {
    const float distance = (reach.soldier->getPosition() - centre).lengthSquared();
    if (!best.player || distance < bestDistance) {
      best = reach;
      bestDistance = distance;
    }
  });
  return best;
}

}  // namespace orka::ks::flags
