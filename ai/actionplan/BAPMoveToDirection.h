#pragma once
// Walks a route's points in turn, straight from one to the next (no path is
// searched), and past the last one on along a direction for a leg of its
// own, then turns on the spot to face that direction and stands. The
// move-to-direction entries of the soldier, the tank and the boat read it; it
// ends only through its stop condition.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/actionplan/BAPControlActions.h"
#include "ai/planinterpreter/BAPStatement.h"
#include "ai/bot/bots/IControlledBot.h"
#include "ai/actionplan/PlanPools.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class BAPAMoveToDirection final : public BAPStatement,
                                  public IMoveToDirection,
                                  public PlanPool<BAPAMoveToDirection, 5> {
  ORKA_PLAN_POOLED(BAPAMoveToDirection, 5)
  // The length of the leg walked along the direction past the route's last point.
  static constexpr float c_leg = 20.0f;
  // A direction no longer than this has none.
  static constexpr float c_shortest = 1e-6f;

  // route: the points on the map plane (x, z), the next first; direction: x
  // and z used. A direction of zero length adds no leg and leaves the bot
  // standing as he came. An empty route has no target: the entries end it.
  BAPAMoveToDirection(std::vector<tes2::Vec2> route, const tes2::Vec3& direction, std::unique_ptr<BAPCondition> stop,
                      uint32_t maskLow, uint32_t maskHigh, int32_t creator);

  // Where the leg past a route's last point ends: the point itself for a
  // direction of zero length.
  static tes2::Vec2 legEnd(const tes2::Vec2& last, const tes2::Vec3& direction);

  // Without an entry it fails and ends.
  bool execute(IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTMoveToDirection; }
  bool isFlow() const override { return false; }

  BAPCondition* getStopCondition() override { return m_stop.get(); }
  // True once every point, the leg's end included, is passed.
  bool isDirectionMode(IBot& bot) override;
  tes2::Vec3 getDirection() const override { return m_direction; }
  tes2::Vec2 getPathPoint() override;
  // The point after the path point; at the end, the leg's end again.
  tes2::Vec2 getTarget(bool* hasTarget) override;
  void advanceTarget(IBot& bot, bool flag) override;
  int32_t getTurningMode() const override { return m_turningMode; }
  void setTurningMode(int32_t mode) override { m_turningMode = mode; }
  PoseSelector& getPoseSelector() override { return m_pose; }
  float getStoredSpeed() const override { return m_storedSpeed; }
  void setStoredSpeed(float speed) override { m_storedSpeed = speed; }
  tes2::Vec3 getStoredForward() const override { return m_storedForward; }
  void setStoredForward(const tes2::Vec3& forward) override { m_storedForward = forward; }

  // How many of the points (the leg's end last) are passed, and whether all are.
  size_t getPassed() const { return m_next; }
  bool isFacing() const { return !m_points.empty() && m_next >= m_points.size(); }

 private:
  // The route's points and the leg's end after them.
  std::vector<tes2::Vec2> m_points;
  tes2::Vec3 m_direction;
  std::unique_ptr<BAPCondition> m_stop;
  PoseSelector m_pose;
  size_t m_next = 0;
  int32_t m_turningMode = 0;
  float m_storedSpeed = 0.0f;
  tes2::Vec3 m_storedForward;
};

}  // namespace orka::ks::ai
