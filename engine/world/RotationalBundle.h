#pragma once
// RotationalBundle: a bundle part that turns itself relative to its parent
// about yaw, pitch and roll, within limits or freely, from player input, a
// constant speed or both. Its template adds the per-axis values.
#include <cstdint>

#include "engine/world/Bundle.h"
#include "engine/world/BundleTemplate.h"

namespace orka::tes2::io {
class PlayerInputState;
}

namespace orka::tes2::world {

constexpr ClassId CLSID_RotationalBundleTemplate = 38013;

class RotationalBundleTemplate : public BundleTemplate {
 public:
  ClassId getClassId() override { return CLSID_RotationalBundleTemplate; }
  IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  IObject* createObject() override;
  bool writeScript(io::IBasicStream* out) override;

  // Values above 0 only; they also switch the scaling on.
  void setLesserYawAtSpeed(float speed);

  Vec3 minRotation;
  Vec3 maxRotation;
  Vec3 pivotPosition;
  Vec3 maxSpeed{1.0f, 1.0f, 1.0f};
  Vec3 acceleration{0.1f, 0.1f, 0.1f};
  Vec3 continousRotationSpeed;
  int32_t inputToYaw = 52;
  int32_t inputToPitch = 52;
  int32_t inputToRoll = 52;
  bool automaticReset = false;
  bool automaticYawStabilization = false;
  bool automaticPitchStabilization = false;
  bool rememberExcessInput = false;
  bool lesserYawEnabled = false;
  float lesserYawAtSpeed = 0.0f;

 protected:
  ~RotationalBundleTemplate() override = default;
};

class RotationalBundleImpl : public BundleImpl {
 public:
  void update(float tickTime, uint32_t updateFlags) override;
  void handleInput(const io::InputState* input, float a, float b) override;
  void handleEvent(int32_t event, intptr_t value) override;
  void createNetworkable() override;
  void reservedSimpleOperation() override { updateRotationSound(); }

  // The per-axis inputs from one step of the player's inputs.
  void readInput(const io::PlayerInputState& state);
  void updateRotationSound();
  // Clamps into the limits with automaticReset, then places the part from its angles.
  void applyRotation();
  void updateRotationAxis(const RotationalBundleTemplate& t, int axis, float dt);

  Vec3 rotation;
  Vec3 rotationSpeed;
  Vec3 input;
  Vec3 excessInput;
  Vec3 forward{0.0f, 0.0f, 1.0f};
  bool needsInit = true;
  bool atLimit = false;

 protected:
  explicit RotationalBundleImpl(IObjectTemplate* objectTemplate);
  ~RotationalBundleImpl() override = default;

 private:
  const RotationalBundleTemplate* rotationalTemplate() const;
  void placeFromAngles();
};

using RotationalBundle = ObjectShell<RotationalBundleImpl, CLSID_PlayerObject>;

}  // namespace orka::tes2::world
