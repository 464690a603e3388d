#pragma once
// The 2-D move actions: where on the map plane a bot is to go, straight or
// along a searched path, to a point or near an object. Passive records: the
// move entries ask them for the next point each step.
#include <cstdint>
#include <memory>

#include "ai/actionplan/BAPControlActions.h"
#include "ai/planinterpreter/BAPStatement.h"
#include "ai/bot/bots/IControlledBot.h"
#include "ai/actionplan/PlanPools.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/planinterpreter/VehicleControl.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class BAPAMoveTo : public BAPStatement {
 public:
  ~BAPAMoveTo() override = default;
  // Without an entry a move fails and ends.
  bool execute(IBot&, bool& ok, bool& finished) override;
  bool isFlow() const override { return false; }

  virtual tes2::Vec2* getTargetPoint() { return &m_spare; }
  // The point the bot is to reach at this step (x, z); hasTarget says whether there is one.
  virtual tes2::Vec2 getTarget(bool* hasTarget) = 0;
  // The arrival radius on the map plane.
  virtual float getTolerance() const = 0;
  virtual bool getDriveOption() const { return false; }
  // Moves the bot on along its path and refreshes the target.
  virtual bool update(IBot& bot, bool flag) = 0;
  virtual bool usesPathFinding() const = 0;

  PoseSelector& getPoseSelector() { return m_pose; }
  BAPCondition* getEndCondition() const { return m_end.get(); }
  const tes2::Vec3& getGoal() const { return m_goal; }
  float getSpeed() const { return m_speed; }
  float getSpeedLimit() const { return m_speedLimit; }
  int32_t getResult() const { return m_result; }
  void setResult(int32_t result) { m_result = result; }
  // What the vehicle controls keep between the steps of this move.
  ManoeuvreState& getManoeuvre() { return m_manoeuvre; }
  BoatDriveState& getBoatDrive() { return m_boatDrive; }

 protected:
  BAPAMoveTo(const tes2::Vec3& goal, float speed, float speedLimit, std::unique_ptr<BAPCondition> end,
             uint32_t maskLow, uint32_t maskHigh, int32_t creator);

  PoseSelector m_pose;
  tes2::Vec3 m_goal;
  float m_speed;
  float m_speedLimit;
  std::unique_ptr<BAPCondition> m_end;
  bool m_hasTarget = true;
  int32_t m_result = 0;
  tes2::Vec2 m_spare;
  // The vehicle controls' state.
  ManoeuvreState m_manoeuvre;
  BoatDriveState m_boatDrive;
};

// Straight to a fixed point.
class BAPAMoveToDirect final : public BAPAMoveTo, public PlanPool<BAPAMoveToDirect, 10> {
  ORKA_PLAN_POOLED(BAPAMoveToDirect, 10)
  BAPAMoveToDirect(const void* ignored, const tes2::Vec3& goal, float speed, float speedLimit,
                   std::unique_ptr<BAPCondition> end, uint32_t maskLow, uint32_t maskHigh, int32_t creator,
                   bool driveOption);
  BAPStatementType getType() const override { return BAPSTMoveTo; }
  tes2::Vec2* getTargetPoint() override { return &m_target; }
  tes2::Vec2 getTarget(bool* hasTarget) override;
  float getTolerance() const override { return 0.1f; }
  bool getDriveOption() const override { return m_option; }
  bool update(IBot&, bool) override { return false; }
  bool usesPathFinding() const override { return false; }

 private:
  tes2::Vec2 m_target;
  bool m_option;
};

// To a fixed point along a searched path (search type 0, or 1 when not primary).
class BAPAMoveToFinding final : public BAPAMoveTo, public PlanPool<BAPAMoveToFinding, 10> {
  ORKA_PLAN_POOLED(BAPAMoveToFinding, 10)
  // The search gets tolerance with its sign; the arrival value is its size.
  BAPAMoveToFinding(IBot* bot, const tes2::Vec3& goal, float speed, float speedLimit,
                    std::unique_ptr<BAPCondition> end, uint32_t maskLow, uint32_t maskHigh, int32_t creator,
                    bool primarySearch, float tolerance);
  BAPStatementType getType() const override { return BAPSTMoveTo; }
  tes2::Vec2 getTarget(bool* hasTarget) override;
  float getTolerance() const override;
  bool update(IBot& bot, bool flag) override;
  bool usesPathFinding() const override { return true; }
  float getArrivalValue() const { return m_arrival; }
  tes2::Vec2 getSegmentPoint(int i) const { return m_segment[i & 1]; }

 private:
  tes2::Vec2 m_waypoint;
  tes2::Vec2 m_segment[2];
  bool m_waypointFlag = false;
  IControlledBot* m_bot;
  float m_arrival;
};

// Near an object, at a wanted distance, along a searched path (type 2, or 3).
class BAPAMoveToObjectFinding final : public BAPAMoveTo, public PlanPool<BAPAMoveToObjectFinding, 10> {
  ORKA_PLAN_POOLED(BAPAMoveToObjectFinding, 10)
  // replan may be null; approachDistance is kept at most maxApproach.
  BAPAMoveToObjectFinding(IBot* bot, AIObjectHandle target, float maxApproach, float speed, float speedLimit,
                          std::unique_ptr<BAPCondition> end, uint32_t maskLow, uint32_t maskHigh, int32_t creator,
                          bool searchMode, std::unique_ptr<BAPCondition> replan, float approachDistance);
  BAPStatementType getType() const override { return BAPSTMoveToObject; }
  tes2::Vec2 getTarget(bool* hasTarget) override;
  float getTolerance() const override;
  bool update(IBot& bot, bool flag) override;
  bool usesPathFinding() const override { return true; }

  AIObjectHandle getTargetObject() const { return m_target; }
  float getMaxApproach() const { return m_maxApproach; }
  float getApproachDistance() const { return m_approachDistance; }
  bool isPathValid() const { return m_pathValid; }
  // The point the search went to last (height 0 where it was worked out).
  const tes2::Vec3& getApproachPoint() const { return m_goal; }

 private:
  void computeApproach();
  void fetchWaypoint();

  AIObjectHandle m_target;
  float m_maxApproach;
  bool m_pathValid = false;
  tes2::Vec2 m_waypoint;
  bool m_waypointFlag = false;
  bool m_searchMode;
  IControlledBot* m_bot;
  std::unique_ptr<BAPCondition> m_replan;
  bool m_replanArmed = true;
  float m_approachDistance;
};

}  // namespace orka::ks::ai

namespace orka::ks::ai {

// Flies along a direction from a point, or to a point a distance ahead of the
// aircraft as it is when the goal is first read.
class BAPAMoveTo3dDirection final : public BAPStatement, public PlanPool<BAPAMoveTo3dDirection, 5> {
  ORKA_PLAN_POOLED(BAPAMoveTo3dDirection, 5)
  BAPAMoveTo3dDirection(const tes2::Vec3& goal, int32_t first, int32_t second, const tes2::Vec3& direction,
                        std::unique_ptr<BAPCondition> end, uint32_t maskLow, uint32_t maskHigh, float height,
                        int32_t creator);
  BAPAMoveTo3dDirection(float distanceAhead, int32_t first, int32_t second, std::unique_ptr<BAPCondition> end,
                        uint32_t maskLow, uint32_t maskHigh, float height, int32_t creator);

  // Without an entry it fails and ends; a pending goal is set up first.
  bool execute(IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTMoveToDirection; }
  bool isFlow() const override { return false; }

  // The first read of a goal built from a distance sets it up from the bot's
  // object; the plane entries read it through these.
  const tes2::Vec3& getGoal(IBot& bot);
  const tes2::Vec3& getDirection(IBot& bot);
  bool isTargetPending() const { return m_pending; }
  float getHeight() const { return m_height; }
  BAPCondition* getEndCondition() const { return m_end.get(); }
  // The plane entry's record of its last step: the three angle errors, the
  // plane's velocity and forward direction.
  struct PlaneState {
    bool valid = false;
    float yawError = 0.0f;
    float pitchError = 0.0f;
    float rollError = 0.0f;
    tes2::Vec3 velocity;
    tes2::Vec3 forward;
  };
  PlaneState& planeState() { return m_plane; }

 private:
  void setUpGoal(IBot& bot);
  PlaneState m_plane;

  float m_height;
  tes2::Vec3 m_goal;
  tes2::Vec3 m_direction;
  std::unique_ptr<BAPCondition> m_end;
  float m_distanceAhead = 0.0f;
  bool m_pending = false;
};

// Flies to a fixed point in space, keeping a height above the ground near it.
class BAPAMoveTo3d final : public BAPStatement, public PlanPool<BAPAMoveTo3d, 5> {
  ORKA_PLAN_POOLED(BAPAMoveTo3d, 5)
  BAPAMoveTo3d(IBot* bot, const tes2::Vec3& goal, const void* ignored, float speed, float speedLimit,
               std::unique_ptr<BAPCondition> end, uint32_t maskLow, uint32_t maskHigh, float minimumHeight,
               int32_t creator);
  // Without an entry it fails and ends.
  bool execute(IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTMoveTo; }
  bool isFlow() const override { return false; }

  BAPCondition* getEndCondition() const { return m_end.get(); }
  const tes2::Vec3& getGoal() const { return m_goal; }
  float getMinimumHeight() const { return m_minimumHeight; }
  float getClearance() const { return m_clearance; }
  // The plane entry's record of the plane after each step.
  struct PlaneState {
    float lastHeight = 0.0f;
    tes2::Vec3 forward;
    tes2::Vec3 up;
    tes2::Vec3 right;
  };
  PlaneState& planeState() { return m_plane; }

 private:
  [[maybe_unused]] float m_speed;
  [[maybe_unused]] float m_speedLimit;
  std::unique_ptr<BAPCondition> m_end;
  tes2::Vec3 m_goal;
  float m_minimumHeight;
  float m_clearance = 0.0f;
  PlaneState m_plane;
};

// Flies to an object in space, matching a flying target's speed when near.
class BAPAMoveTo3dObject final : public BAPStatement, public PlanPool<BAPAMoveTo3dObject, 5> {
  ORKA_PLAN_POOLED(BAPAMoveTo3dObject, 5)
  BAPAMoveTo3dObject(IBot* bot, AIObjectHandle target, float followDistance, float speed, float defaultTargetSpeed,
                     float minimumHeight, std::unique_ptr<BAPCondition> end, uint32_t maskLow, uint32_t maskHigh,
                     int32_t creator);
  bool execute(IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTMoveToObject; }
  bool isFlow() const override { return false; }

  // Refreshed from the target while it resolves (its predicted place when
  // it moves); the last known place once it is gone.
  const tes2::Vec3& getTargetPosition();
  AIObjectHandle getTargetObject() const { return m_target; }
  BAPCondition* getEndCondition() const { return m_end.get(); }
  float getFollowDistance() const { return m_followDistance; }
  float getDefaultTargetSpeed() const { return m_defaultTargetSpeed; }
  float getMinimumHeight() const { return m_minimumHeight; }
  bool isTargetMobile() const { return m_targetMobile; }
  float& throttleMemory() { return m_throttleMemory; }
  // The plane entry's record of the plane after each step.
  struct PlaneState {
    tes2::Vec3 up{0.0f, 1.0f, 0.0f};
    tes2::Vec3 right{0.0f, 0.0f, 1.0f};
    tes2::Vec3 forward{1.0f, 0.0f, 0.0f};
    float lastHeight = 0.0f;
  };
  PlaneState& planeState() { return m_plane; }

 private:
  IControlledBot* m_bot;
  AIObjectHandle m_target;
  float m_followDistance;
  [[maybe_unused]] float m_speed;
  float m_defaultTargetSpeed;
  std::unique_ptr<BAPCondition> m_end;
  tes2::Vec3 m_lastTarget;
  float m_throttleMemory = 0.0f;
  float m_minimumHeight;
  PlaneState m_plane;
  bool m_targetMobile = false;
};

}  // namespace orka::ks::ai
