#pragma once
// The landing gear: a rotational bundle that folds itself up when the
// aircraft is high and its engine fast, and down again when it is low and
// slow, playing its retract or extend sound while it moves.
#include "engine/world/RotationalBundle.h"
#include "engine/world/physics/EngineTypes.h"

namespace orka::tes2::world {

class LandingGearTemplate final : public RotationalBundleTemplate {
 public:
  ClassId getClassId() override { return CLSID_LandingGearTemplate; }
  IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  IObject* createObject() override;
  bool writeScript(io::IBasicStream* out) override;

  // Heights count from the ground or the water surface, whichever is higher.
  float gearDownHeight = 30.0f;
  float gearUpHeight = 20.0f;
  float gearDownEngineInput = 0.65f;
  float gearUpEngineInput = 0.85f;

 private:
  ~LandingGearTemplate() override = default;
};

class LandingGearImpl : public RotationalBundleImpl {
 public:
  void update(float tickTime, uint32_t updateFlags) override;

  bool retracted = false;
  Vec3 lastRotation;

 protected:
  explicit LandingGearImpl(IObjectTemplate* objectTemplate);
  ~LandingGearImpl() override = default;

 private:
  const LandingGearTemplate* gearTemplate() const;
  float engineSpeed(const LandingGearTemplate& t);
  void updateSound();
};

using LandingGear = ObjectShell<LandingGearImpl, CLSID_PlayerObject>;

}  // namespace orka::tes2::world
