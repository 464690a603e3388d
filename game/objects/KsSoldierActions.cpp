// The soldier's actions besides moving and shooting: repair and mine
// disarming, healing, hand signs and speech, the radio voice and the
// parachute; and what the soldier asks of its active kit parts.
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/world/IArmor.h"
#include "engine/world/IObjectFilter.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayer.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldFunctions.h"
#include "game/objects/FireArms.h"
#include "game/objects/KitPart.h"
#include "game/objects/KsSoldier.h"
#include "game/objects/SoldierActionServices.h"
#include "game/templates/ActiveKitPartTemplate.h"
#include "game/templates/IAnimatedBundle.h"
#include "game/templates/KsSoldierTemplate.h"
#include "game/templates/Projectile.h"

namespace orka::ks {

using namespace tes2::world;
using tes2::Vec3;

tes2::Hook<ISoldierSpeechSound*> g_soldierSpeechSound{"g_soldierSpeechSound"};

namespace {

constexpr int c_handSignCount = 7;
// Indexes into the resolved template ids.
constexpr int c_expPackProjectile = 0;
constexpr int c_landmineProjectile = 5;
constexpr int32_t c_expPackItem = 4;
constexpr int32_t c_landmineItem = 5;

IArmor* armorOf(IObject* object) {
  return object ? static_cast<IArmor*>(object->getComponent(CIArmor, CIArmor)) : nullptr;
}

bool isWounded(IArmor* armor) { return armor && !armor->isDestroyed() && armor->getHitPoints() < armor->getMaxHitPoints(); }

int32_t templateIdOf(IObject* object) { return object->getTemplate() ? object->getTemplate()->getId() : -1; }

// The first control position going up from the object, the object included.
IPlayerControlObject* controlAbove(IObject* object) {
  for (; object; object = object->getParent())
    if (auto* control = static_cast<IPlayerControlObject*>(object->queryInterface(IID_IPlayerControlObject)))
      return control;
  return nullptr;
}

ActiveKitPartImpl* activePartOf(IObject* object) { return dynamic_cast<ActiveKitPartImpl*>(object); }

}  // namespace

// ---- Event log.

void KsSoldierImpl::writeStatusParam(const char* name) {
  IItem* item = activeItemObject();
  if (!item) return;
  auto* arms = dynamic_cast<FireArmsImpl*>(activeItemObjectAsObject());
  const int32_t status = arms && !arms->getMagazines().empty() ? arms->getMagazines().front() : 0;
  g_eventLog->addIntParam(name, status);
}

void KsSoldierImpl::endHealEvent() {
  if (!g_eventLog) return;
  g_eventLog->beginEvent("endMedPack", m_player);
  writeStatusParam("medpack_status");
  g_eventLog->endEvent();
}

void KsSoldierImpl::endRepairEvent() {
  if (!g_eventLog) return;
  g_eventLog->beginEvent("endRepair", m_player);
  writeStatusParam("repair_status");
  g_eventLog->endEvent();
}

// ---- Repair and disarm.

bool KsSoldierImpl::repair() {
  if (!m_player || !m_soldierTemplate || !g_objectManager) return false;
  const KsSoldierTemplate& t = *m_soldierTemplate;
  const bool disarm = (lowerStateFlags() & AsmIsCrouching) != 0;
  const Vec3 position = getPosition();
  ObjectFlagFilter roots(OFRoot);
  ObjectList found;
  g_objectManager->getObjectsInSphere(position, std::max(t.repairDistance, t.disarmMinesDistance), found, &roots);

  IObject* candidate = nullptr;
  float candidateDistance = 0.0f;
  for (IObject* object : found) {
    if (object == this || templateClassOf(object) == CLSID_KsSoldierTemplate) continue;
    const float distanceSquared = (object->getPosition() - position).lengthSquared();
    const float radius = object->getRadius();
    if (disarm) {
      const int32_t id = templateIdOf(object);
      const bool pack = id != -1 && id == t.resolved().templateIds[c_expPackProjectile];
      const bool mine = id != -1 && id == t.resolved().templateIds[c_landmineProjectile];
      if (!(pack || mine)) continue;
      const float reach = radius + t.disarmMinesDistance;
      if (distanceSquared > reach * reach) continue;
      disarmProjectile(object, pack ? c_expPackItem : c_landmineItem);
      return true;
    }
    IArmor* armor = armorOf(object);
    if (!armor) continue;
    IPlayerControlObject* control = controlAbove(object);
    const int32_t owner = control ? control->getTeam() : 0;
    if (owner != 0 && owner != team) continue;
    const float reach = radius + t.repairDistance;
    if (distanceSquared > reach * reach || !isWounded(armor)) continue;
    // A nearer object does not displace a candidate smaller than itself.
    if (candidate && (distanceSquared >= candidateDistance || candidate->getRadius() < radius)) continue;
    candidate = object;
    candidateDistance = distanceSquared;
  }
  if (!candidate) return false;

  IArmor* armor = armorOf(candidate);
  armor->addHitPoints(t.repairFactor);
  const float critical = armor->getCriticalDamage();
  const float span = armor->getMaxHitPoints() - critical;
  repairProgress = span != 0.0f ? (armor->getHitPoints() - critical) / span : 1.0f;
  if (g_eventLog && repairTime < 0.0f) {
    g_eventLog->beginEvent("beginRepair", m_player);
    writeStatusParam("repair_status");
    g_eventLog->writeStringParam("vechicle_type", candidate->getTemplate() ? candidate->getTemplate()->getName() : "");
    IPlayerControlObject* control = controlAbove(candidate);
    if (IPlayer* player = control ? control->getPlayer() : nullptr) g_eventLog->addIntParam("vehicle_player", player->getId());
    g_eventLog->endEvent();
  }
  repairTime = clock;
  return true;
}

void KsSoldierImpl::disarmProjectile(IObject* object, int32_t itemIndex) {
  IObject* item = getItem(itemIndex);
  auto* arms = item && templateClassOf(item) == CLSID_HandFireArmsTemplate ? dynamic_cast<FireArmsImpl*>(item)
                                                                           : nullptr;
  if (arms && arms->getProjectileTemplate() && arms->getProjectileTemplate()->getId() == templateIdOf(object))
    arms->addAmmo(1);
  if (auto* projectile = dynamic_cast<ProjectileImpl*>(object)) projectile->remove();
}

// ---- Healing.

bool KsSoldierImpl::useMedPack() {
  if (!m_player || !m_soldierTemplate || !g_objectManager) return false;
  const KsSoldierTemplate& t = *m_soldierTemplate;
  const Vec3 position = getPosition();
  ObjectFlagFilter roots(OFRoot);
  ObjectList found;
  g_objectManager->getObjectsInSphere(position, t.healDistance, found, &roots);
  const int32_t ownTemplate = templateIdOf(this);
  for (IObject* object : found) {
    if (object == this || templateIdOf(object) != ownTemplate) continue;
    if ((object->getPosition() - position).lengthSquared() > t.healDistance * t.healDistance) continue;
    KsSoldierImpl* other = soldierObjectOf(object);
    IArmor* armor = armorOf(object);
    if (!other || !isWounded(armor)) continue;
    other->handleDamage(-t.healFactor);
    medicalProgress = armor->getHitPoints() / armor->getMaxHitPoints();
    beginHealEvent(other->getPlayer());
    return true;
  }
  IArmor* armor = armorOf(this);
  if (!isWounded(armor)) return false;
  handleDamage(-t.selfHealFactor);
  medicalProgress = armor->getHitPoints() / armor->getMaxHitPoints();
  beginHealEvent(m_player);
  return true;
}

void KsSoldierImpl::beginHealEvent(IPlayer* healed) {
  if (g_eventLog && healTime < 0.0f) {
    g_eventLog->beginEvent("beginMedPack", m_player);
    writeStatusParam("medpack_status");
    if (healed)
      g_eventLog->addIntParam("healed_player", healed->getId());
    else
      g_eventLog->writeStringParam("healed_player", "(unknown)");
    g_eventLog->endEvent();
  }
  healTime = clock;
}

// ---- Hand signs, speech and voice.

bool KsSoldierImpl::setHandSignState(int32_t sign) {
  tes2::geom::AnimationStateMachine* machine = tes2::geom::getAnimationStateMachine();
  if (!machine) return false;
  const int32_t first = machine->findStateIndex("HandSign_Freeze");
  if (first < 0) {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "handsign not found";
    return false;
  }
  if (sign >= 0 && sign < c_handSignCount) setBodyState(c_handSignBody, first + sign);
  return true;
}

void KsSoldierImpl::showHandSign(int32_t sign, const std::string& symbols) {
  if (sign >= 0 && sign < c_handSignCount) setHandSignState(sign);
  speechQueue.insert(speechQueue.end(), symbols.begin(), symbols.end());
}

void KsSoldierImpl::speak(int32_t sign, const std::string& symbols, const std::string& soundName) {
  if (!setHandSignState(std::clamp(sign, 0, c_handSignCount - 1))) return;
  speechQueue.assign(symbols.begin(), symbols.end());
  speechTimer = 0.0f;
  if (!g_soldierSpeechSound || !g_soldierSpeechSound->createTone(soundName))
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "couldn't create tone in speak for:" << soundName;
  ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "QX: KsSoldier Speak??";
}

void KsSoldierImpl::setVoice(int32_t newVoice) {
  ISoundObject* sound = getSoundObject();
  if (!sound) return;
  voice = newVoice;
  if (g_soldierSpeechSound) g_soldierSpeechSound->setVoice(sound, newVoice);
}

// ---- Parachute.

void KsSoldierImpl::setParachuteOpen(bool open) {
  if (open == isParachuteOpen()) return;
  if (open)
    stateBits |= SSParachuteOpen;
  else
    stateBits &= static_cast<uint16_t>(~SSParachuteOpen);
  IPhysicsNode* node = physicsNode();
  if (!m_parachute || !node || !m_soldierTemplate) return;
  if (open) {
    node->setDrag(m_soldierTemplate->parachuteDrag);
    m_parachute->setFlags(0, OFDisabled);
    if (auto* animation = static_cast<IAnimatedBundle*>(m_parachute->queryInterface(IID_IAnimatedBundle)))
      animation->setAnimationStateByName("OpenParachute");
    setStatesByName("Lb_ParachuteOpen", "Ub_ParachuteOpen");
    return;
  }
  node->setDrag(m_soldierTemplate->drag);
  m_parachute->setFlags(OFDisabled, 0);
  if (dead) {
    setStatesByName("Lb_ParachuteDeadHitGround", nullptr);
    setAnimationState(c_upperBody, "Ub_ParachuteDeadHitGround", true);
  } else {
    setStatesByName("Lb_ParachuteHitGround", "Ub_ParachuteHitGround");
  }
}

void KsSoldierImpl::closeParachute() { setParachuteOpen(false); }

// ---- Active kit parts.

void KsSoldierImpl::kitPartsInput(const tes2::io::PlayerInputState& state, uint32_t flags, IPlayer* player) {
  for (IObject* object : activeKitParts)
    if (ActiveKitPartImpl* part = activePartOf(object)) part->handleInput(state, flags, player);
}

void KsSoldierImpl::updateKitPartsRemote(float) {
  for (IObject* object : activeKitParts)
    if (ActiveKitPartImpl* part = activePartOf(object)) part->update();
}

void KsSoldierImpl::applyKitPartThrust() {
  IPhysicsNode* node = physicsNode();
  if (!node) return;
  const tes2::Mat4& body = getTransform();
  for (IObject* object : activeKitParts) {
    ActiveKitPartImpl* part = activePartOf(object);
    if (!part) continue;
    const Vec3 thrust = part->getAcceleration();
    if (thrust.lengthSquared() <= 1.0f) continue;
    node->addForceAtOffset({}, body.row(0) * thrust.x + body.row(1) * thrust.y + body.row(2) * thrust.z);
  }
}

int32_t KsSoldierImpl::kitPartStates(uint32_t flags, std::string& lower, std::string& upper) {
  for (IObject* object : activeKitParts) {
    ActiveKitPartImpl* part = activePartOf(object);
    if (!part || !part->activeTemplate()) continue;
    if (int32_t answer = part->activeTemplate()->getStatePair(lower, upper, flags, stateBits)) return answer;
  }
  return 0;
}

std::string KsSoldierImpl::kitPartUpperState(uint32_t flags) {
  for (IObject* object : activeKitParts) {
    ActiveKitPartImpl* part = activePartOf(object);
    std::string name;
    if (part && part->activeTemplate() && part->activeTemplate()->getFallbackUpperState(name, flags, stateBits) &&
        stateIndex(name) >= 0)
      return name;
  }
  return {};
}

bool KsSoldierImpl::kitPartAllowsAirMovement() {
  for (IObject* object : activeKitParts) {
    ActiveKitPartImpl* part = activePartOf(object);
    if (part && part->activeTemplate() && part->activeTemplate()->overrideAirMovementInhibitations) return true;
  }
  return false;
}

}  // namespace orka::ks
