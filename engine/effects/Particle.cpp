#include "engine/effects/Particle.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/effects/EffectProperty.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IComponentPools.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/WorldFunctions.h"

namespace orka::tes2::effects {

using namespace world;

namespace {

int s_liveParticles = 0;

int rendererFrame() { return g_effectFrameCount(); }

}  // namespace

BlockPool& particlePool() {
  static BlockPool pool(sizeof(ParticleObject), 4096);
  return pool;
}

int liveParticleCount() { return s_liveParticles; }

Particle::Particle() { setFlags(0x40, 0); }  // precache every particle template

IObjectTemplate* Particle::queryTemplateInterface(uint32_t family) {
  return family == CLSID_ParticleTemplate ? this : ObjectTemplate::queryTemplateInterface(family);
}

IObject* Particle::createObject() {
  if (!particlePool().exists()) return nullptr;
  auto* object = new ParticleObject(this);
  return object;
}

bool Particle::writeScript(io::IBasicStream* out) {
  if (!ObjectTemplate::writeScript(out)) return false;
  std::string text;
  if (!geometryName.empty()) text += "ObjectTemplate.geometry " + geometryName + "\n";
  if (hasCollisionPhysics) text += "ObjectTemplate.hasCollisionPhysics 1\n";
  const struct {
    const char* name;
    const RandomDistribution& d;
    float first;
  } draws[] = {{"timeToLive", timeToLive, 10.0f}, {"size", size, 1.0f}, {"gravityModifier", gravityModifier, 1.0f},
               {"drag", drag, 0.0f}};
  for (const auto& d : draws) {
    if (differsFromDefault(d.d, d.first))
      text += std::string("ObjectTemplate.") + d.name + " " + valueText(d.d) + "\n";
  }
  if (sizeModifier.x != 0.0f || sizeModifier.y != 0.0f || sizeModifier.z != 0.0f)
    text += "ObjectTemplate.sizeModifier " + numberText(sizeModifier.x) + "/" + numberText(sizeModifier.y) + "/" +
            numberText(sizeModifier.z) + "\n";
  const struct {
    const char* name;
    const OverTimeDistribution& curve;
  } curves[] = {{"sizeOverTime", sizeOverTime},
                {"gravityModifierOverTime", gravityModifierOverTime},
                {"dragOverTime", dragOverTime},
                {"alphaOverTime", alphaOverTime}};
  for (const auto& c : curves) {
    const std::string line = valueText(c.curve);
    if (!line.empty()) text += std::string("ObjectTemplate.") + c.name + " " + line + "\n";
  }
  return writeAll(out, text);
}

void* ParticleObjectImpl::operator new(std::size_t size) noexcept { return particlePool().allocate(size); }

void ParticleObjectImpl::operator delete(void* block) noexcept { particlePool().free(block); }

ParticleObjectImpl::ParticleObjectImpl(IObjectTemplate* objectTemplate) : PlayerObjectImpl(objectTemplate) {
  ++s_liveParticles;
  // The object keeps its template alive: the editor may drop templates while particles fly.
  if (m_template) m_template->addRef();
  Particle* t = particle();
  Random& random = sharedRandom();
  m_timeToLive = t->timeToLive.draw(random);
  m_size = t->size.draw(random);
  m_gravityModifier = t->gravityModifier.draw(random);
  m_drag = t->drag.draw(random);
  setFlags(OFHasUpdate, 0);
  setFlags(OFMobile | OFHasUpdate, 0);
  if (g_componentPools) {
    if (IPhysicsNode* node = g_componentPools->createPhysicsNode(PhysicsNodeKind::Point)) {
      node->setOwner(this);
      setComponent(CIPhysicsNode, node);
      node->setDrag(m_drag);
      if (g_physicsNodeManager)
        g_physicsNodeManager->addNode(node);
      else
        ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "No physicsNodeManager allocated.";
      node->release();  // the particle holds it now
    }
  }
  setFlags(0, OFCollision);  // particles never collide
  m_creationFrame = rendererFrame();
  // A name the geometry manager does not know yet is looked up again for the next particle.
  if (!t->geometryName.empty()) attachGeometry(this, t->geometryName);
}

ParticleObjectImpl::~ParticleObjectImpl() {
  --s_liveParticles;
  if (m_template) m_template->release();
}

void ParticleObjectImpl::teardown() {
  if (auto* node = static_cast<IPhysicsNode*>(getComponent(CIPhysicsNode, IID_IPhysicsNode))) {
    if (g_physicsNodeManager) g_physicsNodeManager->removeNode(node);
    setComponent(CIPhysicsNode, nullptr);
  }
  m_scale = nullptr;  // belongs to the geometry, dropped with the components
  PlayerObjectImpl::teardown();
}

void ParticleObjectImpl::update(float tickTime, uint32_t) {
  Particle* t = particle();
  if (auto* node = static_cast<IPhysicsNode*>(getComponent(CIPhysicsNode, IID_IPhysicsNode))) {
    node->setGravityModifier(m_gravityModifier * t->gravityModifierOverTime.valueAtAge(m_age, m_timeToLive));
    node->setDrag(m_drag * t->dragOverTime.valueAtAge(m_age, m_timeToLive));
  }
  if (!(getFlags() & OFSimpleShape)) {
    IBase* geometry = getComponent(CIGeometry, CIGeometry);
    const Vec3& modifier = t->sizeModifier;
    if (geometry && (modifier.x != 0.0f || modifier.y != 0.0f || modifier.z != 0.0f)) {
      const float s = m_size * t->sizeOverTime.valueAtAge(m_age, m_timeToLive);
      const Vec3 scale{modifier.x > 0.0f ? s * modifier.x : 1.0f, modifier.y > 0.0f ? s * modifier.y : 1.0f,
                       modifier.z > 0.0f ? s * modifier.z : 1.0f};
      if (!m_scale) m_scale = static_cast<IGeometryScale*>(geometry->queryInterface(IID_IGeometryScale));
      if (m_scale) m_scale->setScale(scale);
    }
    if (geometry && t->alphaOverTime.isGiven(0)) {
      const float value = t->alphaOverTime.valueAtAge(m_age, m_timeToLive) * 255.0f;
      // Only the low byte counts; a value off the int range counts as 0.
      const auto whole = std::isfinite(value) && std::fabs(value) < 2147483648.0f ? static_cast<int32_t>(value) : 0;
      const auto alpha = static_cast<uint8_t>(whole & 0xFF);
      if (alpha != 255)
        // A standard mesh answers the alpha id with itself, no alpha target: the cast tells.
        if (auto* target = dynamic_cast<IGeometryAlpha*>(geometry->queryInterface(IID_IGeometryAlpha)))
          target->setAlpha(alpha);
    }
  }
  m_age += tickTime;
  if (!(m_age < m_timeToLive) && rendererFrame() != m_creationFrame) stop();
}

}  // namespace orka::tes2::effects
