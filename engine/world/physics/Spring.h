#pragma once
// The spring template and object: the suspension of one wheel, float or skid.
// The object switches its effect-bundle children by the material it touches,
// follows the vehicle's occupancy and goes soft when the vehicle is destroyed.
#include "engine/world/Bundle.h"
#include "engine/world/BundleTemplate.h"
#include "engine/world/physics/EngineTypes.h"

namespace orka::tes2::world {

class SpringTemplate final : public BundleTemplate {
 public:
  SpringTemplate();

  ClassId getClassId() override { return CLSID_SpringTemplate; }
  IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  IObject* createObject() override;
  bool writeScript(io::IBasicStream* out) override;
  void createPhysicsNodeComponent(IObject* object) override;

  Vec3 positionalFixation;
  Vec3 axisFixation{0.0f, 1.0f, 0.0f};
  float damping = 0.5f;
  float strength = 1.0f;

 private:
  ~SpringTemplate() override = default;
};

class SpringImpl : public BundleImpl {
 public:
  void start() override;
  void update(float tickTime, uint32_t updateFlags) override;
  bool handleCollision(IObject* other, const ObjectContact& contact) override;
  void handleEvent(int32_t event, intptr_t value) override;
  void createNetworkable() override;

  bool collidedThisTick = false;
  bool occupied = false;
  int32_t contactMaterial = -1;
  int32_t activeMaterial = -1;

 protected:
  explicit SpringImpl(IObjectTemplate* objectTemplate);
  ~SpringImpl() override = default;
};

using Spring = ObjectShell<SpringImpl, CLSID_PlayerObject>;

}  // namespace orka::tes2::world
