#pragma once
// The floating bundle: a buoyancy point of a boat, float plane or amphibious
// vehicle. Its node lifts the parent while the part is under water and brakes
// the parent's vertical motion there; the pitch axis blends between a weaker
// and a stronger lift, and critical damage makes the part sink.
#include "engine/world/RotationalBundle.h"
#include "engine/world/physics/EngineTypes.h"

namespace orka::tes2::world {

class FloatingBundleTemplate final : public RotationalBundleTemplate {
 public:
  ClassId getClassId() override { return CLSID_FloatingBundleTemplate; }
  IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  IObject* createObject() override;
  bool writeScript(io::IBasicStream* out) override;
  void createPhysicsNodeComponent(IObject* object) override;

  float waterHeight = 0.0f;  // kept for the script only: the terrain gives the water
  float hullHeight = 1.0f;
  float floatMaxLift = 10.0f;
  float floatMinLift = 10.0f;
  float dragModifier = 400.0f;  // kept for the script only
  float sinkingSpeedMod = 1.0f;

 private:
  ~FloatingBundleTemplate() override = default;
};

class FloatingBundleImpl : public RotationalBundleImpl {
 public:
  void update(float tickTime, uint32_t updateFlags) override;
  void handleEvent(int32_t event, intptr_t value) override;

  // Minus the pitch rotation.
  float floatControl = 0.0f;

 protected:
  explicit FloatingBundleImpl(IObjectTemplate* objectTemplate) : RotationalBundleImpl(objectTemplate) {}
  ~FloatingBundleImpl() override = default;

 private:
  const FloatingBundleTemplate* floatingTemplate() const;
};

using FloatingBundle = ObjectShell<FloatingBundleImpl, CLSID_PlayerObject>;

}  // namespace orka::tes2::world
