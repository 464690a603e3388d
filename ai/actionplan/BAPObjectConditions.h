#pragma once
// Conditions about world objects as the AI sees them: distances, movement,
// occupancy, in front of or behind, inside the view, health, memory and
// clear lines. Handles are resolved at every evaluation; a condition keeps
// no pointer to a world or AI object.
#include <cstdint>

#include "ai/actionplan/BAPCondition.h"
#include "ai/actionplan/PlanPools.h"
#include "ai/bot/core/HandleTable.h"
#include "engine/core/Vec.h"
#include "engine/rend/Frustum.h"

namespace orka::ks::ai {

// Inside a sphere (or a circle on the map plane) round a point. The bot's
// object gone counts as inside.
class BAPConPosition final : public BAPCondition, public PlanPool<BAPConPosition, 10> {
  ORKA_PLAN_POOLED(BAPConPosition, 10)
  static constexpr int32_t c_id = 32;
  BAPConPosition(const tes2::Vec3& point, float radius);
  BAPConPosition(const tes2::Vec2& point, float radius);
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }
  // A 2-D point keeps its z in the third coordinate.
  const tes2::Vec3& getPoint() const { return m_point; }
  float getRadiusSquared() const { return m_radiusSquared; }
  bool is3d() const { return m_3d; }

 private:
  tes2::Vec3 m_point;
  float m_radiusSquared;
  bool m_3d;
};

// Slower than a threshold; an object that cannot move always is.
class BAPConObjectSpeed final : public BAPCondition, public PlanPool<BAPConObjectSpeed, 10> {
  ORKA_PLAN_POOLED(BAPConObjectSpeed, 10)
  static constexpr int32_t c_id = 25;
  BAPConObjectSpeed(AIObjectHandle target, float threshold) : m_target(target), m_threshold(threshold) {}
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }

 private:
  AIObjectHandle m_target;
  float m_threshold;
};

// True each time the object is farther than the radius from where it was at
// the last true answer (at first: where it was when the condition was built).
class BAPConObjectMoved final : public BAPCondition, public PlanPool<BAPConObjectMoved, 10> {
  ORKA_PLAN_POOLED(BAPConObjectMoved, 10)
  static constexpr int32_t c_id = 23;
  BAPConObjectMoved(AIObjectHandle target, float radius);
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }
  const tes2::Vec3& getRemembered() const { return m_remembered; }

 private:
  AIObjectHandle m_target;
  tes2::Vec3 m_remembered;
  float m_radiusSquared;
};

// Distance of the object from the bot's object (or from a point), both
// bounds inclusive. A gone object counts as within.
class BAPConObjectDistance : public BAPCondition, public PlanPool<BAPConObjectDistance, 10> {
  ORKA_PLAN_POOLED(BAPConObjectDistance, 10)
  static constexpr int32_t c_id = 14;
  static constexpr float c_noMinimum = -1.0e20f;
  BAPConObjectDistance(AIObjectHandle target, float maximum, bool usePrediction, bool in2d);
  BAPConObjectDistance(AIObjectHandle target, float minimum, float maximum, bool usePrediction, bool in2d);
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }

 protected:
  // from null: the bot's object.
  bool within(IBot& bot, const tes2::Vec3* from);

  AIObjectHandle m_target;
  float m_minimumSquared;
  float m_maximumSquared;
  bool m_usePrediction;
  bool m_in2d;
};

class BAPConObjectDistanceToPoint final : public BAPConObjectDistance,
                                          public PlanPool<BAPConObjectDistanceToPoint, 10> {
  ORKA_PLAN_POOLED(BAPConObjectDistanceToPoint, 10)
  static constexpr int32_t c_id = 15;
  BAPConObjectDistanceToPoint(const tes2::Vec3& point, AIObjectHandle target, float maximum, bool usePrediction,
                              bool in2d)
      : BAPConObjectDistance(target, maximum, usePrediction, in2d), m_point(point) {}
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }

 private:
  tes2::Vec3 m_point;
};

// A player (or bot) controls the object.
class BAPConObjectOccupied final : public BAPCondition, public PlanPool<BAPConObjectOccupied, 10> {
  ORKA_PLAN_POOLED(BAPConObjectOccupied, 10)
  static constexpr int32_t c_id = 24;
  explicit BAPConObjectOccupied(AIObjectHandle target) : m_target(target) {}
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }

 private:
  AIObjectHandle m_target;
};

// Occupied, and the object's side is not the bot's.
class BAPConObjectEnemyOccupied final : public BAPCondition, public PlanPool<BAPConObjectEnemyOccupied, 10> {
  ORKA_PLAN_POOLED(BAPConObjectEnemyOccupied, 10)
  static constexpr int32_t c_id = 16;
  explicit BAPConObjectEnemyOccupied(AIObjectHandle target) : m_target(target) {}
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }

 private:
  AIObjectHandle m_target;
};

// The bot stands in the sector behind the object (cosine threshold inclusive).
class BAPConObjectBehind final : public BAPCondition, public PlanPool<BAPConObjectBehind, 10> {
  ORKA_PLAN_POOLED(BAPConObjectBehind, 10)
  static constexpr int32_t c_id = 13;
  BAPConObjectBehind(AIObjectHandle target, float cosine, bool usePrediction)
      : m_target(target), m_cosine(cosine), m_usePrediction(usePrediction) {}
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }

 private:
  AIObjectHandle m_target;
  float m_cosine;
  bool m_usePrediction;
};

// The object lies beyond the plane a distance ahead of the bot's object.
class BAPConObjectInFront final : public BAPCondition, public PlanPool<BAPConObjectInFront, 10> {
  ORKA_PLAN_POOLED(BAPConObjectInFront, 10)
  static constexpr int32_t c_id = 19;
  BAPConObjectInFront(AIObjectHandle target, float ahead) : m_target(target), m_ahead(ahead) {}
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }

 private:
  AIObjectHandle m_target;
  float m_ahead;
};

// The object's sphere touches the bot's view frustum (mode 0 only).
class BAPConObjectInsideFrustum final : public BAPCondition, public PlanPool<BAPConObjectInsideFrustum, 10> {
  ORKA_PLAN_POOLED(BAPConObjectInsideFrustum, 10)
  static constexpr int32_t c_id = 21;
  BAPConObjectInsideFrustum(AIObjectHandle target, int32_t mode) : m_target(target), m_mode(mode) {}
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }
  const tes2::Frustum& getFrustum() const { return m_frustum; }

 private:
  AIObjectHandle m_target;
  int32_t m_mode;
  tes2::Frustum m_frustum;
  bool m_needsSetup = true;
};

// The bot remembers a point on the object that it can aim at.
class BAPConObjectLineOfFire final : public BAPCondition, public PlanPool<BAPConObjectLineOfFire, 10> {
  ORKA_PLAN_POOLED(BAPConObjectLineOfFire, 10)
  static constexpr int32_t c_id = 22;
  BAPConObjectLineOfFire(AIObjectHandle target, bool flag) : m_target(target), m_first(true), m_second(flag) {}
  BAPConObjectLineOfFire(AIObjectHandle target, bool flag, int32_t value)
      : m_target(target), m_first(false), m_second(flag), m_value(value) {}
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }

 private:
  AIObjectHandle m_target;
  // Kept for the plan builders; the answer does not read them.
  [[maybe_unused]] bool m_first;
  [[maybe_unused]] bool m_second;
  [[maybe_unused]] int32_t m_value = 0;
};

// The bot has a memory record of the object.
class BAPConObjectVisible final : public BAPCondition, public PlanPool<BAPConObjectVisible, 10> {
  ORKA_PLAN_POOLED(BAPConObjectVisible, 10)
  static constexpr int32_t c_id = 29;
  explicit BAPConObjectVisible(AIObjectHandle target) : m_target(target) {}
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }

 private:
  AIObjectHandle m_target;
};

// The object's health is at most the threshold.
class BAPConObjectHealth final : public BAPCondition, public PlanPool<BAPConObjectHealth, 10> {
  ORKA_PLAN_POOLED(BAPConObjectHealth, 10)
  static constexpr int32_t c_id = 18;
  BAPConObjectHealth(AIObjectHandle target, float threshold) : m_target(target), m_threshold(threshold) {}
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }

 private:
  AIObjectHandle m_target;
  float m_threshold;
};

class BAPConObjectExists final : public BAPCondition, public PlanPool<BAPConObjectExists, 10> {
  ORKA_PLAN_POOLED(BAPConObjectExists, 10)
  static constexpr int32_t c_id = 17;
  explicit BAPConObjectExists(AIObjectHandle target) : m_target(target) {}
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }

 private:
  AIObjectHandle m_target;
};

// The bot's object is at least the margin inside the map's edges.
class BAPConInsideWorld final : public BAPCondition, public PlanPool<BAPConInsideWorld, 10> {
  ORKA_PLAN_POOLED(BAPConInsideWorld, 10)
  static constexpr int32_t c_id = 9;
  explicit BAPConInsideWorld(float margin) : m_margin(margin) {}
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }
  float getMargin() const { return m_margin; }

 private:
  float m_margin;
};

// A clear line from the bot's eye (or the soldier's eye point in a pose) to a point.
class BAPConPositionVisible final : public BAPCondition, public PlanPool<BAPConPositionVisible, 10> {
  ORKA_PLAN_POOLED(BAPConPositionVisible, 10)
  static constexpr int32_t c_id = 11;
  BAPConPositionVisible(const tes2::Vec3& point, bool flag) : m_point(point), m_fromEye(true), m_flag(flag) {}
  BAPConPositionVisible(const tes2::Vec3& point, bool flag, int32_t pose)
      : m_point(point), m_fromEye(false), m_flag(flag), m_pose(pose) {}
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }

 private:
  tes2::Vec3 m_point;
  bool m_fromEye;
  [[maybe_unused]] bool m_flag;
  int32_t m_pose = 0;
};

}  // namespace orka::ks::ai
