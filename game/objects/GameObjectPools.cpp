#include "game/objects/GameObjectPools.h"

#include "engine/world/BlockPool.h"
#include "game/objects/AnimatedBundle.h"
#include "game/objects/Item.h"

namespace orka::ks {

void createGameObjectPools() {
  animatedBundlePool().create();
  itemPool().create();
}

}  // namespace orka::ks
