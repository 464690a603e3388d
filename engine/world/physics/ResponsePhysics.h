#pragma once
// The collision component of a mobile object: tests its probes against other
// objects, gathers the contacts of a tick and turns them into a position
// correction and a contact force on the node. The manager keeps it in its
// list through the links it begins with.
#include <cstddef>

#include "engine/world/ResponseList.h"
#include "engine/world/physics/ResponseBase.h"

namespace orka::tes2::world {

class ResponsePhysics : public ResponseListNode, public ResponseBase {
 public:
  ResponsePhysics() = default;
  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;

  void resetContacts() override;
  void addContact(const ResponseContact& contact) override;
  void resolveContacts(IPhysicsNode* node) override;
  void applyFriction(IPhysicsNode* node) override;
  void collideWithTerrain(float dt) override;
  // Turns a wheel part by the distance x its rim rolled.
  void spinWheel(float x);
  float getWheelAngle() const { return m_wheelAngle; }
  void setContactGrip(uint8_t grip) { m_contactGrip = grip; }
  void setPassNumber(int32_t pass) override { m_passNumber = pass; }
  int32_t getPassNumber() override { return m_passNumber; }
  void respond(IObject* self, IObject* other, float dt, float weight) override;
  ClassId getClassId() override { return CLSID_ResponsePhysics; }
  bool getGroundContact(Vec3& point) override {
    point = m_groundContactPoint;
    return m_touchingGround;
  }
  uint8_t getGrip() override { return m_grip; }
  void setGrip(uint8_t grip) override { m_grip = grip; }
  void setSurfaceVelocity(const Vec3& v) override { m_surfaceVelocity = v; }
  const Vec3& getSurfaceVelocity() override { return m_surfaceVelocity; }
  const Vec3& getPushOut() override { return m_pushOut; }
  const Vec3& getSoldierNormal() override { return m_soldierNormal; }
  void setSoldierNormal(const Vec3& normal) override { m_soldierNormal = normal; }
  float getContactCount() override { return m_contactCount; }
  void setMoveVelocity(const Vec3& v) override { m_moveVelocity = v; }
  const Vec3& getMoveVelocity() override { return m_moveVelocity; }

  const Vec3& getVelocityCorrection() const { return m_velocityCorrection; }
  const Vec3& getMeanNormal() const { return m_meanNormal; }
  const Vec3& getMeanContactVelocity() const { return m_meanContactVelocity; }
  const Vec3& getMeanContactOffset() const { return m_meanContactOffset; }
  float getFriction() const { return m_friction; }
  float getElasticity() const { return m_elasticity; }
  float getResistance() const { return m_resistance; }
  uint8_t getContactGrip() const { return m_contactGrip; }

 protected:
  ~ResponsePhysics() override = default;

  void clearCorrections();

  Vec3 m_pushOut;
  Vec3 m_rootPushOut;
  Vec3 m_velocityCorrection;
  Vec3 m_surfaceVelocity;
  Vec3 m_meanNormal;
  Vec3 m_meanContactVelocity;
  Vec3 m_meanContactOffset;
  Vec3 m_soldierNormal;
  float m_contactCount = 0.0f;
  float m_friction = 1.0f;
  float m_elasticity = 0.0f;
  float m_resistance = 0.0f;
  uint8_t m_contactGrip = 0;
  uint8_t m_grip = 0;
  int32_t m_passNumber = 0;
  float m_wheelAngle = 0.0f;
  Vec3 m_groundContactPoint;
  bool m_touchingGround = false;
  Vec3 m_moveVelocity;
};

// Probe points tested by the response components since start.
extern uint64_t g_probesTested;

// Merges a new correction component into a stored one: the larger push of
// one sign, the sum of opposite ones.
float mergeCorrection(float stored, float added);

}  // namespace orka::tes2::world
