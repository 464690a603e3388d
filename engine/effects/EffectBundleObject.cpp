#include "engine/effects/EffectBundleObject.h"

#include <algorithm>

#include "engine/core/Distributions.h"
#include "engine/core/Random.h"
#include "engine/effects/EffectBundle.h"
#include "engine/effects/Emitter.h"
#include "engine/effects/EmitterObject.h"
#include "engine/geom/ITerrain.h"
#include "engine/io/InputState.h"
#include "engine/world/BlockPool.h"
#include "engine/world/ISoundObject.h"
#include "engine/world/ObjectTemplate.h"

namespace orka::tes2::effects {

using namespace world;

namespace {

constexpr uint32_t c_skipUpdatePhase = 0x4;

Emitter* emitterTemplateOf(IObject* object) {
  IObjectTemplate* t = object ? object->getTemplate() : nullptr;
  return t ? static_cast<Emitter*>(t->queryTemplateInterface(CLSID_EmitterTemplate)) : nullptr;
}

IEffectBundleObject* effectBundleOf(IObject* object) {
  IObjectTemplate* t = object ? object->getTemplate() : nullptr;
  if (!t || t->getClassId() != CLSID_EffectBundleTemplate) return nullptr;
  return dynamic_cast<EffectBundleObjectImpl*>(object);
}

// Inputs in the order they are tested, with their mask bits.
constexpr struct {
  int input;
  uint32_t bit;
} c_inputBits[] = {{io::c_PIFire, 1}, {io::c_PIAction, 2}, {io::c_PIUse, 4}};

}  // namespace

void installEffectBundleHooks() { g_effectBundleOf = &effectBundleOf; }

BlockPool& effectBundlePool() {
  static BlockPool pool(sizeof(EffectBundleObject), 4096);
  return pool;
}

void* EffectBundleObjectImpl::operator new(std::size_t size) noexcept { return effectBundlePool().allocate(size); }

void EffectBundleObjectImpl::operator delete(void* block) noexcept { effectBundlePool().free(block); }

EffectBundleObjectImpl::EffectBundleObjectImpl(IObjectTemplate* objectTemplate) : BundleImpl(objectTemplate) {
  EffectBundle* t = effectBundle();
  m_remainingLife = t ? t->timeToLive.draw(sharedRandom()) : 0.0f;
  m_lifeLimited = m_remainingLife > 0.0f;
  if (!followsActivity()) {
    setFlags(OFHasUpdate, 0);
    return;
  }
  // Nested bundles may have started emitters while the children were made,
  // before this object could count them.
  m_activeChildren = countRunningEmitters();
  if (m_activeChildren == 0) setFlags(OFDisabled, 0);
}

EffectBundle* EffectBundleObjectImpl::effectBundle() const {
  return m_template ? static_cast<EffectBundle*>(m_template->queryTemplateInterface(CLSID_EffectBundleTemplate))
                    : nullptr;
}

bool EffectBundleObjectImpl::followsActivity() const {
  EffectBundle* t = effectBundle();
  return !(m_lifeLimited || (t && t->hasDepthControl()));
}

EffectBundleObjectImpl* EffectBundleObjectImpl::bundleParent() {
  return static_cast<EffectBundleObjectImpl*>(effectBundleOf(getParent()));
}

int32_t EffectBundleObjectImpl::countRunningEmitters() {
  int32_t count = 0;
  for (IObject* child = getFirstChild(); child; child = child->getNextSibling()) {
    if (auto* emitter = dynamic_cast<EmitterObjectImpl*>(child); emitter && emitter->age() != 0.0f) ++count;
    if (auto* nested = static_cast<EffectBundleObjectImpl*>(effectBundleOf(child)); nested && nested->followsActivity())
      count += nested->m_activeChildren;
  }
  return count;
}

void EffectBundleObjectImpl::start() {
  BundleImpl::start();
  if (m_remainingLife < 0.0f && !getParent()) {
    m_remainingLife = 0.5f;
    m_lifeLimited = true;
    setFlags(OFHasUpdate, OFDisabled);
  }
  // Only the chain of first children is looked at, not their siblings.
  float largestLod = -1.0f;
  for (IObject* object = getFirstChild(); object; object = object->getFirstChild()) {
    Emitter* emitter = emitterTemplateOf(object);
    if (!emitter) continue;
    if (emitter->startAtCreation) handleEvent(c_startEvent, 0);
    largestLod = std::max(largestLod, emitter->lodDistance);
  }
  if (EffectBundle* t = effectBundle(); t && largestLod >= 0.0f) t->cullDistance = largestLod;
}

void EffectBundleObjectImpl::update(float tickTime, uint32_t updateFlags) {
  if (updateFlags & c_skipUpdatePhase) return;
  // A life that ran down to exactly 0 still ends in the next update.
  if (m_lifeLimited) {
    m_remainingLife -= tickTime;
    if (m_remainingLife < 0.0f) stop();
  }
  EffectBundle* t = effectBundle();
  if (!t || !t->hasDepthControl()) return;
  const float water = geom::gTerrain ? geom::gTerrain->getWaterLevel(0.0f, 0.0f) : 0.0f;
  const float depth = water - getPosition().y;
  const bool inside =
      depth >= 0.0f && depth >= t->minDistanceUnderWaterSurface && depth <= t->maxDistanceUnderWaterSurface;
  if (inside && !m_underWaterActive) {
    m_underWaterActive = true;
    sendToChildren(c_startEvent, 0);
    playSounds();
  } else if (!inside && m_underWaterActive) {
    m_underWaterActive = false;
    sendToChildren(c_stopEvent, 0);
  }
}

void EffectBundleObjectImpl::handleInput(const io::InputState* input, float, float) {
  EffectBundle* t = effectBundle();
  if (particlesDisabled() || !input || !t) return;
  // The player's input step hands each object its player input record.
  const auto& state = *reinterpret_cast<const io::PlayerInputState*>(input);
  for (IObject* child = getFirstChild(); child;) {
    IObject* next = child->getNextSibling();
    if (const EffectBundleMasks* m = t->masks(child->getTemplateChildIndex())) {
      for (const auto& entry : c_inputBits) {
        if (!state.isPressed(entry.input)) continue;
        if (m->startOnEffects & entry.bit) {
          child->handleEvent(c_startEvent, 0);
          break;
        }
        if (m->stopOnEffects & entry.bit) {
          child->handleEvent(c_stopEvent, 0);
          break;
        }
      }
    }
    child = next;
  }
}

void EffectBundleObjectImpl::handleEvent(int32_t event, intptr_t value) {
  EffectBundle* t = effectBundle();
  if (particlesDisabled()) {
    for (IObject* child = getFirstChild(); child;) {
      IObject* next = child->getNextSibling();
      if (Emitter* emitter = emitterTemplateOf(child); emitter && emitter->isSpawnEffect) child->handleEvent(event, value);
      child = next;
    }
    if (event == c_startEvent) endWhenPlayedOut();
    return;
  }
  if (t && t->hasDepthControl()) return;
  if (event == c_startEvent) playSounds();
  if (t && event >= 2 && event <= 5) {
    const uint32_t bit = 8u << (event - 2);
    for (IObject* child = getFirstChild(); child;) {
      IObject* next = child->getNextSibling();
      if (const EffectBundleMasks* m = t->masks(child->getTemplateChildIndex())) {
        if (m->startOnEffects & bit)
          child->handleEvent(c_startEvent, value);
        else if (m->stopOnEffects & bit)
          child->handleEvent(c_stopEvent, value);
      }
      child = next;
    }
  }
  BundleImpl::handleEvent(event, value);
  if (event == c_startEvent) endWhenPlayedOut();
}

void EffectBundleObjectImpl::addActiveChild(IObject*) {
  for (EffectBundleObjectImpl* bundle = this; bundle && bundle->followsActivity(); bundle = bundle->bundleParent()) {
    if (bundle->m_activeChildren == 0) bundle->setFlags(0, OFDisabled);
    ++bundle->m_activeChildren;
  }
}

void EffectBundleObjectImpl::removeActiveChild(IObject*) {
  for (EffectBundleObjectImpl* bundle = this; bundle && bundle->followsActivity(); bundle = bundle->bundleParent()) {
    if (--bundle->m_activeChildren <= 0) {
      bundle->m_activeChildren = 0;
      bundle->setFlags(OFDisabled, 0);
      bundle->endWhenPlayedOut();
    }
  }
}

void EffectBundleObjectImpl::endWhenPlayedOut() {
  if (getParent() || !followsActivity() || m_activeChildren > 0 || isStopped()) return;
  m_remainingLife = c_playedOutLife;
  m_lifeLimited = true;
  setFlags(OFHasUpdate, OFDisabled);
}

void EffectBundleObjectImpl::setSoundValues(float soundValue1, float soundValue0) {
  m_soundValue1 = soundValue1;
  m_soundValue0 = soundValue0;
}

void EffectBundleObjectImpl::playSounds() {
  ISoundObject* sound = getSoundObject();
  if (!sound) return;
  sound->start();
  sound->setParameter(0, m_soundValue0);
  sound->setParameter(1, m_soundValue1);
}

void EffectBundleObjectImpl::sendToChildren(int32_t event, intptr_t value) {
  for (IObject* child = getFirstChild(); child;) {
    IObject* next = child->getNextSibling();
    child->handleEvent(event, value);
    child = next;
  }
}

}  // namespace orka::tes2::effects
