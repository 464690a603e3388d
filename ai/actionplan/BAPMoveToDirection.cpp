#include "ai/actionplan/BAPMoveToDirection.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orka::ks::ai {

BAPAMoveToDirection::BAPAMoveToDirection(std::vector<tes2::Vec2> route, const tes2::Vec3& direction,
                                         std::unique_ptr<BAPCondition> stop, uint32_t maskLow, uint32_t maskHigh,
                                         int32_t creator)
    : BAPStatement(creator, (uint64_t(maskHigh) << 32) | maskLow),
      m_points(std::move(route)),
      m_direction(direction),
      m_stop(adoptCondition(std::move(stop), this)),
      m_pose(1, 3, 1.0f + 14.0f * drawPlanUnit(), 2, 0.0f, 10.0f) {
  if (!m_points.empty() && std::hypot(direction.x, direction.z) > c_shortest)
    m_points.push_back(legEnd(m_points.back(), direction));
}

tes2::Vec2 BAPAMoveToDirection::legEnd(const tes2::Vec2& last, const tes2::Vec3& direction) {
  const float length = std::hypot(direction.x, direction.z);
  if (length <= c_shortest) return last;
  return {last.x + direction.x / length * c_leg, last.y + direction.z / length * c_leg};
}

bool BAPAMoveToDirection::execute(IBot&, bool& ok, bool& finished) {
  ok = false;
  finished = true;
  return false;
}

bool BAPAMoveToDirection::isDirectionMode(IBot&) { return isFacing(); }

tes2::Vec2 BAPAMoveToDirection::getPathPoint() {
  if (m_points.empty()) return {};
  return m_points[std::min(m_next, m_points.size() - 1)];
}

tes2::Vec2 BAPAMoveToDirection::getTarget(bool* hasTarget) {
  if (hasTarget) *hasTarget = !m_points.empty();
  if (m_points.empty()) return {};
  return m_points[std::min(m_next + 1, m_points.size() - 1)];
}

void BAPAMoveToDirection::advanceTarget(IBot&, bool) {
  if (m_next < m_points.size()) ++m_next;
}

}  // namespace orka::ks::ai
