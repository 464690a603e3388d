#pragma once
// The physics module: the classes of the physics core, the component pools
// and the grip constants. Its init also installs the component pools through
// which templates give objects their nodes and response components.
#include "engine/core/ClassManager.h"

namespace orka::tes2::world {

class IComponentPools;

IModule* createPhysicsModule();

// The pools the world's templates create components from (physics nodes,
// response components and armor).
IComponentPools& physicsComponentPools();

}  // namespace orka::tes2::world
