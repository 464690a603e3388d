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

}  // namespace orka::ks::ai
