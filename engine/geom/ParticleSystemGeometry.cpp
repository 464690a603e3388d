#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/geom/GeomLog.h"
#include "engine/geom/MeshModule.h"
#include "engine/geom/ParticleSystem.h"
#include "engine/geom/ProcessRandom.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/geom/Wind.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"

namespace orka::tes2::geom {

static_assert(sizeof(ParticleState) <= c_particleBlock, "a particle must fit its pool block");
static_assert(sizeof(ParticleSystemGeometry) <= c_particleSystemGeometryBlock,
              "a particle system must fit its pool block");

namespace {

constexpr float c_degreesToRadians = 0.017453294f;
constexpr float c_pi = 3.14159265f;
constexpr float c_gravity = 9.82f;
// A particle emitted without a renderer has no frame to be new in.
constexpr int32_t c_noFrame = INT32_MIN;

int32_t s_liveParticles = 0;
int32_t s_drawnParticles = 0;
int32_t s_drawnFrame = c_noFrame;
std::vector<ParticleSystemGeometry*>& systems() {
  static std::vector<ParticleSystemGeometry*> s_systems;
  return s_systems;
}

int32_t currentFrame() { return gRenderer ? gRenderer->getFrameCount() : c_noFrame; }

float ageOf(const ParticleState& p, double systemTime) {
  return static_cast<float>((systemTime - p.birthTime) / (p.deathTime - p.birthTime) * 100.0);
}

// A channel as the sprite colour takes it: at most 255 and, since a negative
// colour offset may push it there, at least 0.
uint32_t channel(float value) {
  if (!(value > 0.0f)) return 0;
  return value >= 255.0f ? 255u : static_cast<uint32_t>(value);
}

}  // namespace

Random& particleRandom() { return globalRandom(); }

void* ParticleState::operator new(size_t size) { return g_particlePool->allocate(size); }

void ParticleState::operator delete(void* block) {
  if (g_particlePool)
    g_particlePool->free(block);
  else
    ORKA_GEOM_ERROR << "mem err";
}

void* ParticleSystemGeometry::operator new(size_t size) { return g_particleSystemGeometryPool->allocate(size); }

void ParticleSystemGeometry::operator delete(void* block) {
  if (g_particleSystemGeometryPool)
    g_particleSystemGeometryPool->free(block);
  else
    ORKA_GEOM_ERROR << "mem err";
}

ParticleSystemGeometry::ParticleSystemGeometry(ParticleSystemTemplate* owner) : m_template(owner) {
  m_box.min = m_box.max = Vec3();
  m_box.radius = m_box.centreRadius = 0.0f;
  systems().push_back(this);
}

ParticleSystemGeometry::~ParticleSystemGeometry() {
  if (m_template) m_template->removeInstance(this);
  freeParticles();
  auto& list = systems();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

IBase* ParticleSystemGeometry::queryInterface(InterfaceId iid) {
  switch (iid) {
    case IID_IBase:
    case IID_IGeometry:
    case IID_IGeometryDraw: return static_cast<IGeometry*>(this);
    default: return nullptr;
  }
}

void ParticleSystemGeometry::freeParticles() {
  for (ParticleState* p = m_first; p;) {
    ParticleState* next = p->next;
    delete p;
    --s_liveParticles;
    p = next;
  }
  m_first = m_last = nullptr;
  m_count = 0;
}

void ParticleSystemGeometry::detachFromTemplate() {
  freeParticles();
  m_template = nullptr;
}

int32_t ParticleSystemGeometry::liveParticleCount() { return s_liveParticles; }

Vec3 ParticleSystemGeometry::meanLiveParticleVelocity() {
  Vec3 sum;
  int32_t count = 0;
  for (const ParticleSystemGeometry* system : systems())
    for (const ParticleState* p = system->m_first; p; p = p->next) {
      sum += p->velocity;
      ++count;
    }
  return count ? sum * (1.0f / static_cast<float>(count)) : Vec3();
}
int32_t ParticleSystemGeometry::drawnParticleCount() { return s_drawnParticles; }
size_t ParticleSystemGeometry::liveSystemCount() { return systems().size(); }

void ParticleSystemGeometry::emit(const Vec3& position, const Vec3& velocity, float staticColorPosition) {
  if (!m_template) return;
  if (!g_particlePool) {
    ORKA_GEOM_ERROR << "mem err";
    return;
  }
  const ParticleSystemTemplate& t = *m_template;
  Random& random = particleRandom();
  auto* p = new ParticleState();
  p->colorOffset = t.colorOffset.draw(random);
  p->XYSizeRatio = t.XYSizeRatio.draw(random);
  p->size = t.size.draw(random);
  p->animationSpeed = t.animationSpeed.draw(random);
  const float initAnimationFrame = t.initAnimationFrame.draw(random);
  p->rotationSpeed = t.rotationSpeed.draw(random);
  const float initRotation = t.initRotation.draw(random);
  p->drag = t.drag.draw(random);
  p->gravityModifier = t.gravityModifier.draw(random);
  const float timeToLive = t.timeToLive.draw(random);

  p->birthTime = m_systemTime;
  p->deathTime = m_systemTime + timeToLive;
  p->sprite.angle = initRotation * c_degreesToRadians;
  p->sprite.phase = initAnimationFrame;
  p->sprite.material = &t.getRenderRecord();
  p->velocity = velocity;
  p->position = position;
  p->sprite.position = position;
  p->previousDrawPosition = position;
  p->turnsInMovingDirection = t.turnsInMovingDirection;
  p->staticColorPosition = staticColorPosition;
  p->alphaMultiplier = m_alphaMultiplier;
  p->emitFrame = currentFrame();
  if (m_last)
    m_last->next = p;
  else
    m_first = p;
  m_last = p;
  ++m_count;
  ++s_liveParticles;
}

void ParticleSystemGeometry::update(float dt) {
  m_systemTime += dt;
  m_lastStep = dt;
  Vec3 low(999999.0f, 999999.0f, 999999.0f), high(-999999.0f, -999999.0f, -999999.0f);
  float largest = -1.0f;
  const int32_t frame = currentFrame();
  const Vec3 wind = getWind();
  const ParticleSystemTemplate* t = m_template;
  ParticleState* previous = nullptr;
  for (ParticleState* p = m_first; p;) {
    ParticleState* next = p->next;
    // A new particle does not age in its first frame.
    if (p->emitFrame != c_noFrame && p->emitFrame == frame) {
      p->birthTime += dt;
      p->deathTime += dt;
    }
    if (m_systemTime >= p->deathTime || !t) {
      (previous ? previous->next : m_first) = next;
      if (m_last == p) m_last = previous;
      delete p;
      --m_count;
      --s_liveParticles;
      p = next;
      continue;
    }
    const float a = ageOf(*p, m_systemTime);
    const float width = t->sizeOverTime.valueAt(a) * p->size;
    const float height = t->XYSizeRatioOverTime.valueAt(a) * p->XYSizeRatio * width;
    p->sprite.width = width;
    p->sprite.height = height;
    if (width > largest || height > largest) largest = std::max(width, height);
    const Vec3 acceleration =
        Vec3(0.0f, -c_gravity * t->gravityModifierOverTime.valueAt(a) * p->gravityModifier, 0.0f) -
        (p->velocity - wind) * (p->drag * t->dragOverTime.valueAt(a));
    const Vec3 dv = acceleration * dt;
    p->position += (p->velocity + dv * 0.5f) * dt;
    p->velocity += dv;
    low = {std::min(low.x, p->position.x), std::min(low.y, p->position.y), std::min(low.z, p->position.z)};
    high = {std::max(high.x, p->position.x), std::max(high.y, p->position.y), std::max(high.z, p->position.z)};
    previous = p;
    p = next;
  }
  if (!m_first) return;
  const Vec3 margin(largest * 0.5f, largest * 0.5f, largest * 0.5f);
  low -= margin;
  high += margin;
  const Vec3 centre = (low + high) * 0.5f;
  m_localTransform.setIdentity();
  m_localTransform.setRow(3, centre, 1.0f);
  m_box.min = low - centre;
  m_box.max = high - centre;
  m_box.updateRadii();
}

void ParticleSystemGeometry::draw(IRenderView* view) {
  const int32_t frame = currentFrame();
  if (frame != s_drawnFrame) {
    s_drawnFrame = frame;
    s_drawnParticles = 0;
  }
  if (!view || !m_template) return;
  const ParticleSystemTemplate& t = *m_template;
  const Mat4& camera = view->getCameraMatrix();
  const Vec3 eye = camera.row(3), right = camera.row(0), up = camera.row(1), forward = camera.row(2);
  const float dt = m_lastStep;
  const float farPlane = view->getFar();
  for (ParticleState* p = m_first; p; p = p->next) {
    p->sprite.position = p->position;
    const Vec3 offset = p->position - eye;
    p->depth = dot(offset, forward);
    if (!(p->depth > 0.0f)) continue;
    const float a = ageOf(*p, m_systemTime);
    Vec4 colour = t.colorRGBAOverTime.valueAt(a);
    const float alpha = colour.w * p->alphaMultiplier;
    if (!(alpha > 8.0f)) continue;
    colour.x += p->colorOffset;
    colour.y += p->colorOffset;
    colour.z += p->colorOffset;
    if (t.hasStaticColor) {
      const Vec4 fixed = t.colorRGBAOverTime.valueAt(p->staticColorPosition * 100.0f);
      colour.x = fixed.x, colour.y = fixed.y, colour.z = fixed.z;
    }
    p->sprite.colour = channel(alpha) << 24 | channel(colour.x) << 16 | channel(colour.y) << 8 | channel(colour.z);
    if (gRenderer) gRenderer->setCurrentLodFactor(std::min(1.0f, 0.000004f * offset.lengthSquared()));
    if (p->turnsInMovingDirection) {
      const Vec3 movement = (p->sprite.position - eye) - (p->previousDrawPosition - eye);
      p->sprite.angle = std::atan2(dot(movement, up), dot(movement, right)) - c_pi / 2.0f;
      p->previousDrawPosition = p->sprite.position;
    } else {
      p->sprite.angle += c_degreesToRadians * t.rotationSpeedOverTime.valueAt(a) * (dt * p->rotationSpeed);
    }
    if (t.isAnimated()) {
      const int32_t frames = t.getNumAnimationFrames();
      if (t.hasFrameGrid() && frames > 0) {
        auto perRow = static_cast<uint32_t>(std::sqrt(static_cast<float>(frames)));
        if (perRow == 0 || frames % static_cast<int32_t>(perRow) != 0) ++perRow;
        p->frameGridReciprocal = 1.0f / static_cast<float>(perRow);
        p->sprite.cellsPerSide = perRow;
        p->sprite.cellSize = p->frameGridReciprocal;
      }
      if (frames > 0)
        p->sprite.phase += t.animationSpeedOverTime.valueAt(a) * (dt * p->animationSpeed) / static_cast<float>(frames);
    }
    p->sprite.sortKey = p->depth;
    if (gRenderer) gRenderer->addTranslucent(&p->sprite, farPlane, -1.0f);
    ++s_drawnParticles;
  }
  m_lastStep = 0.0f;
  if (gRenderer) gRenderer->setCurrentLodFactor(-1.0f);
}

}  // namespace orka::tes2::geom
