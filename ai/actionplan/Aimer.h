#pragma once
// The ballistic aimer: keeps the last observed place and velocity of a
// target, predicts where it will be, and finds the launch pitch that puts a
// projectile (speed, gravity, drag) at the target's height when it arrives,
// or the moment a shot along a direction passes closest to it. Samples are
// given in a frame whose origin is the launch point. Single precision on
// purpose: aim results are compared against recorded values.
#include <cstdint>
#include <vector>

#include "ai/bot/core/IAimer.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

// Coefficients lowest order first.
class Polynom {
 public:
  Polynom() = default;
  explicit Polynom(std::vector<float> coefficients) : m_c(std::move(coefficients)) {}

  const std::vector<float>& coefficients() const { return m_c; }
  // The index of the highest non-zero coefficient; 0 for the zero polynomial.
  int32_t degree() const;
  float evaluate(float x) const;
  Polynom operator*(const Polynom& other) const;
  Polynom operator*(float factor) const;
  Polynom operator+(const Polynom& other) const;

  // Appends the real roots of a polynomial of degree 0 to 3; above that it
  // logs an error and appends nothing.
  static void findRoots(const Polynom& polynom, std::vector<float>& roots);

 private:
  std::vector<float> m_c;
};

class Aimer final : public IAimer {
 public:
  static constexpr float c_pi = 3.1415927f;

  Aimer() { reset(); }

  // Everything 0 but the projectile speed (1); the drag's reciprocal stays.
  void reset();
  void setDrag(float drag, float reciprocal) {
    m_drag = drag;
    m_dragReciprocal = reciprocal;
  }
  void setGravity(float gravity) { m_gravity = gravity; }
  void setProjectileSpeed(float speed) { m_speed = speed; }
  float getDrag() const { return m_drag; }
  float getGravity() const { return m_gravity; }
  float getProjectileSpeed() const { return m_speed; }
  int32_t getSampleCount() const { return m_samples; }
  float getHalfFlightTime() const { return m_halfFlightTime; }

  // Refused (false) when it is not later than the last sample by more than 0.001.
  bool addSample(const tes2::Vec3& position, const tes2::Vec3& velocity, float time);
  tes2::Vec3 predictTarget(float time) const;
  tes2::Vec3 projectilePosition(const tes2::Vec3& direction, float time) const;
  // The launch direction at the pitch whose shot reaches the target's height
  // on arrival; impactTime may be null.
  bool solveElevation(float now, float precision, bool highArc, tes2::Vec3& direction, tes2::Vec3& target,
                      float* impactTime);
  // Where and when a shot along direction passes closest to the target.
  bool closestApproach(const tes2::Vec3& direction, tes2::Vec3& position, float& time) const;

  // IAimer, for the world's ballistic line test.
  void clearTargets() override { reset(); }
  void setBallistics(float projectileSpeed, float drag, float dragReciprocal, float gravity) override;
  void addTarget(const tes2::Vec3& offset, const tes2::Vec3& velocity, float time) override {
    addSample(offset, velocity, time);
  }
  bool solve(float time, float tolerance, bool flag, tes2::Vec3& direction) override;
  float getFlightTime() const override { return 2.0f * m_halfFlightTime; }

 private:
  float m_drag = 0.0f;
  float m_dragReciprocal = 0.0f;
  float m_gravity = 0.0f;
  float m_speed = 1.0f;
  float m_baseTime = 0.0f;
  float m_lastSampleTime = 0.0f;
  tes2::Vec3 m_position;
  tes2::Vec3 m_velocity;
  // The solver's copy of the sample.
  tes2::Vec3 m_solverPosition;
  tes2::Vec3 m_solverVelocity;
  int32_t m_samples = 0;
  float m_halfFlightTime = 0.0f;
};

}  // namespace orka::ks::ai
