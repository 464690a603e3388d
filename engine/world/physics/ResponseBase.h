#pragma once
// What every response component shares: the count, the owner, the collision
// flags, the next-to-check chain through the owner's tree and the cached
// collision mesh and geometry. The static class answers the contact
// operations without effect.
#include "engine/world/IPhysicsComponents.h"

namespace orka::tes2::world {

class ResponseBase : public IResponsePhysics {
 public:
  uint32_t addRef() override { return static_cast<uint32_t>(++m_refCount); }
  uint32_t release() override;
  IBase* queryInterface(InterfaceId iid) override;

  void setOwner(IObject* owner) override { m_owner = owner; }
  IObject* getOwner() override { return m_owner; }
  void resetContacts() override {}
  void addContact(const ResponseContact&) override {}
  void resolveContacts(IPhysicsNode*) override {}
  void applyFriction(IPhysicsNode*) override {}
  void collideWithTerrain(float) override {}
  void setPassNumber(int32_t) override {}
  int32_t getPassNumber() override { return 0; }
  uint32_t setCollisionFlags(uint32_t bits) override {
    m_collisionFlags |= bits;
    return bits;
  }
  void clearCollisionFlags(uint32_t bits) override { m_collisionFlags &= ~bits; }
  uint32_t getCollisionFlags() override { return m_collisionFlags; }
  void setDirtyNextToCheck() override;
  IResponsePhysics* getNextToCheck() override;
  IResponsePhysics* peekNextToCheck() override { return m_nextToCheck; }
  void setNextToCheck(IResponsePhysics* next) override;
  void resetNextToCheck() override;
  bool canCollide() override;
  bool invalidateCollisionData() override {
    m_meshDirty = m_geometryDirty = true;
    return true;
  }
  geom::ICollisionGeometry* getCollisionGeometry(int32_t level) override;
  geom::ICollisionMesh* getCollisionMesh(int32_t level) override;
  void respond(IObject*, IObject*, float, float) override {}
  bool getGroundContact(Vec3&) override { return false; }
  uint8_t getGrip() override { return 0; }
  void setGrip(uint8_t) override {}
  void setSurfaceVelocity(const Vec3&) override {}
  const Vec3& getSurfaceVelocity() override;
  const Vec3& getPushOut() override;
  IResponsePhysics* getRootResponse() override;
  const Vec3& getSoldierNormal() override;
  void setSoldierNormal(const Vec3&) override {}
  float getContactCount() override { return 0.0f; }
  void setMoveVelocity(const Vec3&) override {}
  const Vec3& getMoveVelocity() override;

 protected:
  ResponseBase() = default;
  ~ResponseBase() override;

  int32_t m_refCount = 1;
  IObject* m_owner = nullptr;
  uint32_t m_collisionFlags = 0;

 private:
  bool m_nextToCheckDirty = true;
  IResponsePhysics* m_nextToCheck = nullptr;  // counted
  bool m_meshDirty = true;
  bool m_geometryDirty = true;
  geom::ICollisionMesh* m_collisionMesh = nullptr;
  geom::ICollisionGeometry* m_collisionGeometry = nullptr;
};

// The response component of an object, or null.
IResponsePhysics* responseOf(IObject* object);

}  // namespace orka::tes2::world
