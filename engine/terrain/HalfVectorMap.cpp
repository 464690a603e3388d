#include "engine/terrain/HalfVectorMap.h"

#include "engine/rend/CubeMaps.h"
#include "engine/rend/ITextures.h"

namespace orka::tes2::geom {

ITexture* makeHalfVectorMap(const Vec3& direction) {
  Vec3 light = direction;
  return makeNormalizedHalfVectorCubeMap(64, TF_ARGB_8888, light, false);
}

}  // namespace orka::tes2::geom
