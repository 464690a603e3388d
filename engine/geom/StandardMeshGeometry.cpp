#include "engine/geom/LevelFolders.h"
#include "engine/geom/StandardMeshGeometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/MemoryAccounting.h"
#include "engine/geom/GeomLog.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/MeshModule.h"
#include "engine/geom/ObjectLightSampler.h"
#include "engine/geom/SimpleCollisionMesh.h"
#include "engine/geom/StandardMeshTemplate.h"
#include "engine/io/IStream.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/ITextures.h"

namespace orka::tes2::geom {

static_assert(sizeof(StandardMeshGeometry) <= c_standardMeshGeometryBlock, "a geometry must fit its pool block");

void* StandardMeshGeometry::operator new(size_t size) { return g_standardMeshGeometryPool->allocate(size); }

void StandardMeshGeometry::operator delete(void* block) {
  if (g_standardMeshGeometryPool)
    g_standardMeshGeometryPool->free(block);
  else
    ORKA_GEOM_ERROR << "mem err";
}

IGeometry* StandardMeshTemplate::newGeometry() {
  if (!g_standardMeshGeometryPool) {
    ORKA_GEOM_ERROR << "mem err";
    return nullptr;
  }
  return new StandardMeshGeometry(this);
}

StandardMeshGeometry::StandardMeshGeometry(StandardMeshTemplate* meshTemplate)
    : m_template(meshTemplate), m_bounds(meshTemplate->getBounds()), m_transform(&Mat4::identity()) {
  m_radius = m_bounds.radius;
  m_template->addRef();
  memoryAccounting().add("StandardMeshTemplate", "StandardMesh", m_template->getName(), int32_t(sizeof *this));
  setScale(m_template->getScale());
  if (IStandardMeshRenderer* renderer = standardMeshRenderer()) renderer->addGeometry(this);
}

StandardMeshGeometry::~StandardMeshGeometry() {
  if (IStandardMeshRenderer* renderer = standardMeshRenderer()) renderer->removeGeometry(this);
  memoryAccounting().remove("StandardMeshTemplate", "StandardMesh", m_template->getName(), int32_t(sizeof *this));
  if (m_lightmap) m_lightmap->release();
  m_template->geometryReleased(this);
  m_template->release();
}

IBase* StandardMeshGeometry::queryInterface(InterfaceId iid) {
  switch (iid) {
    case IID_IBase:
    case IID_IStandardMeshGeometry:
    case IID_IGeometry:
    case IID_IGeometryDraw: return static_cast<IGeometry*>(this);
    case IID_IScalable: return static_cast<IScalable*>(this);
    case IID_ICollisionGeometry: return static_cast<ICollisionGeometry*>(this);
    case IID_ICollisionMesh: return static_cast<ICollisionMesh*>(this);
    case IID_IPortalMesh: return static_cast<IPortalMesh*>(this);
    case IID_IPortalIntersection: return static_cast<IPortalIntersection*>(this);
    case IID_IOwnFieldOfView: return static_cast<IOwnFieldOfView*>(this);
    case IID_ILightSampling: return static_cast<ILightSampling*>(this);
    case IID_IScriptWriter: return static_cast<IScriptWriter*>(this);
    default: return nullptr;
  }
}

int32_t StandardMeshGeometry::getTransparencyClass() { return m_template->getTransparencyClass(); }

bool StandardMeshGeometry::acceptsContext(IRenderContext* context) {
  return !context || context->getContextType() == c_billboardContext;
}

IGeometryTemplate* StandardMeshGeometry::getTemplate() { return m_template; }

void StandardMeshGeometry::setTransform(const Mat4* matrix) {
  if (m_transformLocked || !matrix) return;
  m_transform = matrix;
  if (m_scaled) setScale(m_scale);
}

const Mat4& StandardMeshGeometry::worldMatrix() const { return m_scaled ? m_scaledTransform : *m_transform; }

void StandardMeshGeometry::updateBrightness(float target, float elapsed) {
  const float fade = gTerrain ? gTerrain->getShadowBorderFadeTime() : 0.5f;
  // A fade time of 0 (the null terrain's) jumps to the target.
  float f = 1.0f;
  if (elapsed != -1.0f && fade > 0.0f) f = std::min(elapsed, fade) / fade;
  m_brightness = f * target + (1.0f - f) * m_previousBrightness;
  m_previousBrightness = m_brightness;
}

bool StandardMeshGeometry::reload() { return m_template->reload(); }

void StandardMeshGeometry::setScale(const Vec3& s) {
  const Vec3 ratio(s.x / m_scale.x, s.y / m_scale.y, s.z / m_scale.z);
  m_bounds.min = Vec3(m_bounds.min.x * ratio.x, m_bounds.min.y * ratio.y, m_bounds.min.z * ratio.z);
  m_bounds.max = Vec3(m_bounds.max.x * ratio.x, m_bounds.max.y * ratio.y, m_bounds.max.z * ratio.z);
  m_bounds.updateRadii();
  m_radius = m_bounds.radius;
  m_scale = s;
  m_maxScale = std::max({s.x, s.y, s.z});
  m_scaled = !(s.x == 1.0f && s.y == 1.0f && s.z == 1.0f);
  if (m_scaled) {
    Mat4 scale;
    scale.at(0, 0) = s.x, scale.at(1, 1) = s.y, scale.at(2, 2) = s.z;
    Mat4 rotation = *m_transform;
    rotation.setRow(3, Vec3(0, 0, 0), 1.0f);
    m_scaledTransform.multiply(scale, rotation);
    m_scaledTransform.setRow(3, m_transform->row(3), 1.0f);
  }
}

// Collision and portal faces: forwarded to the template.

ICollisionMesh* StandardMeshGeometry::currentCollisionMesh() const {
  const auto& meshes = m_template->getCollisionMeshes();
  const int32_t lod = m_template->getCurrentCollisionLod();
  if (lod < 0 || lod >= int32_t(meshes.size())) return nullptr;
  return meshes[size_t(lod)].second;
}

bool StandardMeshGeometry::intersectLine(bool twoSided, const Mat4& transform, const Vec3& start,
                                         const Vec3& displacement, Vec3& outNormal, Vec3& outPoint, float& outSlope,
                                         float& outDepth, float& outDistance, int32_t* material) {
  const auto& meshes = m_template->getCollisionMeshes();
  const int32_t lod = m_template->getCurrentCollisionLod();
  if (lod < 0 || lod >= int32_t(meshes.size()) || !meshes[size_t(lod)].first) return false;
  if (m_scaled) {
    g_collisionScale.enabled = true;
    g_collisionScale.scale = m_scale;
  }
  const bool hit = meshes[size_t(lod)].first->intersectLine(twoSided, transform, start, displacement, outNormal,
                                                           outPoint, outSlope, outDepth, outDistance, material);
  g_collisionScale.enabled = false;
  return hit;
}

void StandardMeshGeometry::setLod(int32_t index) {
  const int32_t count = getLodCount();
  if (index < 0 || index >= count) {
    ORKA_GEOM_ERROR << "Cannot set lod " << index << " that exceeds the total number of lods " << count;
    return;
  }
  m_template->setCurrentCollisionLod(index);
}
int32_t StandardMeshGeometry::getLod() { return m_template->getCurrentCollisionLod(); }
int32_t StandardMeshGeometry::getLodCount() { return int32_t(m_template->getCollisionMeshes().size()); }
int32_t StandardMeshGeometry::getVertexCount() {
  ICollisionMesh* mesh = currentCollisionMesh();
  return mesh ? mesh->getVertexCount() : 0;
}
const CollisionVertex* StandardMeshGeometry::getVertices() {
  ICollisionMesh* mesh = currentCollisionMesh();
  return mesh ? mesh->getVertices() : nullptr;
}
int32_t StandardMeshGeometry::getFaceCount() {
  ICollisionMesh* mesh = currentCollisionMesh();
  return mesh ? mesh->getFaceCount() : 0;
}
const CollisionMeshFace* StandardMeshGeometry::getFaces() {
  ICollisionMesh* mesh = currentCollisionMesh();
  return mesh ? mesh->getFaces() : nullptr;
}

int32_t StandardMeshGeometry::getPolygonCount() {
  IPortalMesh* portal = m_template->getPortalMesh();
  return portal ? portal->getPolygonCount() : 0;
}
int32_t StandardMeshGeometry::getPolygonPointCount(int32_t polygon) {
  IPortalMesh* portal = m_template->getPortalMesh();
  return portal ? portal->getPolygonPointCount(polygon) : 0;
}
void StandardMeshGeometry::getPolygon(int32_t polygon, std::vector<Vec3>& out) {
  out.clear();
  if (IPortalMesh* portal = m_template->getPortalMesh()) portal->getPolygon(polygon, out);
}
const Vec3* StandardMeshGeometry::getPolygonPoint(int32_t polygon, int32_t point) {
  IPortalMesh* portal = m_template->getPortalMesh();
  return portal ? portal->getPolygonPoint(polygon, point) : nullptr;
}
bool StandardMeshGeometry::intersectLine(int32_t& outPolygon, Vec3& outNormal, Vec3& outPoint,
                                         float& outPlaneDistance, const Mat4& transform, const Vec3& pointA,
                                         const Vec3& pointB, bool fromA) {
  IPortalIntersection* portal = m_template->getPortalIntersection();
  return portal && portal->intersectLine(outPolygon, outNormal, outPoint, outPlaneDistance, transform, pointA,
                                         pointB, fromA);
}

void StandardMeshGeometry::setFieldOfView(float fov) {
  m_ownFieldOfView = fov;
  if (fov == -1.0f || !gRenderView) return;
  const float previous = gRenderView->getFov();
  gRenderView->setFov(fov);
  m_ownProjection = gRenderView->getProjectionMatrix();
  gRenderView->setFov(previous);
}

bool StandardMeshGeometry::writeScript(io::IBasicStream* out) {
  if (m_scale.x == 1.0f && m_scale.y == 1.0f && m_scale.z == 1.0f) return true;
  auto text = [](float v) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
  };
  const std::string line =
      "Object.geometry.scale " + text(m_scale.x) + "/" + text(m_scale.y) + "/" + text(m_scale.z) + "\n";
  return out && out->write(line.data(), uint32_t(line.size())) == line.size();
}

// Object lightmaps.

std::string StandardMeshGeometry::objectLightmapName() const {
  const Vec3 p = m_transform->row(3);
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, "_%d-%d-%d.tga", int(p.x), int(p.y), int(p.z));
  return getLevelFolder() + "ObjectLightmaps/" + m_template->getName() + suffix;
}

void StandardMeshGeometry::loadObjectLightmap() {
  if (!m_template->hasObjectLightmap() || m_template->getLightmapTexture() || !gTextureManager) return;
  if (m_lightmap) {
    gTextureManager->reloadTexture(m_lightmap);
    return;
  }
  m_lightmap = gTextureManager->getTexture(objectLightmapName());
}

void StandardMeshGeometry::unloadObjectLightmap() {
  if (!m_template->hasObjectLightmap() || !m_lightmap) return;
  if (gTextureManager) gTextureManager->unload(objectLightmapName());
  m_lightmap->release();
  m_lightmap = nullptr;
}

bool StandardMeshGeometry::supportsLightSampling() { return m_template->hasObjectLightmap(); }

ILightSampler* StandardMeshGeometry::createLightSampler() {
  return ObjectLightSampler::create(objectLightmapName(),
                                    "StandardMesh/" + m_template->getFile() + ".samples");
}

bool StandardMeshGeometry::releaseLightSampler(ILightSampler* sampler) {
  if (sampler) sampler->release();
  loadObjectLightmap();
  return true;
}

}  // namespace orka::tes2::geom
