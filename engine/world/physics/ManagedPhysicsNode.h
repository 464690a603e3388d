#pragma once
// What the node manager keeps in each mobile node: its links in the manager's
// list, so adding and removing need no search and no allocation.
#include <cstddef>
#include <cstdint>

#include "engine/world/IPhysicsComponents.h"

namespace orka::tes2::world {

class PhysicsNodeManager;

class ManagedPhysicsNode : public IPhysicsNode {
 public:
  ManagedPhysicsNode* managerPrevious = nullptr;
  ManagedPhysicsNode* managerNext = nullptr;
  PhysicsNodeManager* manager = nullptr;  // null while not listed

 protected:
  // A node released while still listed leaves the list rather than dangle in it.
  ~ManagedPhysicsNode() override;
};

// The rest count of a woken node.
constexpr int32_t c_restCount = 100;

// Counters of the physics statistics display, which sets them back to 0.
struct PhysicsStatistics {
  float rootNodes = 0.0f;
  float restingNodes = 0.0f;
  float forceWakes = 0.0f;
  float speedWakes = 0.0f;
  float rotationWakes = 0.0f;
};
extern PhysicsStatistics g_physicsStatistics;

// The system's values, or its defaults while there is no system.
float systemGravity();
Vec3 systemWind();

}  // namespace orka::tes2::world
