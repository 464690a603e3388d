#include "game/objects/KitPart.h"

#include "engine/core/Debug.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObjectFilter.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldFunctions.h"
#include "game/templates/ActiveKitPartTemplate.h"
#include "game/templates/GameObjectPools.h"

namespace orka::ks {

using namespace tes2::world;
using tes2::Vec3;

tes2::Hook<IKitPartSound*> g_kitPartSound{"g_kitPartSound"};

namespace {

constexpr float c_heatLimit = 1.0f;
// Not 1/30: the burst clock runs a little slow, as scripts are tuned for.
constexpr float c_burstStep = 0.0333f;
constexpr float c_ceilingTest = 5.0f;

// Roots that collide, the wearer's own excepted.
class CeilingFilter final : public IObjectFilter {
 public:
  explicit CeilingFilter(IObject* ownRoot) : m_ownRoot(ownRoot) {}
  bool accept(IObject* object) override {
    return (object->getFlags() & (OFRoot | OFCollision)) == (OFRoot | OFCollision) && object != m_ownRoot;
  }
  uint32_t getFlags() override { return OFRoot | OFCollision; }
  bool acceptSecondary(IObject* object) override { return object != m_ownRoot; }

 private:
  IObject* m_ownRoot;
};

}  // namespace

BlockPool& kitPartPool() {
  static BlockPool pool(sizeof(ActiveKitPart) > sizeof(KitPart) ? sizeof(ActiveKitPart) : sizeof(KitPart), 512);
  return pool;
}

void* KitPartImpl::operator new(std::size_t size) noexcept {
  return allocateGameObject(kitPartPool(), size);
}

void KitPartImpl::operator delete(void* block) noexcept { kitPartPool().free(block); }

KitPartTemplate* KitPartImpl::kitPartTemplate() const { return static_cast<KitPartTemplate*>(m_template); }

bool KitPartImpl::isActive() const { return kitPartTemplate() && kitPartTemplate()->isActive(); }

void KitPartImpl::setTeam(int32_t team) {
  m_team = team;
  if (!kitPartTemplate()) return;
  if (const std::string* geometry = kitPartTemplate()->geometryForTeam(team)) attachGeometry(this, *geometry);
}

// ---- Active kit parts.

ActiveKitPartImpl::ActiveKitPartImpl(IObjectTemplate* objectTemplate) : KitPartImpl(objectTemplate) {
  const ActiveKitPartTemplate* t = activeTemplate();
  m_mode = t && t->activationInput != ActiveKitPartTemplate::c_noInput ? SwitchedOff : Blocked;
}

ActiveKitPartTemplate* ActiveKitPartImpl::activeTemplate() const {
  return static_cast<ActiveKitPartTemplate*>(m_template);
}

void ActiveKitPartImpl::start() {
  KitPartImpl::start();
  const ActiveKitPartTemplate* t = activeTemplate();
  if (t && !t->defaultEffectTemplate.empty() && g_objectTemplateManager) {
    IObjectTemplate* effect = g_objectTemplateManager->findTemplate(t->defaultEffectTemplate);
    for (IObject* child = getFirstChild(); effect && child; child = child->getNextSibling()) {
      if (child->getTemplate() == effect) {
        m_effectChild = child;
        break;
      }
    }
  }
  stopSound();
}

bool ActiveKitPartImpl::isPressed(const tes2::io::PlayerInputState& input, int32_t id) const {
  return id >= 0 && id < ActiveKitPartTemplate::c_noInput && input.isPressed(id);
}

IObject* ActiveKitPartImpl::wearer() {
  for (IObject* object = getParent(); object; object = object->getParent())
    if (object->queryInterface(IID_IPlayerControlObject)) return object;
  return nullptr;
}

bool ActiveKitPartImpl::testClearAbove(IObject* carrier) {
  if (!carrier || !g_objectManager) return true;
  CeilingFilter filter(getRootParent(carrier));
  IObject* hit = nullptr;
  Vec3 point, normal;
  return !g_objectManager->findObjectOnLine(hit, point, normal, nullptr, carrier->getPosition(),
                                            Vec3{0.0f, c_ceilingTest, 0.0f}, &filter);
}

void ActiveKitPartImpl::signalChildren(bool thrusting, intptr_t player) {
  for (IObject* child = getFirstChild(); child; child = child->getNextSibling())
    child->handleEvent((child == m_effectChild) == thrusting ? 1 : 0, player);
}

void ActiveKitPartImpl::keepEffect(intptr_t player) {
  const ActiveKitPartTemplate* t = activeTemplate();
  if (t->activeEffectPersistence < static_cast<float>(m_persistence)) return;
  ++m_persistence;
  for (IObject* child = getFirstChild(); child; child = child->getNextSibling())
    if (child == m_effectChild) child->handleEvent(1, player);
}

void ActiveKitPartImpl::playTrigger(int32_t trigger, bool stopFirst) {
  if (stopFirst) stopSound();
  if (g_kitPartSound) g_kitPartSound->trigger(getSoundObject(), 0, trigger);
  m_soundState = trigger;
}

void ActiveKitPartImpl::stopSound() {
  if (g_kitPartSound) g_kitPartSound->stop(getSoundObject(), 0);
}

void ActiveKitPartImpl::coolDown() {
  m_heat -= activeTemplate()->coolingFactor;
  if (m_heat < 0.0f) m_heat = 0.0f;
}

void ActiveKitPartImpl::handleInput(const tes2::io::PlayerInputState& input, uint32_t lowerBodyFlags,
                                    IPlayer* player) {
  const ActiveKitPartTemplate* t = activeTemplate();
  if (!t) return;
  const auto data = reinterpret_cast<intptr_t>(player);
  if (m_mode == SwitchedOff) {
    if (isPressed(input, t->activationInput)) m_mode = Blocked;
  } else {
    const bool refused = (lowerBodyFlags & t->negativeMask) || (lowerBodyFlags & t->positiveMask) != t->positiveMask ||
                         m_heat >= c_heatLimit;
    bool thrust = false;
    if (refused) {
      m_mode = Blocked;
      if (m_soundState != Blocked) {
        if (m_heat >= c_heatLimit)
          playTrigger(2, true);
        else
          playTrigger(3, false);
      }
    } else if (isPressed(input, t->triggerInput) && m_burstTimer <= 0.0f) {
      m_clearAbove = testClearAbove(wearer());
      thrust = m_clearAbove;
    }
    if (thrust) {
      m_thrusting = true;
      m_mode = Thrusting;
      m_heat += t->activeHeatIncrement;
      m_burstTimer = t->burstPeriod;
      signalChildren(true, data);
      playTrigger(0, true);
      m_persistence = 0;
    } else if (!refused) {
      m_mode = Coasting;
      m_heat += t->passiveHeatIncrement;
      keepEffect(data);
      if (static_cast<float>(m_persistence) > t->activeEffectPersistence) {
        m_thrusting = false;
        signalChildren(false, data);
        if (m_mode != m_soundState) playTrigger(1, false);
      }
    }
    if (isPressed(input, t->activationInput)) {
      m_mode = SwitchedOff;
      if (m_soundState != SwitchedOff) playTrigger(4, true);
    }
  }
  m_heat -= t->coolingFactor;
  m_burstTimer -= c_burstStep;
  if (m_heat < 0.0f) m_heat = 0.0f;
}

void ActiveKitPartImpl::update() {
  const ActiveKitPartTemplate* t = activeTemplate();
  IObject* carrier = wearer();
  auto* control = carrier ? static_cast<IPlayerControlObject*>(carrier->queryInterface(IID_IPlayerControlObject))
                          : nullptr;
  IPlayer* player = control ? control->getPlayer() : nullptr;
  if (!t || !player) return;
  const auto data = reinterpret_cast<intptr_t>(player);
  if (m_mode == Thrusting) {
    if (m_holdStep)
      m_holdStep = false;
    else
      m_mode = Coasting;
  }
  if (m_mode == Thrusting) {
    m_heat += t->activeHeatIncrement;
    signalChildren(true, data);
    playTrigger(0, true);
    m_persistence = -1;
  } else if (m_mode == Coasting) {
    m_heat += t->passiveHeatIncrement;
    keepEffect(data);
    if (static_cast<float>(m_persistence) > t->activeEffectPersistence) {
      m_thrusting = false;
      signalChildren(false, data);
      if (m_soundState != Coasting) playTrigger(1, false);
    }
  } else if (m_mode != m_soundState) {
    playTrigger(m_heat >= c_heatLimit ? 2 : 3, true);
  }
  coolDown();
}

void ActiveKitPartImpl::setMode(int32_t mode) {
  m_mode = mode;
  if (mode == Thrusting) m_holdStep = true;
}

Vec3 ActiveKitPartImpl::getAcceleration() const {
  const ActiveKitPartTemplate* t = activeTemplate();
  if (!t) return {};
  if (m_mode == Thrusting) return t->activeAcceleration;
  if (m_mode == Coasting && m_clearAbove) return t->passiveAcceleration;
  return {};
}

bool ActiveKitPartImpl::hasHeat() const {
  const ActiveKitPartTemplate* t = activeTemplate();
  return t && t->activeHeatIncrement + t->passiveHeatIncrement > 0.0f;
}

tes2::world::IObject* ActiveKitPartTemplate::createObject() { return new ActiveKitPart(this); }
tes2::world::IObject* KitPartTemplate::createObject() { return new KitPart(this); }

}  // namespace orka::ks
