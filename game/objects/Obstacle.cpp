#include "game/objects/Obstacle.h"

#include "engine/core/Debug.h"
#include "engine/world/BlockPool.h"
#include "engine/world/WorldFunctions.h"
#include "game/templates/GameObjectPools.h"
#include "game/templates/GameTemplateKinds.h"
#include "game/templates/SmallBundleTemplates.h"

namespace orka::ks {

using namespace tes2::world;

BlockPool& obstaclePool() {
  static BlockPool pool(sizeof(Obstacle), 64);
  return pool;
}

void* ObstacleImpl::operator new(std::size_t size) noexcept {
  return allocateGameObject(obstaclePool(), size);
}

void ObstacleImpl::operator delete(void* block) noexcept { obstaclePool().free(block); }

bool ObstacleImpl::handleCollision(IObject* other, const ObjectContact&) {
  // A soldier takes the damage in its own collision handling.
  if (other && templateClassOf(other) == CLSID_KsSoldierTemplate) return true;
  handleEvent(0, 0);
  return false;
}

tes2::world::IObject* ObstacleTemplate::createObject() { return new Obstacle(this); }

}  // namespace orka::ks
