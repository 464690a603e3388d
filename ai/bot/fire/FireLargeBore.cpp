// The heavy-gun and guided fire parts' rating, and the driver's part that
// rates through its vehicle's first seat.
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

using namespace firerules;

constexpr float c_worldRadius = 850.0f;
// Beyond this share of the longest range only what the carrier cannot drive to is rated.
constexpr float c_reachShare = 0.89f;

}  // namespace

BBFireLargeBore::BBFireLargeBore(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator,
                                 KindList kindList, const UtilityCurve* curve, const float* modifiers, int variant)
    : BBFire(id, parameter, std::move(generator), std::move(kindList), curve, modifiers, false), m_variant(variant) {}

int32_t BBFireLargeBore::engageTarget(Bot& bot, int32_t weaponIndex, bool flagA, bool flagB, bool found) {
  const AIObjectHandle target = getTarget(bot);
  scene().setTargetObject(bot, target);
  FireGeneratorBase* generator = getFireGenerator();
  if (!generator) return -1;
  if (generator->getFireKind() == 2)
    if (auto* ground = dynamic_cast<BBPFire2d*>(generator))
      return ground->setTarget(bot, target, weaponIndex, flagA, flagB, found);
  return generator->setTarget(bot, target, weaponIndex, flagA, flagB);
}

float BBFireLargeBore::updateUtility(Bot& bot, bool active, float weight) {
  if (!getGenerator()) return 0.0f;
  if (!active) return BBFire::updateUtility(bot, false, weight);
  FireOwnView own;
  if (!scene().describeOwn(bot, own)) return drop(bot);
  return evaluateAll(bot, weight, own);
}

float BBFireLargeBore::rateTargets(Bot& bot, bool active, float weight, const FireOwnView& shooter) {
  if (!getGenerator()) return 0.0f;
  if (!active) return BBFire::updateUtility(bot, false, weight);
  return evaluateAll(bot, weight, shooter);
}

float BBFireLargeBore::evaluateAll(Bot& bot, float weight, const FireOwnView& shooter) {
  IFireScene& world = scene();
  cleanEngagements(world.now());
  const float areaFactor = areaFactorAt(shooter, shooter.position.x, shooter.position.z);
  const FireOrderView order = world.order(bot, getBehaviourId());
  OrderedTargets ordered(order);
  Choice choice;
  choice.oldTarget = getTarget(bot);
  choice.oldWeapon = getPreferredWeapon(bot);
  m_lastScores.clear();

  m_objects.clear();
  world.listTargets(bot, m_objects);
  for (const FireTargetView& target : m_objects) {
    Candidate candidate;
    if (!rateCandidate(bot, shooter, target, Pass::c_known, areaFactor, ordered, candidate)) continue;
    consider(bot, choice, target, candidate, false);
  }
  if (!shooter.antiAircraft) {
    m_objects.clear();
    world.listNear(bot, c_worldRadius, m_objects);
    for (const FireTargetView& target : m_objects) {
      Candidate candidate;
      if (!rateCandidate(bot, shooter, target, Pass::c_world, areaFactor, ordered, candidate)) continue;
      consider(bot, choice, target, candidate, true);
    }
  }
  return decide(bot, weight, choice, order);
}

void BBFireLargeBore::consider(Bot& bot, Choice& choice, const FireTargetView& target, const Candidate& candidate,
                               bool found) {
  m_lastScores.emplace_back(target.handle, candidate.score);
  if (candidate.strong) {
    if (target.handle == choice.oldTarget) {
      choice.kept = true;
      choice.keptScore = candidate.score;
    }
    if (candidate.score > choice.bestStrong) {
      choice.bestStrong = candidate.score;
      setTargetSlot(bot, target.handle);
      choice.weaponStrong = candidate.weapon;
      choice.foundStrong = true;
    }
  } else if (candidate.score > choice.bestWeak) {
    choice.bestWeak = candidate.score;
    choice.targetWeak = target.handle;
    choice.weaponWeak = candidate.weapon;
    choice.foundWeak = found;
  }
}

float BBFireLargeBore::decide(Bot& bot, float weight, Choice& choice, const FireOrderView& order) {
  IFireScene& world = scene();
  const float radio = fireRadioFactor(world.radioLevels(bot));
  const bool orderedWithoutTargets = order.active && order.targets.empty();
  if (choice.bestStrong > 0.0f) {
    int32_t handed = choice.oldWeapon;
    if (choice.kept && choice.keptScore * c_keepFactor > choice.bestStrong) {
      setTargetSlot(bot, choice.oldTarget);
      handed = choice.weaponStrong;
    } else {
      choice.kept = false;
    }
    engageTarget(bot, handed, false, false, choice.foundStrong);
    float best = choice.bestStrong;
    if (orderedWithoutTargets) best *= order.weight;
    setReselect(bot, !choice.kept);
    const float utility = curveLookupStep(2.0f * best) * radio * weight;
    setUtility(bot, utility);
    world.addUtility(bot, utility);
    return utility;
  }
  setReselect(bot, !choice.kept);
  if (choice.bestWeak > 0.0f) {
    setTargetSlot(bot, choice.targetWeak);
    engageTarget(bot, choice.weaponWeak, false, false, choice.foundWeak);
    // A weak target's utility is weighed by its own score, not the weight.
    float utility = curveLookupStep(2.0f * choice.bestWeak) * radio * choice.bestWeak;
    setUtility(bot, utility);
    world.addUtility(bot, utility);
    if (orderedWithoutTargets) {
      utility *= order.weight;
      setUtility(bot, utility);
    }
    return utility;
  }
  world.setTargetObject(bot, c_noAIObjectHandle);
  getGenerator()->clearReady(bot.getIndex());
  setUtility(bot, 0.0f);
  setTargetSlot(bot, c_noAIObjectHandle);
  return 0.0f;
}

bool BBFireLargeBore::rateCandidate(Bot& bot, const FireOwnView& own, const FireTargetView& target, Pass pass,
                                    float areaFactor, OrderedTargets& ordered, Candidate& out) {
  IFireScene& world = scene();
  if (!isCandidate(own, target)) return false;
  const bool known = pass == Pass::c_known;
  if (known && target.fireStateSet && target.fireValue < 0) return false;
  noteEngagement(target.handle);
  const float now = world.now();
  const float hearing =
      target.heard ? 1.5f - 0.5f * std::clamp((now - target.heardTime) / 30.0f, 0.0f, 1.0f) : 1.0f;
  // A fixed mount of the world pass sees only what lies within its yaw limits.
  if (pass == Pass::c_world && !own.mobile && !world.withinYawLimits(bot, own, target, nullptr)) return false;

  const Vec3 offset = target.position - own.position;
  const float distance = std::max(fireLength(offset), 0.5f);
  const Vec3 dir = offset * (1.0f / distance);

  // Weapon scores: known objects with the shot history and the minimum
  // range, the others without; the first of the highest wins.
  float weaponBest = 0.0f;
  float longest = 0.0f;
  const AIWeaponData* bestWeapon = nullptr;
  for (size_t w = 0; w < own.weapons.size() && w < 8; ++w) {
    const AIWeaponData* weapon = own.weapons[w];
    if (!weapon) continue;
    const AIWeaponTemplate& weaponTemplate = weapon->getTemplate();
    longest = std::max(longest, weaponTemplate.maxRange);
    float score = known ? BBFire::weaponScore(weaponTemplate.getStrength(target.strengthType), weapon->getAmmunition(),
                                              target.sent[w], target.hit[w])
                        : BBFire::weaponScore(weaponTemplate.getStrength(target.strengthType),
                                              weapon->getAmmunition(), 0.0f, 0.0f);
    if (known && weaponTemplate.minRange > distance) score = 0.0f;
    if (score > weaponBest) {
      weaponBest = score;
      out.weapon = int32_t(w);
      bestWeapon = weapon;
    }
  }
  if (weaponBest == 0.0f || !bestWeapon) return false;

  float memory = 1.0f;
  if (known) {
    if (target.remembered)
      memory = rememberedFactor(target, now);
    else if (!own.mobile && !world.withinYawLimits(bot, own, target, bestWeapon))
      return false;
  }

  const float speed = target.mobile ? fireLength(target.velocity) : 0.0f;
  float aim = -1.0f;
  if (!own.air && target.air) {
    if (own.antiAircraft && 0.9f * longest > distance)
      aim = 1.0f;
    else if (!own.antiAircraft && (0.5f * longest < distance || speed > 15.0f))
      aim = 0.0f;
  }
  if (aim < 0.0f) {
    if (!target.mobile) {
      aim = 1.0f;
    } else if (distance <= longest) {
      aim = 1.0f / (0.5f * speed + 1.0f);
    } else if (target.maxSpeed - (own.mobile ? own.maxSpeed : 0.0f) > 5.0f) {
      const Vec3 side{dir.z, 0.0f, -dir.x};  // up x dir
      const Vec3 ownVelocity = own.mobile ? own.velocity : Vec3{};
      const float closing = std::max(0.0f, fireDot(dir, target.velocity) - fireDot(dir, ownVelocity));
      const float crossing = std::max(0.0f, fireDot(side, target.velocity) - fireDot(side, ownVelocity));
      aim = 0.25f / (0.5f * speed + 2.0f * (closing + crossing) + 1.0f);
    } else {
      aim = 0.25f;
    }
  }

  // Reach: far off, only what the carrier cannot drive to; a fixed gun
  // nothing. Nearer, a fixed gun needs a clear line to a known object.
  if (distance >= c_reachShare * longest) {
    if (!own.mobile) return false;
    if (world.isPositionFree(bot, own.searchType, {target.position.x, target.position.z})) return false;
  } else if (known && !own.mobile && !world.isLineOfSightClear(bot, target)) {
    return false;
  }

  float cover = areaFactor;
  if (own.mobile && own.hasArea && !own.inArea(target.position.x, target.position.z)) cover = areaFactor * 0.75f;

  const float value = world.targetValue(target.strengthType);
  const float against = strengthOf(own.strength, target.strengthType);
  // The world pass rates every object by its crew; the others rate objects
  // of the temperature kind by their temperature.
  const bool temperatureKind = target.targetTemperature && pass != Pass::c_world;
  float damage = 0.0f;
  float threat = 0.0f;
  if (temperatureKind) {
    damage = ordered.factor(target.handle) * against * target.temperature * value * cover;
  } else {
    if (target.crew.empty()) return false;
    for (const FireCrewMember& member : target.crew) {
      const float threatOf = strengthOf(member.strength, own.strengthType);
      threat += threatOf;
      damage += ordered.factor(member.handle) * (against + threatOf + member.temperature) * cover * value;
    }
  }

  const float threshold = world.engagementThreshold(bot);
  if (known) {
    const float range = 1.0f - std::clamp(1.5f * distance / longest, 0.1f, 1.0f);
    out.score = range * damage * aim * weaponBest * memory * hearing;
    if (!temperatureKind && threshold >= threat) out.score *= 0.33f;
    out.strong = false;
  } else {
    const float range = 1.0f - std::clamp(distance / (1.5f * longest), 0.1f, 1.0f);
    out.score = range * aim * weaponBest * damage * hearing * 0.75f;
    out.strong = temperatureKind || threshold < threat;
  }
  return true;
}

// --- BBFireGuided ---

float BBFireGuided::updateUtility(Bot& bot, bool active, float weight) {
  if (!getGenerator()) return 0.0f;
  if (!active) return BBFire::updateUtility(bot, false, weight);
  IFireScene& world = scene();
  cleanEngagements(world.now());
  FireOwnView own;
  if (!world.describeOwn(bot, own)) return drop(bot);
  const float areaFactor = areaFactorAt(own, own.position.x, own.position.z);
  const FireOrderView order = world.order(bot, getBehaviourId());
  OrderedTargets ordered(order);
  Choice choice;
  choice.oldTarget = getTarget(bot);
  choice.oldWeapon = getPreferredWeapon(bot);
  m_lastScores.clear();
  m_nearby.clear();
  world.listNear(bot, c_worldRadius, m_nearby);
  for (const FireTargetView& target : m_nearby) {
    Candidate candidate;
    if (!rateCandidate(bot, own, target, Pass::c_guided, areaFactor, ordered, candidate)) continue;
    consider(bot, choice, target, candidate, true);
  }
  return decide(bot, weight, choice, order);
}

// --- BBFireDriver ---

BBFireDriver::BBFireDriver(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator,
                           KindList kindList, const UtilityCurve* curve, const float* modifiers)
    : BehaviourPart(id, parameter, std::move(generator), kindList, curve, modifiers) {
  makeTargetSlots();
  m_unarmed.reset(checkAllocation(new (std::nothrow) BBFireUnarmed(id, parameter)));
  m_largeBore.reset(checkAllocation(
      new (std::nothrow) BBFireLargeBore(id, parameter, nullptr, std::move(kindList), curve, modifiers, 0)));
  if (m_largeBore) m_largeBore->useGenerator(getGenerator());
  if (auto* fire = dynamic_cast<FireGeneratorBase*>(getGenerator())) fire->setOwnerPart(this);
}

BBFireDriver::~BBFireDriver() = default;

void BBFireDriver::setScene(IFireScene* scene) {
  m_scene = scene;
  if (m_unarmed) m_unarmed->setScene(scene);
  if (m_largeBore) m_largeBore->setScene(scene);
}

float BBFireDriver::updateUtility(Bot& bot, bool active, float weight) {
  float utility = 0.0f;
  FireOwnView seat;
  if (m_largeBore && scene().describeSeat(bot, seat)) {
    utility = m_largeBore->rateTargets(bot, active, weight, seat);
    setReselect(bot, m_largeBore->isReselectRequested(bot));
  } else {
    setReselect(bot, false);
    if (m_unarmed) utility = m_unarmed->updateUtility(bot, active, weight);
  }
  setUtility(bot, utility);
  return utility;
}

}  // namespace orka::ks::ai
