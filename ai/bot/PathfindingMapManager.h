#pragma once
// The pathfinding maps, as far as the AI main object drives them; inert until
// the pathfinding lands. The grid shifts and scale factors are shared by all
// map code.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Mat4.h"

namespace orka::tes2 {
class IRenderView;
}

namespace orka::ks::ai {

// --- Debug views: one object's AI mesh, three corners per triangle in the
// object's own space, and where the object stands. ---
struct AIMeshObject {
  tes2::Mat4 world;
  std::vector<tes2::Vec3> corners;
};
// --- end of debug views ---

class PathfindingMapManager {
 public:
  virtual ~PathfindingMapManager() = default;
  virtual void reset() {}
  virtual void drawDebug(tes2::IRenderView* /*view*/) {}
  // How many bots the searches are shared among.
  virtual void setBotLoad(int /*load*/) {}

  // --- Debug views: the AI meshes of the world's objects. ---
  virtual void collectAIMeshes(std::vector<AIMeshObject>& /*out*/) {}
  // --- end of debug views ---
};

struct PathfindingGrid {
  std::array<uint32_t, 3> width{};
  std::array<uint32_t, 3> size{};
  std::array<uint32_t, 3> mask{};
  std::array<float, 3> scale{1.0f, 1.0f, 1.0f};
  std::array<float, 3> inverseScale{1.0f, 1.0f, 1.0f};
};

// Each width w gives the size 1 << (w mod 32) and the mask size - 1.
void setPathfindingGridShifts(uint32_t first, uint32_t second, uint32_t third);
void setPathfindingScaleFactors(float first, float second, float third);
const PathfindingGrid& getPathfindingGrid();

}  // namespace orka::ks::ai
