#include "engine/tool/RayTracer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Mat4.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/ILightSampling.h"
#include "engine/geom/ITerrain.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectFilter.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/RootParent.h"

namespace orka::tes2::tool {

Hook<IRayTracer*> g_rayTracer{"g_rayTracer"};

namespace {

// Points per batch handed to a sampler.
constexpr int32_t c_batch = 1024;
// A shadow ray starts this far off the surface, so the surface does not shade itself.
constexpr float c_surfaceOffset = 0.05f;
// How far a shadow ray looks for blocking objects.
constexpr float c_objectRayLength = 400.0f;
// How far above the highest ground an object may cast a shadow from.
constexpr float c_objectHeight = 100.0f;

IBase* geometryOf(world::IObject* object) {
  return object ? object->getComponent(world::CIGeometry, world::CIGeometry) : nullptr;
}

bool isTerrainObject(world::IObject* object) {
  IBase* geometry = geometryOf(object);
  return geometry && geometry->queryInterface(geom::IID_ITerrain);
}

// Everything but the lit object's own tree and the ground (the height field is tested apart).
class ShadowCasters final : public world::IObjectFilter {
 public:
  explicit ShadowCasters(world::IObject* self) : m_self(self ? world::getRootParent(self) : nullptr) {}
  bool accept(world::IObject* object) override {
    if (!object || isTerrainObject(object)) return false;
    return !m_self || world::getRootParent(object) != m_self;
  }
  uint32_t getFlags() override { return 0; }
  bool acceptSecondary(world::IObject*) override { return true; }

 private:
  world::IObject* m_self;
};

}  // namespace

IBase* RayTracer::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_IRayTracer ? static_cast<IRayTracer*>(this) : nullptr;
}

void RayTracer::setSunDirection(const Vec3& towardsSun) {
  Vec3 d = towardsSun;
  const float length = std::sqrt(d.lengthSquared());
  if (!(length > 0.0f)) return;
  m_sun = d * (1.0f / length);
}

void RayTracer::collectCasters() {
  m_casters.clear();
  if (!world::g_objectManager) return;
  ShadowCasters casters(nullptr);
  for (const auto& entry : world::g_objectManager->getAllObjects()) {
    world::IObject* object = entry.second;
    if (!object || !casters.accept(object) || !(object->getFlags() & world::OFCollision)) continue;
    IBase* base = geometryOf(object);
    auto* geometry = base ? static_cast<geom::IGeometry*>(base->queryInterface(geom::IID_IGeometry)) : nullptr;
    if (!geometry || !(geometry->getRadius() > 0.0f)) continue;
    m_casters.push_back({object->getPosition(), geometry->getRadius(), world::getRootParent(object)});
  }
}

bool RayTracer::nearsCaster(const Vec3& start, world::IObject* self) const {
  world::IObject* own = self ? world::getRootParent(self) : nullptr;
  for (const Caster& c : m_casters) {
    if (c.root == own) continue;
    // The ray's closest approach to the sphere around the object's origin.
    const Vec3 toCentre = c.centre - start;
    const float along = toCentre.x * m_sun.x + toCentre.y * m_sun.y + toCentre.z * m_sun.z;
    if (along < -c.radius) continue;
    const float nearest = toCentre.lengthSquared() - std::max(along, 0.0f) * std::max(along, 0.0f);
    if (nearest <= c.radius * c.radius) return true;
  }
  return false;
}

void RayTracer::measureTerrain() {
  collectCasters();
  geom::ITerrain* terrain = geom::gTerrain;
  m_highestGround = 0.0f;
  if (!terrain) return;
  const float sizeX = terrain->getWorldSizeX(), sizeZ = terrain->getWorldSizeZ();
  const float spacing = std::max(terrain->getSampleSpacing(), 0.25f);
  for (float z = 0.0f; z <= sizeZ; z += spacing)
    for (float x = 0.0f; x <= sizeX; x += spacing) m_highestGround = std::max(m_highestGround, terrain->getHeight(x, z));
}

bool RayTracer::terrainBlocks(const Vec3& start) const {
  geom::ITerrain* terrain = geom::gTerrain;
  if (m_sun.y <= 0.0f) return true;
  if (!terrain) return false;
  const float sizeX = terrain->getWorldSizeX(), sizeZ = terrain->getWorldSizeZ();
  const float step = std::max(terrain->getSampleSpacing(), 0.25f);
  // Until the ray leaves the terrain's square or rises above its highest ground.
  for (float t = step;; t += step) {
    const Vec3 p = start + m_sun * t;
    if (p.y > m_highestGround || p.x < 0.0f || p.z < 0.0f || p.x > sizeX || p.z > sizeZ) return false;
    if (terrain->getHeight(p.x, p.z) > p.y) return true;
  }
}

float RayTracer::lightAt(const Vec3& position, const Vec3& normal, world::IObject* self) {
  const float facing = normal.x * m_sun.x + normal.y * m_sun.y + normal.z * m_sun.z;
  const float ambient = std::clamp(m_ambient, 0.0f, 1.0f);
  if (facing <= 0.0f) {
    ++m_counts.shadowed;
    return ambient;
  }
  const Vec3 start = position + normal * c_surfaceOffset;
  bool blocked = terrainBlocks(start);
  if (!blocked && world::g_objectManager && nearsCaster(start, self)) {
    ShadowCasters casters(self);
    // Up to the height no object of a level reaches above its ground.
    const float length = std::min(c_objectRayLength, (m_highestGround + c_objectHeight - start.y) / m_sun.y);
    if (length > 0.0f)
      blocked = world::g_objectManager->isLineBlocked(start, m_sun * length, &casters, nullptr, nullptr);
  }
  if (blocked) {
    ++m_counts.shadowed;
    return ambient;
  }
  return std::clamp(ambient + (1.0f - ambient) * facing, 0.0f, 1.0f);
}

bool RayTracer::trace(geom::ILightSampling& source, world::IObject* self, const Mat4* toWorld) {
  geom::ILightSampler* sampler = source.createLightSampler();
  if (!sampler) return false;
  ++m_counts.samplers;
  std::vector<geom::LightSample> batch(c_batch);
  const int32_t items = sampler->getItemCount();
  for (int32_t item = 0; item < items; ++item) {
    geom::LightSampleItem info;
    sampler->getItem(info, item);
    // An item ends with its last texel: asking for more would start it over.
    for (int32_t left = info.texelCount; left > 0;) {
      const int32_t count = sampler->getSamples(item, std::min(left, c_batch), batch.data());
      if (count <= 0) break;
      left -= count;
      for (int32_t i = 0; i < count && i < c_batch; ++i) {
        geom::LightSample& s = batch[size_t(i)];
        Vec3 position = toWorld ? toWorld->transformPoint(s.position) : s.position;
        Vec3 normal = toWorld ? toWorld->rotateVector(s.normal) : s.normal;
        const float length = std::sqrt(normal.lengthSquared());
        normal = length > 0.0f ? normal * (1.0f / length) : Vec3(0.0f, 1.0f, 0.0f);
        s.intensity = lightAt(position, normal, self);
        ++m_counts.samples;
      }
      sampler->putResults();
      if (m_betweenPieces) m_betweenPieces();
    }
  }
  source.releaseLightSampler(sampler);
  return true;
}

bool RayTracer::traceTerrain(const std::string& mode) {
  m_counts = {};
  measureTerrain();
  geom::ITerrain* terrain = geom::gTerrain;
  auto* sampling = terrain ? static_cast<geom::ILightSampling*>(terrain->queryInterface(geom::IID_ILightSampling))
                           : nullptr;
  if (!sampling || !sampling->supportsLightSampling()) {
    ORKA_LOG(DTLog) << "Error: RayTracer: the current terrain hands out no light samples";
    return false;
  }
  // The ground's own object is left out of the object shadow test like every terrain object.
  if (!trace(*sampling, nullptr, nullptr) || m_counts.samples == 0) {
    ORKA_LOG(DTLog) << "Error: RayTracer: the terrain has no textured tile to trace";
    return false;
  }
  ORKA_LOG(DTLog) << "RayTracer: terrain traced (" << mode << "): " << m_counts.samples << " points, "
                  << m_counts.shadowed << " in shadow";
  return true;
}

bool RayTracer::traceObjects() {
  m_counts = {};
  measureTerrain();
  if (!world::g_objectManager) return false;
  // A copy: a sampler's release reloads the object's lightmap.
  std::vector<world::IObject*> objects;
  for (const auto& entry : world::g_objectManager->getAllObjects()) objects.push_back(entry.second);
  for (world::IObject* object : objects) {
    IBase* geometry = geometryOf(object);
    auto* sampling = geometry ? static_cast<geom::ILightSampling*>(geometry->queryInterface(geom::IID_ILightSampling))
                              : nullptr;
    if (!sampling || isTerrainObject(object) || !sampling->supportsLightSampling()) continue;
    const Mat4 toWorld = object->getTransform();
    if (!trace(*sampling, object, &toWorld))
      ORKA_LOG(DTLog) << "RayTracer: object " << object->getId() << " has a lightmap but no sample points";
  }
  if (m_counts.samplers == 0) {
    ORKA_LOG(DTLog) << "Error: RayTracer: no object of the level hands out sample points to trace";
    return false;
  }
  ORKA_LOG(DTLog) << "RayTracer: " << m_counts.samplers << " objects traced: " << m_counts.samples << " points, "
                  << m_counts.shadowed << " in shadow";
  return true;
}

void RayTracerModule::getClassList(std::vector<ClassEntry>& list) {
  list.push_back({CLSID_RayTracer, "orka.tes2.tool.RayTracer", &createObject<RayTracer>});
}

void RayTracerModule::getSingletonList(std::vector<SingletonEntry>& list) {
  list.push_back({"RayTracer", singletonSlot(g_rayTracer), IID_IRayTracer, CLSID_RayTracer});
}

IModule* createRayTracerModule() { return new RayTracerModule(); }

}  // namespace orka::tes2::tool
