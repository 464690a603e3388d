#pragma once
// One step of work over an object and its descendants: the client's
// prediction runs its own vehicle's tree alone, and entering and leaving
// vehicles moves whole trees between update groups. Children that are player
// control objects or soldiers are left out unless includeControlObjects.
#include <cstdint>

#include "engine/core/Hook.h"

namespace orka::tes2::world {
class IObject;
class IPhysicsNode;
}  // namespace orka::tes2::world

namespace orka::tes2::net {

constexpr uint32_t c_soldierTemplateClass = 38035;
constexpr int32_t c_predictedUpdateGroup = 10;

// The physics passes the tree operations need of one object. The group flag
// keeps a node that its tree's own step moves out of the physics node
// manager's full pass (and out of the collision pass), so it moves once a step.
class IObjectTreePhysics {
 public:
  virtual void collide(float stepLength, world::IObject* object) = 0;
  virtual void setGroupFlag(world::IPhysicsNode* node, bool on) = 0;

 protected:
  ~IObjectTreePhysics() = default;
};

extern Hook<IObjectTreePhysics*> g_objectTreePhysics;
// The world's physics managers answering it; the networkable module installs it.
IObjectTreePhysics& worldTreePhysics();

void updateObjectTree(world::IObject* root, uint32_t mode, float stepLength, bool includeControlObjects);
void updatePhysicsTree(world::IObject* root, bool includeControlObjects, float stepLength);
void collideObjectTree(world::IObject* root, bool includeControlObjects, float stepLength);
void resetUpdateGroupRecursive(world::IObject* root, bool includeControlObjects);
void setUpdateGroupRecursive(world::IObject* root, bool includeControlObjects);
void clearPredictionTree(world::IObject* root, bool includeControlObjects);
void wakeTree(world::IObject* root, bool includeControlObjects);
void enableRoot(world::IObject* object);
void disableRoot(world::IObject* object);
bool hasUpdateGroup10(world::IObject* object);

}  // namespace orka::tes2::net
