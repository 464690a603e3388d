#include "game/objects/GameObjectPools.h"

#include "engine/world/BlockPool.h"
#include "game/objects/AnimatedBundle.h"
#include "game/objects/AreaObject.h"
#include "game/objects/FireArms.h"
#include "game/objects/Item.h"
#include "game/objects/KsSoldier.h"

namespace orka::ks {

void createGameObjectPools() {
  animatedBundlePool().create();
  itemPool().create();
  fireArmsPool().create();
  soldierPool().create();
  areaObjectPool().create();
}

}  // namespace orka::ks
