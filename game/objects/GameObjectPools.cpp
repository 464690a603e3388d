#include "game/templates/GameObjectPools.h"

#include "engine/core/Debug.h"
#include "engine/world/BlockPool.h"
#include "game/objects/AnimatedBundle.h"
#include "game/objects/AreaObject.h"
#include "game/objects/FireArms.h"
#include "game/objects/FireArmsBundle.h"
#include "game/objects/Flag.h"
#include "game/objects/FlagBase.h"
#include "game/objects/HandFireArms.h"
#include "game/objects/Item.h"
#include "game/objects/KitPart.h"
#include "game/objects/KsSoldier.h"
#include "game/objects/Objective.h"
#include "game/objects/Obstacle.h"
#include "game/objects/PlayerControlObject.h"
#include "game/objects/SeatObject.h"

namespace orka::ks {

void* allocateGameObject(tes2::world::BlockPool& pool, std::size_t size) noexcept {
  if (!pool.exists()) {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "mem err";
    return nullptr;
  }
  return pool.allocate(size);
}

void createGameObjectPools() {
  animatedBundlePool().create();
  itemPool().create();
  fireArmsPool().create();
  handFireArmsPool().create();
  fireArmsBundlePool().create();
  soldierPool().create();
  seatObjectPool().create();
  obstaclePool().create();
  kitPartPool().create();
  objectivePool().create();
  playerControlObjectPool().create();
  areaObjectPool().create();
  flagPool().create();
  flagBasePool().create();
}

}  // namespace orka::ks
