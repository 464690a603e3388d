#include "engine/world/WorldPools.h"

#include <new>

#include "engine/core/Debug.h"
#include "engine/core/Mat4.h"
#include "engine/world/BlockPool.h"
#include "engine/world/WorldObject.h"

namespace orka::tes2::world {

BlockPool& objectPool() {
  static BlockPool pool(1804, 4096);
  return pool;
}

BlockPool& matrixPool() {
  static BlockPool pool(sizeof(Mat4), 4096);
  return pool;
}

bool createWorldObjectPools() {
  bool objects = objectPool().create();
  bool matrices = matrixPool().create();
  return objects && matrices;
}

void releaseWorldObjectPools() {
  objectPool().release();
  matrixPool().release();
}

bool worldObjectPoolExists() { return objectPool().exists(); }

Mat4* allocateMatrix() {
  if (!matrixPool().exists()) ORKA_LOG(DTError) << "mem err";
  return new (matrixPool().allocate(sizeof(Mat4))) Mat4();
}

void freeMatrix(Mat4* matrix) { matrixPool().free(matrix); }

}  // namespace orka::tes2::world
