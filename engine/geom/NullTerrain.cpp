#include "engine/geom/NullTerrain.h"

namespace orka::tes2::geom {

uint32_t NullTerrain::release() {
  uint32_t count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

IBase* NullTerrain::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_ITerrain) return static_cast<ITerrain*>(this);
  if (iid == IID_ICollisionGeometry) return static_cast<ICollisionGeometry*>(this);
  return nullptr;
}

bool NullTerrain::intersectLine(bool, const Mat4&, const Vec3& start, const Vec3& displacement,
                                Vec3& outNormal, Vec3& outPoint, float& outSlope,
                                float& outDepth, float& outDistance, int32_t*) {
  outDepth = outDistance = start.y - c_nullTerrainHeight;
  if (outDepth > 0.0f) return false;
  outNormal = Vec3(0.0f, 1.0f, 0.0f);
  outPoint = Vec3(start.x, c_nullTerrainHeight, start.z);
  outSlope = displacement.y;
  return outSlope < -0.00001f;
}

uint32_t NullHeightMap::release() {
  uint32_t count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

}  // namespace orka::tes2::geom
