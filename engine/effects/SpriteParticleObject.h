#pragma once
// The sprite particle object: the world object an emitter feeds particles
// into. It owns one particle system of its template, hangs it on itself as
// its geometry so the object drawer draws the sprites, steps it each update
// and keeps its transform, radius and flags in line with the live particles.
#include <cstddef>
#include <cstdint>

#include "engine/effects/EffectServices.h"
#include "engine/world/WorldObject.h"

namespace orka::tes2::geom {
class ParticleSystemGeometry;
}

namespace orka::tes2::world {
class BlockPool;
}

namespace orka::tes2::effects {

// The sprite particle object pool: 4096 objects.
world::BlockPool& spriteParticlePool();

class SpriteParticleObjectImpl : public world::ObjectImpl, public ISpriteParticleObject {
 public:
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  IBase* queryInterface(InterfaceId iid) override;
  float getRadius() override { return m_radius; }
  void update(float tickTime, uint32_t updateFlags) override;

  // Nothing without a particle system.
  void addParticle(const Vec3& position, const Vec3& velocity, float staticColorFraction) override;
  // The object stops itself once its particles are gone; calling it again changes nothing.
  void finish() override { m_finishing = true; }

  geom::ParticleSystemGeometry* particleSystem() const { return m_particleSystem; }
  bool finishing() const { return m_finishing; }

 protected:
  explicit SpriteParticleObjectImpl(world::IObjectTemplate* objectTemplate);
  ~SpriteParticleObjectImpl() override;
  void teardown();

 private:
  geom::ParticleSystemGeometry* m_particleSystem = nullptr;
  float m_radius = 1.0f;
  bool m_finishing = false;
};

using SpriteParticleObject = world::ObjectShell<SpriteParticleObjectImpl, world::CLSID_Object>;

// Points the emitters' sprite hooks at these objects and templates.
void installSpriteParticleHooks();

}  // namespace orka::tes2::effects
