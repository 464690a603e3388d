#include "engine/effects/EmitterObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Angles.h"
#include "engine/core/Debug.h"
#include "engine/core/Distributions.h"
#include "engine/core/Random.h"
#include "engine/effects/Emitter.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IArmor.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/ManagedPhysicsNode.h"

namespace orka::tes2::effects {

using namespace world;

namespace {

constexpr float c_epsilon = 1.1920929e-07f;  // 2^-23

uint32_t currentFrame() { return static_cast<uint32_t>(g_effectFrameCount()); }

float draw(const RandomDistribution& d) { return d.draw(sharedRandom()); }

IPhysicsNode* physicsNodeOf(IObject* object) {
  return object ? static_cast<IPhysicsNode*>(object->getComponent(CIPhysicsNode, IID_IPhysicsNode)) : nullptr;
}

bool isEffectBundle(IObject* object) {
  IObjectTemplate* t = object ? object->getTemplate() : nullptr;
  return t && t->getClassId() == CLSID_EffectBundleTemplate;
}

// Makes the frame upright for water surface emissions; stops at the first zero vector.
void makeUpright(Mat4& m) {
  Vec3 up{0.0f, 1.0f, 0.0f}, forward = m.row(2), right;
  if (up.normalize() != c_mathOk || forward.normalize() != c_mathOk) return;
  right = cross(up, forward);
  if (right.normalize() != c_mathOk) return;
  forward = cross(right, up);
  if (forward.normalize() != c_mathOk) return;
  up = cross(forward, right);
  if (up.normalize() != c_mathOk) return;
  m.fromAxes(right, up, forward);
}

}  // namespace

BlockPool& emitterPool() {
  static BlockPool pool(sizeof(EmitterObject), 4096);
  return pool;
}

void* EmitterObjectImpl::operator new(std::size_t size) noexcept { return emitterPool().allocate(size); }

void EmitterObjectImpl::operator delete(void* block) noexcept { emitterPool().free(block); }

EmitterObjectImpl::EmitterObjectImpl(IObjectTemplate* objectTemplate) : SimpleObjectImpl(objectTemplate) {
  setFlags(OFDisabled, 0);
}

EmitterObjectImpl::~EmitterObjectImpl() = default;

// The held sprite system goes on living until its particles are gone.
void EmitterObjectImpl::teardown() {
  if (m_spriteSystem) {
    if (ISpriteParticleObject* sprites = g_spriteParticleOf ? g_spriteParticleOf(m_spriteSystem) : nullptr)
      sprites->finish();
    m_spriteSystem->setFlags(OFHasUpdate, 0);
    m_spriteSystem->release();
    m_spriteSystem = nullptr;
  }
  if (m_childTemplate) m_childTemplate->release();
  m_childTemplate = nullptr;
  SimpleObjectImpl::teardown();
}

Emitter* EmitterObjectImpl::emitter() const {
  return m_template ? static_cast<Emitter*>(m_template->queryTemplateInterface(CLSID_EmitterTemplate)) : nullptr;
}

bool EmitterObjectImpl::guardedOut() const {
  Emitter* t = emitter();
  return t && t->isSpawnEffect && !(g_game && g_game->queryInterface(IID_IGameServer));
}

void EmitterObjectImpl::notifyBundle(bool started) {
  IObject* parent = getParent();
  if (!isEffectBundle(parent) || !g_effectBundleOf) return;
  if (IEffectBundleObject* bundle = g_effectBundleOf(parent)) {
    if (started)
      bundle->addActiveChild(this);
    else
      bundle->removeActiveChild(this);
  }
}

void EmitterObjectImpl::start() {
  SimpleObjectImpl::start();
  Emitter* t = emitter();
  if (t && t->startAtCreation && !getParent()) handleEvent(c_startEvent, 0);
}

void EmitterObjectImpl::destroy() {
  if (m_spriteSystem && g_spriteParticleOf)
    if (ISpriteParticleObject* sprites = g_spriteParticleOf(m_spriteSystem)) sprites->finish();
  SimpleObjectImpl::destroy();
}

void EmitterObjectImpl::preDraw(float, float cameraDistance) {
  if (IObject* child = getFirstChild()) child->updateGeometryTransform();
  Emitter* t = emitter();
  m_visibleUntilFrame = currentFrame() + 100;
  if (t && cameraDistance > t->lodDistance) m_visibleUntilFrame = 0;
}

void EmitterObjectImpl::handleEvent(int32_t event, intptr_t) {
  Emitter* t = emitter();
  if (!t || (event != c_startEvent && event != c_stopEvent) || guardedOut()) return;
  if (event == c_startEvent) {
    if (t->startProbability < 1.0f) {
      const float u = RandomDistribution(CRD_UNIFORM, 0.0f, 1.0f, false).draw(sharedRandom());
      if (!(u < t->startProbability)) return;
    }
    if (m_age == 0.0f) {
      notifyBundle(true);
      if (!m_childTemplate && g_objectTemplateManager) {
        m_childTemplate = g_objectTemplateManager->findTemplate(t->childTemplateName);
        if (m_childTemplate) m_childTemplate->addRef();
      }
      if (m_childTemplate) setFlags(OFHasUpdate | OFWantsPreDraw, OFDisabled);
    }
    m_delayLeft = draw(t->delay);
    m_lifetime = draw(t->timeToLive);
    m_age = -1.0f;
    m_nextEmission = 0.0f;
    m_previousPosition = getPosition();
    if (t->isSpawnEffect) {
      m_visibleUntilFrame = currentFrame() + 100;
    } else {
      IObject* camera = g_objectManager ? g_objectManager->getCamera() : nullptr;
      const Vec3 cameraPosition = camera ? camera->getPosition() : Vec3{};
      const Vec3 d{cameraPosition.x - m_previousPosition.x, cameraPosition.y - m_previousPosition.y,
                   cameraPosition.z - m_previousPosition.z};
      m_visibleUntilFrame = t->lodDistance * t->lodDistance > d.lengthSquared() ? currentFrame() + 100 : 0;
    }
    return;
  }
  setFlags(OFDisabled, OFHasUpdate | OFWantsPreDraw);
  m_age = 0.0f;
  notifyBundle(false);
  if (t->looping) {
    m_lifetime = draw(t->timeToLive);
    m_nextEmission = 0.0f;
  } else if (!getParent()) {
    stop();
  }
}

float EmitterObjectImpl::currentSpeed(IPhysicsNode* rootNode) {
  if (!rootNode) return 0.0f;
  Vec3 velocity;
  rootNode->getVelocityAtPoint(velocity, getPosition());
  return std::sqrt(velocity.lengthSquared());
}

float EmitterObjectImpl::emissionInterval(float speed) {
  Emitter* t = emitter();
  if (!t) return 100.0f;
  const float speedFactor = t->intensityAtSpeed >= c_epsilon ? speed / t->intensityAtSpeed : 1.0f;
  const float f = t->intensityOverTime.valueAtAge(m_age, m_lifetime);
  const float c = draw(t->intensity);
  float rate = static_cast<float>(f * intensityScale() * c * speedFactor);
  if (!std::isfinite(rate)) rate = 100.0f;
  if (std::fabs(rate) < c_epsilon) return 100.0f;
  return std::fabs(1.0f / rate);
}

void EmitterObjectImpl::update(float tickTime, uint32_t updateFlags) {
  Emitter* t = emitter();
  if ((updateFlags & 0x4) || !t) return;
  if (guardedOut()) return;
  IObject* root = getRootParent(this);
  IPhysicsNode* rootNode = physicsNodeOf(root);
  float dt = tickTime;
  if (m_delayLeft > 0.0f) {
    const float before = m_delayLeft;
    m_delayLeft -= dt;
    if (m_delayLeft >= 0.0f) return;
    m_delayLeft = 0.0f;
    dt = before;
  }
  if (m_age < 0.0f)
    m_age = 0.0f;
  else
    m_age += dt;
  if (m_age >= m_lifetime || m_lifetime == 0.0f) {
    if (!t->looping) {
      handleEvent(c_stopEvent, 0);
      return;
    }
    m_delayLeft = draw(t->delay);
    m_lifetime = std::max(draw(t->timeToLive), 0.01f);
    m_age = 0.0f;
    m_nextEmission = emissionInterval(currentSpeed(rootNode));
  }
  // With the particles off (a dedicated server) a started emitter still ages
  // and ends by the game's clock, so that it leaves its bundle and the update
  // list; it only makes nothing.
  const bool off = particlesDisabled() && !t->isSpawnEffect;
  const bool culled = m_childTemplate && (m_visibleUntilFrame == 0 || m_visibleUntilFrame < currentFrame());
  const bool hidden = m_firstPersonValue > 0.0f ? t->showInThirdPerson : t->showInFirstPerson;
  if (off || hidden || culled) {
    if (t->looping && m_nextEmission + 1.5f < m_age) {
      const float speed = currentSpeed(rootNode);
      while (m_nextEmission < m_age) m_nextEmission += emissionInterval(speed);
    }
    return;
  }
  emit(root, rootNode, dt);
}

void EmitterObjectImpl::emit(IObject* root, IPhysicsNode* rootNode, float dt) {
  Emitter* t = emitter();
  if (!m_childTemplate) return;  // nothing to emit (the name was not found)
  IObject* camera = g_objectManager ? g_objectManager->getCamera() : nullptr;
  Mat4 m = t->useCameraOrientation && camera ? camera->getTransform() : getTransform();
  const Vec3 p = getPosition();
  const Vec3 path{p.x - m_previousPosition.x, p.y - m_previousPosition.y, p.z - m_previousPosition.z};
  const float speed = currentSpeed(rootNode);
  const float gravityStep = systemGravity() * 2.0f / 30.0f;
  float acc = 0.0f;
  auto along = [&m](const RandomDistribution& dof, const RandomDistribution& up, const RandomDistribution& right) {
    const float a = draw(dof), b = draw(up), c = draw(right);
    const Vec3 r0 = m.row(0), r1 = m.row(1), r2 = m.row(2);
    return Vec3{r2.x * a + r1.x * b + r0.x * c, r2.y * a + r1.y * b + r0.y * c, r2.z * a + r1.z * b + r0.z * c};
  };
  while (m_nextEmission <= m_age) {
    const Vec3 v = along(t->positionalSpeedInDof, t->positionalSpeedInUp, t->positionalSpeedInRight);
    const Vec3 offset = along(t->relativePositionInDof, t->relativePositionInUp, t->relativePositionInRight);
    // With no time step there is no path to spread the emissions along.
    const float pathShare = dt != 0.0f ? acc / dt : 0.0f;
    Vec3 q{m_previousPosition.x + path.x * pathShare + offset.x + v.x * acc,
           m_previousPosition.y + path.y * pathShare + offset.y + v.y * acc,
           m_previousPosition.z + path.z * pathShare + offset.z + v.z * acc};
    const float r = draw(t->startRotation);
    if (!t->addChild) {
      if (r != 0.0f) m.rotateAroundAxis(m.row(2), std::clamp(r, -1000.0f, 1000.0f));
      if (t->moveToWaterSurface) {
        if (!m_spriteSystem) makeUpright(m);
        q.y = (geom::gTerrain ? geom::gTerrain->getWaterLevel(q.x, q.z) : 0.0f) + 0.2f;
      }
    }
    m.setRow(3, q, 1.0f);
    IObject* object = nullptr;
    bool sprite = m_spriteSystem != nullptr;
    if (!sprite) {
      if (!t->isSpawnEffect) {
        object = m_childTemplate->createObject();
        if (object) {
          object->setTransform(m);
          object->start();
        }
      } else if (g_spawnObject) {
        object = g_spawnObject(m_childTemplate, q, getRotationFromMatrix(m));
        if (object) object->addRef();
      }
      if (object) {
        if (m_firstPersonValue != -1.0f)
          if (IBase* geometry = object->getComponent(CIGeometry, CIGeometry))
            if (auto* firstPerson =
                    static_cast<geom::IOwnFieldOfView*>(geometry->queryInterface(geom::IID_IOwnFieldOfView)))
              firstPerson->setFieldOfView(m_firstPersonValue);
        IObjectTemplate* objectTemplate = object->getTemplate();
        const ClassId kind = objectTemplate ? objectTemplate->getClassId() : 0;
        if (t->addChild && kind != CLSID_SpriteParticleTemplate) {
          addChild(object);
          if (!object->getParent()) ORKA_LOG(DTError) << "Emitter add child on non composite object";
          Mat4 relative = object->getRelativeTransform();
          if (r != 0.0f) relative.rotateAroundAxis(relative.row(2), std::clamp(r, -1000.0f, 1000.0f));
          object->setRelativeTransform(relative);
        }
        if (kind == CLSID_SpriteParticleTemplate) {
          // A reference of the emitter's own: the creation one stays with the
          // world, so the system outlives the emitter until it stops itself.
          if (!t->isSpawnEffect) object->addRef();
          m_spriteSystem = object;
          object = nullptr;
          sprite = true;
        } else {
          IPhysicsNode* node = physicsNodeOf(object);
          if (!t->noPhysics && node) {
            Vec3 velocity = v;
            if (t->addEmitterSpeed && rootNode) {
              Vec3 extra;
              rootNode->getVelocityAtPoint(extra, object->getPosition());
              velocity = {velocity.x + extra.x * t->emitterSpeedScale, velocity.y + extra.y * t->emitterSpeedScale,
                          velocity.z + extra.z * t->emitterSpeedScale};
              velocity.y -= gravityStep;
            }
            node->setVelocity(velocity);
            if (!(object->getFlags() & OFSimpleShape)) {
              Vec3 spin = along(t->rotationalSpeedInDof, t->rotationalSpeedInUp, t->rotationalSpeedInRight);
              if (t->addEmitterSpeed && rootNode) {
                const Vec3& angular = rootNode->getAngularVelocity();
                spin = {spin.x + angular.x * t->emitterSpeedScale, spin.y + angular.y * t->emitterSpeedScale,
                        spin.z + angular.z * t->emitterSpeedScale};
              }
              node->setAngularVelocity(spin);
            }
          }
          if (kind != CLSID_ParticleTemplate) object->handleEvent(c_startEvent, 0);
          // A made child's creation reference is the world's until it is
          // destroyed; only the spawned one carries a reference of ours.
          if (t->isSpawnEffect) object->release();
        }
      }
    }
    if (sprite) feedSprite(root, rootNode, p, q, v, gravityStep);
    const float interval = emissionInterval(speed);
    acc += interval;
    m_nextEmission += interval;
  }
  m_previousPosition = p;
}

void EmitterObjectImpl::feedSprite(IObject* root, IPhysicsNode* rootNode, const Vec3& p, const Vec3& q,
                                   const Vec3& v, float gravityStep) {
  Emitter* t = emitter();
  m_spriteSystem->setFlags(OFVisible | OFInGrid | OFHasUpdate | OFWantsPreDraw, 0);
  Vec3 velocity = v;
  if (t->addEmitterSpeed && rootNode) {
    Vec3 extra;
    rootNode->getVelocityAtPoint(extra, p);
    velocity = {velocity.x + extra.x * t->emitterSpeedScale, velocity.y + extra.y * t->emitterSpeedScale,
                velocity.z + extra.z * t->emitterSpeedScale};
    velocity.y -= gravityStep;
  }
  float fraction = 0.0f;
  if (t->hasOverDamage && g_spriteTemplateHasStaticColor && g_spriteTemplateHasStaticColor(m_spriteSystem)) {
    auto* armor = root ? static_cast<IArmor*>(root->getComponent(CIArmor, IID_IArmor)) : nullptr;
    if (!armor) return;
    fraction = 1.0f - armor->getHitPoints() / armor->getMaxHitPoints();
  }
  if (ISpriteParticleObject* sprites = g_spriteParticleOf ? g_spriteParticleOf(m_spriteSystem) : nullptr)
    sprites->addParticle(q, velocity, fraction);
}

}  // namespace orka::tes2::effects
