#pragma once
// The particle template (class 38011) and its object: a short-lived world
// object on a point physics node whose gravity, drag, size and transparency
// follow curves over its life.
#include <string>

#include "engine/core/Distributions.h"
#include "engine/effects/EffectServices.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/WorldObject.h"

namespace orka::tes2::world {
class BlockPool;
}

namespace orka::tes2::effects {

class Particle : public world::ObjectTemplate {
 public:
  Particle();

  ClassId getClassId() override { return CLSID_ParticleTemplate; }
  world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  world::IObject* createObject() override;
  bool writeScript(io::IBasicStream* out) override;

  std::string geometryName;
  bool hasCollisionPhysics = false;
  Vec3 sizeModifier{0.0f, 0.0f, 0.0f};
  RandomDistribution timeToLive{CRD_NONE, 10.0f, 0.0f, false};
  RandomDistribution size{CRD_NONE, 1.0f, 0.0f, false};
  RandomDistribution gravityModifier{CRD_NONE, 1.0f, 0.0f, false};
  RandomDistribution drag{CRD_NONE, 0.0f, 0.0f, false};
  OverTimeDistribution alphaOverTime;
  OverTimeDistribution sizeOverTime;
  OverTimeDistribution gravityModifierOverTime;
  OverTimeDistribution dragOverTime;

 protected:
  ~Particle() override = default;
};

// The particle pool: 4096 particle objects.
world::BlockPool& particlePool();
// Particle objects alive now (the statistics overlay shows it).
int liveParticleCount();

class ParticleObjectImpl : public world::PlayerObjectImpl {
 public:
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  void update(float tickTime, uint32_t updateFlags) override;

  float age() const { return m_age; }
  float timeToLive() const { return m_timeToLive; }

 protected:
  explicit ParticleObjectImpl(world::IObjectTemplate* objectTemplate);
  ~ParticleObjectImpl() override;
  void teardown();

 private:
  Particle* particle() const { return static_cast<Particle*>(m_template); }

  IGeometryScale* m_scale = nullptr;
  float m_age = 0.0f;
  float m_timeToLive = 0.0f;
  float m_size = 0.0f;
  float m_gravityModifier = 0.0f;
  float m_drag = 0.0f;
  int m_creationFrame = 0;
};

using ParticleObject = world::ObjectShell<ParticleObjectImpl, world::CLSID_PlayerObject>;

}  // namespace orka::tes2::effects
