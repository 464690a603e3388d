#include "engine/world/ShadowCasters.h"

#include "engine/core/RefCounted.h"
#include "engine/geom/AnimatedMeshInterfaces.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectFilter.h"
#include "engine/world/IObjectManager.h"

namespace orka::tes2::world {

namespace {

// What a geometry's render is told in the shadow pass: draw the plain silhouette.
class ShadowRenderContext final : public RefCounted<geom::IRenderContext> {
 public:
  IBase* queryInterface(InterfaceId iid) override { return iid == IID_IBase ? this : nullptr; }
  uint32_t getContextType() override { return geom::c_shadowContext; }
};

}  // namespace

bool ShadowCasterGeometry::isSkinned() { return m_geometry->queryInterface(geom::IID_IAnimatedGeometry) != nullptr; }

uint32_t ShadowCasterGeometry::getTemplateKind() {
  geom::IGeometryTemplate* t = m_geometry->getTemplate();
  return t ? t->getClassId() : 0;
}

// The geometry keeps a pointer to its object's own matrix: bringing that up to
// date puts the world matrix in place.
void ShadowCasterGeometry::setWorldMatrix(const Mat4&) { m_object->updateGeometryTransform(); }

void ShadowCasterGeometry::draw(IRenderView* view, IDrawContext*) { m_geometry->drawGeometry(view, m_context); }

uint32_t ShadowCaster::getId() { return static_cast<uint32_t>(m_object->getId()); }
Vec3 ShadowCaster::getPosition() { return m_object->getPosition(); }
float ShadowCaster::getRadius() { return m_object->getRadius(); }
const Mat4& ShadowCaster::getTransform() { return m_object->getTransform(); }
uint32_t ShadowCaster::getFlags() { return m_object->getFlags(); }
void ShadowCaster::setFlags(uint32_t set, uint32_t clear) { m_object->setFlags(set, clear); }
void ShadowCaster::update() { m_object->updateGeometryTransform(); }
IShadowObject* ShadowCaster::getFirstChild() { return m_owner.viewOf(m_object->getFirstChild()); }
IShadowObject* ShadowCaster::getNextSibling() { return m_owner.viewOf(m_object->getNextSibling()); }

IShadowGeometry* ShadowCaster::getGeometry() {
  if (!m_geometryLooked) {
    m_geometryLooked = true;
    auto* geometry = static_cast<geom::IGeometry*>(m_object->getComponent(CIGeometry, CIGeometry));
    if (geometry) m_geometry = std::make_unique<ShadowCasterGeometry>(m_object, geometry, m_owner.shadowContext());
  }
  return m_geometry.get();
}

ShadowCasters::ShadowCasters() : m_context(new ShadowRenderContext()) {}

ShadowCasters::~ShadowCasters() { m_context->release(); }

IShadowObject* ShadowCasters::viewOf(IObject* object) {
  if (!object) return nullptr;
  return &m_views.emplace_back(*this, object);
}

void ShadowCasters::getObjectsInSphere(const Vec3& centre, float radius, std::vector<IShadowObject*>& out,
                                       uint32_t flagMask) {
  // Last query's views are done with: the pass keeps none across frames.
  m_views.clear();
  m_found.clear();
  if (!g_objectManager) return;
  ObjectFlagFilter filter(flagMask);
  g_objectManager->getObjectsInSphere(centre, radius, m_found, &filter);
  for (IObject* object : m_found) out.push_back(viewOf(object));
}

}  // namespace orka::tes2::world
