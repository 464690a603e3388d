// The aircraft fire part: two passes over the candidates (what the bot knows,
// then, when its target was not among them, what the AI world lists around
// it), the hysteresis on the target and the secondary and fallback choices.
#include <algorithm>
#include <array>
#include <cmath>

#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/fire/FireKinds.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CurveTables.h"

namespace orka::ks::ai {

namespace {

using tes2::Vec3;

constexpr float c_flightKeepFactor = 1.2f;

float flightLength(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
float flightDot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float flightStrengthOf(const CombatValues& values, int32_t type) {
  return type >= 0 && type < int32_t(values.size()) ? values[size_t(type)] : 0.0f;
}

bool isFlightCandidate(const FireOwnView& own, const FireTargetView& target) {
  return target.side != own.side && target.hasHealth && !target.excluded && target.health > 0.0f;
}

}  // namespace

// What every kind of candidate shares.
struct BBFire3d::Rating {
  float hearing = 1.0f;
  float weapon = 0.0f;  // the best weapon's score
  int32_t weaponIndex = -1;
  float memory = 1.0f;
  float aim = 0.0f;
  float cover = 1.0f;
  float range = 0.0f;
  float facing = 1.0f;
  float distance = 0.0f;
  float longest = 0.0f;
  float valueFactor = 1.0f;  // 2 when an anti-aircraft gun rates an air target
  // hearing x weapon x memory x aim x range x facing x 0.5: times the value term, the score.
  float product() const { return hearing * weapon * memory * aim * range * facing * 0.5f; }
};

BBFire3d::BBFire3d(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
                   const UtilityCurve* curve, const float* modifiers)
    : FirePartBase(id, parameter, std::move(generator), std::move(kindList), curve, modifiers) {}

float BBFire3d::facingFactor(const Vec3& direction, const Vec3& forward) {
  return std::max(0.5f, flightDot(direction, forward) + 1.0f);
}

float BBFire3d::distanceFactor(bool airTarget, float distance, float longest) {
  if (airTarget) return std::max(0.0f, 1.0f - distance / (1.5f * longest));
  return std::min(1.0f, distance / (3.0f * longest));
}

bool BBFire3d::rateCommon(Bot& bot, const FireOwnView& own, const AircraftFlightView& flight,
                          const FireTargetView& target, bool known, float areaFactor, Rating& out) {
  if (!isFlightCandidate(own, target)) return false;
  noteEngagement(target.handle);
  const float now = scene().now();
  out.hearing = target.heard ? 1.5f - 0.5f * std::clamp((now - target.heardTime) / 30.0f, 0.0f, 1.0f) : 1.0f;

  Vec3 dir = target.position - own.position;
  const float distance = std::max(flightLength(dir), 0.5f);
  dir = dir * (1.0f / distance);
  out.distance = distance;

  // The first of the best weapons; the longest range of all present.
  out.weapon = 0.0f;
  out.weaponIndex = -1;
  out.longest = 0.0f;
  for (size_t w = 0; w < own.weapons.size() && w < 8; ++w) {
    const AIWeaponData* weapon = own.weapons[w];
    if (!weapon) continue;
    const AIWeaponTemplate& weaponTemplate = weapon->getTemplate();
    out.longest = std::max(out.longest, weaponTemplate.maxRange);
    // What the world pass finds was never shot at.
    const float score = BBFire::weaponScore(weaponTemplate.getStrength(target.strengthType), weapon->getAmmunition(),
                                            known ? target.sent[w] : 0.0f, known ? target.hit[w] : 0.0f);
    if (score > out.weapon) {
      out.weapon = score;
      out.weaponIndex = int32_t(w);
    }
  }
  if (out.weapon == 0.0f || out.longest <= 0.0f) return false;
  const float longest = out.longest;

  out.memory = known && target.remembered ? 1.0f / ((now - target.lastSensedTime) * 0.05f + 1.0f) : 1.0f;

  const float speed = target.mobile ? flightLength(target.velocity) : 0.0f;
  bool aimSet = false;
  if (!own.air && target.air) {
    if (own.antiAircraft && longest * 0.9f > distance) {
      out.aim = 1.0f;
      aimSet = true;
    } else if (!own.antiAircraft && (longest * 0.5f < distance || speed > 15.0f)) {
      out.aim = 0.0f;
      aimSet = true;
    }
  }
  if (!aimSet) {
    if (!target.mobile) {
      out.aim = 1.0f;
    } else if (distance <= longest) {
      out.aim = 1.0f / (speed * 0.5f + 1.0f);
    } else if (own.mobile && target.maxSpeed - own.maxSpeed > 5.0f) {
      const Vec3 side{dir.z, 0.0f, -dir.x};  // up x dir
      const Vec3 ownVelocity = own.mobile ? own.velocity : Vec3{};
      const float closing = std::max(0.0f, flightDot(dir, target.velocity) - flightDot(dir, ownVelocity));
      const float crossing = std::max(0.0f, flightDot(side, target.velocity) - flightDot(side, ownVelocity));
      out.aim = 0.25f / (speed * 0.5f + 2.0f * (closing + crossing) + 1.0f);
    } else {
      out.aim = 0.25f;
    }
  }

  if (known) {
    if (distance <= longest * 0.89f && !own.mobile && !scene().isLineOfSightClear(bot, target)) return false;
  } else if (distance > longest * 0.89f) {
    // Far off: only an aircraft flies there, and only to what stands where it cannot drive.
    if (!own.mobile) return false;
    if (scene().isPositionFree(bot, own.searchType, {target.position.x, target.position.z})) return false;
  }

  out.cover = areaFactor;
  if (own.mobile && !own.air && own.hasArea && !own.inArea(target.position.x, target.position.z))
    out.cover *= 0.75f;
  out.range = distanceFactor(target.air, distance, longest);
  out.valueFactor = target.air && own.antiAircraft ? 2.0f : 1.0f;
  out.facing = facingFactor(dir, flight.forward);
  return true;
}

float BBFire3d::crewValue(const FireOwnView& own, const FireTargetView& target, float cover, OrderedTargets& ordered,
                          float& threat) {
  const float value = scene().targetValue(target.strengthType);
  float sum = 0.0f;
  threat = 0.0f;
  for (const FireCrewMember& member : target.crew) {
    const float against = flightStrengthOf(member.strength, own.strengthType);
    threat += against;
    sum += ordered.factor(member.handle) * (flightStrengthOf(own.strength, target.strengthType) + against + member.temperature) *
           cover * value;
  }
  return sum;
}

float BBFire3d::evaluate(Bot& bot, float weight) {
  IFireScene& world = scene();
  cleanEngagements(world.now());
  FireOwnView own;
  AircraftFlightView flight;
  if (!world.describeOwn(bot, own) || !aircraftScene().describeFlight(bot, flight)) return drop(bot);

  const float areaFactor = own.hasArea && !own.inArea(own.position.x, own.position.z) ? 0.75f : 1.0f;
  const FireOrderView order = world.order(bot, getBehaviourId());
  OrderedTargets ordered(order);
  const float threshold = world.engagementThreshold(bot);
  const AIObjectHandle oldTarget = getTargetSlot(bot);
  const int32_t oldWeapon = getPreferredWeapon(bot);
  float best = 0.0f;
  int32_t bestWeapon = -1;
  bool kept = false;
  float keptScore = 0.0f;
  const auto compete = [&](AIObjectHandle handle, float score, int32_t weapon) {
    m_lastScores.emplace_back(handle, score);
    if (handle == oldTarget) {
      kept = true;
      keptScore = score;
    }
    if (score > best) {
      best = score;
      setTargetSlot(bot, handle);
      bestWeapon = weapon;
    }
  };
  const auto temperatureScore = [&](const FireTargetView& target, const Rating& r) {
    const float value = flightStrengthOf(own.strength, target.strengthType) * world.targetValue(target.strengthType) *
                        target.temperature * ordered.factor(target.handle) * r.cover * r.valueFactor;
    return r.product() * value;
  };
  const auto crewScore = [&](const FireTargetView& target, const Rating& r, float& threat) {
    const float score = r.product() * crewValue(own, target, r.cover, ordered, threat) * r.valueFactor;
    return threat <= threshold ? score * 0.33f : score;
  };

  m_targets.clear();
  m_lastScores.clear();
  world.listTargets(bot, m_targets);
  for (const FireTargetView& target : m_targets) {
    Rating r;
    if (!rateCommon(bot, own, flight, target, true, areaFactor, r)) continue;
    float threat = 0.0f;
    if (target.targetTemperature)
      compete(target.handle, temperatureScore(target, r), r.weaponIndex);
    else if (!target.crew.empty())
      compete(target.handle, crewScore(target, r, threat), r.weaponIndex);
  }

  float secondarySum = 0.0f, secondaryBest = 0.0f, fallbackBest = 0.0f;
  AIObjectHandle secondaryTarget = c_noAIObjectHandle, fallbackTarget = c_noAIObjectHandle;
  int32_t secondaryWeapon = -1, fallbackWeapon = -1;
  if (!kept) {
    m_nearby.clear();
    aircraftScene().listObjectsNear(bot, m_nearby);
    for (const AircraftCandidate& candidate : m_nearby) {
      const FireTargetView& target = candidate.view;
      const bool known = std::any_of(m_targets.begin(), m_targets.end(),
                                     [&](const FireTargetView& k) { return k.handle == target.handle; });
      if (known) continue;
      Rating r;
      if (!rateCommon(bot, own, flight, target, false, areaFactor, r)) continue;
      if (target.targetTemperature) {
        compete(target.handle, temperatureScore(target, r), r.weaponIndex);
      } else if (candidate.structure || (candidate.unit && target.crew.empty())) {
        const float secondary = r.weapon * target.temperature * distanceFactor(false, r.distance, r.longest) *
                                r.facing * 0.5f * ordered.factor(target.handle);
        secondarySum += secondary;
        if (secondary > secondaryBest) {
          secondaryBest = secondary;
          secondaryTarget = target.handle;
          secondaryWeapon = r.weaponIndex;
        }
      } else if (!target.crew.empty()) {
        float threat = 0.0f;
        const float score = crewScore(target, r, threat);
        if (threat > threshold) {
          compete(target.handle, score, r.weaponIndex);
        } else if (score > fallbackBest) {
          fallbackBest = score;
          fallbackTarget = target.handle;
          fallbackWeapon = r.weaponIndex;
        }
      }
    }
  }

  const std::array<float, 3> radio = world.radioLevels(bot);
  const float q = (1.0f + radio[0]) * (1.0f + radio[1]) * (1.0f - radio[2]);
  const bool orderWeighs = order.active && order.targets.empty();
  if (best > 0.0f) {
    int32_t handedWeapon = oldWeapon;
    if (kept && best < c_flightKeepFactor * keptScore) {
      setTargetSlot(bot, oldTarget);
      handedWeapon = bestWeapon;
    } else {
      kept = false;
    }
    engageTarget(bot, handedWeapon, false, false);
    if (orderWeighs) best *= order.weight;
    setReselect(bot, !kept);
    const float utility = curveLookupStep(2.0f * best) * q * weight;
    setUtility(bot, utility);
    world.addUtility(bot, utility);
    return utility;
  }

  setReselect(bot, !kept);
  int32_t weapon = -1;
  bool flag = false;
  float chosen = 0.0f;
  if (fallbackBest > 0.0f) {
    setTargetSlot(bot, fallbackTarget);
    weapon = fallbackWeapon;
    chosen = fallbackBest;
  } else if (secondarySum > 0.0f) {
    setTargetSlot(bot, secondaryTarget);
    weapon = secondaryWeapon;
    flag = true;
    chosen = secondarySum;
  } else {
    world.setTargetObject(bot, c_noAIObjectHandle);
    getGenerator()->clearReady(bot.getIndex());
    setUtility(bot, 0.0f);
    setTargetSlot(bot, c_noAIObjectHandle);
    return 0.0f;
  }
  engageTarget(bot, weapon, flag, flag);
  // The weight does not enter a secondary or fallback choice.
  float utility = curveLookupStep(2.0f * (fallbackBest + secondarySum)) * chosen * q;
  setUtility(bot, utility);
  world.addUtility(bot, utility);
  if (orderWeighs) {
    utility *= order.weight;
    setUtility(bot, utility);
  }
  return utility;
}

}  // namespace orka::ks::ai
