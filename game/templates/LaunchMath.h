#pragma once
// The arithmetic of a shot leaving a barrel: the barrel's frame, the start
// velocity with its deviation drawn from the step number (so client and
// server agree without sending it), the spin and the start position.
#include <array>
#include <cstdint>

#include "engine/core/Mat4.h"
#include "engine/core/Random.h"
#include "engine/core/Vec.h"

namespace orka::ks {

// The first 1024 results of the classic LCG (214013, 2531011) from state 1,
// each (state >> 16) & 0x7fff; indexed with the step number.
const std::array<int32_t, 1024>& deviationTable();

// The two deviation factors, each in -deviation .. deviation: d1 along the
// barrel's up axis, d2 along its right axis. Seeds and advances random.
struct DeviationDraw {
  float up = 0.0f;
  float right = 0.0f;
};
DeviationDraw drawDeviation(tes2::Random& random, int32_t stepNumber, int32_t barrel, float deviation);

// The fire transform turned by the barrel's rotation (degrees about its y,
// then x, then z axis); the translation stays the fire transform's.
tes2::Mat4 barrelTransform(const tes2::Mat4& fire, const tes2::Vec3& rotation);

struct LaunchInput {
  tes2::Mat4 fire;                     // the fire transform
  const tes2::Vec3* rotation = nullptr;  // the barrel's rotation; null for the weapon's own position
  tes2::Vec3 offset;                   // start offset in the barrel's axes
  float velocity = 0.0f;               // the weapon's launch speed
  float strength = 1.0f;               // heat of weapons whose speed depends on it
  float deviation = 0.0f;
  int32_t stepNumber = 0;
  int32_t barrel = -1;
  tes2::Vec3 rotationalSpeed;
};

struct Launch {
  tes2::Mat4 transform;  // translation at the start position
  tes2::Vec3 velocity;
  tes2::Vec3 spin;
};

// random is the weapon's own generator; it is only touched above 0.01 deviation.
Launch computeLaunch(const LaunchInput& in, tes2::Random& random);

// A placed weapon's projectile at the surface point under the aim, its
// forward axis along the line from 30 above the eye down to that point (a
// line straight down, or no line at all, gives the world's axes turned to
// face down).
tes2::Mat4 placedTransform(const tes2::Vec3& eye, const tes2::Vec3& hit);

// A guided shot's velocity turned toward the sight line its gunner holds
// (origin, unit direction): it aims at the point lead ahead of its own
// distance along the line, turns by at most maxTurn radians, and keeps its
// speed. turned receives the angle it turned by.
tes2::Vec3 steerToSight(const tes2::Vec3& position, const tes2::Vec3& velocity, const tes2::Vec3& sightOrigin,
                        const tes2::Vec3& sightDirection, float lead, float maxTurn, float& turned);

}  // namespace orka::ks
