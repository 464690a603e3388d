#pragma once
// The pools the game's object kinds take their blocks from; the game
// template module makes them.
#include <cstddef>

namespace orka::tes2::world {
class BlockPool;
}

namespace orka::ks {

// A block of the object pool; null, with "mem err" logged, while the pool does
// not exist (the game objects' operator new).
void* allocateGameObject(tes2::world::BlockPool& pool, std::size_t size) noexcept;

void createGameObjectPools();

}  // namespace orka::ks
