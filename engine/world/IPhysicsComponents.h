#pragma once
// The parts of the physics components that the object hierarchy calls when a
// child is attached or detached. The physics code answers them in full.
#include <string>

#include "engine/core/IBase.h"
#include "engine/core/Vec.h"

namespace orka::tes2::world {

class IObject;

constexpr InterfaceId IID_IPhysicsNode = 50210;
constexpr InterfaceId IID_IResponsePhysics = 50220;
constexpr InterfaceId IID_IResponsePhysicsManager = 50270;
constexpr InterfaceId IID_IPhysicsSystem = 50130;
constexpr InterfaceId IID_IPhysicsNodeManager = 50240;
constexpr ClassId CLSID_PhysicsSystem = 50131;
constexpr ClassId CLSID_PhysicsNodeManager = 50241;
constexpr ClassId CLSID_ResponsePhysicsManager = 50271;

class IPhysicsNode : public IBase {
 public:
  // The node now moves with the parent's node (null: on its own again).
  virtual void setParentNode(IPhysicsNode* parent) = 0;
  virtual Vec3 getVelocity() = 0;
  virtual void setVelocity(const Vec3& velocity) = 0;
  virtual void setAngularVelocity(const Vec3& velocity) = 0;
};

class IResponsePhysics : public IBase {
 public:
  // Marks the cached collision data for recomputation; true.
  virtual bool invalidateCollisionData() = 0;
  virtual void setDirtyNextToCheck() = 0;
};

class IResponsePhysicsManager : public IBase {
 public:
  virtual void addResponse(IObject* object) = 0;
  virtual void removeResponse(IObject* object) = 0;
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

// The "ResponsePhysicsManager", "BasicPhysicsSystem" and "PhysicsNodeManager"
// singletons; null until the registry creates them.
extern IResponsePhysicsManager* g_responsePhysicsManager;
extern IBase* g_physicsSystem;
extern IBase* g_physicsNodeManager;

}  // namespace orka::tes2::world
