#include "game/objects/HandFireArms.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/HiResTimer.h"
#include "engine/io/InputState.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldFunctions.h"
#include "game/objects/FireArmsServices.h"
#include "game/objects/IItemHolder.h"
#include "game/templates/GameObjectPools.h"
#include "game/templates/HandFireArmsTemplate.h"

namespace orka::ks {

using namespace tes2::world;
namespace io = tes2::io;

tes2::Hook<IPlayerSignal*> g_playerSignal{"g_playerSignal"};

namespace {

// Inputs at or below this are taken as resting sticks.
constexpr float c_inputDeadZone = 0.01f;
// The charge weapon's per-step recharge runs at the fixed step rate.
constexpr double c_stepsPerSecond = 30.0;
constexpr float c_activationDelay = 0.1f;

IItemHolder* holderOf(IObject* holder) { return tes2::queryAs<IItemHolder>(holder, IID_IItemHolder); }

float inputValue(const io::PlayerInputState* input, int index) {
  return input && input->hasInput(index) ? input->values[index] : 0.0f;
}
bool moving(float value) { return std::fabs(value) > c_inputDeadZone; }

// One deviation accumulator: growth (already scaled by m) is scaled once
// more, the limit is m x maximum and decay is k x decay per call.
float accumulate(float value, float growth, float maximum, float decay, float m, float k) {
  const float limit = m * maximum;
  if (growth == 0.0f) return std::max(0.0f, value - k * decay);
  if (value < limit) return std::max(0.0f, std::min(limit, value + m * growth - k * decay));
  return std::max(limit, value - k * decay);
}

}  // namespace

double systemSeconds() {
  if (tes2::getCounterFrequency() <= 0) tes2::queryCounterFrequency();
  const int64_t frequency = tes2::getCounterFrequency();
  return frequency > 0 ? static_cast<double>(tes2::readPerformanceCounter()) / static_cast<double>(frequency) : 0.0;
}

BlockPool& handFireArmsPool() {
  static BlockPool pool(sizeof(HandFireArms), 512);
  return pool;
}

void* HandFireArmsImpl::operator new(std::size_t size) noexcept {
  return allocateGameObject(handFireArmsPool(), size);
}

void HandFireArmsImpl::operator delete(void* block) noexcept { handFireArmsPool().free(block); }

HandFireArmsImpl::HandFireArmsImpl(IObjectTemplate* objectTemplate)
    : FireArmsImpl(objectTemplate), m_timePutAway(systemSeconds()) {
  if (objectTemplate)
    m_handTemplate =
        static_cast<HandFireArmsTemplate*>(objectTemplate->queryTemplateInterface(CLSID_HandFireArmsTemplate));
  if (m_handTemplate) m_itemType = m_handTemplate->getItemType();
  m_waitingForActivation = true;
}

tes2::IBase* HandFireArmsImpl::queryInterface(tes2::InterfaceId iid) {
  if (iid == IID_IItem) return &m_part;
  return FireArmsImpl::queryInterface(iid);
}

HandFireArmsTemplate* HandFireArmsImpl::handTemplate() const { return m_handTemplate; }

IObject* HandFireArmsImpl::carryingSoldier() {
  IObject* root = getRootParent(this);
  return root && templateClassOf(root) == CLSID_KsSoldierTemplate ? root : nullptr;
}

int32_t HandFireArmsImpl::getItemIndex() { return m_handTemplate ? m_handTemplate->getItemIndex() : -1; }

float HandFireArmsImpl::getDeviationModifier() {
  IObject* soldier = carryingSoldier();
  if (!soldier || !m_handTemplate) return 1.0f;
  const int32_t stance = g_soldierMotion ? g_soldierMotion->getStance(soldier) : 0;
  if (stance < 0 || stance >= static_cast<int32_t>(m_handTemplate->stanceModifiers.size())) return 1.0f;
  return m_handTemplate->stanceModifiers[static_cast<size_t>(stance)];
}

void HandFireArmsImpl::updateDeviation(bool misc) {
  IObject* soldier = carryingSoldier();
  FireArmsTemplate* t = fireArmsTemplate();
  HandFireArmsTemplate* h = m_handTemplate;
  if (!soldier || !t || !h) {
    FireArmsImpl::updateDeviation(false);
    return;
  }
  const io::PlayerInputState* input = g_soldierMotion ? g_soldierMotion->getInputState(soldier) : nullptr;
  const float throttle = inputValue(input, io::c_PIThrottle);
  const float strafe = inputValue(input, io::c_PIYaw);
  const float lookX = inputValue(input, io::c_PIMouseLookX);
  const float lookY = inputValue(input, io::c_PIMouseLookY);

  const float m = getDeviationModifier();
  // A zero modifier would make the decay infinite and the sums NaN.
  const float k = m > 0.0f ? 1.0f / m : 0.0f;

  // The template keeps each maximum last: {adds..., decay, maximum}.
  const auto& speed = h->speedDeviation;
  const auto& turn = h->turnDeviation;
  const auto& jump = h->miscDeviation;
  float speedAdd = 0.0f;
  if (moving(throttle)) speedAdd += m * speed[0];
  if (moving(strafe)) speedAdd += m * speed[1];
  float turnAdd = 0.0f;
  if (moving(lookY)) turnAdd += std::fabs(lookY) * turn[0] * m;
  if (moving(lookX)) turnAdd += std::fabs(lookX) * turn[1] * m;
  const float miscAdd = misc ? m * jump[0] : 0.0f;

  m_speedDeviation = accumulate(m_speedDeviation, speedAdd, speed[3], speed[2], m, k);
  m_turnDeviation = accumulate(m_turnDeviation, turnAdd, turn[3], turn[2], m, k);
  m_miscDeviation = accumulate(m_miscDeviation, miscAdd, jump[2], jump[1], m, k);
  m_fireDeviation = std::max(0.0f, m_fireDeviation - k * t->deviationDecay);
  m_deviation = t->minDeviation + m_speedDeviation + m_fireDeviation + m_turnDeviation + m_extraDeviation +
                m_miscDeviation;
  m_extraDeviation = 0.0f;
}

void HandFireArmsImpl::onAmmoChanged() {
  const int32_t total = getTotalAmmo();
  if (total <= m_totalAmmo) return;
  IPlayer* owner = g_playerManager && m_ownerId != -1 ? g_playerManager->getPlayerById(m_ownerId) : nullptr;
  if (owner && isServer() && g_playerSignal) g_playerSignal->signalPlayer(0, owner);
  m_totalAmmo = total;
}

void HandFireArmsImpl::pickUp(IPlayer* player, IObject* holder) {
  if (player) m_ownerId = player->getId();
  // -1: the weapon's own item index chooses the slot.
  if (IItemHolder* items = holderOf(holder)) items->addItem(this, -1);
}

void HandFireArmsImpl::drop(IPlayer*, IObject* holder) {
  reloadTimer() = 0.0f;
  // The rounds of a shot already under way are taken.
  if (cycleTimer() > 0.0f) completeRound();
  m_ownerId = -1;
  if (IItemHolder* items = holderOf(holder)) items->removeItemObject(this);
}

bool HandFireArmsImpl::activate() {
  FireArmsTemplate* t = fireArmsTemplate();
  if (m_active || !t) return false;
  if (m_handTemplate && m_handTemplate->cantSelectWhenNoAmmo && getTotalAmmo() == 0) return false;
  if (t->altFireOnce) setAltFireLock(true);
  if (t->fireOnce) {
    m_fireOnceLocked = true;
    m_fireOnceTime = m_clock;
  }
  if (t->velocityDependentOnHeat) m_heat = 0.0f;
  m_active = true;
  m_triggerHeld = false;
  m_delayedShotPending = false;
  if (m_hideTimer > 0.0f) {
    m_hideTimer = 0.0f;
    if (IObject* child = getFirstChild()) child->setFlags(0, OFDisabled);
  }
  m_fireDelayTimer = t->fireDelay;
  m_fireSoundEnded = true;
  setFlags(0, OFDisabled | OFHasUpdate);
  m_keepAliveTimer = 0.0f;
  if (int32_t* current = getCurrentMagazine(); t->magType == 1 && current && *current != -1) {
    const double away = std::max(0.0, systemSeconds() - m_timePutAway);
    const double gain = std::floor(std::max(0.0, c_stepsPerSecond * t->reloadTime * away));
    // Compared as doubles: a long absence must not overflow the count.
    *current = gain >= static_cast<double>(t->magSize) - *current ? t->magSize : *current + static_cast<int32_t>(gain);
  }
  m_waitingForActivation = true;
  if (g_objectManager) g_objectManager->postMessage(static_cast<IObject*>(this), c_eventActivated, c_activationDelay);
  return true;
}

void HandFireArmsImpl::deactivate() {
  FireArmsTemplate* t = fireArmsTemplate();
  if (!m_active) return;
  if (t && t->velocityDependentOnHeat) m_heat = 0.0f;
  m_active = false;
  setFlags(OFDisabled, OFHasUpdate);
  m_waitingForActivation = true;
  m_keepAliveTimer = 0.0f;
  // A running reload or fire cycle is abandoned.
  reloadTimer() = 0.0f;
  cycleTimer() = 0.0f;
  setZoom(false);
  if (getSoundObject() && g_weaponSound) g_weaponSound->resetPlayers(getSoundObject());
  m_timePutAway = systemSeconds();
}

tes2::world::IObject* HandFireArmsTemplate::createObject() { return new HandFireArms(this); }

}  // namespace orka::ks
