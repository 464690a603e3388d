#pragma once
// The template of engine parts: a rotational bundle whose roll is the
// throttle and whose yaw is the steering, with the engine's drive settings.
#include "engine/core/Distributions.h"
#include "engine/world/RotationalBundle.h"
#include "engine/world/physics/EngineTypes.h"

namespace orka::tes2::world {

class IEngineTemplate : public IBase {
 public:
  virtual void setEngineType(int32_t type) = 0;
  virtual int32_t getEngineType() = 0;
  virtual Vec3 getMaxRotation() = 0;
};

class EngineTemplate final : public RotationalBundleTemplate, public IEngineTemplate {
 public:
  EngineTemplate();

  uint32_t addRef() override { return ObjectTemplate::addRef(); }
  uint32_t release() override { return ObjectTemplate::release(); }
  IBase* queryInterface(InterfaceId iid) override;
  ClassId getClassId() override { return CLSID_EngineTemplate; }
  IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  IObject* createObject() override;
  bool writeScript(io::IBasicStream* out) override;
  void createPhysicsNodeComponent(IObject* object) override;

  // Types outside 0..26 are ignored.
  void setEngineType(int32_t type) override;
  int32_t getEngineType() override { return engineType; }
  Vec3 getMaxRotation() override { return maxRotation; }
  // 1 to 5.
  void setNumberOfGears(int32_t gears);

  OverTimeDistribution torqueCurve;
  int32_t numberOfGears = 1;
  float differential = 10.0f;
  float torque = 60.0f;
  float gearUp = 0.7f;
  float gearDown = 0.3f;
  float gearChangeTime = 1.0f;
  OverTimeDistribution gearCurve;
  float noPropellerEffectAtSpeed = 100.0f;
  int32_t engineType = 0;
  float heatIncrement = -1.0f;
  float coolingFactor = 0.0f;
  int32_t heatBarType = 4;
  bool inverseHeatBar = false;

 private:
  ~EngineTemplate() override = default;
};

// A curve at x in 0..1: the two nearest of its 101 points blended.
float curveAt(const OverTimeDistribution& curve, float x);
// The heat bar of a word: R, G, B (any case) or 0/4, 1/5, 2/6; 4 otherwise.
int32_t heatBarTypeOf(const std::string& word);

}  // namespace orka::tes2::world
