#include "engine/world/ObjectDrawer.h"

#include <cmath>

#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/rend/Frustum.h"
#include "engine/rend/IRenderView.h"
#include "engine/world/IGame.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectFilter.h"
#include "engine/world/IObjectManager.h"

namespace orka::tes2::world {

namespace {

constexpr int32_t c_drawAtOnce = 10;
constexpr int32_t c_farToNear = 2;
constexpr InterfaceId IID_ITreeGeometry = 0xa5c048fc;

// Shared by all drawers: whether the pre-draw pass ran in the last frame
// before a pause, and the scratch list of the mesh pass.
bool s_preDrawPassRan = true;
ObjectList s_meshScratch;

// Visible objects; the third operation turns away objects with bit 0x4.
class DrawerFilter final : public IObjectFilter {
 public:
  bool accept(IObject* object) override { return (object->getFlags() & OFVisible) == OFVisible; }
  uint32_t getFlags() override { return OFVisible; }
  bool acceptSecondary(IObject* object) override { return !(object->getFlags() & 0x4); }
};
DrawerFilter s_filter;

geom::IGeometry* geometryOf(IObject* object) {
  return static_cast<geom::IGeometry*>(object->getComponent(CIGeometry, CIGeometry));
}

float distance(const Vec3& a, const Vec3& b) { return std::sqrt((a - b).lengthSquared()); }

template <class Visit>
void forEachDescendant(IObject* object, Visit visit) {
  for (IObject* child = object->getFirstChild(); child; child = child->getNextSibling()) {
    visit(child);
    forEachDescendant(child, visit);
  }
}

}  // namespace

ObjectDrawer::ObjectDrawer() { setRenderView(g_currentRenderView); }

ObjectDrawer::~ObjectDrawer() {
  setRenderView(nullptr);
  setDrawParameter(nullptr);
}

IBase* ObjectDrawer::queryInterface(InterfaceId iid) {
  return (iid == IID_IBase || iid == IID_IObjectDrawer) ? this : nullptr;
}

void ObjectDrawer::setRenderView(IRenderView* view) {
  if (view) view->addRef();
  if (m_view) m_view->release();
  m_view = view;
}

void ObjectDrawer::setDrawParameter(IBase* parameter) {
  if (parameter) parameter->addRef();
  if (m_parameter) m_parameter->release();
  m_parameter = parameter;
}

void ObjectDrawer::queue(IObject* object) {
  geom::IGeometry* geometry = geometryOf(object);
  if (!geometry) return;
  object->updateGeometryTransform();
  int32_t kind = geometry->getSortKind();
  if (kind == c_drawAtOnce) {
    geometry->drawGeometry(m_view, m_parameter);
    return;
  }
  float d = distance(object->getTransform().row(3), m_view->getCameraMatrix().row(3));
  // The far queue is keyed by the negated distance, so equal distances keep their order there too.
  if (kind == c_farToNear)
    m_farFirst.emplace(-d, std::make_pair(object, geometry));
  else
    m_nearFirst.emplace(d, std::make_pair(object, geometry));
}

void ObjectDrawer::queueTree(IObject* object) {
  queue(object);
  forEachDescendant(object, [this](IObject* child) { queue(child); });
}

void ObjectDrawer::flush() {
  for (auto& [d, entry] : m_nearFirst) entry.second->drawGeometry(m_view, m_parameter);
  for (auto& [d, entry] : m_farFirst) entry.second->drawGeometry(m_view, m_parameter);
  m_nearFirst.clear();
  m_farFirst.clear();
}

void ObjectDrawer::preDraw(IObject* object, float frameTime) {
  uint32_t flags = object->getFlags();
  if (flags & OFWantsPreDraw)
    object->preDraw(frameTime, distance(m_view->getCameraMatrix().row(3), object->getTransform().row(3)));
  if (!(flags & OFDynamicShadow) || object->getParent() || !geom::gTerrain) return;
  float v = geom::gTerrain->getLightmapIntensity(object->getTransform().row(3));
  if (geom::IGeometry* geometry = geometryOf(object)) geometry->updateBrightness(v, frameTime);
  forEachDescendant(object, [v, frameTime](IObject* child) {
    if (geom::IGeometry* geometry = geometryOf(child)) geometry->updateBrightness(v, frameTime);
  });
}

void ObjectDrawer::preDrawPass(const ObjectList& list, float frameTime) {
  bool paused = g_game && g_game->getGameStatus() == GSPaused;
  // While paused the pass runs for the first paused list only.
  if (paused && !s_preDrawPassRan) return;
  for (IObject* object : list) preDraw(object, frameTime);
  s_preDrawPassRan = !paused;
}

void ObjectDrawer::draw(float frameTime) {
  m_visibleCollision.clear();
  m_visibleNonCollision.clear();
  IObjectManager* manager = g_objectManager;
  // Without a view there is no camera to draw for.
  if (!m_view || !manager) return;
  const Frustum& frustum = m_view->getFrustum();
  manager->getVisibleObjects(frustum, m_visibleCollision, &s_filter, true, false);
  preDrawPass(m_visibleCollision, frameTime);
  for (IObject* object : m_visibleCollision) queue(object);
  manager->getVisibleNonCollisionObjects(frustum, m_visibleNonCollision, &s_filter, true, false);
  preDrawPass(m_visibleNonCollision, frameTime);
  for (IObject* object : m_visibleNonCollision) queue(object);
  flush();
}

void ObjectDrawer::drawAllObjects() {
  IObjectManager* manager = g_objectManager;
  if (!m_view || !manager) return;
  for (const auto& [id, object] : manager->getCollisionObjectMap()) queueTree(object);
  for (const auto& [id, object] : manager->getNonCollisionObjectMap()) queueTree(object);
  flush();
}

void ObjectDrawer::drawObject(IObject* object) {
  if (!m_view || !object) return;
  queueTree(object);
  flush();
}

void ObjectDrawer::drawMeshObjects() {
  IObjectManager* manager = g_objectManager;
  if (!m_view || !manager) return;
  auto queueMeshes = [this] {
    for (IObject* object : s_meshScratch) {
      geom::IGeometry* geometry = geometryOf(object);
      if (geometry && (geometry->queryInterface(geom::IID_IStandardMeshGeometry) ||
                       geometry->queryInterface(IID_ITreeGeometry)))
        queue(object);
    }
  };
  const Frustum& frustum = m_view->getFrustum();
  s_meshScratch.clear();
  manager->getVisibleObjects(frustum, s_meshScratch, &s_filter, true, false);
  queueMeshes();
  s_meshScratch.clear();
  manager->getVisibleNonCollisionObjects(frustum, s_meshScratch, &s_filter, true, false);
  queueMeshes();
  flush();
}

IBase* ObjectPriorityCalculator::queryInterface(InterfaceId iid) {
  return (iid == IID_IBase || iid == IID_IObjectPriorityCalculator) ? this : nullptr;
}

void ObjectPriorityCalculator::calculate() {
  IRenderView* view = g_currentRenderView;
  IObjectManager* manager = g_objectManager;
  if (!view || !manager) return;
  float r2 = 2.0f * view->getFar();
  Vec3 eye = view->getCameraMatrix().row(3);
  ObjectList list;
  manager->getObjectsInSphere(eye, r2, list, nullptr);
  for (IObject* object : list) {
    auto* priority = static_cast<IGeometryPriority*>(object->getComponent(CIGeometry, IID_IGeometryPriority));
    if (!priority) continue;
    float d = distance(object->getPosition(), eye);
    if (d < r2) priority->setPriority(r2 / d);
  }
}

}  // namespace orka::tes2::world
