// The grid half of the object manager: filing root objects in the four
// cullers, the terrain-shadow sampling of static objects and the full reset.
#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/ITerrain.h"
#include "engine/world/IAIMain.h"
#include "engine/world/ILodObject.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/ObjectManager.h"
#include "engine/world/SunLight.h"
#include "engine/world/WorldFunctions.h"

namespace orka::tes2::world {

namespace {

constexpr uint32_t c_offeredFlags = OFVisible | c_gridChangedFlags;  // 0x600002

void notifyAi(IObject* object) {
  if (g_aiMain && object->getComponent(CIAiObject, CIAiObject)) g_aiMain->objectMoved(object);
}

}  // namespace

void ObjectManager::initGrid(const Vec2& min, const Vec2& max, int32_t, const Vec3&) {
  Vec3 lo(min.x, 0.0f, min.y);
  Vec3 hi(max.x, 0.0f, max.y);
  Vec3 size = hi - lo;
  float halfDiagonal = 0.5f * std::sqrt(size.lengthSquared());
  Vec3 centre = lo + size * 0.5f;
  if (size.x != size.z) ORKA_LOG(DTError) << "grid not sqr";
  float extent = halfDiagonal + std::min(0.5f * size.x, 1000.0f);
  for (Culler* culler : {m_dynamicCuller, m_noCollisionDynamic})
    if (culler) culler->init(centre, 0.25f * size.x, 32.0f, extent);
}

IObject* ObjectManager::getObjectById(int32_t id) {
  auto it = m_collisionObjects.find(id);
  return it == m_collisionObjects.end() ? nullptr : it->second;
}

IObject* ObjectManager::getNonCollisionObjectById(int32_t id) {
  auto it = m_nonCollisionObjects.find(id);
  return it == m_nonCollisionObjects.end() ? nullptr : it->second;
}

void ObjectManager::addToGrid(IObject* object) {
  uint32_t flags = object->getFlags();
  if (!(flags & OFRoot)) {
    IObjectTemplate* objectTemplate = object->getTemplate();
    ORKA_LOG(DTError) << "Tried to add a non root parent object to the grid: "
                      << (objectTemplate ? objectTemplate->getName() : std::string());
  }
  const int32_t id = object->getId();
  if (flags & OFCollision) {
    m_collisionObjects[id] = object;
    if (flags & OFMobile) m_mobileCollisionObjects[id] = object;
  } else {
    m_nonCollisionObjects[id] = object;
    if (flags & OFMobile) m_mobileNonCollisionObjects[id] = object;
  }
  // The next updateGrid files it; mobile objects are offered from their map.
  if (!(flags & OFMobile)) markForGridUpdate(object);
}

void ObjectManager::removeFromGrid(IObject* object) {
  leaveCuller(object);
  uint32_t flags = object->getFlags();
  const int32_t id = object->getId();
  bool collision = flags & OFCollision;
  (collision ? m_collisionObjects : m_nonCollisionObjects).erase(id);
  if (flags & OFMobile) (collision ? m_mobileCollisionObjects : m_mobileNonCollisionObjects).erase(id);
}

Culler* ObjectManager::cullerFor(IObject* object) const {
  uint32_t flags = object->getFlags();
  bool dynamic = flags & OFInDynamicCuller;
  if (flags & OFCollision) return dynamic ? m_dynamicCuller : m_staticCuller;
  return dynamic ? m_noCollisionDynamic : m_noCollisionStatic;
}

void ObjectManager::enterCuller(IObject* object) {
  bool dynamic = m_staticTreeBuilt || (object->getFlags() & OFMobile);
  if (dynamic)
    object->setFlags(OFInDynamicCuller, 0);
  else
    object->setFlags(0, OFInDynamicCuller);
  Culler* culler = cullerFor(object);
  if (!culler) return;  // the registry could not make it: nothing is filed there
  if (!dynamic) {
    // A scaled geometry's radius must be recomputed with its scale.
    auto* scalable = static_cast<geom::IScalable*>(object->getComponent(CIGeometry, geom::IID_IScalable));
    if (scalable && !(scalable->getScale() == Vec3(1.0f, 1.0f, 1.0f))) object->setFlags(OFRadiusDirty, 0);
  }
  object->setCullerHandle(culler->add(object->getTransform().row(3), object->getRadius(), object));
}

void ObjectManager::moveInCuller(IObject* object) {
  Culler* culler = cullerFor(object);
  if (!culler) return;
  void* handle = culler->move(object->getCullerHandle(), object->getTransform().row(3), object->getRadius());
  if (handle != c_handleUnchanged) object->setCullerHandle(handle);
}

void ObjectManager::leaveCuller(IObject* object) {
  void* handle = object->getCullerHandle();
  if (!handle) return;
  if (Culler* culler = cullerFor(object)) culler->remove(handle);
  if (object->getFlags() & OFInDynamicCuller) object->setFlags(0, OFInDynamicCuller);
  object->setCullerHandle(nullptr);
}

void ObjectManager::updateGrid() {
  // By index: entries may be appended while the queue is worked through.
  for (size_t i = 0; i < m_pendingGridUpdates.size(); ++i) {
    IObject* object = m_pendingGridUpdates[i];
    if (!object) continue;
    uint32_t flags = object->getFlags();
    if ((flags & OFInGrid) && (flags & OFRoot) && !(flags & OFDisabled)) {
      if (!object->getCullerHandle() || (flags & c_gridChangedFlags)) {
        object->setFlags(0, c_gridChangedFlags);
        if (object->getCullerHandle())
          moveInCuller(object);
        else
          enterCuller(object);
        notifyAi(object);
      }
    } else if (object->getCullerHandle()) {
      leaveCuller(object);
    }
  }
  if (!m_staticTreeBuilt) {
    if (m_staticCuller) m_staticCuller->build();
    m_staticTreeBuilt = true;
  }
  m_pendingGridUpdates.clear();
  offerMobile(m_mobileCollisionObjects, true);
  offerMobile(m_mobileNonCollisionObjects, false);
}

void ObjectManager::offerMobile(const ObjectMap& map, bool withAi) {
  for (const auto& [id, object] : map) {
    uint32_t flags = object->getFlags();
    if ((flags & OFDisabled) || !(flags & OFRoot)) {
      leaveCuller(object);
    } else if (flags & c_offeredFlags) {
      if (object->getCullerHandle())
        moveInCuller(object);
      else
        enterCuller(object);
    }
  }
  if (!withAi || !g_aiMain) return;
  for (const auto& [id, object] : map) {
    uint32_t flags = object->getFlags();
    if (!(flags & OFDisabled) && (flags & OFRoot) && (flags & c_offeredFlags)) notifyAi(object);
  }
}

float ObjectManager::sampleTerrainShadow(IObject* object) {
  geom::ITerrain* terrain = geom::gTerrain;
  Vec3 p = object->getTransform().row(3);
  if (terrain->getLightmapIntensity(p) >= 100.0f) return 255.0f;
  Vec3 direction = getSunLightDirection();
  direction.y = 0.0f;
  direction.normalize();
  Vec3 v = direction * (1.1f * object->getRadius());
  static constexpr float c_angles[5] = {-22.5f, -13.5f, -4.5f, 4.5f, 13.5f};
  int sum = 0;
  int count = 0;
  int misses = 0;
  for (float angle : c_angles) {
    float radians = angle * c_degToRad;
    float c = std::cos(radians);
    float s = std::sin(radians);
    Vec3 point = p + Vec3(v.x * c + v.z * s, v.y, v.z * c - v.x * s);
    float intensity = terrain->getLightmapIntensity(point);
    if (intensity < 100.0f) {
      sum += static_cast<int>(intensity);
      ++count;
    } else {
      ++misses;
    }
  }
  return misses < count ? static_cast<float>(sum / count) : 255.0f;
}

void ObjectManager::sampleObject(IObject* object) {
  auto* geometry = static_cast<geom::IGeometry*>(object->getComponent(CIGeometry, CIGeometry));
  if (geometry) {
    const BoundingBox& box = geometry->getBoundingBox();
    Vec3 extent = box.max - box.min;
    const Vec3& cull = geom::gTerrain->getShadowStaticObjectsCullBox();
    bool tooLarge = extent.x > cull.x || extent.y > cull.y || extent.z > cull.z;
    geometry->updateBrightness(tooLarge ? 255.0f : sampleTerrainShadow(object), -1.0f);
  }
  for (IObject* child = object->getFirstChild(); child; child = child->getNextSibling()) sampleObject(child);
}

void ObjectManager::refreshTerrainSampling() {
  // Without a terrain there is nothing to sample.
  if (!geom::gTerrain) return;
  for (const auto& [id, object] : m_allObjects) {
    uint32_t flags = object->getFlags();
    if ((flags & OFMobile) || !(flags & OFRoot)) continue;
    IObject* lodObject = WorldObject::findInSiblingsByTemplateId(object->getFirstChild(), CLSID_LodObjectTemplate,
                                                                CLSID_PlayerControlObjectTemplate);
    auto* lod = queryAs<ILodObject>(lodObject, IID_ILodObject);
    if (lod) {
      for (IObject* level : lod->getLodChildren()) sampleObject(level);
    } else {
      sampleObject(object);
    }
  }
}

void ObjectManager::removeAllObjects() {
  m_resetting = true;
  m_controlPoints.clear();
  m_flagObjects.clear();
  destroyStoppedObjects();
  std::vector<std::pair<int32_t, IObject*>> registered(m_allObjects.begin(), m_allObjects.end());
  for (const auto& [id, object] : registered)
    if (isRegistered(id, object))
      if (IObject* parent = object->getParent()) parent->removeChild(object);
  for (const auto& [id, object] : registered)
    if (isRegistered(id, object) && object->getParent())
      ORKA_LOG(DTError) << "should not hold any non root parents here";
  // An object destroyed earlier and still held elsewhere is not destroyed again;
  // one that went away meanwhile is not touched.
  for (const auto& [id, object] : registered)
    if (isRegistered(id, object) && (object->getFlags() & OFAlive)) object->destroy();
  m_names.clear();
  // The level's templates go with it: the next level deletes them before it loads.
  m_precacheTemplates.clear();
  for (Culler* culler : {m_staticCuller, m_dynamicCuller, m_noCollisionStatic, m_noCollisionDynamic})
    if (culler) culler->clear();
  m_collisionObjects.clear();
  m_mobileCollisionObjects.clear();
  m_nonCollisionObjects.clear();
  m_mobileNonCollisionObjects.clear();
  m_updateList.clear();
  m_deferredRemovals.clear();
  m_frameList.clear();
  m_deferredFrameRemovals.clear();
  m_pendingGridUpdates.clear();
  // Every object is gone or destroyed: no event may reach one later.
  clearEvents();
  m_removedObjects.clear();
  m_resetting = false;
  m_idCounter = 0;
  m_camera = nullptr;
  m_activeObject = nullptr;
}

}  // namespace orka::tes2::world
