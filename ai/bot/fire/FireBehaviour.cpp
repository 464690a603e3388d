// The fire part's rating of the bot's enemies and the unarmed part's.
#include "ai/bot/fire/FireBehaviour.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/fire/FireKinds.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/core/CurveTables.h"
#include "ai/bot/fire/FireRules.h"

namespace orka::ks::ai {

namespace {

using tes2::Vec3;
using namespace firerules;

constexpr float c_cleaningInterval = 60.0f;
constexpr float c_noEngagement = -10000.0f;

// The preference curve: close to 2 for u near 1, close to 1 elsewhere.
float preferenceFunction(float u) { return 1.012f * std::pow(2.0f * u - 0.95f, 21.0f) + 1.0f; }

}  // namespace

float OrderedTargets::factor(AIObjectHandle handle) {
  if (!m_order.active || m_counted >= m_order.targets.size()) return 1.0f;
  if (std::find(m_order.targets.begin(), m_order.targets.end(), handle) == m_order.targets.end()) return 1.0f;
  ++m_counted;
  return m_order.weight;
}

// --- What the fire parts share ---

FirePartBase::FirePartBase(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator,
                           KindList kindList, const UtilityCurve* curve, const float* modifiers)
    : BehaviourPart(id, parameter, std::move(generator), std::move(kindList), curve, modifiers),
      m_preferredWeapons(behaviourBotCount(), -1) {
  makeTargetSlots();
  if (FireGeneratorBase* fire = getFireGenerator()) fire->setOwnerPart(this);
}

void FirePartBase::cleanEngagements(float now) {
  if (now - m_lastCleaning <= c_cleaningInterval) return;
  for (auto it = m_engagement.begin(); it != m_engagement.end();)
    it = scene().resolves(it->first) ? std::next(it) : m_engagement.erase(it);
  m_lastCleaning = now;
}

void FirePartBase::noteEngagement(AIObjectHandle handle) {
  auto& engagement = m_engagement[handle];
  if (!engagement) engagement.reset(checkAllocation(new (std::nothrow) float(c_noEngagement)));
}

int32_t FirePartBase::getPreferredWeapon(const Bot& bot) const {
  const int32_t* preferred = m_preferredWeapons.at(bot.getIndex());
  return preferred ? *preferred : -1;
}

FireGeneratorBase* FirePartBase::getFireGenerator() const {
  return dynamic_cast<FireGeneratorBase*>(getGenerator());
}

int32_t FirePartBase::engageTarget(Bot& bot, int32_t weaponIndex, bool flagA, bool flagB) {
  const AIObjectHandle target = getTargetSlot(bot);
  scene().setTargetObject(bot, target);
  FireGeneratorBase* generator = getFireGenerator();
  return generator ? generator->setTarget(bot, target, weaponIndex, flagA, flagB) : -1;
}

float FirePartBase::drop(Bot& bot) {
  setReselect(bot, true);
  scene().setTargetObject(bot, c_noAIObjectHandle);
  if (BehaviourGenerator* generator = getGenerator()) generator->clearReady(bot.getIndex());
  setUtility(bot, 0.0f);
  return 0.0f;
}

float FirePartBase::updateUtility(Bot& bot, bool active, float weight) {
  BehaviourGenerator* generator = getGenerator();
  if (!generator) return 0.0f;
  if (active) return evaluate(bot, weight);
  if (!generator->isReady(bot.getIndex())) {
    setReselect(bot, false);
    setUtility(bot, 0.0f);
    return 0.0f;
  }
  if (!scene().resolves(getTargetSlot(bot))) return drop(bot);
  setReselect(bot, false);
  const float utility = getUtility(bot);
  scene().addUtility(bot, utility);
  return utility;
}

// --- BBFire ---

BBFire::BBFire(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
               const UtilityCurve* curve, const float* modifiers)
    : BBFire(id, parameter, std::move(generator), std::move(kindList), curve, modifiers, true) {}

BBFire::BBFire(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
               const UtilityCurve* curve, const float* modifiers, bool preferences)
    : FirePartBase(id, parameter, std::move(generator), std::move(kindList), curve, modifiers) {
  if (preferences) m_preferenceTable.init(preferenceFunction, 0.0f, 1.0f, 0.03f);
}

float BBFire::weaponScore(int32_t strength, int32_t ammunition, float sent, float hit) {
  const float ammo = ammunition == -1 ? 65536.0f : float(ammunition);
  if (ammo <= 0.0f) return 0.0f;
  return float(strength) / (((sent - hit) * 20.0f + 10.0f) / ammo + 1.0f);
}

float BBFire::preference(float u) const {
  // u = 1 lies past the last whole step: it reads the last sample.
  return m_preferenceTable.evaluate(std::min(u, m_preferenceTable.getMax()), true);
}

float BBFire::evaluate(Bot& bot, float weight) {
  IFireScene& world = scene();
  cleanEngagements(world.now());
  FireOwnView own;
  if (!world.describeOwn(bot, own)) return drop(bot);
  if (!own.naval && !own.air && own.waterDepth > 0.75f) return drop(bot);

  const float areaFactor = areaFactorAt(own, own.position.x, own.position.z);
  const FireOrderView order = world.order(bot, getBehaviourId());
  OrderedTargets ordered(order);
  const AIObjectHandle oldTarget = getTargetSlot(bot);
  const int32_t oldWeapon = getPreferredWeapon(bot);
  float best = 0.0f;
  int32_t bestWeapon = -1;
  bool kept = false;
  float keptScore = 0.0f;

  m_targets.clear();
  m_lastScores.clear();
  world.listTargets(bot, m_targets);
  for (const FireTargetView& target : m_targets) {
    int32_t weapon = -1;
    const float score = rate(bot, own, target, areaFactor, ordered, weapon);
    if (score < 0.0f) continue;  // skipped
    m_lastScores.emplace_back(target.handle, score);
    if (target.handle == oldTarget) {
      kept = true;
      keptScore = score;
    }
    if (score > best) {
      best = score;
      setTargetSlot(bot, target.handle);
      bestWeapon = weapon;
    }
  }

  if (best <= 0.0f) {
    setReselect(bot, !kept);
    world.setTargetObject(bot, c_noAIObjectHandle);
    getGenerator()->clearReady(bot.getIndex());
    setUtility(bot, 0.0f);
    setTargetSlot(bot, c_noAIObjectHandle);
    return 0.0f;
  }
  int32_t handedWeapon = oldWeapon;
  if (kept && keptScore * c_keepFactor > best) {
    setTargetSlot(bot, oldTarget);
    handedWeapon = bestWeapon;
  } else {
    kept = false;
  }
  engageTarget(bot, handedWeapon, false, false);
  if (order.active && order.targets.empty()) best *= order.weight;
  setReselect(bot, !kept);
  const float utility = curveLookupStep(2.0f * best) * fireRadioFactor(world.radioLevels(bot)) * weight;
  setUtility(bot, utility);
  world.addUtility(bot, utility);
  return utility;
}

// -1 for a skipped candidate.
float BBFire::rate(Bot& bot, const FireOwnView& own, const FireTargetView& target, float areaFactor,
                   OrderedTargets& ordered, int32_t& bestWeapon) {
  IFireScene& world = scene();
  if (!isCandidate(own, target)) return -1.0f;
  if (target.fireStateSet && target.fireValue < 0) return -1.0f;
  noteEngagement(target.handle);
  const float now = world.now();
  const float hearing =
      target.heard ? 1.5f - 0.5f * std::clamp((now - target.heardTime) / 30.0f, 0.0f, 1.0f) : 1.0f;

  Vec3 dir = target.position - own.position;
  float distance = fireLength(dir);
  if (distance != 0.0f) dir = dir * (1.0f / distance);
  distance = std::max(distance, 0.5f);

  float memory = 1.0f;
  if (target.remembered) {
    if (!own.mobile) return -1.0f;
    memory = rememberedFactor(target, now);
  } else if (!own.mobile && !world.withinRotationLimits(bot, target)) {
    return -1.0f;
  }

  // Weapon scores: the first of the highest; the longest range of all present.
  float weaponBest = 0.0f;
  float longest = 0.0f;
  const AIWeaponTemplate* bestTemplate = nullptr;
  for (size_t w = 0; w < own.weapons.size() && w < 8; ++w) {
    const AIWeaponData* weapon = own.weapons[w];
    if (!weapon) continue;
    const AIWeaponTemplate& weaponTemplate = weapon->getTemplate();
    longest = std::max(longest, weaponTemplate.maxRange);
    const float score = weaponScore(weaponTemplate.getStrength(target.strengthType), weapon->getAmmunition(),
                                    target.sent[w], target.hit[w]);
    if (score > weaponBest) {
      weaponBest = score;
      bestWeapon = int32_t(w);
      bestTemplate = &weaponTemplate;
    }
  }
  if (weaponBest == 0.0f || !bestTemplate) return -1.0f;

  float cover = areaFactor;
  if (own.mobile && !own.air && own.hasArea && !own.inArea(target.position.x, target.position.z))
    cover = areaFactor * 0.75f;
  const float speed = target.mobile ? fireLength(target.velocity) : 0.0f;
  float aim = 0.0f;
  if (target.air && own.antiAircraft && longest * 0.9f > distance) {
    aim = 1.0f;
  } else if (target.air && !own.antiAircraft && (longest * 0.5f < distance || speed > 5.0f)) {
    aim = 0.0f;
  } else if (!target.mobile) {
    cover = 0.5f;
    aim = 1.0f;
  } else if (distance <= longest) {
    cover = 0.5f;
    aim = 1.0f / (speed * 0.5f + 1.0f);
  } else if (target.maxSpeed - (own.mobile ? own.maxSpeed : 0.0f) > 5.0f) {
    const Vec3 side{dir.z, 0.0f, -dir.x};  // up x dir
    const Vec3 ownVelocity = own.mobile ? own.velocity : Vec3{};
    const float closing = std::max(0.0f, fireDot(dir, target.velocity) - fireDot(dir, ownVelocity));
    const float crossing = std::max(0.0f, fireDot(side, target.velocity) - fireDot(side, ownVelocity));
    aim = 0.25f / (speed * 0.5f + 2.0f * (closing + crossing) + 1.0f);
  } else {
    aim = 0.25f;
  }

  if (distance > longest) {
    if (!own.mobile || own.maxSpeed * 5.0f < distance - longest) return -1.0f;
  } else if (!own.mobile && !world.isLineOfSightClear(bot, target)) {
    return -1.0f;
  }

  const float value = world.targetValue(target.strengthType);
  float damage = 0.0f;
  float threat = 0.0f;
  const bool crewKind = !target.targetTemperature;
  if (target.targetTemperature) {
    damage = ordered.factor(target.handle) * strengthOf(own.strength, target.strengthType) * value *
             target.temperature * cover;
  } else {
    if (target.crew.empty()) return -1.0f;
    for (const FireCrewMember& member : target.crew) {
      const float against = strengthOf(member.strength, own.strengthType);
      threat += against;
      float e = against;
      if (own.exposed) e = std::max(e, strengthOf(member.strength, own.vehicleType));
      e = std::trunc(e);
      damage += ordered.factor(member.handle) * (strengthOf(own.strength, target.strengthType) +
                                                 member.temperature + e) * cover * value;
    }
  }

  const float range = std::max(0.0f, 1.0f - distance / (1.5f * longest));
  m_preferenceRandom.setSeed(int32_t(uint32_t(own.handle + 2 * target.handle) & 0x7fffffffu));
  const float z = preference(m_preferenceRandom.nextUnit());
  const float preferredDistance =
      (bestTemplate->minRange + 0.1f * (bestTemplate->maxRange - bestTemplate->minRange)) / distance;
  float score = z * damage * range * aim * cover * weaponBest * memory * hearing * preferredDistance;
  if (crewKind && threat <= world.engagementThreshold(bot)) score *= 0.33f;
  return score;
}

BBFireInfantery::BBFireInfantery(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator,
                                 KindList kindList, const UtilityCurve* curve, const float* modifiers)
    : BBFire(id, parameter, std::move(generator), std::move(kindList), curve, modifiers),
      m_infantryGenerator(dynamic_cast<BBPFireInfantery*>(getGenerator())) {}

// --- BBFireUnarmed ---

BBFireUnarmed::BBFireUnarmed(int32_t id, uint8_t parameter)
    : BehaviourPart(id, parameter, nullptr, {}, nullptr, nullptr), m_values(behaviourBotCount(), 0.0f) {
  makeTargetSlots();
}

float BBFireUnarmed::getValue(const Bot& bot) const {
  const float* value = m_values.at(bot.getIndex());
  return value ? *value : 0.0f;
}

float BBFireUnarmed::updateUtility(Bot& bot, bool active, float weight) {
  setUtility(bot, 0.0f);
  if (active) return evaluate(bot, weight);
  if (scene().resolves(getTargetSlot(bot))) {
    setReselect(bot, false);
    scene().addUtility(bot, getValue(bot));
    return 0.0f;
  }
  setReselect(bot, true);
  scene().setTargetObject(bot, c_noAIObjectHandle);
  if (float* value = m_values.at(bot.getIndex())) *value = 0.0f;
  return 0.0f;
}

float BBFireUnarmed::evaluate(Bot& bot, float weight) {
  IFireScene& world = scene();
  FireOwnView own;
  if (!world.describeOwn(bot, own)) return 0.0f;
  const float areaFactor = areaFactorAt(own, own.position.x, own.position.z);
  const FireOrderView order = world.order(bot, getBehaviourId());
  OrderedTargets ordered(order);
  const AIObjectHandle oldTarget = getTargetSlot(bot);
  float best = 0.0f;
  float oldScore = 0.0f;
  bool oldSeen = false;

  m_targets.clear();
  m_lastScores.clear();
  world.listTargets(bot, m_targets);
  for (const FireTargetView& target : m_targets) {
    const float score = rate(bot, own, target, areaFactor, ordered);
    if (score < 0.0f) continue;
    m_lastScores.emplace_back(target.handle, score);
    if (target.handle == oldTarget) {
      oldScore = score;
      oldSeen = true;
    }
    if (score > best) {
      best = score;
      setTargetSlot(bot, target.handle);
    }
  }

  float value = 0.0f;
  if (best > 0.0f) {
    if (oldSeen && best < c_keepFactor * oldScore)
      setTargetSlot(bot, oldTarget);
    else
      oldSeen = false;
    if (order.active && order.targets.empty()) best *= order.weight;
    setReselect(bot, !oldSeen);
    value = curveLookupStep(2.0f * best) * fireRadioFactor(world.radioLevels(bot)) * weight;
    world.setTargetObject(bot, getTargetSlot(bot));
    world.addUtility(bot, value);
  } else {
    setReselect(bot, !oldSeen);
    world.setTargetObject(bot, c_noAIObjectHandle);
  }
  if (float* stored = m_values.at(bot.getIndex())) *stored = value;
  return 0.0f;
}

float BBFireUnarmed::rate(Bot& bot, const FireOwnView& own, const FireTargetView& target, float areaFactor,
                          OrderedTargets& ordered) {
  if (!isCandidate(own, target)) return -1.0f;
  IFireScene& world = scene();
  const Vec3 offset = target.position - own.position;
  const float distance = std::max(fireLength(offset), 0.5f);
  if (distance > 250.0f) return -1.0f;
  const float age = rememberedFactor(target, world.now());
  // The order test counts the object once here, and once more where it scores.
  ordered.factor(target.handle);
  float area = areaFactor;
  if (own.mobile && own.hasArea && !own.inArea(target.position.x, target.position.z)) area *= 0.75f;
  const float divisor = std::max(0.1f, 0.3f * distance);
  const float value = world.targetValue(target.strengthType);
  if (target.targetTemperature) {
    const float o = ordered.factor(target.handle);
    return o * (target.temperature * value) * area * age / divisor;
  }
  if (target.crew.empty()) return -1.0f;
  float score = 0.0f;
  float sum = 0.0f;
  for (const FireCrewMember& member : target.crew) {
    const float threat = strengthOf(member.strength, own.strengthType);
    sum += threat;
    score += ordered.factor(member.handle) * (threat + member.temperature) * value * area;
  }
  score = score * age / divisor;
  if (sum <= world.engagementThreshold(bot)) score *= 0.33f;
  return score;
}

}  // namespace orka::ks::ai
