#pragma once
// The emitter template (class 38005): what an emitter emits, when it starts,
// how long it lives, its rate and where and how each emitted object starts.
// A kind of simple-object template; its objects read these fields every update.
#include <string>

#include "engine/core/Distributions.h"
#include "engine/effects/EffectServices.h"
#include "engine/world/ObjectTemplate.h"

namespace orka::tes2::effects {

class Emitter : public world::SimpleObjectTemplate {
 public:
  Emitter();

  ClassId getClassId() override { return CLSID_EmitterTemplate; }
  world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  world::IObject* createObject() override;
  void precache() override;
  bool writeScript(io::IBasicStream* out) override;

  bool looping = false;
  bool addEmitterSpeed = false;
  float emitterSpeedScale = 1.0f;
  bool startAtCreation = false;
  float startProbability = 1.0f;
  float intensityAtSpeed = 0.0f;
  float lodDistance = 300.0f;
  RandomDistribution delay{CRD_NONE, 0.0f, 0.0f, false};
  RandomDistribution timeToLive{CRD_NONE, 10.0f, 0.0f, false};
  RandomDistribution intensity{CRD_NONE, 1.0f, 0.0f, false};
  OverTimeDistribution intensityOverTime;
  std::string childTemplateName;
  bool useCameraOrientation = false;
  RandomDistribution relativePositionInDof{CRD_NONE, 0.0f, 0.0f, false};
  RandomDistribution relativePositionInUp{CRD_NONE, 0.0f, 0.0f, false};
  RandomDistribution relativePositionInRight{CRD_NONE, 0.0f, 0.0f, false};
  RandomDistribution positionalSpeedInDof{CRD_NONE, 0.0f, 0.0f, false};
  RandomDistribution positionalSpeedInUp{CRD_NONE, 0.0f, 0.0f, false};
  RandomDistribution positionalSpeedInRight{CRD_NONE, 0.0f, 0.0f, false};
  RandomDistribution rotationalSpeedInDof{CRD_NONE, 1.0f, 0.0f, false};
  RandomDistribution rotationalSpeedInUp{CRD_NONE, 1.0f, 0.0f, false};
  RandomDistribution rotationalSpeedInRight{CRD_NONE, 1.0f, 0.0f, false};
  RandomDistribution startRotation{CRD_NONE, 1.0f, 0.0f, false};
  bool hasOverDamage = false;
  bool noPhysics = false;
  bool addChild = false;
  bool showInFirstPerson = false;
  bool showInThirdPerson = false;
  bool moveToWaterSurface = false;
  bool isSpawnEffect = false;

 protected:
  ~Emitter() override = default;
};

}  // namespace orka::tes2::effects
