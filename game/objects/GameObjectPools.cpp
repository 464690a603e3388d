#include "game/objects/GameObjectPools.h"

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
