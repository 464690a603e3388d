#include "engine/world/LodObject.h"

#include <algorithm>

#include "engine/core/ConsoleDictionary.h"
#include "engine/core/Debug.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/LodSelectorTemplates.h"
#include "engine/world/WorldObject.h"

namespace orka::tes2::world {

namespace {

std::string templateNameOf(IObject* object) {
  IObjectTemplate* t = object->getTemplate();
  return t ? t->getName() : std::string();
}

bool markResponseDirty(IObject* object) {
  auto* response = static_cast<IResponsePhysics*>(object->getComponent(CIResponse, IID_IResponsePhysics));
  if (!response) return false;
  response->invalidateCollisionData();
  response->setDirtyNextToCheck();
  return true;
}

}  // namespace

IBase* LodObjectTemplate::queryInterface(InterfaceId iid) {
  if (iid == IID_ILodObjectTemplate) return static_cast<ILodObjectTemplate*>(this);
  // Not a bundle to the outside: the bundle object's constructor makes no levels.
  if (iid == IID_IBundleTemplate) return nullptr;
  return ObjectTemplate::queryInterface(iid);
}

IObjectTemplate* LodObjectTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_LodObjectTemplate ? this : BundleTemplate::queryTemplateInterface(family);
}

IObject* LodObjectTemplate::createObject() {
  if (!worldObjectPoolExists()) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "mem err";
    return nullptr;
  }
  auto* object = new LodObject(this);
  BundleTemplate::addBundleChilds(object);
  object->initFromTemplate(this);
  return object;
}

bool LodObjectTemplate::writeScript(io::IBasicStream* out) {
  if (!BundleTemplate::writeScript(out)) return false;
  return writeAll(out, "ObjectTemplate.lodSelector " + m_selectorName + "\n");
}

LodObjectImpl::LodObjectImpl(IObjectTemplate* objectTemplate) : BundleImpl(objectTemplate) { m_levels.reserve(2); }

LodObjectImpl::~LodObjectImpl() {
  if (m_selector) m_selector->release();
}

IBase* LodObjectImpl::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_ILodObject) return static_cast<ILodObject*>(this);
  return BundleImpl::queryInterface(iid);
}

void LodObjectImpl::initFromTemplate(IObjectTemplate* source) {
  auto* t = source ? static_cast<ILodObjectTemplate*>(source->queryInterface(IID_ILodObjectTemplate)) : nullptr;
  if (t && !t->getLodSelectorName().empty()) setLodSelector(t->getLodSelectorName());
}

bool LodObjectImpl::setLodSelector(const std::string& name) {
  ILodSelectorTemplateManager* manager = g_lodSelectorTemplateManager;
  if (!manager) return false;
  ILodSelectorTemplate* t = manager->findTemplate(name);
  if (!t) return false;
  ILodSelector* selector = t->createSelector();
  if (m_selector) m_selector->release();
  m_selector = selector;
  return selector != nullptr;
}

IObject* LodObjectImpl::getFirstChild() {
  if (m_levels.empty()) return nullptr;
  if (lodForceFirstChild || !m_selector) return m_levels.front();
  int32_t level = m_selector->selectFor(static_cast<ILodObject*>(this));
  // A level past the end shows the last one.
  level = std::clamp<int32_t>(level, 0, static_cast<int32_t>(m_levels.size()) - 1);
  return m_levels[static_cast<size_t>(level)];
}

void LodObjectImpl::markOwnResponseDirty() {
  if (!markResponseDirty(this))
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "No parent responseComp for:" << templateNameOf(this);
}

void LodObjectImpl::addChild(IObject* child) {
  if (!child) return;
  auto* node = static_cast<IPhysicsNode*>(m_physicsNode);
  if (!node) ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "No physicsNodeComp!";
  if (auto* childNode = static_cast<IPhysicsNode*>(child->getComponent(CIPhysicsNode, IID_IPhysicsNode)))
    childNode->setParentNode(node);
  else
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "No physicsNodeComp!";
  markOwnResponseDirty();
  markResponseDirty(child);
  if (g_responsePhysicsManager) g_responsePhysicsManager->removeResponse(child);
  child->setParent(this);
  m_flags |= OFHasChildren;
  m_levels.push_back(child);
  if (m_flags & OFMobile) child->setFlags(OFInheritedMobile, 0);
  if ((child->getFlags() & OFInGrid) && g_objectManager) g_objectManager->removeFromGrid(child);
  child->setFlags(0, OFAbsolute);
  child->setRelativeTransform(Mat4::identity());
  setFlags(c_boundsFlags, 0);
}

void LodObjectImpl::removeChild(IObject* child) {
  auto it = child ? std::find(m_levels.begin(), m_levels.end(), child) : m_levels.end();
  if (!child || child->getParent() != this || it == m_levels.end()) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "tried to break a non child->parent relation";
    return;
  }
  child->setFlags(OFAbsolute, OFInheritedMobile);
  child->setParent(nullptr);
  if ((child->getFlags() & OFInGrid) && g_objectManager) g_objectManager->addToGrid(child);
  setFlags(c_boundsFlags, 0);
  m_levels.erase(it);
  if (m_levels.empty()) m_flags &= ~static_cast<uint32_t>(OFHasChildren);
  if (auto* childNode = static_cast<IPhysicsNode*>(child->getComponent(CIPhysicsNode, IID_IPhysicsNode)))
    childNode->setParentNode(nullptr);
  else
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "No physicsNodeComp!";
  markOwnResponseDirty();
  markResponseDirty(child);
  if (g_responsePhysicsManager) g_responsePhysicsManager->addResponse(child);
}

void LodObjectImpl::destroy() {
  if (m_parent) m_parent->removeChild(this);
  while (!m_levels.empty()) {
    IObject* level = m_levels.front();
    level->destroy();
    // A level whose destroy did not detach it would be destroyed for ever.
    if (!m_levels.empty() && m_levels.front() == level) m_levels.erase(m_levels.begin());
  }
  BundleImpl::destroy();
}

void LodObjectImpl::clearRootParentCache() {
  if (m_nextSibling) m_nextSibling->clearRootParentCache();
  if (!m_rootParentCache) return;
  m_rootParentCache = nullptr;
  for (IObject* level : m_levels) level->clearRootParentCache();
}

void LodObjectImpl::setFlagsOnChildren(uint32_t set, uint32_t clear) {
  for (IObject* level : m_levels)
    for (IObject* o = level; o; o = o->getNextSibling()) o->setFlags(set, clear);
}

void LodObjectImpl::setInputId(uint8_t id) {
  m_inputId = id;
  auto* t = m_template ? static_cast<ILodObjectTemplate*>(m_template->queryInterface(IID_ILodObjectTemplate)) : nullptr;
  int32_t count = t ? t->getChildCount() : 0;
  for (IObject* level : m_levels) {
    for (IObject* o = level; o; o = o->getNextSibling()) {
      int32_t index = o->getTemplateChildIndex();
      if (index >= 0 && index < count) o->setInputId(id);
    }
  }
}

}  // namespace orka::tes2::world
