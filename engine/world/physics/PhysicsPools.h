#pragma once
// The pools of the physics components, one per class, each for 4096 of them.
// Blocks come from the heap while a pool does not exist, so components made
// before the module's init (tests, tools) still work.
#include <cstddef>

namespace orka::tes2::world {

class BlockPool;

// The node pool also serves the vehicle-part nodes derived from PhysicsNode,
// so its blocks are sized for the largest of them.
constexpr size_t c_physicsNodeBlockSize = 512;
constexpr unsigned c_physicsPoolBlocks = 4096;

BlockPool& physicsNodePool();
BlockPool& staticPhysicsNodePool();
BlockPool& pointPhysicsNodePool();
BlockPool& responsePhysicsPool();
BlockPool& staticResponsePhysicsPool();
BlockPool& pointResponsePhysicsPool();

bool createPhysicsPools();
void releasePhysicsPools();

}  // namespace orka::tes2::world
