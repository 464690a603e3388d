#include "engine/world/physics/ResponseBase.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/world/IObject.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/StaticPhysicsNode.h"

namespace orka::tes2::world {

IResponsePhysics* responseOf(IObject* object) {
  return object ? static_cast<IResponsePhysics*>(object->getComponent(CIResponse, IID_IResponsePhysics)) : nullptr;
}

ResponseBase::~ResponseBase() {
  if (m_nextToCheck) m_nextToCheck->release();
}

uint32_t ResponseBase::release() {
  int32_t count = --m_refCount;
  if (count == 0) delete this;
  return static_cast<uint32_t>(count);
}

IBase* ResponseBase::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_IResponsePhysics ? static_cast<IResponsePhysics*>(this) : nullptr;
}

const Vec3& ResponseBase::getSurfaceVelocity() { return physicsZeroVector(); }
const Vec3& ResponseBase::getPushOut() { return physicsZeroVector(); }
const Vec3& ResponseBase::getSoldierNormal() { return physicsZeroVector(); }
const Vec3& ResponseBase::getMoveVelocity() { return physicsZeroVector(); }

IResponsePhysics* ResponseBase::getRootResponse() { return m_owner ? responseOf(getRootParent(m_owner)) : nullptr; }

void ResponseBase::setNextToCheck(IResponsePhysics* next) {
  if (next) next->addRef();
  if (m_nextToCheck) m_nextToCheck->release();
  m_nextToCheck = next;
  m_nextToCheckDirty = false;
}

void ResponseBase::resetNextToCheck() {
  IResponsePhysics* old = m_nextToCheck;
  m_nextToCheck = nullptr;
  m_nextToCheckDirty = true;
  if (old) old->release();
}

void ResponseBase::setDirtyNextToCheck() {
  if (m_nextToCheckDirty) return;
  if (getClassId() == CLSID_StaticResponsePhysics && m_owner && m_owner->getParent())
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "setDirtyNextToCheck on non root parent!";
  m_nextToCheckDirty = true;
  // Each link is read (and kept alive) before it is reset.
  IResponsePhysics* link = m_nextToCheck;
  m_nextToCheck = nullptr;
  while (link) {
    IResponsePhysics* next = link->peekNextToCheck();
    if (next) next->addRef();
    link->resetNextToCheck();
    link->release();
    link = next;
  }
}

namespace {

// The object's own component first, then its sibling chain, then its children.
void collectChain(IObject* first, std::vector<IResponsePhysics*>& out) {
  for (IObject* object = first; object; object = object->getNextSibling()) {
    IResponsePhysics* response = responseOf(object);
    if (response && response->canCollide()) out.push_back(response);
    collectChain(object->getFirstChild(), out);
  }
}

}  // namespace

IResponsePhysics* ResponseBase::getNextToCheck() {
  if (!m_nextToCheckDirty || !m_owner || m_owner->getParent()) return m_nextToCheck;
  m_nextToCheckDirty = false;
  std::vector<IResponsePhysics*> chain;
  collectChain(m_owner->getFirstChild(), chain);
  IResponsePhysics* previous = this;
  for (IResponsePhysics* response : chain) {
    // A component listed again would close the chain into a loop.
    if (response == this) continue;
    previous->setNextToCheck(response);
    previous = response;
  }
  previous->setNextToCheck(nullptr);
  return m_nextToCheck;
}

geom::ICollisionMesh* ResponseBase::getCollisionMesh(int32_t level) {
  if (m_meshDirty) {
    m_meshDirty = false;
    m_collisionMesh = nullptr;
    if (m_owner) {
      auto* own = m_owner->getComponent(CIGeometry, geom::IID_ICollisionMesh);
      if (!own && !m_owner->getComponent(CIGeometry, CIGeometry))
        if (geom::IGeometry* found = findGeometry(m_owner)) own = found->queryInterface(geom::IID_ICollisionMesh);
      m_collisionMesh = static_cast<geom::ICollisionMesh*>(own);
    }
  }
  if (m_collisionMesh) {
    int32_t levels = m_collisionMesh->getLodCount();
    if (levels > 0) m_collisionMesh->setLod(level >= 0 && level < levels ? level : 0);
  }
  return m_collisionMesh;
}

geom::ICollisionGeometry* ResponseBase::getCollisionGeometry(int32_t level) {
  getCollisionMesh(level);
  if (m_geometryDirty) {
    m_geometryDirty = false;
    m_collisionGeometry = nullptr;
    if (m_owner) {
      auto* own = m_owner->getComponent(CIGeometry, geom::IID_ICollisionGeometry);
      if (!own && !m_owner->getComponent(CIGeometry, CIGeometry))
        if (geom::IGeometry* found = findGeometry(m_owner)) own = found->queryInterface(geom::IID_ICollisionGeometry);
      m_collisionGeometry = static_cast<geom::ICollisionGeometry*>(own);
    }
  }
  return m_collisionGeometry;
}

bool ResponseBase::canCollide() {
  if (!m_owner || !(m_owner->getFlags() & OFCollision) || !m_owner->getComponent(CIGeometry, CIGeometry)) return false;
  geom::ICollisionMesh* mesh = getCollisionMesh(1);
  if (!mesh || mesh->getVertexCount() <= 0) return false;
  return getCollisionGeometry(1) != nullptr;
}

}  // namespace orka::tes2::world
