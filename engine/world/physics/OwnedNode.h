#pragma once
// What every node class shares: the count, the owner, and the operations that
// answer from the owner (position and transform are the owner's, never the
// node's). Position and transform are written without a finiteness test here;
// the full node adds one.
#include "engine/world/IObject.h"
#include "engine/world/IPhysicsComponents.h"

namespace orka::tes2::world {

// The physics node of an object, or null.
IPhysicsNode* physicsNodeOf(IObject* object);

template <class Base>
class OwnedNode : public Base {
 public:
  uint32_t addRef() override { return static_cast<uint32_t>(++m_refCount); }
  // The class's own pool takes the block back through its operator delete.
  uint32_t release() override {
    int32_t count = --m_refCount;
    if (count == 0) delete this;
    return static_cast<uint32_t>(count);
  }
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_IPhysicsNode ? static_cast<IPhysicsNode*>(this) : nullptr;
  }
  void setOwner(IObject* owner) override { m_owner = owner; }
  IObject* getOwner() override { return m_owner; }
  void setParentNode(IPhysicsNode*) override {}
  IPhysicsNode* getParentNode() override {
    IObject* parent = m_owner ? m_owner->getParent() : nullptr;
    return parent ? physicsNodeOf(parent) : nullptr;
  }
  float getRadius() override { return m_owner ? m_owner->getRadius() : 0.0f; }
  const Mat4& getTransform() override { return m_owner ? m_owner->getTransform() : Mat4::identity(); }
  bool setTransform(const Mat4& transform) override {
    if (m_owner) m_owner->setTransform(transform);
    return true;
  }
  const Mat4& getRelativeTransform() override { return m_owner ? m_owner->getRelativeTransform() : Mat4::identity(); }
  Vec3 getPosition() override { return m_owner ? m_owner->getPosition() : Vec3(); }
  bool setPosition(const Vec3& position) override {
    if (m_owner) m_owner->setPosition(position);
    return true;
  }
  Vec3 getRelativePosition() override { return m_owner ? m_owner->getRelativePosition() : Vec3(); }

 protected:
  ~OwnedNode() override = default;

  int32_t m_refCount = 1;
  IObject* m_owner = nullptr;
};

}  // namespace orka::tes2::world
