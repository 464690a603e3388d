#include "engine/world/physics/PhysicsPools.h"

#include "engine/world/BlockPool.h"
#include "engine/world/physics/PhysicsNode.h"
#include "engine/world/physics/PointPhysicsNode.h"
#include "engine/world/physics/PointResponsePhysics.h"
#include "engine/world/physics/ResponsePhysics.h"
#include "engine/world/physics/StaticPhysicsNode.h"
#include "engine/world/physics/StaticResponsePhysics.h"

namespace orka::tes2::world {

static_assert(fitsPhysicsNodePool<PhysicsNode>());

BlockPool& physicsNodePool() {
  static BlockPool pool(c_physicsNodeBlockSize, c_physicsPoolBlocks);
  return pool;
}

BlockPool& staticPhysicsNodePool() {
  static BlockPool pool(sizeof(StaticPhysicsNode), c_physicsPoolBlocks);
  return pool;
}

BlockPool& pointPhysicsNodePool() {
  static BlockPool pool(sizeof(PointPhysicsNode), c_physicsPoolBlocks);
  return pool;
}

BlockPool& responsePhysicsPool() {
  static BlockPool pool(sizeof(ResponsePhysics), c_physicsPoolBlocks);
  return pool;
}

BlockPool& staticResponsePhysicsPool() {
  static BlockPool pool(sizeof(StaticResponsePhysics), c_physicsPoolBlocks);
  return pool;
}

BlockPool& pointResponsePhysicsPool() {
  static BlockPool pool(sizeof(PointResponsePhysics), c_physicsPoolBlocks);
  return pool;
}

namespace {
BlockPool* const c_pools[] = {&physicsNodePool(),    &staticPhysicsNodePool(),     &pointPhysicsNodePool(),
                              &responsePhysicsPool(), &staticResponsePhysicsPool(), &pointResponsePhysicsPool()};
}  // namespace

bool createPhysicsPools() {
  bool all = true;
  for (BlockPool* pool : c_pools) all = pool->create() && all;
  return all;
}

void releasePhysicsPools() {
  for (BlockPool* pool : c_pools) pool->release();
}

}  // namespace orka::tes2::world
