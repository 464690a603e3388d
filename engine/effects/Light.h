#pragma once
// The light template (class 38010): a simple-object template with an ambient
// colour that scripts set and the writer puts back. Its objects are plain
// simple objects from the world object pool.
#include "engine/core/Vec.h"
#include "engine/effects/EffectServices.h"
#include "engine/world/ObjectTemplate.h"

namespace orka::tes2::effects {

class Light : public world::SimpleObjectTemplate {
 public:
  Light() = default;

  ClassId getClassId() override { return CLSID_LightTemplate; }
  world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  bool writeScript(io::IBasicStream* out) override;

  Vec3 ambient{0.25f, 0.25f, 0.25f};

 protected:
  ~Light() override = default;
};

}  // namespace orka::tes2::effects
