#include "game/server/DamageRules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orka::ks {

using tes2::Mat4;
using tes2::Vec3;

int32_t hitSector(const Vec3& objectPosition, const Mat4& transform, const Vec3& hitPosition) {
  const Vec3 d = unitOrZero(hitPosition - objectPosition);
  const float a = tes2::dot(d, transform.row(2));
  const float c = tes2::dot(d, transform.row(0));
  if (a > 0.9238f) return 0;
  if (a > 0.3826f) return c < 0.0f ? 7 : 1;
  if (a > -0.3826f) return c < 0.0f ? 6 : 2;
  if (a > -0.9238f) return c < 0.0f ? 5 : 3;
  return 4;
}

uint8_t hitIntensity(float damage, float maxHitPoints) {
  // Without hit points any damage is the largest share.
  float share = maxHitPoints > 0.0f ? damage / maxHitPoints : (damage > 0.0f ? 0.75f : 0.0f);
  if (!(share > 0.0f)) share = 0.0f;
  share = std::min(share, 0.75f);
  return static_cast<uint8_t>(share * 255.0f);
}

Vec3 unitOrZero(Vec3 v) {
  v.normalize();
  return v;
}

float impactAngleWeight(float c, float angleFactor) {
  const float a = std::clamp(c * 1.5707964f, -1000.0f, 1000.0f);
  return std::sin(a) * (1.0f - angleFactor) + angleFactor;
}

float soldierImpactDamage(float fallHeight, float landingFactor, float speed, float q, float pairFactor,
                          float materialDamage, float weight) {
  float h = fallHeight;
  float w;
  if (h < 1.0f) {
    w = weight;
    h = 1.0f;
  } else if (h >= 2.0f) {
    w = 1.0f;
  } else {
    w = weight + (1.0f - weight) * (h - 1.0f);
  }
  const float g = std::max(h * landingFactor, 1.0f);
  if (speed > 30.0f)
    w = 1.0f;
  else if (speed > 10.0f)
    w = w + (1.0f - w) * (speed - 10.0f) * 0.05f;
  return g * g * q * pairFactor * materialDamage * w;
}

float areaDistance(const Vec3& offset, float verticalScale) {
  const Vec3 scaled(offset.x, offset.y * verticalScale, offset.z);
  return std::sqrt(scaled.lengthSquared());
}

float areaFalloff(float radius, float distance) {
  if (!(radius > 0.0f)) return 0.0f;
  return std::clamp((radius - distance) / radius, 0.0f, 1.0f);
}

namespace {

const std::array<Vec3, 3> c_standingPoints{Vec3(0.0f, -0.7f, 0.0f), Vec3(-0.5f, -0.7f, 0.0f),
                                           Vec3(0.5f, -0.7f, 0.0f)};
const std::array<Vec3, 9> c_lowPoints{Vec3(0.0f, -0.1f, 0.0f),  Vec3(0.0f, -0.3f, 0.0f),  Vec3(0.0f, -0.7f, 0.0f),
                                      Vec3(-0.2f, -0.1f, 0.0f), Vec3(-0.2f, -0.3f, 0.0f), Vec3(-0.2f, -0.7f, 0.0f),
                                      Vec3(0.2f, -0.1f, 0.0f),  Vec3(0.2f, -0.3f, 0.0f),  Vec3(0.2f, -0.7f, 0.0f)};

template <size_t N>
int32_t countVisible(const std::array<Vec3, N>& points, const Vec3& position, const PointVisible& visible) {
  int32_t seen = 0;
  for (const Vec3& offset : points)
    if (visible(position + offset)) ++seen;
  return seen;
}

}  // namespace

float stanceExposure(int32_t stance, const Vec3& soldierPosition, const PointVisible& visible, bool& known) {
  known = true;
  switch (stance) {
    case 2:
      return static_cast<float>(countVisible(c_standingPoints, soldierPosition, visible)) / 3.0f;
    case 1:
      return static_cast<float>(countVisible(c_lowPoints, soldierPosition, visible)) / 9.0f;
    case 0:
      // Lying counts half even fully in sight.
      return static_cast<float>(countVisible(c_lowPoints, soldierPosition, visible)) / 18.0f;
    default:
      known = false;
      return 0.0f;
  }
}

AreaPush areaPush(const Vec3& offset, float verticalScale, const Mat4& rotation, bool soldier, float ratio,
                  float soldierPushLimit, float soldierUpwardPush) {
  AreaPush push;
  push.direction = unitOrZero(Vec3(offset.x, offset.y * verticalScale, offset.z));
  const Vec3& u = push.direction;
  const float c0 = tes2::dot(u, rotation.row(0));
  const float c1 = tes2::dot(u, rotation.row(1));
  const float c2 = tes2::dot(u, rotation.row(2));
  int row = 0;
  float along = c0;
  if (std::fabs(c1) > std::fabs(c0) && std::fabs(c1) > std::fabs(c2)) {
    row = 1;
    along = c1;
  } else if (std::fabs(c2) > std::fabs(c0)) {
    row = 2;
    along = c2;
  }
  push.axis = rotation.row(row);
  if (along < 0.0f) push.axis = -push.axis;
  push.axis = unitOrZero(push.axis);
  if (soldier) {
    if (ratio > soldierPushLimit)
      push.pushed = false;
    else
      push.direction.y = (1.0f - ratio) * soldierUpwardPush;
  }
  return push;
}

}  // namespace orka::ks
