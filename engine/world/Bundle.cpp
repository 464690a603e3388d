#include "engine/world/Bundle.h"

#include "engine/core/Debug.h"
#include "engine/world/BundleTemplate.h"
#include "engine/world/IComponentPools.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldFunctions.h"

namespace orka::tes2::world {

namespace {

constexpr int32_t c_eventArmorDestroyed = 20;

BundleTemplate* bundleTemplateOf(IObject* object) {
  IObjectTemplate* t = object ? object->getTemplate() : nullptr;
  if (!t || !t->queryInterface(IID_IBundleTemplate)) return nullptr;
  return static_cast<BundleTemplate*>(static_cast<IBundleTemplate*>(t->queryInterface(IID_IBundleTemplate)));
}

}  // namespace

BundleImpl::BundleImpl(IObjectTemplate* objectTemplate) : SimpleObjectImpl(objectTemplate) {
  if (BundleTemplate* t = bundleTemplateOf(this)) t->addBundleChilds(this);
}

void BundleImpl::setInputId(uint8_t id) {
  SimpleObjectImpl::setInputId(id);
  BundleTemplate* t = bundleTemplateOf(this);
  int32_t count = t ? t->getChildCount() : 0;
  // Only the parts the template made answer to the bundle's player.
  for (IObject* child = getFirstChild(); child; child = child->getNextSibling()) {
    int32_t index = child->getTemplateChildIndex();
    if (index >= 0 && index < count) child->setInputId(id);
  }
}

const Mat4& BundleImpl::getTemplateChildTransform() {
  IObject* parent = getParent();
  auto* bundle = parent && parent->getTemplate()
                     ? static_cast<IBundleTemplate*>(parent->getTemplate()->queryInterface(IID_IBundleTemplate))
                     : nullptr;
  return bundle ? bundle->getChildTransform(getTemplateChildIndex()) : Mat4::identity();
}

void BundleImpl::handleEvent(int32_t event, intptr_t value) {
  // Parts first, so they break away while the bundle still hangs on its parent.
  for (IObject* child = getFirstChild(); child;) {
    IObject* next = child->getNextSibling();
    child->handleEvent(event, value);
    child = next;
  }
  BundleTemplate* t = bundleTemplateOf(this);
  if (t && t->explodePartAtDestroy && event == c_eventArmorDestroyed) {
    IArmor* armor = findArmor();
    if (armor && armor->isChangingHitPoints()) breakOff();
  }
  SimpleObjectImpl::handleEvent(event, value);
}

void BundleImpl::breakOff() {
  setFlags(OFHasUpdate, 0);
  IObject* parent = getParent();
  if (!parent) return;
  parent->removeChild(this);
  IObject* root = getRootParent(parent);
  Vec3 d = getPosition() + Vec3{0.0f, 2.0f * root->getRadius(), 0.0f} - root->getPosition();
  d.normalize();
  auto* node = static_cast<IPhysicsNode*>(getComponent(CIPhysicsNode, IID_IPhysicsNode));
  if (!node) {
    ORKA_LOG(DTError) << "No physicsNodeComp!";
    return;
  }
  node->setVelocity(d * 10.0f);
  node->setAngularVelocity({});
}

}  // namespace orka::tes2::world
