#include "engine/core/Debug.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/WorldObject.h"
#include "engine/world/WorldPools.h"

namespace orka::tes2::world {

namespace {

// The relative transform of every object without a parent; never written.
Mat4* sharedIdentity() {
  static Mat4 identity;
  return &identity;
}

// Bits the first stage leaves to the hierarchy stage.
constexpr uint32_t c_secondStageSet = 0x590818;
constexpr uint32_t c_secondStageClear = 0x10818;

void markResponseDirty(IObject* object, bool nextToCheck) {
  if (!object) return;
  auto* response = static_cast<IResponsePhysics*>(object->getComponent(CIResponse, IID_IResponsePhysics));
  if (!response) return;
  response->invalidateCollisionData();
  if (nextToCheck) response->setDirtyNextToCheck();
}

std::string templateName(IObject* object) {
  IObjectTemplate* objectTemplate = object->getTemplate();
  return objectTemplate ? objectTemplate->getName() : std::string();
}

}  // namespace

CompositeObjectImpl::CompositeObjectImpl(IObjectTemplate* objectTemplate)
    : ObjectImpl(objectTemplate), m_relative(sharedIdentity()) {}

CompositeObjectImpl::~CompositeObjectImpl() {
  if (m_relative != sharedIdentity()) freeMatrix(m_relative);
}

void CompositeObjectImpl::stop() {
  if (m_stopped) return;
  if (m_parent) {
    m_parent->removeChild(this);
    if (m_stopped) return;
  }
  ObjectImpl::stop();
}

void CompositeObjectImpl::destroy() {
  if (m_parent) m_parent->removeChild(this);
  while (IObject* child = m_firstChild) {
    child->destroy();
    // A child's destroy detaches it; one that did not would be destroyed for ever.
    if (m_firstChild == child) break;
  }
  ObjectImpl::destroy();
}

void CompositeObjectImpl::setFlagsOnChildren(uint32_t set, uint32_t clear) {
  for (IObject* child = m_firstChild; child; child = child->getNextSibling()) child->setFlags(set, clear);
}

void CompositeObjectImpl::setFlags(uint32_t set, uint32_t clear) {
  uint32_t newSet = set & ~m_flags;
  uint32_t newClear = clear & m_flags;
  if (!newSet && !newClear) return;
  applyFirstStage(newSet & ~c_secondStageSet, newClear & ~c_secondStageClear);

  uint32_t setNow = set & ~m_flags;
  uint32_t clearNow = clear & m_flags;
  const bool root = m_parent == nullptr;
  IObjectManager* manager = g_objectManager;
  if (setNow & OFTransformDirty) {
    setFlagsOnChildren(OFTransformDirty, 0);
    // A root's world transform is never derived.
    if (root) setNow &= ~static_cast<uint32_t>(OFTransformDirty);
  }
  if ((setNow & OFRadiusDirty) && m_parent) m_parent->setFlags(OFRadiusDirty, 0);
  if (setNow & OFPositionChanged) {
    setFlagsOnChildren(OFPositionChanged, 0);
    if (root && !(m_flags & OFMobile) && manager) manager->markForGridUpdate(this);
  }
  if (setNow & OFMobile) {
    setFlagsOnChildren(OFInheritedMobile, 0);
    setNow |= OFChanged;
  } else if (clearNow & OFMobile) {
    setFlagsOnChildren(0, OFInheritedMobile);
    clearNow |= OFChanged;
  }
  if (setNow & OFInheritedMobile) {
    setFlagsOnChildren(OFInheritedMobile, 0);
    setNow |= OFChanged;
  } else if (clearNow & OFInheritedMobile) {
    bool mobile = ((m_flags | setNow) & ~clearNow) & OFMobile;
    // A mobile object only loses its own mark; its children stay marked.
    if (!mobile) {
      setFlagsOnChildren(0, OFInheritedMobile);
      clearNow |= OFChanged;
    }
  }
  if (root && manager) {
    if (setNow & OFInGrid)
      manager->addToGrid(this);
    else if (clearNow & OFInGrid)
      manager->removeFromGrid(this);
  }
  if (clearNow & OFAbsolute) {
    if (m_parent) {
      m_flags |= OFTransformDirty;
      getRelativeTransform();
    } else {
      clearNow &= ~static_cast<uint32_t>(OFAbsolute);
    }
  } else if (setNow & OFAbsolute) {
    m_flags |= OFTransformDirty;
    getTransform();
  }
  m_flags = (m_flags | setNow) & ~clearNow;
}

const Mat4& CompositeObjectImpl::getTransform() {
  if ((m_flags & OFTransformDirty) && !(m_flags & OFAbsolute) && m_parent) {
    m_transform.multiply(*m_relative, m_parent->getTransform());
    m_flags &= ~static_cast<uint32_t>(OFTransformDirty);
  }
  return m_transform;
}

const Mat4& CompositeObjectImpl::getRelativeTransform() {
  if (m_parent && (m_flags & OFAbsolute) && (m_flags & OFTransformDirty)) {
    Mat4 inverse;
    inverse.setInverseOrthonormal(m_parent->getTransform());
    m_relative->multiply(m_transform, inverse);
    m_flags &= ~static_cast<uint32_t>(OFTransformDirty);
  }
  return *m_relative;
}

void CompositeObjectImpl::setRelativeTransform(const Mat4& transform) {
  if (!m_parent) return;
  *m_relative = transform;
  setFlags(c_movedFlags, 0);
  transformChanged();
}

void CompositeObjectImpl::setRelativePosition(const Vec3& position) {
  if (!m_parent) return;
  m_relative->setRow(3, position, 1.0f);
  setFlags(c_movedFlags, 0);
  transformChanged();
}

void CompositeObjectImpl::setPosition(const Vec3& position) {
  if (m_parent) {
    // The relative rotation stays; the offset is taken into the parent's frame.
    Mat4 inverse;
    inverse.setInverseOrthonormal(m_parent->getTransform());
    m_relative->setRow(3, inverse.rotateVector(position - m_parent->getPosition()), 1.0f);
  } else {
    m_transform.setRow(3, position, 1.0f);
  }
  setFlags(c_movedFlags, 0);
  if (m_parent) transformChanged();
}

void CompositeObjectImpl::setTransform(const Mat4& transform) {
  if (m_parent) {
    // The parent's position is not taken off: the world position becomes
    // the given one plus the parent's.
    Mat4 parentRotation = m_parent->getTransform();
    parentRotation.setRow(3, Vec3(), 1.0f);
    Mat4 inverse;
    inverse.setInverseOrthonormal(parentRotation);
    m_relative->multiply(transform, inverse);
  } else {
    m_transform = transform;
  }
  setFlags(c_movedFlags, 0);
  if (m_parent) transformChanged();
}

float CompositeObjectImpl::getRadius() {
  if (m_flags & OFDisabled) return 0.0f;
  if (!(m_flags & OFRadiusDirty)) return m_radius;
  float radius = m_geometry ? getGeometry()->getRadius() : 0.0f;
  // Through getFirstChild, so a LOD object counts only the level it shows.
  for (IObject* child = getFirstChild(); child; child = child->getNextSibling()) {
    float reach = std::sqrt(child->getRelativePosition().lengthSquared()) + child->getRadius();
    if (reach > radius) radius = reach;
  }
  if (radius != m_radius) {
    m_radius = radius;
    setFlags(c_boundsFlags, 0);
  }
  m_flags &= ~static_cast<uint32_t>(OFRadiusDirty);
  return m_radius;
}

void CompositeObjectImpl::addChild(IObject* child) {
  if (!child) return;
  // An object placed below itself loops its parents, and every walk down the
  // tree recurses until the stack runs out: a client whose objects' ids had
  // come apart from the server's was told to seat a soldier in his own rifle.
  for (IObject* up = this; up; up = up->getParent()) {
    if (up != child) continue;
    IObjectTemplate* kind = child->getTemplate();
    ORKA_LOG(DTLog) << "Object " << child->getId() << " (" << (kind ? kind->getName() : std::string("no template"))
                    << ") cannot be placed below itself; it stays where it is";
    return;
  }
  auto* node = static_cast<IPhysicsNode*>(m_physicsNode);
  if (!node) ORKA_LOG(DTError) << "No physicsNodeComp!";
  if (auto* childNode = static_cast<IPhysicsNode*>(child->getComponent(CIPhysicsNode, IID_IPhysicsNode)))
    childNode->setParentNode(node);
  else
    ORKA_LOG(DTError) << "No physicsNodeComp!";
  if (g_responsePhysicsManager) g_responsePhysicsManager->removeResponse(child);
  child->setParent(this);
  if (m_firstChild) {
    m_firstChild->addSibling(child);
  } else {
    m_firstChild = child;
    setFlags(OFHasChildren, 0);
  }
  if (m_flags & OFMobile) child->setFlags(OFInheritedMobile, 0);
  if ((child->getFlags() & OFInGrid) && g_objectManager) g_objectManager->removeFromGrid(child);
  child->setFlags(0, OFAbsolute);
  child->setRelativeTransform(Mat4::identity());
  setFlags(c_boundsFlags, 0);
  markResponseDirty(getRootParent(this), true);
  markResponseDirty(child, false);
}

void CompositeObjectImpl::removeChild(IObject* child) {
  if (!child) return;
  if (child->getParent() != this) {
    if (IObject* other = child->getParent()) other->removeChild(child);
    return;
  }
  markResponseDirty(getRootParent(this), true);
  markResponseDirty(child, false);
  if (auto* childNode = static_cast<IPhysicsNode*>(child->getComponent(CIPhysicsNode, IID_IPhysicsNode)))
    childNode->setParentNode(nullptr);
  else
    ORKA_LOG(DTError) << "No physicsNodeComp!";
  if (child == m_firstChild) {
    m_firstChild = child->getNextSibling();
    child->setFlags(OFAbsolute, OFInheritedMobile);
    child->setParent(nullptr);
    if ((child->getFlags() & OFInGrid) && g_objectManager) g_objectManager->addToGrid(child);
    setFlags(c_boundsFlags, 0);
    if (!m_firstChild) setFlags(0, OFHasChildren);
  } else if (m_firstChild) {
    m_firstChild->removeSibling(child);
  }
  if (g_responsePhysicsManager) g_responsePhysicsManager->addResponse(child);
}

void CompositeObjectImpl::addSibling(IObject* sibling) {
  if (m_nextSibling)
    m_nextSibling->addSibling(sibling);
  else
    m_nextSibling = sibling;
}

void CompositeObjectImpl::removeSibling(IObject* sibling) {
  if (m_nextSibling != sibling) {
    if (m_nextSibling)
      m_nextSibling->removeSibling(sibling);
    else
      ORKA_LOG(DTError) << "RemoveChild/Sibling: The child or sibling can not be find:" << templateName(sibling);
    return;
  }
  m_nextSibling = sibling->getNextSibling();
  sibling->setFlags(OFAbsolute, OFInheritedMobile);
  sibling->setParent(nullptr);
  if ((sibling->getFlags() & OFInGrid) && g_objectManager) g_objectManager->addToGrid(sibling);
  setFlags(c_boundsFlags, 0);
}

void CompositeObjectImpl::setParent(IObject* parent) {
  if (parent == m_parent) return;
  if (m_parent && parent) m_parent->removeChild(this);
  m_parent = parent;
  m_nextSibling = nullptr;
  if (parent) {
    if (m_relative == sharedIdentity()) m_relative = allocateMatrix();
    setFlags(0, OFRoot);
  } else {
    if (m_relative == sharedIdentity()) {
      ORKA_LOG(DTError) << "Should not free &identyTrans to mMat4MemoryPool";
    } else {
      freeMatrix(m_relative);
      m_relative = sharedIdentity();
    }
    setFlags(OFRoot, 0);
  }
  clearRootParentCache();
}

void CompositeObjectImpl::clearRootParentCache() {
  if (m_nextSibling) m_nextSibling->clearRootParentCache();
  if (m_rootParentCache) {
    m_rootParentCache = nullptr;
    if (m_firstChild) m_firstChild->clearRootParentCache();
  }
}

}  // namespace orka::tes2::world
