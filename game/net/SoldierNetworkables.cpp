#include "game/net/SoldierNetworkables.h"

#include "engine/net/NetworkableModule.h"
#include "game/net/ItemNetworkable.h"
#include "game/net/KsSoldierNetworkable.h"
#include "game/net/ProjectileNetworkable.h"
#include "game/objects/Item.h"
#include "game/objects/Kit.h"
#include "game/objects/KsSoldier.h"
#include "game/templates/Projectile.h"

namespace orka::ks {

void registerSoldierNetworkables() {
  using tes2::net::createNetworkable;
  using tes2::net::setNetworkableFactory;
  setNetworkableFactory(CLSID_ItemNetworkable, &createNetworkable<ItemNetworkable>);
  setNetworkableFactory(CLSID_KitNetworkable, &createNetworkable<KitNetworkable>);
  setNetworkableFactory(CLSID_ProjectileNetworkable, &createNetworkable<ProjectileNetworkable>);
  setNetworkableFactory(CLSID_SoldierNetworkable, &createNetworkable<KsSoldierNetworkable>);
}

}  // namespace orka::ks
