#pragma once
// The game server's debug lines: where projectiles struck while the server's
// drawDebug switch is on, kept in three lists and drawn over the world by a
// listen server's display until `game.clearDebugLines` empties them. Main
// thread only.
#include <cstddef>
#include <deque>
#include <memory>

#include "engine/core/Vec.h"
#include "engine/rend/RendTypes.h"

namespace orka::tes2 {
class DebugLineDrawer;
}

namespace orka::ks {

class ServerDebugLines {
 public:
  enum List { TerrainHits, ObjectHits, ShotPaths, ListCount };
  // Each list keeps its newest lines, as many as one batch of the drawer draws.
  static constexpr size_t c_maxLines = 2000;
  static constexpr tes2::Color32 c_terrainHit{0xffff0000u};
  static constexpr tes2::Color32 c_objectHit{0xff00ff00u};
  static constexpr tes2::Color32 c_shotPath{0xffffff00u};

  struct Line {
    tes2::Vec3 from;
    tes2::Vec3 to;
    tes2::Color32 colour;
  };

  ServerDebugLines();
  ~ServerDebugLines();
  ServerDebugLines(const ServerDebugLines&) = delete;
  ServerDebugLines& operator=(const ServerDebugLines&) = delete;

  // A projectile's impact at the point: a short mark along the contact normal
  // (straight up when it has none) in the list's colour, and the shot's line
  // from where it was launched.
  void addImpact(bool onTerrain, const tes2::Vec3& point, const tes2::Vec3& normal, const tes2::Vec3& launchedAt);
  void add(List list, const tes2::Vec3& from, const tes2::Vec3& to, tes2::Color32 colour);
  void clear();
  // Draws every stored line; the drawer is made on the first draw.
  void draw();

  const std::deque<Line>& lines(List list) const { return m_lines[list]; }
  size_t count() const;

 private:
  std::deque<Line> m_lines[ListCount];
  std::unique_ptr<tes2::DebugLineDrawer> m_drawer;
};

}  // namespace orka::ks
