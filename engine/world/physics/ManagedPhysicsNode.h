#pragma once
// What every mobile node has: its links in the manager's list (so adding and
// removing need no search and no allocation), the rest counter, the suspended
// flag and the water depth.
#include <cstddef>
#include <cstdint>

#include "engine/world/IPhysicsComponents.h"

namespace orka::tes2::world {

class PhysicsNodeManager;

// The rest count of a woken node.
constexpr int32_t c_restCount = 100;

class ManagedPhysicsNode : public IPhysicsNode {
 public:
  void setSuspended(bool on) override { m_suspended = on; }
  bool isSuspended() override { return m_suspended; }
  void setHeld(bool on) override { m_held = on; }
  bool isHeld() override { return m_held; }
  void setWaterDepth(float depth) override { m_waterDepth = depth; }
  float getWaterDepth() override { return m_waterDepth; }
  bool isAtRest() override { return m_restCounter <= 0; }
  void sleep() override { m_restCounter = 0; }
  void wake() override { m_restCounter = c_restCount; }
  void setRestCounter(int32_t counter) override { m_restCounter = counter; }
  int32_t getRestCounter() override { return m_restCounter; }
  bool isMobile() override { return true; }
  void setPassenger(bool on) override { m_passenger = on; }
  bool isPassenger() override { return m_passenger; }

  ManagedPhysicsNode* managerPrevious = nullptr;
  ManagedPhysicsNode* managerNext = nullptr;
  PhysicsNodeManager* manager = nullptr;  // null while not listed

 protected:
  // A node released while still listed leaves the list rather than dangle in it.
  ~ManagedPhysicsNode() override;

  float m_waterDepth = 0.0f;
  bool m_suspended = false;
  bool m_held = false;
  bool m_passenger = false;
  int32_t m_restCounter = c_restCount;
};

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
float systemAirDensityZeroAtHeight();

}  // namespace orka::tes2::world
