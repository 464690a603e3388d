#include "ai/planinterpreter/ShotResolution.h"

#include <algorithm>
#include <cmath>

#include "ai/planinterpreter/LodMoves.h"
#include "engine/core/Random.h"

namespace orka::ks::ai {

namespace {
constexpr int32_t c_shotStrengthTypes = 6;
constexpr float c_shotPi = 3.1415927f;
}  // namespace

float shotUnit(tes2::Random& random) {
  const uint32_t r = uint32_t(random.next());
  return float(double(((r | 0x80u) >> 7) + 1u) / 16777216.0);
}

bool resolvesShotsByAI(bool targetIsBot, bool targetAtFullDetail, bool shooterInAir, bool indirect) {
  return targetIsBot && !targetAtFullDetail && !shooterInAir && !indirect;
}

float hitBaseOf(const float* hitTable, int32_t shooterStrength) {
  const float read = hitTable && shooterStrength >= 0 && shooterStrength < c_shotStrengthTypes
                         ? hitTable[shooterStrength]
                         : 0.0f;
  return read == 0.0f ? 0.5f : read;
}

// One value, the weapon's strength against the target's kind, for the rounds
// a bot sends as for the hits the game confirms. A round's sum over the kinds
// from the target's up (the heavier armours' values added in) would book the
// sent rounds in other units than the confirmed hits, which add the one
// value: a confirmed hit is booked only while it stays within what was sent,
// and the fire parts weigh the two against each other, so every target but
// the heaviest would look hit far less than it was.
float damageOf(const int32_t* strengths, int32_t targetStrength) {
  return strengths && targetStrength >= 0 && targetStrength < c_shotStrengthTypes ? float(strengths[targetStrength])
                                                                              : 0.0f;
}

bool booksWeaponDamage(int32_t weaponIndex) { return weaponIndex >= 0 && weaponIndex < 8; }

ShotDraw drawShot(float skill, float damage, float hitBase, float u) {
  const float q = (skill + 1.0f) * 0.5f * (damage / hitBase) * 0.1f;
  ShotDraw draw;
  draw.margin = q - u;
  draw.hit = draw.margin > 0.0f || u > 0.9f;
  return draw;
}

float hitValue(float hitScale, float margin, bool naval) {
  const float value = naval ? std::max(hitScale * margin * 0.2f, 1.0f) : hitScale * margin * 2.0f;
  return std::max(value, 0.0f);
}

tes2::Vec3 missPoint(const tes2::Vec3& shooter, const tes2::Vec3& target, float u2, float u3) {
  const float angle = u2 * c_shotPi - c_shotPi / 2.0f;
  const tes2::Vec3 n = lodNormalised(shooter - target);
  const float c = std::cos(angle), s = std::sin(angle);
  const float length = u3 * 4.0f;
  return {target.x + (n.x * c - n.z * s) * length, target.y, target.z + (n.z * c + n.x * s) * length};
}

bool missLeavesImpact(float groundHeight, float pointHeight) { return groundHeight + 3.0f > pointHeight; }

bool resolveShot(const ShotSituation& shot, tes2::Random& random, IShotOutcome& outcome) {
  if (!resolvesShotsByAI(shot.targetIsBot, shot.targetAtFullDetail, shot.shooterInAir, shot.indirect)) {
    outcome.setResolvedByAI(false);
    return false;
  }
  outcome.setResolvedByAI(true);
  if (!shot.firing) return false;
  // A target the shooter does not remember is missed without a draw.
  const bool remembered = outcome.bookShot(shot.weaponIndex, shot.damage);
  const ShotDraw draw =
      remembered ? drawShot(shot.skill, shot.damage, shot.hitBase, shotUnit(random)) : ShotDraw{};
  if (draw.hit) {
    outcome.bookHit(hitValue(shot.hitScale, draw.margin, shot.naval), shot.weaponIndex, shot.damage);
    outcome.impact(shot.target + lodNormalised(shot.shooter - shot.target) * shot.hitRadius, true);
  } else {
    const float u2 = shotUnit(random);
    tes2::Vec3 point = missPoint(shot.shooter, shot.target, u2, shotUnit(random));
    const float ground = outcome.groundHeight(point.x, point.z);
    if (missLeavesImpact(ground, point.y)) {
      point.y = ground;
      outcome.impact(point, false);
    }
  }
  outcome.reportShot();
  return true;
}

}  // namespace orka::ks::ai
