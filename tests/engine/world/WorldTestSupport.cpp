#include "WorldTestSupport.h"

#include <cmath>

#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/world/WorldModule.h"

namespace orka::tes2::world::test {

WorldEnvironment::WorldEnvironment() : m_registry(createClassManager()) {
  g_classManager = m_registry;
  for (IModule* module : {createCoreModule(), createWorldObjectModule()}) {
    m_registry->registerModule(module);
    module->release();
  }
  m_registry->setDefaultClass(IID_IMemoryPool, CLSID_StandardMemoryPool);
  createWorldObjectPools();
  g_objectManager =
      static_cast<IObjectManager*>(m_registry->createInstance(CLSID_ObjectManager, IID_IObjectManager, nullptr));
}

WorldEnvironment::~WorldEnvironment() {
  if (g_objectManager) g_objectManager->release();
  g_objectManager = m_previous.objects;
  releaseWorldObjectPools();
  m_registry->release();
  g_classManager = m_previous.registry;
}

IBase* FakeGeometry::queryInterface(InterfaceId iid) {
  switch (iid) {
    case IID_IBase:
    case geom::IID_IGeometry:
      return static_cast<geom::IGeometry*>(this);
    case geom::IID_ICollisionGeometry:
      return static_cast<geom::ICollisionGeometry*>(this);
    case geom::IID_ICollisionMesh:
      return static_cast<geom::ICollisionMesh*>(this);
    case geom::IID_IScalable:
      return static_cast<geom::IScalable*>(this);
    case geom::IID_IPortalMesh:
    case geom::IID_IPortalIntersection:
      return portalMesh ? portalMesh->queryInterface(iid) : nullptr;
    default:
      return nullptr;
  }
}

bool FakeGeometry::intersectLine(bool, const Mat4& transform, const Vec3& start, const Vec3& displacement,
                                 Vec3& outNormal, Vec3& outPoint, float&, float&, float&, int32_t*) {
  lodsTested.push_back(m_lod);
  Vec3 centre = transform.row(3);
  Vec3 m = start - centre;
  float a = displacement.lengthSquared();
  if (a == 0.0f) return false;
  float b = dot(m, displacement);
  float c = m.lengthSquared() - m_radius * m_radius;
  float disc = b * b - a * c;
  if (disc < 0.0f) return false;
  float t = (-b - std::sqrt(disc)) / a;
  if (t < 0.0f) t = c <= 0.0f ? 0.0f : t;
  if (t < 0.0f || t > 1.0f) return false;
  outPoint = start + displacement * t;
  outNormal = outPoint - centre;
  outNormal.normalize();
  return true;
}

IObject* makeGriddedObject(const Vec3& position, float radius, uint32_t extraFlags) {
  IObject* object = new PlayerObject();
  auto* geometry = new FakeGeometry(radius);
  object->setComponent(CIGeometry, geometry->base());
  geometry->release();
  object->setFlags(extraFlags | OFVisible, 0);
  object->setPosition(position);
  object->setFlags(OFInGrid, 0);
  return object;
}

}  // namespace orka::tes2::world::test
