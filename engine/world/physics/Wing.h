#pragma once
// The wing: a lifting surface (main wing, tail plane, fin) or a hydrofoil.
// Its node pushes the vehicle's top node against the part's motion across
// the lift plane; the pitch axis is a flap, driven by the player or by the
// wing's own regulator, and critical damage weakens the lift.
#include "engine/world/RotationalBundle.h"
#include "engine/world/physics/EngineTypes.h"

namespace orka::tes2::world {

class WingTemplate final : public RotationalBundleTemplate {
 public:
  ClassId getClassId() override { return CLSID_WingTemplate; }
  IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  IObject* createObject() override;
  bool writeScript(io::IBasicStream* out) override;
  void createPhysicsNodeComponent(IObject* object) override;

  void setRegulateToLift(float lift) {
    regulateToLift = lift;
    regulated = true;
  }

  float wingLift = 1.0f;
  float flapLift = 0.1f;
  float pitchOffset = 0.0f;  // degrees
  Vec3 positionOffset;
  bool regulated = false;
  float regulateToLift = 4.91f;
  float wingToRegulatorRatio = 1.0f;

 private:
  ~WingTemplate() override = default;
};

class WingImpl : public RotationalBundleImpl {
 public:
  void update(float tickTime, uint32_t updateFlags) override;
  void handleEvent(int32_t event, intptr_t value) override;

  // Degrees: the share of the pitch rotation that tilts the lift plane.
  float flapAngle() const;
  const WingTemplate* wingTemplate() const;

  float regulatorOutput = 0.0f;  // written by the node, read one tick later
  float currentWingLift;
  float currentFlapLift;

 protected:
  explicit WingImpl(IObjectTemplate* objectTemplate);
  ~WingImpl() override = default;
};

using Wing = ObjectShell<WingImpl, CLSID_PlayerObject>;

}  // namespace orka::tes2::world
