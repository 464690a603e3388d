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

// What one step of a bot's statement aimed at a target knows of the shot.
struct ShotSituation {
  bool targetIsBot = false;
  bool targetAtFullDetail = true;
  bool shooterInAir = false;
  bool indirect = false;
  // The weapon's fire input is held and the weapon fires.
  bool firing = false;
  int32_t weaponIndex = -1;
  float skill = 0.75f;
  float hitBase = 0.5f;
  float damage = 0.0f;
  float hitScale = 0.0f;
  float hitRadius = 0.0f;
  bool naval = false;
  tes2::Vec3 shooter;
  tes2::Vec3 target;
};

// Where a shot the AI decides leaves its traces.
class IShotOutcome {
 public:
  virtual ~IShotOutcome() = default;
  // On while the AI decides the weapon's shots: it then launches no projectile.
  virtual void setResolvedByAI(bool on) = 0;
  // Counts the shot in the shooter's memory of the target; false without
  // one, and the shot then misses.
  virtual bool bookShot(int32_t weaponIndex, float damage) = 0;
  virtual void bookHit(float value, int32_t weaponIndex, float damage) = 0;
  virtual float groundHeight(float x, float z) = 0;
  // onTarget: on the target's body; otherwise on the ground beside it.
  virtual void impact(const tes2::Vec3& at, bool onTarget) = 0;
  // Tells the bots around: of the impact at the target, then of the line of fire.
  virtual void reportShot() = 0;
};

// One step: switches the weapon's AI resolution on or off and, for a shot
// fired while it is on, draws a hit or a miss. True when a shot was decided.
bool resolveShot(const ShotSituation& shot, tes2::Random& random, IShotOutcome& outcome);

}  // namespace orka::ks::ai
