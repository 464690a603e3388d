#pragma once
// How the AI decides a shot at a bot that is not simulated in full detail:
// whether the shot hits, what a hit books, and where a miss strikes the
// ground near the target.
#include <cstdint>

#include "engine/core/Vec.h"

namespace orka::tes2 {
class Random;
}

namespace orka::ks::ai {

// One draw as a fraction in (0, 1]: ((r | 0x80) >> 7, plus 1) / 2^24.
float shotUnit(tes2::Random& random);

// The AI decides shots only at a bot below full detail, from a shooter not
// in the air, with a weapon that does not fire indirectly.
bool resolvesShotsByAI(bool targetIsBot, bool targetAtFullDetail, bool shooterInAir, bool indirect);

// The target's hit table read at the shooter's strength type: outside 0..5
// (an unknown word) it reads 0, so the base is 0.5; likewise 0 itself.
float hitBaseOf(const float* hitTable, int32_t shooterStrength);
// The weapon's strength at the target's type; 0 outside 0..5.
float damageOf(const int32_t* strengths, int32_t targetStrength);
// Per-weapon damage books only for weapon indexes 0..7.
bool booksWeaponDamage(int32_t weaponIndex);

struct ShotDraw {
  bool hit = false;
  float margin = 0.0f;  // q - u
};
// q = (skill + 1) / 2 x (damage / hitBase) / 10 against u: a hit when q
// exceeds u or u is above 0.9 (one lucky shot in ten).
ShotDraw drawShot(float skill, float damage, float hitBase, float u);

// What a hit books: the hit scale times twice the margin, for a naval
// target a tenth of that but at least 1; never below 0, since a hit never
// lowers the hit sum (a lucky hit has a negative margin).
float hitValue(float hitScale, float margin, bool naval);

// Where a miss strikes: in the ground plane around the target, on the
// shooter's half, up to 4 away (u2 picks the angle, u3 the distance).
tes2::Vec3 missPoint(const tes2::Vec3& shooter, const tes2::Vec3& target, float u2, float u3);
// A miss point leaves a mark only when the ground is less than 3 below it.
bool missLeavesImpact(float groundHeight, float pointHeight);

}  // namespace orka::ks::ai
