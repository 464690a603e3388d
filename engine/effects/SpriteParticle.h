#pragma once
// The sprite particle template (class 38048, scripts call it "SpriteParticle"):
// every particle setting lives in the geometry side's particle-system template
// it owns; this class adds the mip-map choice for the texture, the objects and
// the script writer.
#include <string>

#include "engine/core/Hook.h"
#include "engine/effects/EffectServices.h"
#include "engine/world/ObjectTemplate.h"

namespace orka::tes2::geom {
class ParticleSystemTemplate;
}

namespace orka::tes2::effects {

class SpriteParticleNew : public world::ObjectTemplate {
 public:
  SpriteParticleNew();

  ClassId getClassId() override { return CLSID_SpriteParticleTemplate; }
  // The template itself for its own family and the common one, null otherwise.
  world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  // Null when the object pool gives no block.
  world::IObject* createObject() override;
  bool writeScript(io::IBasicStream* out) override;

  // Null when it could not be made; every setting is out of reach then.
  geom::ParticleSystemTemplate* particleSystemTemplate() const { return m_system; }
  // Loads the texture without mip maps while useMipMaps is off.
  void setTexture(const std::string& name);

  bool useMipMaps = true;

 protected:
  ~SpriteParticleNew() override;

 private:
  geom::ParticleSystemTemplate* m_system;
};

// How a template makes its particle-system template; tests put a failing one here.
extern Hook<geom::ParticleSystemTemplate* (*)()> g_createParticleSystemTemplate;

}  // namespace orka::tes2::effects
