#include "engine/effects/SpriteParticleObject.h"

#include "engine/effects/SpriteParticle.h"
#include "engine/geom/ParticleSystem.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObjectTemplate.h"

namespace orka::tes2::effects {

using namespace world;

namespace {

// Asked of an object to learn whether it is one of these; only they answer.
constexpr InterfaceId c_spriteParticleObjectQuery = CLSID_SpriteParticleTemplate;

SpriteParticleObjectImpl* spriteObjectOf(IObject* object) {
  IBase* answer = object ? object->queryInterface(c_spriteParticleObjectQuery) : nullptr;
  return answer ? static_cast<SpriteParticleObjectImpl*>(static_cast<IObject*>(answer)) : nullptr;
}

ISpriteParticleObject* spriteParticleOf(IObject* object) { return spriteObjectOf(object); }

bool templateHasStaticColor(IObject* object) {
  IObjectTemplate* objectTemplate = object ? object->getTemplate() : nullptr;
  auto* sprites = objectTemplate ? static_cast<SpriteParticleNew*>(
                                       objectTemplate->queryTemplateInterface(CLSID_SpriteParticleTemplate))
                                 : nullptr;
  geom::ParticleSystemTemplate* system = sprites ? sprites->particleSystemTemplate() : nullptr;
  return system && system->hasStaticColor;
}

}  // namespace

BlockPool& spriteParticlePool() {
  static BlockPool pool(sizeof(SpriteParticleObject), 4096);
  return pool;
}

void installSpriteParticleHooks() {
  g_spriteParticleOf = &spriteParticleOf;
  g_spriteTemplateHasStaticColor = &templateHasStaticColor;
}

void* SpriteParticleObjectImpl::operator new(std::size_t size) noexcept { return spriteParticlePool().allocate(size); }

void SpriteParticleObjectImpl::operator delete(void* block) noexcept { spriteParticlePool().free(block); }

SpriteParticleObjectImpl::SpriteParticleObjectImpl(IObjectTemplate* objectTemplate) : ObjectImpl(objectTemplate) {
  // The emitter may feed this object after the editor dropped the template.
  if (m_template) m_template->addRef();
  auto* sprites = m_template ? static_cast<SpriteParticleNew*>(
                                   m_template->queryTemplateInterface(CLSID_SpriteParticleTemplate))
                             : nullptr;
  geom::ParticleSystemTemplate* system = sprites ? sprites->particleSystemTemplate() : nullptr;
  // Null when the texture does not load (tried again for the next object).
  geom::IGeometry* instance = system ? system->createGeometry() : nullptr;
  m_particleSystem = static_cast<geom::ParticleSystemGeometry*>(instance);
  // The geometry holder takes a reference of its own.
  setComponent(CIGeometry, instance);
  setFlags(OFMobile, 0);
}

SpriteParticleObjectImpl::~SpriteParticleObjectImpl() {
  if (m_template) m_template->release();
}

// A system still held here would never go back to its pool: the template no
// longer frees the systems its objects hold.
void SpriteParticleObjectImpl::teardown() {
  if (m_particleSystem) m_particleSystem->release();
  m_particleSystem = nullptr;
  ObjectImpl::teardown();
}

IBase* SpriteParticleObjectImpl::queryInterface(InterfaceId iid) {
  if (iid == c_spriteParticleObjectQuery) return static_cast<IObject*>(this);
  return ObjectImpl::queryInterface(iid);
}

void SpriteParticleObjectImpl::addParticle(const Vec3& position, const Vec3& velocity, float staticColorFraction) {
  if (m_particleSystem) m_particleSystem->emit(position, velocity, staticColorFraction);
}

void SpriteParticleObjectImpl::update(float tickTime, uint32_t) {
  if (!m_particleSystem) return;
  // Counted before the step: particles that die in it leave the object
  // visible until the next update, unless it stops now.
  if (m_particleSystem->getParticleCount() > 0) {
    m_particleSystem->update(tickTime);
    setTransform(m_particleSystem->getLocalTransform());
    m_radius = m_particleSystem->getBoundingRadius();
    setFlags(OFVisible | OFInGrid, 0);
  } else {
    // Out of the grid and the update list until the emitter wakes it.
    setFlags(0, OFVisible | OFInGrid | OFHasUpdate);
  }
  if (m_finishing && m_particleSystem->getParticleCount() == 0) {
    m_particleSystem->release();
    m_particleSystem = nullptr;
    stop();
  }
}

}  // namespace orka::tes2::effects
