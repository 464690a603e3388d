#pragma once
// The pools of the world object module: objects (1804-byte blocks, 4096 of
// them) and the relative transforms of attached objects (64-byte blocks).
namespace orka::tes2 {
class Mat4;
}

namespace orka::tes2::world {

class BlockPool;

BlockPool& objectPool();
BlockPool& matrixPool();

// A relative-transform block; from the heap, with "mem err" logged, while the pool is missing.
Mat4* allocateMatrix();
void freeMatrix(Mat4* matrix);

}  // namespace orka::tes2::world
