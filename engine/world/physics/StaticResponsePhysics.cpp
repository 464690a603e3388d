#include "engine/world/physics/StaticResponsePhysics.h"

#include "engine/world/BlockPool.h"
#include "engine/world/physics/PhysicsPools.h"

namespace orka::tes2::world {

void* StaticResponsePhysics::operator new(std::size_t size) { return staticResponsePhysicsPool().allocate(size); }
void StaticResponsePhysics::operator delete(void* block) noexcept { staticResponsePhysicsPool().free(block); }

}  // namespace orka::tes2::world
