#include "game/server/ServerDebugLines.h"

#include "engine/rend/DebugDrawers.h"
#include "game/server/DamageRules.h"

namespace orka::ks {

using tes2::Vec3;

ServerDebugLines::ServerDebugLines() = default;
ServerDebugLines::~ServerDebugLines() = default;

void ServerDebugLines::addImpact(bool onTerrain, const Vec3& point, const Vec3& normal, const Vec3& launchedAt) {
  Vec3 mark = unitOrZero(normal);
  if (mark.lengthSquared() == 0.0f) mark = Vec3(0.0f, 1.0f, 0.0f);
  if (onTerrain) {
    add(TerrainHits, point, point + mark, c_terrainHit);
  } else {
    add(ObjectHits, point, point + mark, c_objectHit);
  }
  add(ShotPaths, launchedAt, point, c_shotPath);
}

void ServerDebugLines::add(List list, const Vec3& from, const Vec3& to, tes2::Color32 colour) {
  std::deque<Line>& kept = m_lines[list];
  if (kept.size() >= c_maxLines) kept.pop_front();
  kept.push_back({from, to, colour});
}

void ServerDebugLines::clear() {
  for (std::deque<Line>& kept : m_lines) kept.clear();
}

void ServerDebugLines::draw() {
  if (count() == 0) return;
  // Seen through whatever stands in front, as the other debug views are.
  if (!m_drawer) m_drawer = std::make_unique<tes2::DebugLineDrawer>(2 * c_maxLines, false);
  for (const std::deque<Line>& kept : m_lines)
    for (const Line& line : kept) m_drawer->drawLine(line.from, line.to, line.colour);
}

size_t ServerDebugLines::count() const {
  size_t n = 0;
  for (const std::deque<Line>& kept : m_lines) n += kept.size();
  return n;
}

}  // namespace orka::ks
