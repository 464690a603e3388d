#pragma once
// The node of an engine part: engine speed, gear and load. It integrates
// nothing itself; thrust goes to the vehicle's root node and the wheels ask
// it for their drive through the contact response.
#include "engine/world/physics/PhysicsNode.h"

namespace orka::tes2::world {

class EngineTemplate;

class EnginePhysicsNode final : public PhysicsNode {
 public:
  explicit EnginePhysicsNode(EngineTemplate* engineTemplate) : m_engineTemplate(engineTemplate) {}

  void update(float dt) override;

  // Records the load a drive or thrust force puts on the engine; answers it.
  float addLoad(const Vec3& force, const Vec3& direction);
  // The engine speed a wheel or track on the side (negative: left) sees.
  float getTrackInput(float side) const;
  float getDriveRatio() const;

  const EngineTemplate& engineTemplate() const { return *m_engineTemplate; }

  float engineSpeed = 0.0f;
  float load = 0.0f;
  float previousLoad = 0.0f;
  float loadSamples = 0.0f;
  float steering = 0.0f;
  bool reversing = false;
  float gearChangeTimer = 1.0f;
  int32_t gear = 1;

 private:
  ~EnginePhysicsNode() override = default;
  void thrust(const Vec3& position);
  void turnScrew();

  EngineTemplate* m_engineTemplate;  // not owned
};

// The first engine node up the parent nodes of node (node excluded), or null.
EnginePhysicsNode* engineAbove(IPhysicsNode* node);

}  // namespace orka::tes2::world
