#pragma once
// The collision component of point-physics objects (projectiles above all):
// records the first hit along the tick's path, an object, the terrain or the
// water surface, and hands that one hit to its object.
#include <cstddef>

#include "engine/core/Hook.h"
#include "engine/world/ResponseList.h"
#include "engine/world/physics/ResponseBase.h"

namespace orka::tes2::world {

// The object the shooter of a projectile controls, or null; installed by the
// game's projectiles and players (null: no shooter known).
extern Hook<IObject* (*)(IObject* projectile)> g_projectileShooterObject;
// Where the soldier stood for the projectile's shooter when it fired; false
// when the soldier has no such position (it is then tested where it stands).
extern Hook<bool (*)(IObject* soldier, IObject* projectile, Vec3& out)> g_soldierPositionForShooter;

class PointResponsePhysics final : public ResponseListNode, public ResponseBase {
 public:
  PointResponsePhysics() = default;
  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;

  void resolveContacts(IPhysicsNode* node) override;
  void collideWithTerrain(float dt) override;
  void setPassNumber(int32_t pass) override { m_passNumber = pass; }
  int32_t getPassNumber() override { return m_passNumber; }
  void setDirtyNextToCheck() override {}
  IResponsePhysics* getNextToCheck() override { return nullptr; }
  IResponsePhysics* peekNextToCheck() override { return nullptr; }
  void setNextToCheck(IResponsePhysics* next) override;
  void resetNextToCheck() override;
  bool canCollide() override { return true; }
  void respond(IObject* self, IObject* other, float dt, float weight) override;
  ClassId getClassId() override { return CLSID_PointResponsePhysics; }

  bool hasHit() const { return m_bestDistance >= 0.0f; }
  IObject* hitObject() const { return m_hitObject; }
  const Vec3& hitPoint() const { return m_hitPoint; }
  const Vec3& hitNormal() const { return m_hitNormal; }
  float hitDepth() const { return m_hitDepth; }
  int32_t hitMaterial() const { return m_otherMaterial; }

 private:
  ~PointResponsePhysics() override = default;
  void record(IObject* object, const Vec3& point, float distanceSquared, const Vec3& velocity, float depth,
              const Vec3& normal, int32_t material);

  int32_t m_passNumber = 0;
  float m_bestDistance = -1.0f;
  IObject* m_hitObject = nullptr;
  Vec3 m_hitPoint;
  Vec3 m_ownerPosition;
  Vec3 m_otherPosition;
  Vec3 m_relativeVelocity;
  float m_hitWeight = 0.0f;
  float m_hitDepth = 0.0f;
  Vec3 m_hitNormal;
  int32_t m_ownMaterial = 0;
  int32_t m_otherMaterial = 0;
};

}  // namespace orka::tes2::world
