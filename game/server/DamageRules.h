#pragma once
// The arithmetic of the damage rules, kept apart from the objects so that the
// server's operations and their tests share one form.
#include <cstdint>
#include <functional>

#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"

namespace orka::ks {

// 0 ahead, 4 behind, 1..3 on the side of the object's first row, 7..5 on the
// other, front to back.
int32_t hitSector(const tes2::Vec3& objectPosition, const tes2::Mat4& transform, const tes2::Vec3& hitPosition);

// damage / maxHitPoints, clamped to 0..0.75, as a byte of 255.
uint8_t hitIntensity(float damage, float maxHitPoints);

// A copy scaled to unit length (zero when too short to have a direction).
tes2::Vec3 unitOrZero(tes2::Vec3 v);

// The weight of the impact angle: cosine c of the angle between velocity and
// normal, angle factor f of the damaged armour.
float impactAngleWeight(float c, float angleFactor);

// A soldier's impact or fall damage. `fallHeight` is the armour's recorded
// height minus the soldier's height, `weight` the angle weight of the contact.
float soldierImpactDamage(float fallHeight, float landingFactor, float speed, float q, float pairFactor,
                          float materialDamage, float weight);

// The centre-to-object distance of an explosion with the vertical part scaled.
float areaDistance(const tes2::Vec3& offset, float verticalScale);
// (radius - d) / radius within 0..1; 0 for a radius that is not positive.
float areaFalloff(float radius, float distance);

// The share of a soldier that a blast sees: its stance's points, each tested
// by `visible`. `known` is cleared for a stance without a table.
using PointVisible = std::function<bool(const tes2::Vec3& point)>;
float stanceExposure(int32_t stance, const tes2::Vec3& soldierPosition, const PointVisible& visible, bool& known);

// The push of a blast on an object. `direction` is the blast's unit direction
// (vertical part scaled) and `axis` the object's row nearest to it, turned
// towards it. For a soldier the vertical part of the direction becomes
// (1 - ratio) x upward push, and `pushed` is false when the ratio exceeds the
// soldier push limit. The impulse is unit(axis + direction) x strength.
struct AreaPush {
  tes2::Vec3 direction;
  tes2::Vec3 axis;
  bool pushed = true;
  tes2::Vec3 impulse(float strength) const { return unitOrZero(axis + direction) * strength; }
};
AreaPush areaPush(const tes2::Vec3& offset, float verticalScale, const tes2::Mat4& rotation, bool soldier, float ratio,
                  float soldierPushLimit, float soldierUpwardPush);

}  // namespace orka::ks
