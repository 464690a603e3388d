#include "game/net/GameNetworkables.h"

#include "engine/net/NetworkableModule.h"
#include "game/net/ControlPointNetworkable.h"
#include "game/net/FireArmsNetworkable.h"
#include "game/net/ObjectiveNetworkable.h"
#include "game/net/SoldierNetworkables.h"
#include "game/objects/FireArms.h"
#include "game/objects/Objective.h"
#include "game/templates/ControlPoint.h"

namespace orka::ks {

void registerGameNetworkables() {
  using tes2::net::createNetworkable;
  using tes2::net::setNetworkableFactory;
  setNetworkableFactory(CLSID_ControlPointNetworkable, &createNetworkable<ControlPointNetworkable>);
  setNetworkableFactory(CLSID_FireArmsNetworkable, &createNetworkable<FireArmsNetworkable>);
  setNetworkableFactory(CLSID_ObjectiveNetworkable, &createNetworkable<ObjectiveNetworkable>);
  registerSoldierNetworkables();
}

}  // namespace orka::ks
