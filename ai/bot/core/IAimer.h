#pragma once
// The ballistic solver the AI aims with: given a projectile's speed, drag and
// gravity and some samples of where the target was, it finds the launch
// direction that meets the target and the time of flight.
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class IAimer {
 public:
  virtual ~IAimer() = default;
  // Forgets the target samples of an earlier aim.
  virtual void clearTargets() = 0;
  // drag's reciprocal is 0 without drag; gravity is the vertical acceleration.
  virtual void setBallistics(float projectileSpeed, float drag, float dragReciprocal, float gravity) = 0;
  // The target's position relative to the launch point, its velocity, and the time they were seen.
  virtual void addTarget(const tes2::Vec3& offset, const tes2::Vec3& velocity, float time) = 0;
  // False when no launch direction meets the target within the tolerance.
  virtual bool solve(float time, float tolerance, bool flag, tes2::Vec3& direction) = 0;
  // The time of flight of the last successful solve.
  virtual float getFlightTime() const = 0;
};

}  // namespace orka::ks::ai
