#pragma once
// The rating rules the fire parts share.
#include <array>
#include <cmath>

#include "ai/bot/fire/FireBehaviour.h"

namespace orka::ks::ai::firerules {

using tes2::Vec3;

// A new target must score more than this times the current one.
inline constexpr float c_keepFactor = 1.2f;

inline float fireLength(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
inline float fireDot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// 1, or 0.75 when the bot has an assigned area and (x, z) lies outside it.
inline float areaFactorAt(const FireOwnView& own, float x, float z) {
  return own.hasArea && !own.inArea(x, z) ? 0.75f : 1.0f;
}

inline float rememberedFactor(const FireTargetView& target, float now) {
  return target.remembered ? 1.0f / ((now - target.lastSensedTime) * 0.05f + 1.0f) : 1.0f;
}

// (1 + fire) x (1 + cover me) x (1 - hold fire).
inline float fireRadioFactor(const std::array<float, 3>& levels) {
  return (1.0f + levels[0]) * (1.0f + levels[1]) * (1.0f - levels[2]);
}

inline bool isCandidate(const FireOwnView& own, const FireTargetView& target) {
  return target.side != own.side && target.hasHealth && !target.excluded && target.health > 0.0f;
}

inline float strengthOf(const CombatValues& values, int32_t type) {
  return type >= 0 && type < int32_t(values.size()) ? values[size_t(type)] : 0.0f;
}

}  // namespace orka::ks::ai::firerules
