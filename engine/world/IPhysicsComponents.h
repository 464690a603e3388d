#pragma once
// The physics components of world objects: the motion node, the collision
// (response) component, and the singletons that drive them each tick. The
// world calls them through these interfaces; engine/world/physics answers them.
#include <cstdint>
#include <string>

#include "engine/core/Hook.h"
#include "engine/core/IBase.h"
#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"

namespace orka::tes2::geom {
class ICollisionGeometry;
class ICollisionMesh;
}  // namespace orka::tes2::geom

namespace orka::tes2::world {

class IObject;

constexpr InterfaceId IID_IPhysicsNode = 50210;
constexpr InterfaceId IID_IResponsePhysics = 50220;
constexpr InterfaceId IID_IResponsePhysicsManager = 50270;
constexpr InterfaceId IID_IPhysicsSystem = 50130;
constexpr InterfaceId IID_IPhysicsNodeManager = 50240;
constexpr ClassId CLSID_PhysicsSystem = 50131;
constexpr ClassId CLSID_PhysicsNode = 50211;
constexpr ClassId CLSID_PhysicsNodeManager = 50241;
constexpr ClassId CLSID_ResponsePhysics = 50221;
constexpr ClassId CLSID_PointResponsePhysics = 50222;
constexpr ClassId CLSID_StaticResponsePhysics = 50223;
constexpr ClassId CLSID_ResponsePhysicsManager = 50271;

// Forces and torques are per unit mass; an impulse is a change of velocity.
// Vector getters answer the stored value or a shared zero vector.
class IPhysicsNode : public IBase {
 public:
  virtual void setOwner(IObject* owner) = 0;
  virtual IObject* getOwner() = 0;
  virtual void setParentNode(IPhysicsNode* parent) = 0;
  virtual IPhysicsNode* getParentNode() = 0;
  virtual float getRadius() = 0;
  virtual const Mat4& getTransform() = 0;
  // False, changing nothing, for a non-finite value (mobile nodes).
  virtual bool setTransform(const Mat4& transform) = 0;
  virtual const Mat4& getRelativeTransform() = 0;
  virtual Vec3 getPosition() = 0;
  virtual bool setPosition(const Vec3& position) = 0;
  virtual Vec3 getRelativePosition() = 0;
  virtual const Vec3& getVelocity() = 0;
  virtual const Vec3& getAngularVelocity() = 0;
  virtual void setVelocity(const Vec3& velocity) = 0;
  virtual void setAngularVelocity(const Vec3& velocity) = 0;
  virtual void addVelocity(const Vec3& velocity) = 0;
  virtual void addAngularVelocity(const Vec3& velocity) = 0;
  virtual void setForce(const Vec3& force) = 0;
  virtual void setTorque(const Vec3& torque) = 0;
  virtual void setFrictionForce(const Vec3& force) = 0;
  virtual void setFrictionTorque(const Vec3& torque) = 0;
  virtual void addImpulseAtPoint(const Vec3& point, const Vec3& impulse) = 0;
  virtual void addImpulseAtOffset(const Vec3& offset, const Vec3& impulse) = 0;
  virtual void addForceAtPoint(const Vec3& point, const Vec3& force) = 0;
  virtual void addForceAtOffset(const Vec3& offset, const Vec3& force) = 0;
  virtual void addFriction(const Vec3& point, const Vec3& friction) = 0;
  virtual Vec3& getVelocityAtPoint(Vec3& out, const Vec3& point) = 0;
  virtual const Vec3& getForce() = 0;
  virtual const Vec3& getTorque() = 0;
  virtual const Vec3& getFrictionForce() = 0;
  virtual const Vec3& getFrictionTorque() = 0;
  virtual void setDragOffset(const Vec3& offset) = 0;
  virtual const Vec3& getDragOffset() = 0;
  virtual void update(float dt) = 0;
  virtual void setDrag(float drag) = 0;
  virtual float getDrag() = 0;
  virtual void setMass(float mass) = 0;
  virtual float getMass() = 0;
  virtual void setCenterOfMassOffset(const Vec3& offset) = 0;
  virtual const Vec3& getCenterOfMassOffset() = 0;
  virtual void setInertiaModifier(const Vec3& modifier) = 0;
  virtual const Vec3& getInertiaModifier() = 0;
  virtual void setGravityModifier(float modifier) = 0;
  virtual void setSuspended(bool suspended) = 0;
  virtual bool isSuspended() = 0;
  // A held node is placed by its owner's controller alone (the AI at its
  // lower levels of detail): the physics step and the collision pass leave
  // it where it is put, though others still meet its object. Unlike the
  // suspended flag, which the network game sets and clears around each
  // player's step, nothing but its holder clears it.
  virtual void setHeld(bool held) = 0;
  virtual bool isHeld() = 0;
  virtual void setWaterDepth(float depth) = 0;
  virtual float getWaterDepth() = 0;
  virtual void resetMotion() = 0;
  virtual bool isAtRest() = 0;
  virtual void sleep() = 0;
  virtual void wake() = 0;
  virtual void setRestCounter(int32_t counter) = 0;
  virtual int32_t getRestCounter() = 0;
  virtual bool isMobile() = 0;
  virtual bool isPointNode() = 0;

  // The soldier's mark of a body carried by a vehicle.
  virtual void setPassenger(bool passenger) = 0;
  virtual bool isPassenger() = 0;
};

// What a contact hands a response component. offset: the contact point
// relative to the owner's position; depth negative when penetrating.
struct ResponseContact {
  Vec3 offset;
  Vec3 velocity;
  Vec3 normal;
  float depth = 0.0f;
  int32_t material = 0;
  int32_t otherMaterial = 0;
};

class IResponsePhysics : public IBase {
 public:
  virtual void setOwner(IObject* owner) = 0;
  virtual IObject* getOwner() = 0;
  virtual void resetContacts() = 0;
  virtual void addContact(const ResponseContact& contact) = 0;
  virtual void resolveContacts(IPhysicsNode* node) = 0;
  virtual void applyFriction(IPhysicsNode* node) = 0;
  virtual void collideWithTerrain(float dt) = 0;
  virtual void setPassNumber(int32_t pass) = 0;
  virtual int32_t getPassNumber() = 0;
  // ORs the bits in; answers them.
  virtual uint32_t setCollisionFlags(uint32_t bits) = 0;
  virtual void clearCollisionFlags(uint32_t bits) = 0;
  virtual uint32_t getCollisionFlags() = 0;
  virtual void setDirtyNextToCheck() = 0;
  virtual IResponsePhysics* getNextToCheck() = 0;
  virtual IResponsePhysics* peekNextToCheck() = 0;
  virtual void setNextToCheck(IResponsePhysics* next) = 0;
  virtual void resetNextToCheck() = 0;
  virtual bool canCollide() = 0;
  // Marks the cached collision data for recomputation; true.
  virtual bool invalidateCollisionData() = 0;
  virtual geom::ICollisionGeometry* getCollisionGeometry(int32_t level) = 0;
  virtual geom::ICollisionMesh* getCollisionMesh(int32_t level) = 0;
  virtual void respond(IObject* self, IObject* other, float dt, float weight) = 0;
  virtual ClassId getClassId() = 0;
  virtual bool getGroundContact(Vec3& point) = 0;
  virtual uint8_t getGrip() = 0;
  virtual void setGrip(uint8_t grip) = 0;
  virtual void setSurfaceVelocity(const Vec3& velocity) = 0;
  virtual const Vec3& getSurfaceVelocity() = 0;
  virtual const Vec3& getPushOut() = 0;
  virtual IResponsePhysics* getRootResponse() = 0;

  // What the soldier reads and writes of the tick's contacts.
  virtual const Vec3& getSoldierNormal() = 0;
  virtual void setSoldierNormal(const Vec3& normal) = 0;
  virtual float getContactCount() = 0;
  virtual void setMoveVelocity(const Vec3& velocity) = 0;
  virtual const Vec3& getMoveVelocity() = 0;
};

class IResponsePhysicsManager : public IBase {
 public:
  virtual void addResponse(IObject* object) = 0;
  virtual void removeResponse(IObject* object) = 0;
  // The collision pass over every listed component, or over one object.
  virtual void collide(float dt, IObject* object) = 0;
  virtual void nextPass() = 0;
  virtual void requestRegather() = 0;
  // One fixed step's pass: a regather request, the object grid update, the
  // next pass number, the full pass and a regather request again.
  virtual void tick(float dt) = 0;
  // The terrain seen as a collision geometry, or null.
  virtual geom::ICollisionGeometry* getTerrainGeometry() = 0;
};

// Gravity, wind and the height of zero air density, shared by every node.
class IPhysicsSystem : public IBase {
 public:
  virtual void update(float dt) = 0;
  virtual void setGravity(float gravity) = 0;
  virtual float getGravity() = 0;
  virtual void setWind(float x, float y, float z) = 0;
  virtual Vec3& getWind(Vec3& out) = 0;
  virtual void setAirDensityZeroAtHeight(float height) = 0;
  virtual float getAirDensityZeroAtHeight() = 0;
  // The node manager's report of the root nodes.
  virtual std::string& listProperties(std::string& out) = 0;
};

// Keeps the mobile nodes (no references held) and updates them each tick.
class IPhysicsNodeManager : public IBase {
 public:
  virtual void addNode(IPhysicsNode* node) = 0;
  virtual void removeNode(IPhysicsNode* node) = 0;
  // With node null, every awake node of an enabled owner.
  virtual void update(float dt, IPhysicsNode* node) = 0;
  virtual std::string& printNodeInfo(std::string& out) = 0;
};

// The "ResponsePhysicsManager", "BasicPhysicsSystem" and "PhysicsNodeManager"
// singletons; null until the registry creates them.
extern Hook<IResponsePhysicsManager*> g_responsePhysicsManager;
extern Hook<IPhysicsSystem*> g_physicsSystem;
extern Hook<IPhysicsNodeManager*> g_physicsNodeManager;

}  // namespace orka::tes2::world
