#include "engine/world/WorldObject.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/WorldPools.h"

namespace orka::tes2::world {

namespace {

constexpr uint32_t c_destroyClearFlags = 0x29C39;   // leaves grid, update list and name table
constexpr uint32_t c_teardownClearFlags = 0x29838;  // the same without OFDisabled and OFAlive

bool hasOwnSlot(uint32_t id) {
  return id == CIResponse || id == CIGeometry || id == CINetworkable || id == CIAiObject;
}

}  // namespace

void* ObjectImpl::operator new(std::size_t size) noexcept {
  if (!objectPool().exists()) {
    ORKA_LOG(DTError) << "mem err";
    return nullptr;
  }
  return objectPool().allocate(size);
}

void ObjectImpl::operator delete(void* block) noexcept { objectPool().free(block); }

ObjectImpl::ObjectImpl(IObjectTemplate* objectTemplate) : m_template(objectTemplate) {
  m_previousTransform.at(3, 1) = c_noPreviousTransformY;
  if (IObjectManager* manager = g_objectManager) {
    m_id = manager->newObjectId();
    manager->registerObject(this);
  }
}

ObjectImpl::~ObjectImpl() = default;

void ObjectImpl::teardown() {
  setFlags(0, c_teardownClearFlags);
  if (IObjectManager* manager = g_objectManager) {
    manager->unregisterObject(this);
    manager->noteObjectGone(this);
  }
  // In id order, as when the armour was one of the map's.
  for (auto& [id, component] : m_components) {
    if (m_armor && id > CIArmor) std::exchange(m_armor, nullptr)->release();
    component->release();
  }
  if (m_armor) std::exchange(m_armor, nullptr)->release();
  m_components.clear();
  for (IBase** slot : {&m_networkable, &m_response, &m_physicsNode, &m_geometry, &m_aiComponent}) {
    if (*slot) (*slot)->release();
    *slot = nullptr;
  }
}

IBase* ObjectImpl::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IObject) return this;
  if (iid == 923378943) return getScriptWriterPart();
  return nullptr;
}

void ObjectImpl::releaseAfterDestroy() { ORKA_LOG(DTError) << "Should not have come here!!"; }

geom::IGeometry* ObjectImpl::getGeometry() const { return static_cast<geom::IGeometry*>(m_geometry); }

void ObjectImpl::start() {
  m_stopped = 0;
  if (!m_template) return;
  uint32_t templateFlags = m_template->getFlags();
  if (!(templateFlags & TFCreateInvisible)) setFlags(OFVisible, 0);
  if (!(templateFlags & TFCreateNotInGrid)) setFlags(OFInGrid, 0);
  if (!(templateFlags & TFCreateVisibleInEditor)) setFlags(OFVisibleInEditor, 0);
  m_template->setFlags(TFUsed, 0);
}

void ObjectImpl::stop() {
  if (m_stopped) return;
  setFlags(OFDisabled, 0);
  if (IObjectManager* manager = g_objectManager) manager->objectStopped(this);
  m_stopped = 1;
}

void ObjectImpl::destroy() {
  setFlags(0, c_destroyClearFlags);
  if (IObjectManager* manager = g_objectManager) manager->noteObjectGone(this);
  releaseAfterDestroy();
}

bool ObjectImpl::setComponent(uint32_t componentId, IBase* component) {
  if (auto* owned = queryAs<IComponentOwner>(component, IID_IComponentOwner)) owned->setOwner(this);
  IBase** slot = nullptr;
  if (componentId == CIPhysicsNode && hasPhysicsSlot()) {
    slot = &m_physicsNode;
  } else if (hasOwnSlot(componentId)) {
    slot = componentId == CIResponse     ? &m_response
           : componentId == CIGeometry   ? &m_geometry
           : componentId == CINetworkable ? &m_networkable
                                          : &m_aiComponent;
  }
  if (slot) {
    IBase* stored = component ? component->queryInterface(componentId) : nullptr;
    // The new one is counted before the old one goes, so setting the same
    // component again keeps it alive.
    if (stored) stored->addRef();
    if (*slot) (*slot)->release();
    *slot = stored;
    if (componentId == CIGeometry) {
      if (stored)
        setFlags(OFHasGeometry, 0);
      else
        setFlags(0, OFHasGeometry);
      setFlags(c_boundsFlags, 0);
    }
    return true;
  }
  if (componentId == CIArmor) {
    if (!component) {
      if (IBase* old = std::exchange(m_armor, nullptr)) old->release();
    } else if (!m_armor) {
      component->addRef();
      m_armor = component;
    }
    return true;
  }
  auto it = m_components.find(componentId);
  if (!component) {
    if (it != m_components.end()) {
      IBase* old = it->second;
      m_components.erase(it);
      old->release();
    }
    return true;
  }
  // An id already taken keeps its first component; the refused one is not counted.
  if (it != m_components.end()) return true;
  component->addRef();
  m_components.emplace(componentId, component);
  return true;
}

IBase* ObjectImpl::getComponent(uint32_t componentId, InterfaceId iid) {
  IBase* component = nullptr;
  if (componentId == CIPhysicsNode && hasPhysicsSlot()) {
    component = m_physicsNode;
  } else if (hasOwnSlot(componentId)) {
    component = componentId == CIResponse     ? m_response
                : componentId == CIGeometry   ? m_geometry
                : componentId == CINetworkable ? m_networkable
                                               : m_aiComponent;
  } else if (componentId == CIArmor) {
    component = m_armor;
  } else {
    auto it = m_components.find(componentId);
    if (it != m_components.end()) component = it->second;
  }
  if (!component) return nullptr;
  return iid == componentId ? component : component->queryInterface(iid);
}

void ObjectImpl::setFlags(uint32_t set, uint32_t clear) {
  uint32_t newSet = set & ~m_flags;
  uint32_t newClear = clear & m_flags;
  if (!newSet && !newClear) return;
  applyFirstStage(newSet, newClear);
}

void ObjectImpl::applyFirstStage(uint32_t newSet, uint32_t newClear) {
  if (!newSet && !newClear) return;
  newClear &= ~static_cast<uint32_t>(OFAbsolute);
  if ((newSet & OFMobile) && !(m_flags & OFChanged)) newSet |= OFChanged;
  if ((newClear & OFMobile) && (m_flags & OFChanged)) newClear |= OFChanged;
  IObjectManager* manager = g_objectManager;
  if (manager) {
    if (((newSet | newClear) & OFDisabled) && (m_flags & OFRoot) && !(m_flags & OFMobile))
      manager->markForGridUpdate(this);
    if (newSet & OFInGrid)
      manager->addToGrid(this);
    else if (newClear & OFInGrid)
      manager->removeFromGrid(this);
    if (newSet & OFHasUpdate)
      manager->addToUpdateList(this);
    else if (newClear & OFHasUpdate)
      manager->removeFromUpdateList(this);
    if (newSet & OFNamed)
      manager->addName(this);
    else if (newClear & OFNamed)
      manager->removeName(this);
  }
  // A collision change moves a gridded root to the other culler pair.
  bool refile = manager && ((newSet | newClear) & OFCollision) && (m_flags & OFInGrid) && (m_flags & OFRoot);
  if (refile) manager->removeFromGrid(this);
  m_flags = (m_flags | newSet) & ~newClear;
  if (refile) manager->addToGrid(this);
  if (manager && ((newSet | newClear) & (OFHasUpdate | OFWantsFrameUpdate))) manager->frameUpdateWantChanged(this);
}

void ObjectImpl::setName(const std::string& name) {
  // Leave the table whenever an entry was made, an empty name's included, so
  // no entry outlives the object.
  if (!m_name.empty() || (m_flags & OFNamed)) setFlags(0, OFNamed);
  m_name = name;
  setFlags(OFNamed, 0);
}

void ObjectImpl::setPosition(const Vec3& position) {
  m_transform.setRow(3, position, 1.0f);
  setFlags(c_movedFlags, 0);
}

void ObjectImpl::setTransform(const Mat4& transform) {
  m_transform = transform;
  setFlags(c_movedFlags, 0);
}

float ObjectImpl::getRadius() {
  if (m_flags & OFDisabled) return 0.0f;
  if (!(m_flags & OFRadiusDirty)) return m_radius;
  float radius = m_geometry ? getGeometry()->getRadius() : m_radius;
  if (radius != m_radius) {
    m_radius = radius;
    setFlags(c_boundsFlags, 0);
  }
  m_flags &= ~static_cast<uint32_t>(OFRadiusDirty);
  return m_radius;
}

void ObjectImpl::updateGeometryTransform() {
  if (m_geometry) getGeometry()->setTransform(&getTransform());
}

void ObjectImpl::addChild(IObject*) { ORKA_LOG(DTError) << "TRIED TO ADD CHILD FOR A NON COMPOSITE OBJECT"; }
void ObjectImpl::removeChild(IObject*) {
  ORKA_LOG(DTError) << "TRIED TO REMOVE CHILD FOR A NON COMPOSITE OBJECT";
}
void ObjectImpl::addSibling(IObject*) { ORKA_LOG(DTError) << "TRIED TO ADD SIBLING FOR A NON COMPOSITE OBJECT"; }
void ObjectImpl::removeSibling(IObject*) {
  ORKA_LOG(DTError) << "TRIED TO REMOVE SIBLING FOR A NON COMPOSITE OBJECT";
}
void ObjectImpl::setParent(IObject*) { ORKA_LOG(DTError) << "TRIED TO SET PARENT FOR A NON COMPOSITE OBJECT"; }

void PlayerObjectImpl::start() {
  CompositeObjectImpl::start();
  if (m_template) createNetworkable();
}

}  // namespace orka::tes2::world
